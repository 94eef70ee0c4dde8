#pragma once

#include "core/SheetWriter.h"
#include "core/StatisticsDictionary.h"

#include <QByteArray>
#include <QDate>
#include <QFile>

#include <sys/types.h>
#include <vector>

struct readstat_writer_s;
struct readstat_variable_s;

namespace quorvia {

/// An SPSS (.sav) or Stata (.dta) data file written through ReadStat: the variables of a
/// StatisticsDictionary, one case per row, an empty or unusable cell as system-missing. The
/// SPSS file declares UTF-8 and is row-compressed; the Stata file is format 118 (UTF-8). Both
/// formats keep the number of cases in their header, so it is fixed before the first row;
/// rows go to disk as they come, so memory does not grow with them.
class ReadstatSheetWriter : public SheetWriter {
public:
    enum class Format { Sav, Dta };

    ReadstatSheetWriter(Format format, StatisticsDictionary dictionary, qint64 rows);
    ~ReadstatSheetWriter() override;
    ReadstatSheetWriter(const ReadstatSheetWriter&) = delete;
    ReadstatSheetWriter& operator=(const ReadstatSheetWriter&) = delete;

    /// The headings only tell how many cells a row holds; the names and labels are the dictionary's.
    bool begin(const QString& path, const QStringList& headings) override;
    bool addRow(const std::vector<ExportCell>& cells) override;
    bool finish() override;
    void abandon() override;
    QString errorString() const override { return m_error; }
    bool outOfSpace() const override { return m_outOfSpace; }

    /// A date as SPSS keeps it: seconds since 14 October 1582.
    static double savDate(const QDate& date);
    /// A date as Stata keeps it (%td): days since 1 January 1960.
    static double dtaDate(const QDate& date);
    /// The longest start of `text` that fits in `bytes` bytes of UTF-8 and `characters`
    /// characters without cutting a character.
    static QByteArray utf8Prefix(const QString& text, qsizetype bytes, qsizetype characters);

private:
    static ssize_t writeData(const void* data, size_t length, void* self);
    bool check(int status, const QByteArray& variable = {});
    bool defineVariables();
    bool insert(const StatisticsDictionary::Variable& v, readstat_variable_s* variable,
                const ExportCell& cell);
    bool flushBuffer();
    void close();

    Format m_format;
    StatisticsDictionary m_dictionary;
    qint64 m_rows;
    qint64 m_written = 0;
    readstat_writer_s* m_writer = nullptr;
    std::vector<readstat_variable_s*> m_variables;
    QFile m_file;
    QByteArray m_buffer;
    QByteArray m_text; // reused for each text value
    bool m_writeFailed = false;
    bool m_outOfSpace = false;
    QString m_error;
};

} // namespace quorvia
