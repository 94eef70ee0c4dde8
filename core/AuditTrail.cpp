/*
 * Gathers the fields an operation changes and stores them as one row of the audit trail. A
 * snapshot of the columns taken before the values are set is compared with the view afterwards,
 * and the differences become a list that is encoded as JSON and inserted. No transaction is begun
 * or committed here; that stays with the caller. One table of action names serves both directions,
 * so what is written can be read back.
 */
#include "core/AuditTrail.h"

#include "core/AuditTable.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/StatementCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <array>

namespace quorvia {

namespace {

// Null and empty text both become none, so a column going from null to "" does not count as a
// change.
std::optional<QString> textOf(const QVariant& value)
{
    // As a record view stores it: an empty text is null.
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

QJsonValue jsonOf(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Whatever is not a JSON string, a missing key included, reads as none.
std::optional<QString> fromJson(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// These names are what the rows hold, so renaming one makes rows already stored under the old name
// unreadable to actionFromName. A new action needs its entry here, or it is stored with an empty
// name.
constexpr std::array<std::pair<AuditAction, const char*>, 9> ActionNames{{
    {AuditAction::Register, "register"},
    {AuditAction::Answers, "answers"},
    {AuditAction::Scores, "scores"},
    {AuditAction::Identity, "identity"},
    {AuditAction::Delete, "delete"},
    {AuditAction::Import, "import"},
    {AuditAction::Restore, "restore"},
    {AuditAction::QuestionText, "question text"},
    {AuditAction::ClinicSettings, "clinic settings"},
}};

} // namespace

QString AuditEntry::actionName(AuditAction action)
{
    for (const auto& [a, name] : ActionNames)
        if (a == action)
            return QString::fromLatin1(name);
    return {};
}

std::optional<AuditAction> AuditEntry::actionFromName(const QString& name)
{
    for (const auto& [a, n] : ActionNames)
        if (name == QLatin1String(n))
            return a;
    return std::nullopt;
}

// Must run before the operation sets the columns. A snapshot not yet compared is dropped, while
// changes already noted stay.
void AuditChanges::before(const RecordView& view, const QStringList& columns)
{
    m_before.clear();
    for (const QString& column : columns)
        m_before.append({column, view.isNewRow() ? std::nullopt : textOf(view.value(column))});
}

// Must run while the view still holds the new values. A column going from "3" to "5" is noted with
// both; on a new row only columns that received a non-empty value are noted, since their old value
// is none.
void AuditChanges::after(const RecordView& view)
{
    for (const auto& [column, before] : std::as_const(m_before)) {
        const std::optional<QString> now = textOf(view.value(column));
        if (now != before)
            note(column, before, now);
    }
    // Clearing the snapshot keeps a second call from noting the same differences twice.
    m_before.clear();
}

void AuditChanges::note(const QString& field, const std::optional<QString>& before,
                        const std::optional<QString>& after)
{
    m_changes.append({field, before, after});
}

// A field x going from none to "4" is stored as an object with field "x", old null and new "4".
QString AuditTrail::encode(const QList<FieldChange>& changes)
{
    QJsonArray fields;
    for (const FieldChange& c : changes)
        fields.append(QJsonObject{{QStringLiteral("field"), c.field},
                                  {QStringLiteral("old"), jsonOf(c.before)},
                                  {QStringLiteral("new"), jsonOf(c.after)}});
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

// Text that does not parse as a JSON array gives an empty list, not an error.
QList<FieldChange> AuditTrail::decode(const QString& text)
{
    QList<FieldChange> changes;
    const QJsonArray fields = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue& f : fields) {
        const QJsonObject o = f.toObject();
        changes.append({o.value(QStringLiteral("field")).toString(), fromJson(o.value(QStringLiteral("old"))),
                        fromJson(o.value(QStringLiteral("new")))});
    }
    return changes;
}

QString AuditTrail::osUser()
{
    // The account itself, not what the environment claims.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    // An account without an entry in the user database is recorded by its numeric id.
    return QString::number(geteuid());
}

bool AuditTrail::write(DatabaseKind kind, AuditAction action, const QString& code,
                       const AuditChanges& changes, QString* error)
{
    using A = AuditTable;
    const QSqlDatabase db = Database::connection(kind);
    const bool server = db.driverName() == QLatin1String("QPSQL");
    // The server names the role itself: a workstation cannot write another's.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8) VALUES (?, ?, ?, %9, ?, ?, ?)")
            .arg(Schema::quote(A::Table), Schema::quote(A::At), Schema::quote(A::Workstation),
                 Schema::quote(A::OsUser), Schema::quote(A::DbRole), Schema::quote(A::Action),
                 Schema::quote(A::Code), Schema::quote(A::Changes),
                 server ? QStringLiteral("session_user") : QStringLiteral("NULL"));
    QSqlQuery* q = StatementCache::prepared(db, sql, error);
    if (!q)
        return false;
    // The bind positions skip DbRole, whose value is part of the SQL text, so the action is at
    // position 3 and not 4.
    q->bindValue(0, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    q->bindValue(1, QSysInfo::machineHostName());
    q->bindValue(2, osUser());
    q->bindValue(3, AuditEntry::actionName(action));
    q->bindValue(4, code.isEmpty() ? QVariant() : QVariant(code));
    q->bindValue(5, encode(changes.list()));
    const bool done = q->exec();
    // The error text is taken before finish() releases the statement, which the cache keeps for
    // reuse.
    if (!done && error)
        *error = q->lastError().text();
    q->finish();
    return done;
}

} // namespace quorvia
