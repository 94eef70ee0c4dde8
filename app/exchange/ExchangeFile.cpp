#include "ExchangeFile.h"

#include "ExchangeTexts.h"
#include "RecordView.h"
#include "Schema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace quorvia {

namespace {

using namespace exchange;

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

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

} // namespace

ExchangeFile ExchangeFile::refused(const QString& problem)
{
    ExchangeFile file;
    file.m_problem = problem;
    return file;
}

ExchangeFile ExchangeFile::read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return refused(text(Unreadable));
    const QString name =
        QStringLiteral("quorvia-exchange-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ExchangeFile file = readOn(name, path);
    QSqlDatabase::removeDatabase(name);
    return file;
}

ExchangeFile ExchangeFile::readOn(const QString& connectionName, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // Outside input: never written to, never created.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return refused(text(Unreadable));

    {
        // Opening succeeds on any file; the first read tells whether it is a database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return refused(text(NotDatabase));
    }

    const QString table = QStringLiteral("Answer");
    QStringList present;
    {
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quote(table))))
            return refused(text(NotDatabase));
        while (info.next())
            present << info.value(1).toString();
    }
    if (present.isEmpty())
        return refused(text(NoAnswerTable));
    for (int item = 1; item <= ItemCount; ++item)
        if (!present.contains(QString::number(item)))
            return refused(text(MissingColumn).arg(item));

    ExchangeFile file;
    {
        const RecordView view(connectionName, table);
        if (!view.hasRow())
            return refused(view.lastError().isEmpty() ? text(NoAnswerRow) : text(Unreadable));
        for (int item = 1; item <= ItemCount; ++item) {
            const QString value = view.text(QString::number(item)).trimmed();
            if (!isResponse(value))
                return refused(text(BadValue).arg(QString::number(item), shown(value)));
            file.m_answers[item - 1] = value;
        }
    }
    db.close();
    return file;
}

} // namespace quorvia
