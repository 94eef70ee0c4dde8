#include "core/XlsxSheetWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <xlsxwriter.h>

namespace quorvia {

namespace {

constexpr double MinColumnWidth = 11;
constexpr double MaxColumnWidth = 45;

// The text as it goes into a cell: whole when it fits, else cut (never inside a surrogate pair)
// with the mark at its end.
QByteArray cellText(const QString& text, bool* cut)
{
    *cut = text.size() > XlsxSheetWriter::MaxCellLength;
    if (!*cut)
        return text.toUtf8();
    qsizetype keep = XlsxSheetWriter::MaxCellLength - XlsxSheetWriter::CutMark.size();
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return (QStringView(text).left(keep).toString() + XlsxSheetWriter::CutMark).toUtf8();
}

QString cellAsText(const ExportCell& cell)
{
    switch (cell.kind) {
    case ExportCell::Kind::Number:
        return QString::number(cell.number, 'g', 17);
    case ExportCell::Kind::Text:
        return cell.text;
    case ExportCell::Kind::Date:
        return cell.date.toString(Qt::ISODate);
    case ExportCell::Kind::Empty:
        break;
    }
    return {};
}

} // namespace

XlsxSheetWriter::~XlsxSheetWriter()
{
    abandon();
}

bool XlsxSheetWriter::check(int status)
{
    if (status == LXW_NO_ERROR)
        return true;
    // The library reports a failed write or file as its own error; errno still tells why.
    m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
    m_error = QString::fromUtf8(lxw_strerror(lxw_error(status)));
    return false;
}

bool XlsxSheetWriter::begin(const QString& path, const QStringList& headings)
{
    abandon();
    m_error.clear();
    m_outOfSpace = false;
    m_cutRows.clear();
    m_row = 0;
    // The library keeps its row data in temporary files until the end; beside the export they
    // use the disk the export goes to, not a temporary folder that may live in memory.
    m_tempFolder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempFolder.data();
    m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!m_book) {
        m_error = QStringLiteral("cannot create the workbook");
        return false;
    }
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    m_heading = workbook_add_format(m_book);
    m_date = workbook_add_format(m_book);
    if (!m_sheet || !m_heading || !m_date) {
        m_error = QStringLiteral("cannot create the sheet");
        abandon();
        return false;
    }
    format_set_bold(m_heading);
    format_set_align(m_heading, LXW_ALIGN_CENTER);
    format_set_num_format(m_date, "yyyy-mm-dd");
    worksheet_right_to_left(m_sheet);
    worksheet_freeze_panes(m_sheet, 1, 0);
    const int columns = int(headings.size());
    // Wide enough for its heading: the scale names are long.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                             std::clamp(double(headings[c].size()) * 1.1 + 2, MinColumnWidth, MaxColumnWidth),
                             nullptr);

    for (int c = 0; c < columns; ++c)
        if (!check(worksheet_write_string(m_sheet, 0, lxw_col_t(c), headings[c].toUtf8().constData(),
                                          m_heading)))
            return false;
    return true;
}

bool XlsxSheetWriter::addRow(const std::vector<ExportCell>& cells)
{
    if (!m_sheet)
        return false;
    if (m_row >= MaxRows) {
        m_error = QStringLiteral("more rows than a sheet holds");
        return false;
    }
    const lxw_row_t row = lxw_row_t(++m_row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const ExportCell& cell = cells[c];
        const lxw_col_t col = lxw_col_t(c);
        int status = LXW_NO_ERROR;
        switch (cell.kind) {
        case ExportCell::Kind::Empty:
            break;
        case ExportCell::Kind::Number:
            status = worksheet_write_number(m_sheet, row, col, cell.number, nullptr);
            break;
        case ExportCell::Kind::Text: {
            bool cut = false;
            status =
                worksheet_write_string(m_sheet, row, col, cellText(cell.text, &cut).constData(), nullptr);
            if (cut && (m_cutRows.isEmpty() || m_cutRow != m_row)) {
                m_cutRows << cellAsText(cells.front());
                m_cutRow = m_row;
            }
            break;
        }
        case ExportCell::Kind::Date:
            if (cell.date.isValid() && cell.date.year() >= 1900 && cell.date.year() <= 9999) {
                lxw_datetime when{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0.0};
                status = worksheet_write_datetime(m_sheet, row, col, &when, m_date);
            }
            break;
        }
        if (!check(status))
            return false;
    }
    return true;
}

bool XlsxSheetWriter::finish()
{
    if (!m_book)
        return false;
    lxw_workbook* book = m_book;
    m_book = nullptr;
    m_sheet = nullptr;
    return check(workbook_close(book)); // writes the file and frees the workbook either way
}

void XlsxSheetWriter::abandon()
{
    if (m_book)
        lxw_workbook_free(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    m_heading = nullptr;
    m_date = nullptr;
}

} // namespace quorvia
