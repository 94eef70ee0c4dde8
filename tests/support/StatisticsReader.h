#pragma once

#include "PythonReader.h"

#include <QJsonObject>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

// Reads an exported SPSS (.sav) or Stata (.dta) file with an independent reader through
// tests/stat_read.py: PSPP for .sav, pandas' own Stata reader for .dta. Header only, so that
// the script is found through the test's QUORVIA_SOURCE_DIR.

namespace quorvia::test {

/// The Python 3 that can run the reader for the file; empty with the reason in `why` when a
/// part is not installed.
inline QString statisticsPython(const QString& file, QString* why)
{
    const bool sav = file.endsWith(QLatin1String(".sav"), Qt::CaseInsensitive);
    if (sav && QStandardPaths::findExecutable(QStringLiteral("pspp")).isEmpty()) {
        *why = QStringLiteral("pspp is not installed");
        return {};
    }
    const QString python =
        pythonWith(sav ? QStringList{QStringLiteral("csv")} : QStringList{QStringLiteral("pandas")});
    if (python.isEmpty())
        *why = sav ? QStringLiteral("python3 is not installed")
                   : QStringLiteral("python3 with pandas is not installed");
    return python;
}

/// What the reader sees of the file (see tests/stat_read.py); empty when it could not read it.
inline QJsonObject readStatistics(const QString& python, const QString& file)
{
    return runReader(python, QStringLiteral(QUORVIA_SOURCE_DIR "/tests/stat_read.py"), file);
}

/// Whether a test whose reader is missing fails instead of skipping: in CI (CI=true) it must run.
inline bool statisticsReaderRequired()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return ci == "true" || ci == "1" || ci == "yes";
}

} // namespace quorvia::test

/// Finds the reader for `file` into `python`; skips the test function (fails it in CI) without one.
#define QUORVIA_REQUIRE_STATISTICS_READER(python, file)                                                      \
    QString python;                                                                                          \
    do {                                                                                                     \
        QString why;                                                                                         \
        python = quorvia::test::statisticsPython(file, &why);                                                \
        if (python.isEmpty()) {                                                                              \
            if (quorvia::test::statisticsReaderRequired())                                                   \
                QFAIL(qPrintable(why));                                                                      \
            QSKIP(qPrintable(why));                                                                          \
        }                                                                                                    \
    } while (false)
