#pragma once

#include "SheetWriter.h"

#include <QByteArray>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace quorvia {

/// An .xlsx workbook of one right-to-left sheet: a bold heading row that stays in view while
/// scrolling, numbers as numbers, dates as date cells, empty cells left out. Rows go to disk as
/// they are written (the library's constant-memory mode), so memory does not grow with the rows.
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

    /// Rows a sheet can hold below its heading row.
    static constexpr int MaxRows = 1048575;

private:
    bool check(int status);

    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_heading = nullptr;
    lxw_format* m_date = nullptr;
    QByteArray m_tempFolder;
    int m_row = 0;
    QString m_error;
};

} // namespace quorvia
