/*
 * Turns the outcome of reading a sheet's verification into one line of text and puts it in a
 * label.
 */
#include "kit/VerificationMark.h"

#include "core/PersianCalendar.h"
#include "core/SheetVerificationStore.h"
#include "kit/KitTexts.h"

#include <QLabel>

namespace quorvia::kit {

QString verificationText(const StoreResult<std::optional<SheetVerification>>& read)
{
    if (!read.ok())
        return SheetVerificationUnread;
    if (!read->has_value())
        return SheetSingleEntry;
    const SheetVerification& v = **read;
    // Converted to local time before the date is formatted, so that near midnight the day shown
    // belongs to the hour shown.
    const QDateTime local = v.verifiedAt.toLocalTime();
    const QString when = FormatPersianDate(local) + u' ' + local.time().toString(QStringLiteral("HH:mm"));
    return SheetVerified.arg(v.verifiedBy, when);
}

void showVerification(QLabel* label, const QString& storedCode)
{
    label->setText(storedCode.isEmpty() ? QString()
                                        : verificationText(SheetVerificationStore::read(storedCode)));
}

} // namespace quorvia::kit
