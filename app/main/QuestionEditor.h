#pragma once

#include <QFrame>

class QLineEdit;
class QPlainTextEdit;

namespace quorvia {

class RecordView;

/// The question editor: pages through the 75 question texts by item number and stores an
/// edited text.
class QuestionEditor : public QFrame {
    Q_OBJECT
public:
    /// Works on the main window's view of QUS.
    explicit QuestionEditor(RecordView& questions, QWidget* parent = nullptr);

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

    RecordView& m_questions;
    QLineEdit* m_item;
    QPlainTextEdit* m_text;
    int m_current = 0;   // the item shown; 0 before the first
    QString m_shownText; // its text as stored, to tell an edit
};

} // namespace quorvia
