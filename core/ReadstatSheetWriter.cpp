/*
 * Writes exported rows into an SPSS or Stata data file through the ReadStat C library. begin()
 * opens the file and declares label sets and variables, addRow() converts one row of cells per
 * call, and finish() ends the data, empties the buffer and closes. The library hands its bytes to
 * writeData(), which collects them in m_buffer and passes them to m_file in blocks. Library and
 * disk failures both end up in m_error, where the disk's own message takes precedence. Row count
 * and text widths are fixed before the first row, so rows that no longer match them are refused.
 */
#include "core/ReadstatSheetWriter.h"

#include <QStringView>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include <readstat.h>

namespace quorvia {

namespace {

using Kind = StatisticsDictionary::Kind;
using Level = StatisticsDictionary::Level;

// One mebibyte; writeData() empties the buffer into the file once it holds this much.
constexpr qsizetype BufferBytes = 1 << 20;
// For utf8Prefix() where only the bytes are limited.
constexpr qsizetype Unlimited = std::numeric_limits<qsizetype>::max();

// Limits of the formats: SPSS keeps a variable label in 255 bytes and a value label in 120; a
// Stata 118 variable label holds 80 characters and a text variable 2045 bytes.
constexpr qsizetype SavLabelBytes = 255;
constexpr qsizetype SavValueLabelBytes = 120;
constexpr qint64 SavTextBytes = 32767;
constexpr qsizetype DtaLabelCharacters = 80;
// 80 characters of at most 4 UTF-8 bytes each, so the byte limit never cuts a Stata label before
// the character limit does.
constexpr qsizetype DtaLabelBytes = 320;
constexpr qsizetype DtaValueLabelBytes = 32000;
constexpr qint64 DtaTextBytes = 2045;
// The values a Stata byte holds; those above 100 stand for missing values.
constexpr double DtaByteMin = -127;
constexpr double DtaByteMax = 100;
// Beyond 15 digits a double no longer holds every integer exactly.
constexpr qsizetype MaxExactDigits = 15;

// Columns the SPSS data view gives a variable.
constexpr int NarrowColumns = 4;
constexpr int NumberColumns = 8;
constexpr int DateColumns = 11;
constexpr int MaxTextColumns = 40;

readstat_measure_t measureOf(Level level)
{
    switch (level) {
    case Level::Nominal:
        return READSTAT_MEASURE_NOMINAL;
    case Level::Ordinal:
        return READSTAT_MEASURE_ORDINAL;
    case Level::Scale:
        break;
    }
    return READSTAT_MEASURE_SCALE;
}

// A number cell, or a text of digits as a clinic may type them (ASCII, Persian or
// Arabic-Indic); nothing for anything else.
std::optional<double> numberOf(const ExportCell& cell)
{
    if (cell.kind == ExportCell::Kind::Number)
        return cell.number;
    if (cell.kind != ExportCell::Kind::Text)
        return std::nullopt;
    const QStringView text = QStringView(cell.text).trimmed();
    // The longest text allowed, fifteen nines, is below 2^53, so the double is exact and the sum
    // below cannot overflow.
    if (text.isEmpty() || text.size() > MaxExactDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        const int digit = c.digitValue();
        // A sign, a decimal point or an inner blank has no digit value, so "-3" and "2.5" give
        // nothing instead of a partly read number.
        if (digit < 0)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return double(value);
}

// Feeds the coded and the text variables: a number cell 12 gives "12", a date its ISO form, and an
// empty cell an empty string.
QString textOf(const ExportCell& cell)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        break;
    case ExportCell::Kind::Number:
        // Only whole numbers that were stored as these very digits become number cells.
        return QString::number(qint64(cell.number));
    case ExportCell::Kind::Text:
        return cell.text;
    case ExportCell::Kind::Date:
        return cell.date.toString(Qt::ISODate);
    }
    return {};
}

} // namespace

// rows must be the number of addRow() calls to come: one more is refused by addRow(), one fewer by
// finish().
ReadstatSheetWriter::ReadstatSheetWriter(Format format, StatisticsDictionary dictionary, qint64 rows)
    : m_format(format), m_dictionary(std::move(dictionary)), m_rows(rows)
{
}

ReadstatSheetWriter::~ReadstatSheetWriter()
{
    // Frees the library's writer and closes the file when finish() was not reached; after finish()
    // nothing is left to do. In a destructor the virtual call resolves to this class's own
    // abandon().
    abandon();
}

double ReadstatSheetWriter::savDate(const QDate& date)
{
    constexpr double SecondsPerDay = 86400;
    // The starting day itself gives 0 and the day after it 86400.
    return double(QDate(1582, 10, 14).daysTo(date)) * SecondsPerDay;
}

double ReadstatSheetWriter::dtaDate(const QDate& date)
{
    // 2 January 1960 gives 1; earlier dates than the starting day are negative.
    return double(QDate(1960, 1, 1).daysTo(date));
}

QByteArray ReadstatSheetWriter::utf8Prefix(const QString& text, qsizetype bytes, qsizetype characters)
{
    QByteArray prefix;
    qsizetype taken = 0;
    for (qsizetype i = 0; i < text.size() && taken < characters;) {
        // A surrogate pair is taken as one piece of two UTF-16 units, so a character outside the
        // basic plane is kept or dropped whole and counts once.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QByteArray piece = QStringView(text).sliced(i, length).toUtf8();
        // Checked before appending, so the result never exceeds the limit: with one byte left, a
        // two-byte Persian letter ends the prefix. 120 bytes hold 60 such letters.
        if (prefix.size() + piece.size() > bytes)
            break;
        prefix += piece;
        ++taken;
        i += length;
    }
    return prefix;
}

ssize_t ReadstatSheetWriter::writeData(const void* data, size_t length, void* self)
{
    // self is the pointer that begin() gave the library as user context.
    auto* writer = static_cast<ReadstatSheetWriter*>(self);
    // After one failed write all later bytes are refused, so the file never continues past a gap.
    if (writer->m_writeFailed)
        return 0;
    writer->m_buffer.append(static_cast<const char*>(data), qsizetype(length));
    // The block is appended first, so the buffer can pass BufferBytes by up to one call's length;
    // what stays below the mark waits for finish().
    if (writer->m_buffer.size() >= BufferBytes && !writer->flushBuffer())
        return 0; // the library takes a short write as a failure (and -1 as a success)
    return ssize_t(length);
}

bool ReadstatSheetWriter::flushBuffer()
{
    if (m_writeFailed)
        return false;
    // A partial write counts as a failure too. The file is opened unbuffered, so the system's
    // refusal shows up here and not at some later flush.
    if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size()) {
        // Taken before anything else can change errno.
        m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
        // Stops further writes and makes check() keep the message set on the next line.
        m_writeFailed = true;
        m_error = m_file.errorString();
        return false;
    }
    m_buffer.clear();
    return true;
}

bool ReadstatSheetWriter::check(int status, const QByteArray& variable)
{
    if (status == READSTAT_OK)
        return true;
    // After a disk failure the library only knows that its callback wrote too little; the text
    // flushBuffer() stored says why, so it is not overwritten.
    if (!m_writeFailed) {
        m_error = QString::fromUtf8(readstat_error_message(readstat_error_t(status)));
        if (!variable.isEmpty())
            m_error += QStringLiteral(" (%1)").arg(QString::fromLatin1(variable));
    }
    return false;
}

bool ReadstatSheetWriter::begin(const QString& path, const QStringList& headings)
{
    // Lets the same object start again. Everything left from an earlier run is reset; a leftover
    // m_writeFailed would make writeData() refuse every byte.
    abandon();
    m_error.clear();
    m_written = 0;
    m_writeFailed = false;
    m_outOfSpace = false;
    m_buffer.clear();
    if (headings.size() != m_dictionary.cellCount()) {
        m_error =
            QStringLiteral("%1 headings for %2 cells").arg(headings.size()).arg(m_dictionary.cellCount());
        return false;
    }
    // INT_MAX fits into a long on every platform, so the casts of the count below lose nothing.
    if (m_rows < 0 || m_rows > INT_MAX) {
        m_error = QStringLiteral("%1 rows are more than the file holds").arg(m_rows);
        return false;
    }
    m_file.setFileName(path);
    // Written in blocks of its own buffer.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_outOfSpace = errno == ENOSPC || errno == EDQUOT;
        m_error = m_file.errorString();
        return false;
    }
    m_writer = readstat_writer_init();
    if (!m_writer) {
        m_error = QStringLiteral("out of memory");
        close();
        return false;
    }
    readstat_set_data_writer(m_writer, &ReadstatSheetWriter::writeData);
    // From here the first failure turns ok false, the remaining steps are skipped, and its message
    // stays in m_error.
    bool ok = true;
    if (m_format == Format::Sav)
        ok = check(readstat_writer_set_compression(m_writer, READSTAT_COMPRESS_ROWS));
    else
        ok = check(readstat_writer_set_file_format_version(m_writer, 118)); // UTF-8 throughout
    ok = ok && defineVariables();
    if (ok)
        ok = check(m_format == Format::Sav ? readstat_begin_writing_sav(m_writer, this, long(m_rows))
                                           : readstat_begin_writing_dta(m_writer, this, long(m_rows)));
    // Validation follows the begin call because the rules to check depend on the format chosen
    // there.
    ok = ok && check(readstat_validate_metadata(m_writer));
    // Checked one by one, so that the message can name the variable that was refused.
    for (std::size_t i = 0; ok && i < m_variables.size(); ++i)
        ok = check(readstat_validate_variable(m_writer, m_variables[i]), m_dictionary.variables()[i].name);
    // Frees the writer, so addRow() and finish() return false afterwards; m_error is left for the
    // caller.
    if (!ok)
        abandon();
    return ok;
}

bool ReadstatSheetWriter::defineVariables()
{
    const bool sav = m_format == Format::Sav;
    std::vector<readstat_label_set_t*> sets;
    for (const StatisticsDictionary::ValueLabels& values : m_dictionary.valueLabels()) {
        // A set without labels (no texts were given) is left out rather than written empty.
        if (values.labels.isEmpty()) {
            // The empty place keeps sets in step with the dictionary's list, since v.values is an
            // index into it.
            sets.push_back(nullptr);
            continue;
        }
        // The keys are doubles for SPSS, whose coded variables are doubles as well, and 32-bit
        // integers for Stata.
        readstat_label_set_t* set = readstat_add_label_set(
            m_writer, sav ? READSTAT_TYPE_DOUBLE : READSTAT_TYPE_INT32, values.name.constData());
        for (const auto& [code, label] : values.labels) {
            const QByteArray text =
                utf8Prefix(label, sav ? SavValueLabelBytes : DtaValueLabelBytes, Unlimited);
            if (sav)
                readstat_label_double_value(set, code, text.constData());
            else
                readstat_label_int32_value(set, code, text.constData());
        }
        sets.push_back(set);
    }

    m_variables.clear();
    for (const StatisticsDictionary::Variable& v : m_dictionary.variables()) {
        readstat_type_t type = READSTAT_TYPE_DOUBLE;
        std::size_t width = 0;
        int columns = v.small ? NarrowColumns : NumberColumns;
        if (v.kind == Kind::Text) {
            const qint64 limit = sav ? SavTextBytes : DtaTextBytes;
            // Refused here rather than cut, before any row is written.
            if (v.bytes > limit) {
                m_error = QStringLiteral("the longest %1 is %2 bytes, more than a %3 text holds (%4 bytes)")
                              .arg(QString::fromLatin1(v.name))
                              .arg(v.bytes)
                              .arg(sav ? QStringLiteral("SPSS") : QStringLiteral("Stata"))
                              .arg(limit);
                return false;
            }
            type = READSTAT_TYPE_STRING;
            // A column whose texts are all empty measures 0 bytes but still gets a width of 1.
            width = std::size_t(std::max<qint64>(v.bytes, 1));
            // The display width follows the text within limits: 3 bytes show as 8 columns, 500 as
            // 40.
            columns = int(std::clamp<qint64>(v.bytes, NumberColumns, MaxTextColumns));
        } else if (!sav && (v.small || v.kind == Kind::Coded)) {
            // insert() tests for the same small or coded variables to pick its byte call. The two
            // conditions must change together, because the library refuses a value whose type
            // differs from its variable's.
            type = READSTAT_TYPE_INT8;
        }
        readstat_variable_t* variable = readstat_add_variable(m_writer, v.name.constData(), type, width);
        if (!variable) {
            m_error = QStringLiteral("out of memory");
            return false;
        }
        const QByteArray label = sav ? utf8Prefix(v.label, SavLabelBytes, Unlimited)
                                     : utf8Prefix(v.label, DtaLabelBytes, DtaLabelCharacters);
        readstat_variable_set_label(variable, label.constData());
        readstat_variable_set_measure(variable, measureOf(v.level));
        // Persian text reads from the right.
        readstat_variable_set_alignment(variable, READSTAT_ALIGNMENT_RIGHT);
        if (v.kind == Kind::Date) {
            columns = DateColumns;
            // The stored value is a plain count of seconds or days; only this format makes the
            // program show it as year, month and day.
            readstat_variable_set_format(variable, sav ? "SDATE10" : "%tdCCYY-NN-DD");
        } else if (sav) {
            // A text's format is as wide as the text itself, whatever the columns shown.
            const QByteArray format = v.kind == Kind::Text ? "A" + QByteArray::number(qulonglong(width))
                                      : v.small            ? QByteArray("F3.0")
                                                           : QByteArray("F8.0");
            // A text 12 bytes wide gets A12, a small number F3.0 and other numbers F8.0.
            readstat_variable_set_format(variable, format.constData());
        }
        readstat_variable_set_display_width(variable, columns);
        // A negative index means no value labels; a set left out above as empty is skipped as
        // well.
        if (v.values >= 0 && std::size_t(v.values) < sets.size() && sets[std::size_t(v.values)])
            readstat_variable_set_label_set(variable, sets[std::size_t(v.values)]);
        // Appended in dictionary order, because begin() and addRow() pair m_variables[i] with
        // variables()[i].
        m_variables.push_back(variable);
    }
    return true;
}

bool ReadstatSheetWriter::addRow(const std::vector<ExportCell>& cells)
{
    if (!m_writer)
        return false;
    // Tested before the library sees the row, so no surplus row gets into the data.
    if (m_written >= m_rows) {
        m_error =
            QStringLiteral("more subjects than the %1 counted: they changed during the export").arg(m_rows);
        return false;
    }
    // Variables pick their cells by index, so a short row would be read past its end; a longer one
    // is accepted.
    if (cells.size() < std::size_t(m_dictionary.cellCount())) {
        m_error = QStringLiteral("a row of %1 cells where %2 were expected")
                      .arg(cells.size())
                      .arg(m_dictionary.cellCount());
        return false;
    }
    if (!check(readstat_begin_row(m_writer)))
        return false;
    const std::vector<StatisticsDictionary::Variable>& variables = m_dictionary.variables();
    // A refused value leaves the row unended and uncounted in m_written.
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (!insert(variables[i], m_variables[i], cells[std::size_t(variables[i].cell)]))
            return false;
    if (!check(readstat_end_row(m_writer)))
        return false;
    ++m_written;
    return true;
}

bool ReadstatSheetWriter::insert(const StatisticsDictionary::Variable& v, readstat_variable_s* variable,
                                 const ExportCell& cell)
{
    const auto number = [&](double value) {
        if (m_format == Format::Dta && (v.small || v.kind == Kind::Coded)) {
            // In a Stata byte 100 passes and 101 is refused; 2.5 is refused too, since the cast
            // below would cut it to 2.
            if (value != std::floor(value) || value < DtaByteMin || value > DtaByteMax) {
                m_error = QStringLiteral("%1 holds %2, more than a Stata byte variable holds")
                              .arg(QString::fromLatin1(v.name))
                              .arg(value);
                return false;
            }
            return check(readstat_insert_int8_value(m_writer, variable, int8_t(value)), v.name);
        }
        return check(readstat_insert_double_value(m_writer, variable, value), v.name);
    };
    const auto missing = [&] { return check(readstat_insert_missing_value(m_writer, variable), v.name); };

    switch (v.kind) {
    case Kind::Number: {
        const std::optional<double> value = numberOf(cell);
        return value ? number(*value) : missing();
    }
    case Kind::Coded: {
        const int code = m_dictionary.codeOf(v.values, textOf(cell));
        // Codes start at 1; whatever else codeOf() returns is written as missing and does not stop
        // the export.
        return code > 0 ? number(code) : missing();
    }
    case Kind::Text:
        // An empty cell of a text variable is written as an empty string, not through missing().
        m_text = textOf(cell).toUtf8();
        // The variable's width was fixed from v.bytes in defineVariables(), so a longer text has
        // no room.
        if (m_text.size() > v.bytes) {
            m_error = QStringLiteral(
                          "a %1 longer than the longest measured: the subjects changed during the export")
                          .arg(QString::fromLatin1(v.name));
            return false;
        }
        return check(readstat_insert_string_value(m_writer, variable, m_text.constData()), v.name);
    case Kind::Date:
        if (cell.kind != ExportCell::Kind::Date || !cell.date.isValid())
            return missing();
        return number(m_format == Format::Sav ? savDate(cell.date) : dtaDate(cell.date));
    }
    return missing();
}

bool ReadstatSheetWriter::finish()
{
    if (!m_writer)
        return false;
    bool ok = true;
    // addRow() already stops surplus rows, so a difference here means too few.
    if (m_written != m_rows) {
        m_error = QStringLiteral("%1 subjects written where %2 were counted: they changed during the export")
                      .arg(m_written)
                      .arg(m_rows);
        ok = false;
    }
    // The order matters: ending the data can still send bytes to writeData(), so the buffer is
    // emptied after it and the file flushed last.
    ok = ok && check(readstat_end_writing(m_writer));
    ok = ok && flushBuffer();
    if (ok && !m_file.flush()) {
        m_error = m_file.errorString();
        ok = false;
    }
    // Runs on failure too. The incomplete file stays on disk, because neither finish() nor
    // abandon() removes it.
    close();
    return ok;
}

void ReadstatSheetWriter::abandon()
{
    close();
}

// Can be called repeatedly, as each step checks or resets what it releases. Bytes still in the
// buffer are dropped, so finish() must flush before this.
void ReadstatSheetWriter::close()
{
    if (m_writer)
        readstat_writer_free(m_writer);
    m_writer = nullptr;
    // These pointers belong to the writer just freed and must not outlive it.
    m_variables.clear();
    m_buffer.clear();
    if (m_file.isOpen())
        m_file.close();
}

} // namespace quorvia
