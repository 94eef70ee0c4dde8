/*
 * Copies the clinic settings between a RecordView's current row and a plain struct. fromView reads
 * every field, while to and detailsTo write back all but id and th; to adds the logo flag to what
 * detailsTo sets.
 */
#include "core/ClinicSettings.h"

#include "core/RecordView.h"
#include "core/Schema.h"

namespace quorvia {

namespace {
using Theme = Schema::Theme;
} // namespace

ClinicSettings ClinicSettings::fromView(const RecordView& view)
{
    ClinicSettings s;
    s.id = view.value(Theme::ID).toLongLong();
    s.th = view.value(Theme::TH).toInt();
    s.check1 = view.value(Theme::Check1).toInt() != 0;
    s.name = view.text(Theme::Name);
    s.adress = view.text(Theme::Adress);
    // Theme::ContactCount must not exceed the six elements of t, here and in detailsTo.
    for (int i = 0; i < Theme::ContactCount; ++i)
        s.t[i] = view.text(Theme::contact(i));
    return s;
}

void ClinicSettings::to(RecordView& view) const
{
    view.setValue(Theme::Check1, check1 ? 1 : 0);
    detailsTo(view);
}

void ClinicSettings::detailsTo(RecordView& view) const
{
    view.setValue(Theme::Name, name);
    view.setValue(Theme::Adress, adress);
    for (int i = 0; i < Theme::ContactCount; ++i)
        view.setValue(Theme::contact(i), t[i]);
}

// With only the first and last lines filled, the result is two lines with no blank ones between;
// with none filled it is empty.
QString ClinicSettings::contactText() const
{
    QString text;
    for (const QString& line : t)
        if (!line.isEmpty())
            text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace quorvia
