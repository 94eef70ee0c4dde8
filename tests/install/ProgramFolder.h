#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace quorvia::test {

/// A copy of the built application directory (the programs, their library and the skins) in a
/// temporary folder, with an empty home folder of its own, so that a test can run the real
/// programs as a clinic's installation and see every file they make.
class ProgramFolder {
public:
    ProgramFolder();

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.filePath(QStringLiteral("app")); }
    QString program(const QString& name) const { return path() + QLatin1Char('/') + name; }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString scratch(const QString& name) const { return m_dir.filePath(name); }

    /// The environment of a program run from here: the offscreen platform, and HOME, the XDG
    /// folders and TMPDIR inside home().
    QProcessEnvironment environment() const;

    /// Every file and folder under `folder`, with its kind, mode and a digest of its content.
    static QMap<QString, QByteArray> snapshot(const QString& folder);

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace quorvia::test
