/*
 * Writes a table as CSV through a memory buffer. begin opens the file and puts the byte-order mark
 * and headings in the buffer, addRow appends rows and flushes once the buffer is large enough, and
 * finish writes the rest and compares the file's size with the bytes counted in m_written. Cells
 * go through appendField, which sends text on to appendText for the formula guard and quoting.
 * Failed file operations go through fail, which records the reason for errorString and outOfSpace.
 */
#include "core/CsvSheetWriter.h"

#include <QFileInfo>

#include <cerrno>
#include <cmath>

namespace quorvia {

namespace {

// Rows are gathered and written in blocks of about this size.
constexpr qsizetype BufferBytes = 256 * 1024;

// "-3", "+2.5": what a spreadsheet reads as a number, never as a formula.
bool isSignedNumber(const QString& text)
{
    // Starts after the sign. The text must not be empty, since text[0] is read below;
    // looksLikeFormula checks that first.
    qsizetype i = 1;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if ((text[0] != u'-' && text[0] != u'+') || !digits())
        return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    // Anything left over disqualifies the text: "-3" passes, but "-3+A1" stops at the second sign
    // and counts as a formula.
    return i == text.size();
}

// Spreadsheet programs run a field that begins with one of these as a formula (some skip a
// leading tab or carriage return first).
bool looksLikeFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    const bool formulaStart =
        first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
    return formulaStart && !isSignedNumber(text);
}

// The apostrophe goes on before the quoting test, so "-3,5" becomes "'-3,5" inside double quotes.
// Searching the UTF-8 bytes is sound because no byte of a multi-byte character equals an ASCII
// comma, quote or line break.
void appendText(QByteArray& line, const QString& text)
{
    const QByteArray utf8 = looksLikeFormula(text) ? "'" + text.toUtf8() : text.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\r') && !utf8.contains('\n')) {
        line += utf8;
        return;
    }
    line += '"';
    for (const char c : utf8) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

void CsvSheetWriter::appendField(QByteArray& line, const ExportCell& cell)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        return;
    case ExportCell::Kind::Number:
        // Whole numbers below 1e15 have at most 15 digits, so with a sign they fit the 20
        // characters. NaN fails the first test and infinity the second; both go to the general
        // formatting.
        if (std::trunc(cell.number) == cell.number && std::abs(cell.number) < 1e15) {
            // Digits straight into the line: most cells are small integers.
            char digits[20];
            char* end = digits + sizeof digits;
            char* p = end;
            qint64 value = qint64(cell.number);
            const bool negative = value < 0;
            if (negative)
                value = -value;
            // Fills the array from its end, last digit first: -120 stores 0, 2, 1, then the minus.
            // Testing after the step makes zero come out as "0".
            do {
                *--p = char('0' + value % 10);
                value /= 10;
            } while (value != 0);
            if (negative)
                *--p = '-';
            line.append(p, end - p);
            return;
        }
        // Seventeen significant digits are enough to read back the same double.
        line += QByteArray::number(cell.number, 'g', 17);
        return;
    case ExportCell::Kind::Text:
        appendText(line, cell.text);
        return;
    case ExportCell::Kind::Date:
        line += cell.date.toString(Qt::ISODate).toLatin1();
        return;
    }
}

QByteArray CsvSheetWriter::field(const ExportCell& cell)
{
    QByteArray text;
    appendField(text, cell);
    return text;
}

bool CsvSheetWriter::fail()
{
    // Taken before anything else can change errno.
    m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
    m_error = m_file.errorString();
    return false;
}

bool CsvSheetWriter::begin(const QString& path, const QStringList& headings)
{
    m_outOfSpace = false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail();
    m_written = 0;
    m_buffer.resize(0);
    m_buffer.reserve(BufferBytes + 64 * 1024);
    // The mark goes through the buffer, so m_written counts it and the size check in finish holds.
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
        appendField(m_buffer, cells[i]);
    }
    m_buffer += "\r\n";
    // Below the block size nothing reaches the file, so a write error may show only in a later
    // addRow or in finish.
    return m_buffer.size() < BufferBytes || flushBuffer();
}

bool CsvSheetWriter::flushBuffer()
{
    if (m_file.write(m_buffer) != m_buffer.size())
        return fail();
    m_written += m_buffer.size();
    m_buffer.resize(0); // keeps its capacity for the next block
    return true;
}

bool CsvSheetWriter::finish()
{
    if (!flushBuffer())
        return false;
    // Pushes out what QFile itself still buffers, so that a write error is seen before the file is
    // closed.
    if (!m_file.flush())
        return fail();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        return fail();
    // A flush can report success although the disk took fewer bytes.
    if (QFileInfo(m_file.fileName()).size() != m_written) {
        m_error = QStringLiteral("the file is shorter than what was written");
        return false;
    }
    return true;
}

// Drops the rows still in the buffer and closes the file, without removing it.
void CsvSheetWriter::abandon()
{
    m_buffer.clear();
    m_file.close();
}

} // namespace quorvia
