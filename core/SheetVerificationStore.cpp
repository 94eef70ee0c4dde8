/*
 * Checks a second entry against the first, stores the responses chosen where they differ and marks
 * the sheet as verified. The arguments are checked before the transaction begins; the stored sheet
 * is then loaded inside it and compared with `first`, so that the check and the writes belong
 * together. Returns before the commit leave the transaction uncommitted.
 */
#include "core/SheetVerificationStore.h"

#include "core/AnswerRowWrite.h"
#include "core/AnswerSheetStore.h"
#include "core/Database.h"
#include "core/SheetVerificationRows.h"
#include "core/Transaction.h"

namespace quorvia {

StoreResult<std::optional<SheetVerification>> SheetVerificationStore::read(const QString& storedCode)
{
    if (storedCode.isEmpty())
        return FailureKind::NoCode;
    return SheetVerificationRows::read(Database::connection(DatabaseKind::Main), storedCode);
}

StoreResult<SheetVerification> SheetVerificationStore::verify(const AnswerSheet& first,
                                                              const AnswerSheet& second,
                                                              const QMap<int, Response>& chosen,
                                                              const QString& who)
{
    if (first.code.isEmpty())
        return FailureKind::NoCode;
    const QList<int> differing = first.itemsDifferingFrom(second);
    // This loop and the next make the keys of `chosen` equal to the differing items. If the
    // entries differ in items 3 and 17, choosing only for 3 fails with 17, and an extra choice for
    // 20 fails with 20.
    for (int item : differing)
        if (!chosen.contains(item))
            return Failure{FailureKind::Invalid, QStringLiteral("no response chosen"), item};
    for (auto it = chosen.begin(); it != chosen.end(); ++it)
        if (!differing.contains(it.key()))
            return Failure{FailureKind::Invalid, QStringLiteral("the entries agree on the item"), it.key()};

    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the transaction did not begin")};
    // The first entry must still be what the second was compared with.
    const StoreResult<AnswerSheet> stored = AnswerSheetStore::load(first.code);
    if (!stored)
        return stored.failedWith(FailureKind::NotFound) ? Failure{FailureKind::Gone, first.code}
                                                        : stored.failure();
    if (const QList<int> changed = stored->itemsDifferingFrom(first); !changed.isEmpty())
        return Failure{FailureKind::Invalid, QStringLiteral("the sheet was changed meanwhile"),
                       changed.first()};

    // Only choices that depart from the first entry need writing. If items 3 and 17 differ and the
    // first entry is kept for 3, the list holds 17 alone, though the verification still counts two
    // differing items.
    QList<std::pair<int, Response>> values;
    for (int item : differing)
        if (chosen.value(item) != first.response(item))
            values.append({item, chosen.value(item)});
    if (!values.isEmpty())
        if (const StoreOutcome written = writeAnswerItems(first.code, values); !written)
            return written.failure();

    SheetVerification verification{first.code, who, QDateTime::currentDateTimeUtc(), int(differing.size())};
    // The mark must come after writeAnswerItems: storing an Answer row clears the mark, so the
    // other order would lose it.
    if (const StoreOutcome marked =
            SheetVerificationRows::write(Database::connection(DatabaseKind::Main), verification);
        !marked)
        return marked.failure();
    if (!transaction.commit())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the commit failed")};
    // As stored: to the second.
    verification.verifiedAt = verification.verifiedAt.addMSecs(-verification.verifiedAt.time().msec());
    // With the milliseconds gone, this compares equal to what read() gives for the code.
    return verification;
}

// Takes the first variable that is not empty; one that is set but empty is passed over.
QString SheetVerificationStore::systemUser()
{
    // An environment without either (a service, a test run) still stores an empty name, not null.
    for (const char* name : {"USER", "USERNAME", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user;
    return QStringLiteral("");
}

} // namespace quorvia
