#include "ClinicSettings.h"

#include "RecordView.h"

namespace quorvia {

namespace {
QString contactColumn(int i)
{
    return QStringLiteral("T%1").arg(i + 1);
}
} // namespace

ClinicSettings ClinicSettings::fromView(const RecordView& view)
{
    ClinicSettings s;
    s.id = view.value(QStringLiteral("ID")).toLongLong();
    s.th = view.value(QStringLiteral("TH")).toInt();
    s.check1 = view.value(QStringLiteral("Check1")).toInt() != 0;
    s.name = view.text(QStringLiteral("Name"));
    s.adress = view.text(QStringLiteral("Adress"));
    for (int i = 0; i < 6; ++i)
        s.t[i] = view.text(contactColumn(i));
    return s;
}

void ClinicSettings::to(RecordView& view) const
{
    view.setValue(QStringLiteral("Check1"), check1 ? 1 : 0);
    view.setValue(QStringLiteral("Name"), name);
    view.setValue(QStringLiteral("Adress"), adress);
    for (int i = 0; i < 6; ++i)
        view.setValue(contactColumn(i), t[i]);
}

QString ClinicSettings::contactText() const
{
    QString text;
    for (const QString& line : t)
        if (!line.isEmpty())
            text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace quorvia
