#include "core/ExportColumns.h"

#include "core/Questionnaire.h"

namespace quorvia {

namespace {

// The registration panel's labels without their colons, and the Gregorian date beside the solar one.
constexpr const char16_t* IdentityHeadings[] = {
    u"کد آزمودني", u"نام",   u"نام خانوادگي", u"سن",   u"جنس",  u"تاهل",
    u"تحصيلات",    u"تاريخ", u"تاريخ ميلادي", u"ساعت", u"گروه",
};
constexpr int GregorianDateIndex = 8;
constexpr char16_t ItemHeading[] = u"سوال ";

// The scale's name as the document export prints it, without the ": " that follows it there.
QString scaleName(const ScaleInfo& scale)
{
    QString name = scale.exportPrefix.toString().trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

} // namespace

QStringList exportHeadings(ExportColumns columns)
{
    QStringList headings;
    if (columns & ExportColumn::Identity)
        for (const char16_t* h : IdentityHeadings)
            headings << QString::fromUtf16(h);
    if (columns & ExportColumn::Scores)
        for (const ScaleInfo& scale : ScaleTable())
            headings << scaleName(scale);
    if (columns & ExportColumn::Responses)
        for (int item = 1; item <= ItemCount; ++item)
            headings << QString::fromUtf16(ItemHeading) + QString::number(item);
    return headings;
}

QString gregorianDateHeading()
{
    return QString::fromUtf16(IdentityHeadings[GregorianDateIndex]);
}

} // namespace quorvia
