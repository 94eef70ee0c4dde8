#include "core/AnswerSheetStore.h"

#include "core/AnswerRecord.h"
#include "core/AnswerRowWrite.h"
#include "core/AuditTrail.h"
#include "core/Database.h"
#include "core/Digits.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/SheetVerificationRows.h"
#include "core/StatementCache.h"
#include "core/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;

// A stored response as the answer windows have always shown it: one digit, 1 to 6 (Persian and
// Arabic-Indic digits too, as old rows may hold them). Anything else shows as unanswered.
Response storedResponse(const QString& text)
{
    if (text.size() != 1)
        return Response();
    return Response::fromValue(digitOf(text.at(0))).value_or(Response());
}

// Whether the table holds a row of the code; the failure when it could not be read.
StoreResult<bool> hasRow(const QString& table, const QString& code)
{
    const QString column = table == Answer::Table ? Answer::Code : IDE::Code;
    const QSqlDatabase db = Database::connection(DatabaseKind::Main);
    QString error;
    QSqlQuery* q = StatementCache::prepared(db,
                                            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                                .arg(Schema::quote(table), Schema::quote(column)),
                                            &error);
    if (!q)
        return Failure{FailureKind::ReadFailed, error};
    q->bindValue(0, code);
    if (!q->exec()) {
        const QSqlError e = q->lastError();
        q->finish();
        return Failure{Database::isBusy(db, e) ? FailureKind::InUse : FailureKind::ReadFailed, e.text()};
    }
    const bool found = q->next();
    q->finish();
    return found;
}

StoreOutcome writeFailure(const RecordView& view)
{
    if (view.lastWriteFoundNoRow())
        return Failure{FailureKind::Gone, view.lastError()};
    if (view.lastWriteWasDuplicate())
        return Failure{FailureKind::Duplicate, view.lastError()};
    return Failure{FailureKind::WriteFailed, view.lastError()};
}

// The items whose stored responses are no longer those of the sheet as read; none for a
// subject without an Answer row when the sheet as read had none answered.
QStringList changedSince(const AnswerSheet& asRead, const RecordView& answer)
{
    QStringList items;
    for (int item = 1; item <= ItemCount; ++item) {
        const Response now = answer.hasRow() ? storedResponse(answer.text(Answer::item(item))) : Response();
        if (now != asRead.response(item))
            items << QString::number(item);
    }
    return items;
}

// Stores the items into the subject's Answer row inside its own transaction, adding the row when
// the subject has none, while the stored sheet is still the one read (when one is given).
StoreOutcome store(const QString& code, const AnswerSheet* asRead,
                   const QList<std::pair<int, Response>>& items)
{
    if (code.isEmpty())
        return FailureKind::NoCode;
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the transaction did not begin")};
    // The subject's rows stay as read until this store is committed (IDE first, as everywhere).
    RecordView ide(DatabaseKind::Main, IDE::Table);
    RecordView answer(DatabaseKind::Main, Answer::Table);
    if (!ide.lockRowsWhere(IDE::Code, code))
        return Failure{FailureKind::WriteFailed, ide.lastError()};
    if (!answer.lockRowsWhere(Answer::Code, code))
        return Failure{FailureKind::WriteFailed, answer.lastError()};
    if (asRead) {
        const bool hasAnswerRow = answer.selectBy(Answer::Code, code);
        if (!hasAnswerRow && !answer.lastError().isEmpty())
            return Failure{FailureKind::ReadFailed, answer.lastError()};
        if (!hasAnswerRow) {
            const StoreResult<bool> subject = hasRow(IDE::Table, code);
            if (!subject)
                return subject.failure();
            if (!*subject)
                return Failure{FailureKind::Gone, QStringLiteral("no row holds the code any more")};
        }
        if (const QStringList changed = changedSince(*asRead, answer); !changed.isEmpty())
            return Failure{FailureKind::Changed, changed.join(QLatin1String(", "))};
    }
    if (const StoreOutcome written = writeAnswerItems(code, items); !written)
        return written;
    if (!transaction.commit())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the commit failed")};
    return Done{};
}

} // namespace

StoreOutcome writeAnswerItems(const QString& code, const QList<std::pair<int, Response>>& items)
{
    RecordView answer(DatabaseKind::Main, Answer::Table);
    if (!answer.selectBy(Answer::Code, code)) {
        if (!answer.lastError().isEmpty())
            return Failure{FailureKind::ReadFailed, answer.lastError()};
        const StoreResult<bool> subject = hasRow(IDE::Table, code);
        if (!subject)
            return subject.failure();
        if (!*subject)
            return Failure{FailureKind::Gone, QStringLiteral("no row holds the code any more")};
        answer.addRow();
        answer.setValue(Answer::Code, code);
    }
    QStringList columns;
    for (const auto& [item, response] : items)
        columns << Answer::item(item);
    AuditChanges changes;
    changes.before(answer, columns);
    bool changed = false;
    for (const auto& [item, response] : items) {
        const QString column = Answer::item(item);
        changed = changed || answer.isNewRow() || answer.text(column) != response.text();
        answer.setValue(column, response.text());
    }
    changes.after(answer);
    const bool added = answer.isNewRow();
    if (!answer.writeRow())
        return writeFailure(answer);
    // Every change of the responses (a row added without them too) is one row of the trail.
    QString auditError;
    if ((added || !changes.isEmpty()) &&
        !AuditTrail::write(DatabaseKind::Main, AuditAction::Answers, code, changes, &auditError))
        return Failure{FailureKind::WriteFailed, auditError};
    // A sheet whose responses changed is single entry again, in the same transaction.
    if (changed)
        return SheetVerificationRows::clear(Database::connection(DatabaseKind::Main), code);
    return Done{};
}

StoreResult<AnswerSheet> AnswerSheetStore::load(const QString& storedCode)
{
    if (storedCode.isEmpty())
        return FailureKind::NoCode;
    AnswerSheet sheet;
    sheet.code = storedCode;
    const StoreResult<bool> answered = hasRow(Answer::Table, storedCode);
    if (!answered)
        return answered.failure();
    if (!*answered) {
        const StoreResult<bool> registered = hasRow(IDE::Table, storedCode);
        if (!registered)
            return registered.failure();
        if (!*registered)
            return FailureKind::NotFound;
        return sheet;
    }
    const std::optional<AnswerRecord> record = AnswerRecord::read(storedCode);
    if (!record)
        return Failure{FailureKind::ReadFailed, QStringLiteral("the Answer row could not be read")};
    for (int item = 1; item <= ItemCount; ++item)
        sheet.setResponse(item, storedResponse(record->answer(item)));
    return sheet;
}

StoreOutcome AnswerSheetStore::save(const AnswerSheet& asRead, const AnswerSheet& sheet)
{
    QList<int> all;
    for (int item = 1; item <= ItemCount; ++item)
        all.append(item);
    return save(asRead, sheet, all);
}

StoreOutcome AnswerSheetStore::save(const AnswerSheet& asRead, const AnswerSheet& sheet,
                                    const QList<int>& items)
{
    QList<std::pair<int, Response>> values;
    for (int item : items) {
        if (item < 1 || item > ItemCount)
            return Failure{FailureKind::Invalid, QStringLiteral("no such item"), item};
        values.append({item, sheet.response(item)});
    }
    return store(asRead.code, &asRead, values);
}

StoreOutcome AnswerSheetStore::addMissingRow(const QString& storedCode)
{
    if (storedCode.isEmpty())
        return FailureKind::NoCode;
    const StoreResult<bool> answered = hasRow(Answer::Table, storedCode);
    if (!answered)
        return answered.failure();
    if (*answered)
        return Done{};
    const StoreOutcome stored = store(storedCode, nullptr, {});
    return stored.failedWith(FailureKind::Gone) ? StoreOutcome(FailureKind::NotFound) : stored;
}

} // namespace quorvia
