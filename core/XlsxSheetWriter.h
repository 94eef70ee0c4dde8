#pragma once

#include "core/SheetWriter.h"

#include <QByteArray>
#include <QStringList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace quorvia {

/// An .xlsx workbook of one right-to-left sheet: a bold heading row that stays in view while
/// scrolling, numbers as numbers, dates as date cells, empty cells left out. Rows go to disk as
/// they are written (the library's constant-memory mode), so memory does not grow with the rows.
/// A text longer than a cell holds is cut to fit and ends with CutMark; cutRows() names its rows.
class XlsxSheetWriter : public SheetWriter {
public:
    XlsxSheetWriter() = default;
    ~XlsxSheetWriter() override;
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    bool begin(const QString& path, const QStringList& headings) override;
    bool addRow(const std::vector<ExportCell>& cells) override;
    bool finish() override;
    void abandon() override;
    QString errorString() const override { return m_error; }
    bool outOfSpace() const override { return m_outOfSpace; }
    /// The first cell (the subject's code) of each row a text was cut in, in order.
    QStringList cutRows() const { return m_cutRows; }

    /// Rows a sheet can hold below its heading row.
    static constexpr int MaxRows = 1048575;
    /// Characters a cell holds (spreadsheet programs refuse longer ones).
    static constexpr qsizetype MaxCellLength = 32767;
    /// What a text cut to fit ends with.
    static inline const QString CutMark = QStringLiteral("[…]");

private:
    bool check(int status);

    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_heading = nullptr;
    lxw_format* m_date = nullptr;
    QByteArray m_tempFolder;
    int m_row = 0;
    QString m_error;
    bool m_outOfSpace = false;
    QStringList m_cutRows;
    int m_cutRow = 0; // the last row named in m_cutRows
};

} // namespace quorvia
