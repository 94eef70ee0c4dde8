/*
 * Supplies the choice lists for a subject's identity and prepares line edits to show such values.
 * A box is widened from the measured width of sample texts, and its tip is kept equal to the value
 * shown.
 */
#include "kit/IdentityValues.h"

#include "kit/KitTexts.h"
#include "kit/ShownText.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace quorvia {

QStringList IdentityValues::maritalStatuses()
{
    return kit::MaritalStatuses;
}

QStringList IdentityValues::genders()
{
    return kit::Genders;
}

QStringList IdentityValues::groups()
{
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
            QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")};
}

QStringList IdentityValues::commonEducation()
{
    return kit::CommonEducation;
}

void IdentityValues::fitBox(QLineEdit* box, const QStringList& samples)
{
    int widest = 0;
    for (const QString& sample : samples)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(sample));
    // The line edit's own inner margin, its frame and the cursor, as QLineEdit sizes itself.
    constexpr int InnerMargin = 2;
    const int frame =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins text = box->textMargins();
    // With a widest sample of 60, a frame of 1 and no text margins this gives 60 + 2 * (2 + 1) + 2
    // = 68.
    const int needed = widest + 2 * (InnerMargin + frame) + text.left() + text.right() + 2;
    // The minimum only grows, so a larger one set earlier stays.
    box->setMinimumWidth(std::max(box->minimumWidth(), needed));
}

void IdentityValues::showValue(QLineEdit* box, const QString& value)
{
    kit::showText(box, value);
    // Compared separately, because showText looks only at the box's text and edited mark.
    if (box->toolTip() != value)
        box->setToolTip(value);
}

} // namespace quorvia
