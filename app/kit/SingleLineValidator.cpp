#include "kit/SingleLineValidator.h"

#include "kit/Dialogs.h"
#include "kit/KitTexts.h"

#include <QLineEdit>

namespace quorvia {

SingleLineValidator::SingleLineValidator(QLineEdit* box, int maxLength)
    : QValidator(box), m_box(box), m_maxLength(maxLength), m_accepted(box->text())
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
}

void SingleLineValidator::install(QLineEdit* box, int maxLength)
{
    box->setValidator(new SingleLineValidator(box, maxLength));
}

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const
{
    QString clean;
    clean.reserve(input.size());
    int cleanPos = 0;
    bool inRun = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const bool control = input.at(i).category() == QChar::Other_Control;
        if (!control)
            clean += input.at(i);
        else if (!inRun)
            clean += QLatin1Char(' ');
        inRun = control;
        if (i + 1 == pos)
            cleanPos = static_cast<int>(clean.size());
    }
    // Only the user's edits are held to the length (the box counts them as modifications; a text
    // set by the program resets that), and only when they lengthen the text: shortening an older,
    // longer value stays possible. QLineEdit undoes a refused edit.
    if (m_maxLength > 0 && clean.size() > m_maxLength && clean.size() > m_accepted.size() && m_box &&
        m_box->isModified()) {
        tellTooLong();
        return Invalid;
    }
    if (clean != input) {
        input = clean;
        pos = cleanPos;
    }
    return Acceptable;
}

void SingleLineValidator::tellTooLong() const
{
    if (m_telling)
        return;
    m_telling = true;
    // Told once the box has undone the edit, outside the check.
    QMetaObject::invokeMethod(
        const_cast<SingleLineValidator*>(this),
        [this] {
            m_telling = false;
            if (m_box)
                Dialogs::autoConfirm(m_box->window(), kit::TextTooLong.arg(m_maxLength));
        },
        Qt::QueuedConnection);
}

} // namespace quorvia
