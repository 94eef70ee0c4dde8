#include "core/ExportColumns.h"

#include "core/Questionnaire.h"

namespace quorvia {

namespace {

// The scale's name as the document export prints it, without the ": " that follows it there.
QString scaleName(const ScaleInfo& scale)
{
    QString name = scale.exportPrefix.toString().trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

} // namespace

QStringList exportHeadings(ExportColumns columns, const ExportHeadingTexts& texts)
{
    QStringList headings;
    if (columns & ExportColumn::Identity)
        for (const QString& h : texts.identity)
            headings << h;
    if (columns & ExportColumn::Scores)
        for (const ScaleInfo& scale : ScaleTable())
            headings << scaleName(scale);
    if (columns & ExportColumn::Responses)
        for (int item = 1; item <= ItemCount; ++item)
            headings << texts.itemPrefix + QString::number(item);
    return headings;
}

} // namespace quorvia
