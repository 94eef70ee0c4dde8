#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace quorvia {

/// One cell of an exported row: empty, a number, a text or a calendar date.
struct ExportCell {
    enum class Kind { Empty, Number, Text, Date };

    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    QDate date;

    static ExportCell empty() { return {}; }
    static ExportCell ofNumber(double value) { return {Kind::Number, value, {}, {}}; }
    static ExportCell ofText(const QString& value) { return {Kind::Text, 0, value, {}}; }
    static ExportCell ofDate(const QDate& value) { return {Kind::Date, 0, {}, value}; }

    /// A stored text as a cell: empty for an empty text, a number when it is a plain decimal
    /// integer that a spreadsheet keeps exactly (no sign, no leading zero, at most 15 digits),
    /// otherwise the text itself, so that a code like "007" keeps its zeros.
    static ExportCell ofStored(QStringView value);

    friend bool operator==(const ExportCell&, const ExportCell&) = default;
};

} // namespace quorvia
