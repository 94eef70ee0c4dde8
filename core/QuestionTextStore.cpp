/*
 * Reads and writes the question texts of the QUS table, one row per item number from 1 to
 * ItemCount. Both writing methods go through setText(), which collects the differences that are
 * then written to the audit trail in the same transaction as the rows. writeAll() replaces the
 * whole set and save() a single text; neither adds a row, so an item without one is reported as a
 * failure.
 */
#include "core/QuestionTextStore.h"

#include "core/AuditTrail.h"
#include "core/QuestionRecord.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/Transaction.h"

namespace quorvia {

namespace {

const QString& Table = Schema::QUS::Table;
const QString& CodeColumn = Schema::QUS::Code;

// An empty view error means that the row writes went through and the commit was what failed.
Failure writeFailure(const RecordView& view)
{
    return {FailureKind::WriteFailed,
            view.lastError().isEmpty() ? QStringLiteral("commit failed") : view.lastError()};
}

// Sets the item's text in the view, noting it in the changes (by item number) when it differs.
void setText(RecordView& view, int item, const QString& text, AuditChanges* changes)
{
    // Null and empty text are kept apart: going from null to "" counts as a change. Both sides are
    // read from the view, so the comparison uses the value as the view holds it.
    const std::optional<QString> before = view.value(Schema::QUS::QU).isNull()
                                              ? std::nullopt
                                              : std::optional<QString>(view.text(Schema::QUS::QU));
    QuestionRecord{item, text}.textTo(view);
    const std::optional<QString> after = view.value(Schema::QUS::QU).isNull()
                                             ? std::nullopt
                                             : std::optional<QString>(view.text(Schema::QUS::QU));
    if (before != after)
        changes->note(QString::number(item), before, after);
}

} // namespace

QStringList QuestionTextStore::readAll()
{
    RecordView view(DatabaseKind::Main, Table);
    QStringList texts;
    // An item that cannot be selected gives an empty text instead of being skipped, so index item
    // - 1 always belongs to item.
    for (int item = 1; item <= ItemCount; ++item)
        texts << (view.selectBy(CodeColumn, item) ? QuestionRecord::fromView(view).text : QString());
    return texts;
}

QList<int> QuestionTextStore::itemsWithoutText()
{
    const QStringList texts = readAll();
    QList<int> items;
    for (int item = 1; item <= texts.size(); ++item) {
        // Because of how readAll() fills gaps, an item without a row is listed here too.
        const QString& text = texts.at(item - 1);
        if (text.trimmed().isEmpty() || text == Schema::placeholderQuestion(item))
            items << item;
    }
    return items;
}

StoreOutcome QuestionTextStore::writeAll(const QStringList& texts)
{
    if (texts.size() != ItemCount)
        return Failure{FailureKind::Invalid,
                       QStringLiteral("%1 texts for %2 items").arg(texts.size()).arg(ItemCount)};
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return Failure{FailureKind::WriteFailed, QStringLiteral("no transaction")};
    RecordView view(DatabaseKind::Main, Table);
    AuditChanges changes;
    for (int item = 1; item <= ItemCount; ++item) {
        // The commit comes after the loop, so one missing row keeps the whole set from being
        // committed.
        if (!view.selectBy(CodeColumn, item))
            return Failure{FailureKind::NotFound, QStringLiteral("no row for item %1").arg(item), item};
        setText(view, item, texts.at(item - 1), &changes);
        if (!view.writeRow())
            return writeFailure(view);
    }
    QString auditError;
    // The audit entry is written before the commit, so texts and entry are stored together.
    // Unchanged texts leave no entry.
    if (!changes.isEmpty() &&
        !AuditTrail::write(DatabaseKind::Main, AuditAction::QuestionText, {}, changes, &auditError))
        return Failure{FailureKind::WriteFailed, auditError};
    if (!transaction.commit())
        return writeFailure(view);
    return Done{};
}

StoreResult<QString> QuestionTextStore::read(int item)
{
    RecordView view(DatabaseKind::Main, Table);
    if (view.selectBy(CodeColumn, item))
        return QuestionRecord::fromView(view).text;
    // selectBy() is false both for a failed read and for no match; the error text tells them
    // apart.
    if (!view.lastError().isEmpty())
        return Failure{FailureKind::ReadFailed, view.lastError()};
    return Failure{FailureKind::NotFound, QStringLiteral("no row for item %1").arg(item), item};
}

StoreOutcome QuestionTextStore::save(int item, const QString& text)
{
    RecordView view(DatabaseKind::Main, Table);
    if (!view.selectBy(CodeColumn, item)) {
        if (!view.lastError().isEmpty())
            return Failure{FailureKind::ReadFailed, view.lastError()};
        return Failure{FailureKind::Gone, QStringLiteral("no row for item %1").arg(item), item};
    }
    Transaction transaction(DatabaseKind::Main);
    AuditChanges changes;
    setText(view, item, text, &changes);
    // An unchanged text ends here, with neither a row write nor an audit entry.
    if (changes.isEmpty())
        return Done{};
    QString auditError;
    if (view.writeRow() &&
        AuditTrail::write(DatabaseKind::Main, AuditAction::QuestionText, {}, changes, &auditError) &&
        transaction.commit())
        return Done{};
    // Checked first, because after a failed audit write the view may hold no error and
    // writeFailure() would then blame the commit.
    if (!auditError.isEmpty())
        return Failure{FailureKind::WriteFailed, auditError};
    // The row was there when it was selected but not when it was written, so the result is Gone,
    // as for a row missing from the start.
    if (view.lastWriteFoundNoRow())
        return Failure{FailureKind::Gone, QStringLiteral("no row for item %1").arg(item), item};
    return writeFailure(view);
}

} // namespace quorvia
