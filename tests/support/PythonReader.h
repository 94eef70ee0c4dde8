#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quorvia::test {

/// The first Python 3 that can import every one of the modules; empty when none can (the test
/// then skips).
QString pythonWith(const QStringList& modules);

/// Runs one of the reader scripts of tests/ on a file and returns the JSON object it prints;
/// an empty object (with the script's errors as a warning) when it fails.
QJsonObject runReader(const QString& python, const QString& script, const QString& file);

} // namespace quorvia::test
