#pragma once

#include <QObject>

class QLineEdit;

namespace quorvia {

/// Keys of one answer-sheet box on top of its number filter (digits 0 … 6 and Backspace):
/// reports every key pressed, accepted or not, and refuses Enter with a beep instead of letting
/// it reach the window.
class AnswerBoxKeys : public QObject {
    Q_OBJECT
public:
    explicit AnswerBoxKeys(QLineEdit* box);

signals:
    void keyPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
};

} // namespace quorvia
