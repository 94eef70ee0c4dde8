#include "SingleLineValidator.h"

#include <QLineEdit>

namespace quorvia {

SingleLineValidator::SingleLineValidator(QObject* parent) : QValidator(parent) {}

void SingleLineValidator::install(QLineEdit* box)
{
    box->setValidator(new SingleLineValidator(box));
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
    if (clean != input) {
        input = clean;
        pos = cleanPos;
    }
    return Acceptable;
}

} // namespace quorvia
