/*
 * Derives a spoken name from a label's text and gives it to label and box alike.
 */
#include "kit/ScreenReaderNames.h"

#include <QLabel>

namespace quorvia {

QString spokenLabel(const QString& text)
{
    QString spoken;
    for (const QChar c : text) {
        if (c == u':' || c == u'\uFF1A' || c == u'&' || c == u'\u200E' || c == u'\u200F')
            continue;
        spoken += c;
    }
    // Trims the blanks a removed colon leaves at the ends.
    return spoken.simplified();
}

void labelBox(QLabel* label, QWidget* box)
{
    label->setBuddy(box);
    const QString spoken = spokenLabel(label->text());
    label->setAccessibleName(spoken);
    box->setAccessibleName(spoken);
}

} // namespace quorvia
