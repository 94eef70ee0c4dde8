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

signals:
    void hideRequested();

private:
    void itemChanged(const QString& text);
    void step(int delta);
    void save();

    RecordView& m_questions;
    QLineEdit* m_item;
    QPlainTextEdit* m_text;
};

} // namespace quorvia
