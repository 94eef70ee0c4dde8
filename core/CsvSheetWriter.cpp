#include "CsvSheetWriter.h"

#include <QFileInfo>

#include <cmath>

namespace quorvia {

namespace {

// Rows are gathered and written in blocks of about this size.
constexpr qsizetype BufferBytes = 256 * 1024;

QByteArray quotedIfNeeded(const QByteArray& text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\r') && !text.contains('\n'))
        return text;
    QByteArray quoted = text;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

} // namespace

QByteArray CsvSheetWriter::field(const ExportCell& cell)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        return {};
    case ExportCell::Kind::Number:
        if (std::trunc(cell.number) == cell.number && std::abs(cell.number) < 1e15)
            return QByteArray::number(qint64(cell.number));
        return QByteArray::number(cell.number, 'g', 17);
    case ExportCell::Kind::Text:
        return quotedIfNeeded(cell.text.toUtf8());
    case ExportCell::Kind::Date:
        return cell.date.toString(Qt::ISODate).toLatin1();
    }
    return {};
}

bool CsvSheetWriter::begin(const QString& path, const QStringList& headings)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    m_written = 0;
    m_buffer.resize(0);
    m_buffer.reserve(BufferBytes + 64 * 1024);
    m_buffer.append("\xEF\xBB\xBF");
    std::vector<ExportCell> cells;
    for (const QString& h : headings)
        cells.push_back(ExportCell::ofText(h));
    return addRow(cells);
}

bool CsvSheetWriter::addRow(const std::vector<ExportCell>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        m_buffer += field(cells[i]);
    }
    m_buffer += "\r\n";
    return m_buffer.size() < BufferBytes || flushBuffer();
}

bool CsvSheetWriter::flushBuffer()
{
    if (m_file.write(m_buffer) != m_buffer.size()) {
        m_error = m_file.errorString();
        return false;
    }
    m_written += m_buffer.size();
    m_buffer.resize(0); // keeps its capacity for the next block
    return true;
}

bool CsvSheetWriter::finish()
{
    if (!flushBuffer())
        return false;
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        return false;
    }
    // A flush can report success although the disk took fewer bytes.
    if (QFileInfo(m_file.fileName()).size() != m_written) {
        m_error = QStringLiteral("the file is shorter than what was written");
        return false;
    }
    return true;
}

void CsvSheetWriter::abandon()
{
    m_buffer.clear();
    m_file.close();
}

} // namespace quorvia
