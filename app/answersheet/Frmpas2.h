#pragma once

#include "core/Questionnaire.h"
#include "core/RecordView.h"

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;

namespace quorvia {

/// Answer-sheet entry: the 75 responses of a paper answer sheet typed one digit per box into
/// the subject's Answer row. Stored by Save, by an autosave every twenty counted changes, before
/// another subject is selected, and on leaving when the user says so.
class Frmpas2 : public QDialog {
    Q_OBJECT
public:
    explicit Frmpas2(QWidget* parent = nullptr);

    /// Counted changes that trigger an autosave.
    static constexpr int AutosaveEvery = 20;

    /// Exit (the exit button, Esc and the close box): asks first when entries are not stored.
    void reject() override;

private:
    enum class Mode { Loading, Typing };

    void buildGrid();
    void selectSubject();
    void boxChanged(int item);
    void fieldToBox(int item);
    void countChange();
    void save();
    bool storeAnswers();
    void storeFailed();
    bool hasSubject() const;
    bool hasPendingEntries() const;

    RecordView m_subject;
    RecordView m_answer;
    Mode m_mode = Mode::Loading;
    int m_counter = 0;

    QLabel* m_instructions = nullptr;
    QFrame* m_grid = nullptr;
    std::array<QLineEdit*, ItemCount> m_boxes{};
    QLineEdit* m_name = nullptr;
    QLineEdit* m_code = nullptr;
};

} // namespace quorvia
