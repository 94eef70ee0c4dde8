/*
 * Sets a line edit's text only when that would change something.
 */
#include "kit/ShownText.h"

#include <QLineEdit>

namespace quorvia::kit {

void showText(QLineEdit* box, const QString& text)
{
    if (box->isModified() || box->text() != text)
        box->setText(text);
}

} // namespace quorvia::kit
