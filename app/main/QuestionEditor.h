#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;

namespace quorvia {

/// The question editor: pages through the 75 question texts by item number and stores an
/// edited text.
class QuestionEditor : public QFrame {
    Q_OBJECT
public:
    explicit QuestionEditor(QWidget* parent = nullptr);

    /// Shows item 1.
    void start();

    /// Asks whether an edited, unstored question text is to be stored (Yes / No / Cancel) and
    /// stores it on Yes. True when the editor may move on: nothing pending, stored, or No.
    bool leave();

    /// Replaces the 75 texts by those of a file the user chooses.
    void importTexts();

signals:
    void hideRequested();

private:
    void itemChanged(const QString& text);
    void step(int delta);
    void save();
    bool storeCurrent();
    void showItem(int item);
    void exportTexts();

    QLineEdit* m_item;
    QPlainTextEdit* m_text;
    int m_current = 0;     // the item shown; 0 before the first
    bool m_stored = false; // the item shown has a stored row to store its text in
    QString m_shownText;   // its text as stored, to tell an edit
};

} // namespace quorvia
