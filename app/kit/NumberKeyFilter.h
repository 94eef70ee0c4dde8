#pragma once

#include <QObject>

class QLineEdit;

namespace quorvia {

/// Key filter of a number box: Backspace, Enter and the digits pass (also the digits a Persian
/// keyboard types, which are entered as ASCII digits); any other key that would type text is
/// discarded with a beep and reported through rejected(), where the box shows its message.
/// Text that arrives otherwise (pasted, dropped) is checked by a DigitsValidator, which keeps
/// its digits; the box's length limit moves into that check, so that it counts digits only.
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    /// Digits above maxDigit are refused too (the answer sheet takes 0 … 6 only).
    NumberKeyFilter(QLineEdit* box, int maxDigit = 9);

signals:
    void rejected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    int m_maxDigit;
};

} // namespace quorvia
