#pragma once

#include <QString>
#include <QStringList>

namespace quorvia::test {

using Answers = QStringList; // 75 values, item 1 first

/// 75 times the same value.
Answers filled(const QString& value);

/// A varied row: every response value, empty items and surrounding spaces.
Answers varied();

/// The values with surrounding spaces removed.
Answers trimmed(const Answers& answers);

/// How a SQLite exchange file is built: its table, its columns and its rows.
struct ExchangeShape {
    QString table = QStringLiteral("Answer");
    int lastItem = 75;
    QList<Answers> rows;
    QString code = QStringLiteral("999");
};

/// Writes a SQLite exchange file of that shape (an empty value is stored as NULL).
void writeExchange(const QString& path, const ExchangeShape& shape);

} // namespace quorvia::test
