#include "exchange/ExchangeFile.h"

#include "core/ExchangeSheetLayout.h"
#include "core/FileKind.h"
#include "core/JetReader.h"
#include "exchange/ExchangeTexts.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

namespace quorvia {

namespace {

using namespace exchange;

// A refused value is quoted in the message; a long one is cut so the box stays readable.
QString shown(const QString& value)
{
    constexpr qsizetype MaxShown = 20;
    return value.size() <= MaxShown ? value : value.left(MaxShown) + QStringLiteral("…");
}

const QString& AnswerTable = ExchangeSheetLayout::table();

// Bounds on reading a SQLite file from outside. A response is one character: no value read may be
// larger than this, whatever the file computes or stores.
constexpr int ValueLimit = 1 << 20;
// The reading ends with a refusal after this long (an exchange file reads in milliseconds).
constexpr int SqliteTimeLimitMs = 10000;
// SQLite's virtual machine asks whether to go on after this many of its steps.
constexpr int StepsBetweenChecks = 1000;

struct ReadBounds {
    const std::atomic_bool* stop = nullptr;
    QDeadlineTimer deadline;
};

int stopReading(void* context)
{
    const auto* bounds = static_cast<const ReadBounds*>(context);
    return (bounds->stop && bounds->stop->load()) || bounds->deadline.hasExpired() ? 1 : 0;
}

// The file opened as immutable: SQLite then takes no lock and makes no journal, -wal or -shm file
// beside it (a file in write-ahead-log mode would otherwise get both).
QString immutableUri(const QString& path)
{
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("immutable=1"));
    return uri.toString(QUrl::FullyEncoded);
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

ExchangeFile ExchangeFile::refused(const QString& problem)
{
    ExchangeFile file;
    file.m_problem = problem;
    return file;
}

ExchangeFile ExchangeFile::read(const QString& path, const std::atomic_bool* stop)
{
    if (stop && stop->load())
        return refused(Unreadable);
    switch (fileKindOf(path)) {
    case FileKind::Missing:
        return refused(Unreadable);
    case FileKind::SQLite: {
        const QString name =
            QStringLiteral("quorvia-exchange-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ExchangeFile file = readSqlite(name, path, stop);
        QSqlDatabase::removeDatabase(name);
        return file;
    }
    case FileKind::Jet3:
    case FileKind::Jet4:
        return readJet(path, stop);
    case FileKind::Empty:
        return refused(KindEmpty);
    case FileKind::AccessNew:
        return refused(KindAccessNew);
    case FileKind::Zip:
        return refused(KindZip);
    case FileKind::Pdf:
        return refused(KindPdf);
    case FileKind::Picture:
        return refused(KindPicture);
    case FileKind::Other:
        break;
    }
    return refused(NotDatabase);
}

ExchangeFile ExchangeFile::fromFirstRow(const QStringList& columns, const std::optional<QStringList>& row)
{
    for (int item = 1; item <= ItemCount; ++item)
        if (!columns.contains(ExchangeSheetLayout::itemColumn(item)))
            return refused(MissingColumn.arg(item));
    if (!row)
        return refused(NoAnswerRow);
    ExchangeFile file;
    bool answered = false;
    for (int item = 1; item <= ItemCount; ++item) {
        const QString& value = row->at(columns.indexOf(ExchangeSheetLayout::itemColumn(item)));
        const std::optional<Response> response = Response::fromText(value);
        if (!response)
            return refused(BadValue.arg(QString::number(item), shown(value.trimmed())));
        file.m_responses[item - 1] = *response;
        answered = answered || response->isAnswered();
    }
    // Damage often reads as empty values; importing them would erase the subject's answers.
    if (!answered)
        return refused(NoAnswers);
    return file;
}

ExchangeFile ExchangeFile::readJet(const QString& path, const std::atomic_bool* stop)
{
    const JetReader::Result result = JetReader::read(path, {AnswerTable}, 1, stop);
    switch (result.outcome) {
    case JetReader::Outcome::Read:
        break;
    case JetReader::Outcome::NotJet:
        return refused(NotDatabase);
    case JetReader::Outcome::Unsupported:
        return refused(KindAccessNew);
    case JetReader::Outcome::Damaged:
    case JetReader::Outcome::TimedOut:
        return refused(Damaged);
    case JetReader::Outcome::Stopped:
        return refused(Unreadable);
    case JetReader::Outcome::NoHelper:
        return refused(NoJetReader);
    }
    const JetTable& table = result.table(AnswerTable);
    if (!table.present)
        return refused(NoAnswerTable);
    return fromFirstRow(table.columns,
                        table.rows.isEmpty() ? std::nullopt : std::optional<QStringList>(table.rows.first()));
}

ExchangeFile ExchangeFile::readSqlite(const QString& connectionName, const QString& path,
                                      const std::atomic_bool* stop)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(immutableUri(path));
    // Outside input: never written to, never created.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    sqlite3* handle = db.open() ? handleOf(db) : nullptr;
    if (!handle)
        return refused(Unreadable);
    ReadBounds bounds{stop, QDeadlineTimer(SqliteTimeLimitMs)};
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, ValueLimit);
    sqlite3_progress_handler(handle, StepsBetweenChecks, stopReading, &bounds);
    const auto unbind = qScopeGuard([&] {
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        db.close();
    });
    // A value over the size bound, or a reading stopped or out of time, is a file not to be read.
    const auto failed = [&] {
        const int code = sqlite3_errcode(handle);
        return refused(code == SQLITE_TOOBIG || code == SQLITE_INTERRUPT ? Damaged : Unreadable);
    };

    {
        // Only a real table is read: a view may run without end. The first read also tells
        // whether the file is a database at all.
        QSqlQuery kind(db);
        if (!kind.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE")))
            return refused(NotDatabase);
        kind.addBindValue(AnswerTable);
        if (!kind.exec())
            return refused(NotDatabase);
        if (!kind.next() || kind.value(0).toString() != u"table")
            return refused(NoAnswerTable);
    }

    // Every column the table declares, generated ones included; only the items are read.
    QStringList columns;
    {
        QSqlQuery declared(db);
        declared.setForwardOnly(true);
        if (!declared.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?)")))
            return failed();
        declared.addBindValue(AnswerTable);
        if (!declared.exec())
            return failed();
        while (declared.next())
            columns << declared.value(0).toString();
        if (declared.lastError().isValid())
            return failed();
    }
    QStringList items;
    for (int item = 1; item <= ItemCount; ++item) {
        if (!columns.contains(ExchangeSheetLayout::itemColumn(item)))
            return refused(MissingColumn.arg(item));
        items << ExchangeSheetLayout::quote(ExchangeSheetLayout::itemColumn(item));
    }

    std::optional<QStringList> first;
    {
        QSqlQuery row(db);
        row.setForwardOnly(true);
        if (!row.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                          .arg(items.join(u','), ExchangeSheetLayout::quote(AnswerTable))))
            return failed();
        if (row.next()) {
            first.emplace();
            for (int i = 0; i < ItemCount; ++i)
                first->append(row.value(i).toString());
        } else if (row.lastError().isValid()) {
            return failed();
        }
    }
    QStringList itemNames;
    for (int item = 1; item <= ItemCount; ++item)
        itemNames << ExchangeSheetLayout::itemColumn(item);
    return fromFirstRow(itemNames, first);
}

} // namespace quorvia
