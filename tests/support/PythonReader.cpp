/*
 * Finds a Python interpreter by trying an import in each candidate, then runs a script with it and
 * parses its standard output as JSON.
 */
#include "PythonReader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace quorvia::test {

QString pythonWith(const QStringList& modules)
{
    QStringList candidates = {QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString& python : candidates) {
        QProcess probe;
        // All modules go into one statement, such as "import json,csv", so a single missing one
        // gives a non-zero exit code. An interpreter that cannot start fails the wait, and the
        // next candidate is tried.
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + modules.join(u',')});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    return {};
}

QJsonObject runReader(const QString& python, const QString& script, const QString& file)
{
    QProcess reader;
    reader.start(python, {script, file});
    if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument read = QJsonDocument::fromJson(reader.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("%s", qPrintable(error.errorString()));
    // After a parse error the document is null, so this too returns an empty object.
    return read.object();
}

} // namespace quorvia::test
