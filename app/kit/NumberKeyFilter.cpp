#include "kit/NumberKeyFilter.h"

#include "core/Digits.h"
#include "kit/Dialogs.h"
#include "kit/DigitsValidator.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quorvia {

NumberKeyFilter::NumberKeyFilter(QLineEdit* box, int maxDigit)
    : QObject(box), m_box(box), m_maxDigit(maxDigit)
{
    // A one-character box keeps its own limit; a longer one would cut a pasted text before its
    // digits are picked out of it.
    int maxDigits = 0;
    if (box->maxLength() > 1) {
        maxDigits = box->maxLength();
        box->setMaxLength(32767); // QLineEdit's own default
    }
    box->setValidator(new DigitsValidator(maxDigit, maxDigits, box));
    box->installEventFilter(this);
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // shortcuts and bare modifiers type nothing
    if (text.size() == 1) {
        const int d = digitOf(text.at(0));
        if (d >= 0 && d <= m_maxDigit) {
            if (text.at(0).unicode() < 128)
                return false;
            m_box->insert(QString(QChar(u'0' + d))); // store ASCII digits
            return true;
        }
    }
    Dialogs::beep();
    emit rejected();
    return true;
}

} // namespace quorvia
