/*
 * Runs the quorviajet helper as a child process and turns the text it prints into JetTable values.
 * read collects the output while it waits, ends the helper on a stop, on the time limit or on too
 * much output, and otherwise goes by the exit code. For code 0, parse walks the lines and accepts
 * them only with their closing line, so a cut-off reading is not taken for a whole one. Callers
 * must look at the outcome, since a failed result has no tables.
 */
#include "core/JetReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace quorvia {

namespace {

// Undoes the backslash escapes that keep tabs and line ends inside a cell from breaking the
// format. A backslash before another character gives that character, so two backslashes give one;
// a lone one at the end stays.
QString unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            switch (field[++i]) {
            case 't':
                c = '\t';
                break;
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            default:
                c = field[i];
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

// Splits before unescaping, so an escaped tab stays inside its field. The list is never empty,
// which parse needs for takeFirst.
QStringList fields(QByteArrayView line)
{
    QStringList out;
    for (const QByteArrayView part : QByteArray::fromRawData(line.data(), line.size()).split('\t'))
        out << unescaped(part);
    return out;
}

// Parses the helper's output; false when it is not complete and well formed.
bool parse(const QByteArray& output, JetReader::Result& result)
{
    const QList<QByteArray> lines = output.split('\n');
    if (lines.size() < 3 || lines[0] != "quorviajet\t1")
        return false;
    const QStringList format = fields(lines[1]);
    if (format.size() != 2 || format[0] != u"format")
        return false;
    result.jet3 = format[1] == u"jet3";
    JetTable* table = nullptr;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // Output ending in "done" and a newline splits into a last empty element, so with 6
        // elements "done" must be at index 4, and no table may be open.
        if (line == "done")
            return table == nullptr && i + 2 == lines.size() && lines.last().isEmpty();
        QStringList parts = fields(line);
        const QString tag = parts.takeFirst();
        if (!table) {
            if (tag != u"table" || parts.size() != 1)
                return false;
            table = &result.tables[parts[0]];
            *table = JetTable{};
            // A missing table stays in the map with present false and has no "end" line.
            if (i + 1 < lines.size() && lines[i + 1] == "missing") {
                ++i;
                table = nullptr;
            }
        } else if (tag == u"columns" && table->columns.isEmpty() && !table->present) {
            table->present = true;
            table->columns = parts;
        } else if (tag == u"row" && table->present && parts.size() == table->columns.size()) {
            // The field count was matched with the columns, so an index found by JetTable::column
            // fits every row.
            table->rows << parts;
        } else if (tag == u"end" && table->present && parts.isEmpty()) {
            table = nullptr;
        } else {
            return false;
        }
    }
    return false;
}

} // namespace

const JetTable& JetReader::Result::table(const QString& name) const
{
    static const JetTable none;
    const auto it = tables.find(name);
    return it == tables.end() ? none : it->second;
}

// The second path is returned unchecked; if nothing is there, the start fails and read reports
// NoHelper.
QString JetReader::helperPath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = QDir(dir).filePath(QStringLiteral("quorviajet"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    // Test programs are built into a folder beside the application directory.
    return QDir(dir).filePath(QStringLiteral("../bin/quorviajet"));
}

JetReader::Result JetReader::read(const QString& path, const QStringList& tables, int rowLimit,
                                  const std::atomic_bool* stop)
{
    Result result;
    QStringList arguments{QFileInfo(path).absoluteFilePath()};
    if (rowLimit >= 0)
        arguments << QStringLiteral("--limit") << QString::number(rowLimit);
    arguments << tables;

    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.setStandardInputFile(QProcess::nullDevice());
    QByteArray output;
    bool overflow = false;
    // Runs during the waits below. Past 64 << 20 = 67,108,864 bytes the helper is killed, once, to
    // bound the memory its output takes.
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, &helper, [&] {
        output += helper.readAllStandardOutput();
        if (output.size() > OutputLimit && !overflow) {
            overflow = true;
            helper.kill();
        }
    });
    helper.start(helperPath(), arguments, QIODevice::ReadOnly);
    if (!helper.waitForStarted()) {
        result.outcome = Outcome::NoHelper;
        return result;
    }
    // Waited for in short steps, so that a stop asked for meanwhile ends the helper at once.
    constexpr int StepMs = 20;
    const QDeadlineTimer deadline(TimeLimit);
    while (helper.state() != QProcess::NotRunning && !helper.waitForFinished(StepMs)) {
        const bool stopped = stop && stop->load();
        if (stopped || deadline.hasExpired()) {
            // The killed helper is waited for before its QProcess is destroyed. Stopped wins when
            // the time limit has run out as well.
            helper.kill();
            helper.waitForFinished();
            result.outcome = stopped ? Outcome::Stopped : Outcome::TimedOut;
            return result;
        }
    }
    output += helper.readAllStandardOutput();
    if (overflow || helper.exitStatus() != QProcess::NormalExit) {
        result.outcome = Outcome::Damaged;
        return result;
    }
    switch (helper.exitCode()) {
    case 0:
        result.outcome = parse(output, result) ? Outcome::Read : Outcome::Damaged;
        break;
    case 2:
        result.outcome = Outcome::NotJet;
        break;
    case 3:
        result.outcome = Outcome::Unsupported;
        break;
    default:
        result.outcome = Outcome::Damaged;
    }
    // parse may have stored some tables before it failed; they are dropped so that no caller works
    // with half a file.
    if (result.outcome != Outcome::Read)
        result.tables.clear();
    return result;
}

} // namespace quorvia
