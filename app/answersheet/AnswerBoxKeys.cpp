#include "answersheet/AnswerBoxKeys.h"

#include "core/Questionnaire.h"
#include "kit/Dialogs.h"
#include "kit/NumberKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quorvia {

AnswerBoxKeys::AnswerBoxKeys(QLineEdit* box) : QObject(box), m_box(box)
{
    // Filters installed later see the events first: this one, then the number filter, which
    // takes 0 (no answer) up to the highest response.
    new NumberKeyFilter(box, MaxResponse);
    box->installEventFilter(this);
}

bool AnswerBoxKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    emit keyPressed();
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Dialogs::beep();
        return true;
    }
    return false;
}

} // namespace quorvia
