#pragma once

#include "core/SheetWriter.h"

#include <QByteArray>
#include <QFile>

namespace quorvia {

/// Comma-separated text for statistics programs: UTF-8 with a byte-order mark (so that
/// spreadsheets take the Persian text as UTF-8), CR LF line ends, and a field in double quotes
/// when it holds a comma, a double quote (doubled) or a line break. Dates are written year-month-day.
/// A text that a spreadsheet program would take for a formula (beginning with =, +, -, @, a tab or
/// a carriage return, and not a plain signed number) is written after an apostrophe, so that it
/// stays text; number cells are written as they are.
class CsvSheetWriter : public SheetWriter {
public:
    bool begin(const QString& path, const QStringList& headings) override;
    bool addRow(const std::vector<ExportCell>& cells) override;
    bool finish() override;
    void abandon() override;
    QString errorString() const override { return m_error; }
    bool outOfSpace() const override { return m_outOfSpace; }

    /// One field as it appears in a line.
    static QByteArray field(const ExportCell& cell);

private:
    static void appendField(QByteArray& line, const ExportCell& cell);
    bool flushBuffer();
    bool fail();

    QFile m_file;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QString m_error;
    bool m_outOfSpace = false;
};

} // namespace quorvia
