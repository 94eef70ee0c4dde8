#include "ExchangeFile.h"

#include "ExchangeTexts.h"
#include "FileKind.h"
#include "JetReader.h"
#include "Schema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace quorvia {

namespace {

using namespace exchange;

bool isResponse(const QString& value)
{
    return value.isEmpty() || (value.size() == 1 && value[0] >= u'1' && value[0] <= u'6');
}

// A refused value is quoted in the message; a long one is cut so the box stays readable.
QString shown(const QString& value)
{
    constexpr qsizetype MaxShown = 20;
    return value.size() <= MaxShown ? value : value.left(MaxShown) + QStringLiteral("…");
}

const QString& AnswerTable = Schema::Answer::Table;

} // namespace

ExchangeFile ExchangeFile::refused(const QString& problem)
{
    ExchangeFile file;
    file.m_problem = problem;
    return file;
}

ExchangeFile ExchangeFile::read(const QString& path)
{
    switch (fileKindOf(path)) {
    case FileKind::Missing:
        return refused(Unreadable);
    case FileKind::SQLite: {
        const QString name =
            QStringLiteral("quorvia-exchange-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        ExchangeFile file = readSqlite(name, path);
        QSqlDatabase::removeDatabase(name);
        return file;
    }
    case FileKind::Jet3:
    case FileKind::Jet4:
        return readJet(path);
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
        if (!columns.contains(Schema::Answer::item(item)))
            return refused(MissingColumn.arg(item));
    if (!row)
        return refused(NoAnswerRow);
    ExchangeFile file;
    for (int item = 1; item <= ItemCount; ++item) {
        const QString value = row->at(columns.indexOf(Schema::Answer::item(item))).trimmed();
        if (!isResponse(value))
            return refused(BadValue.arg(QString::number(item), shown(value)));
        file.m_answers[item - 1] = value;
    }
    return file;
}

ExchangeFile ExchangeFile::readJet(const QString& path)
{
    const JetReader::Result result = JetReader::read(path, {AnswerTable}, 1);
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
    case JetReader::Outcome::NoHelper:
        return refused(NoJetReader);
    }
    const JetTable& table = result.table(AnswerTable);
    if (!table.present)
        return refused(NoAnswerTable);
    return fromFirstRow(table.columns,
                        table.rows.isEmpty() ? std::nullopt : std::optional<QStringList>(table.rows.first()));
}

ExchangeFile ExchangeFile::readSqlite(const QString& connectionName, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // Outside input: never written to, never created.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return refused(Unreadable);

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

    QStringList columns;
    std::optional<QStringList> first;
    {
        QSqlQuery row(db);
        row.setForwardOnly(true);
        if (!row.exec(
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(Schema::quote(AnswerTable))))
            return refused(Unreadable);
        const QSqlRecord record = row.record();
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        if (row.next()) {
            first.emplace();
            for (int i = 0; i < record.count(); ++i)
                first->append(row.value(i).toString());
        } else if (row.lastError().isValid()) {
            return refused(Unreadable);
        }
    }
    ExchangeFile file = fromFirstRow(columns, first);
    db.close();
    return file;
}

} // namespace quorvia
