#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QPushButton;

namespace quorvia {

/// The update window: asks the maker's server for the latest version and, when it is newer
/// than the running one, starts the updater program and ends the main program.
class FrmUpdate : public QDialog {
    Q_OBJECT
public:
    /// Starts a program detached; false when it could not be started.
    using ProgramStarter = std::function<bool(const QString& path)>;
    using ProgramEnder = std::function<void()>;

    explicit FrmUpdate(QWidget* parent = nullptr);

    /// The version file's address (the published one unless set).
    void setVersionFileUrl(const QString& url) { m_versionUrl = url; }
    void setFetchTimeout(int ms) { m_timeoutMs = ms; }
    /// How the updater is started and the main program ended (replaceable for tests).
    void setProgramStarter(ProgramStarter starter) { m_start = std::move(starter); }
    void setProgramEnder(ProgramEnder ender) { m_end = std::move(ender); }

    /// The updater program beside the main program.
    static QString updaterPath();

private:
    void check();
    QString fetchVersionText();
    void setIdleTitle();

    QLabel* m_title;
    QPushButton* m_check;
    QNetworkAccessManager* m_inet;
    QString m_versionUrl;
    int m_timeoutMs = 15000;
    ProgramStarter m_start;
    ProgramEnder m_end;
};

} // namespace quorvia
