#pragma once

#include "core/AnswerSheet.h"
#include "core/StoreResult.h"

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
    void responseToBox(int item);
    void countChange();
    void save();
    void secondEntry();
    StoreOutcome storeAnswers();
    void storeFailed(const Failure& failure);
    bool hasSubject() const;
    bool hasPendingEntries() const;

    /// The sheet on screen, with the entries typed; no code before a subject is selected.
    AnswerSheet m_sheet;
    /// The sheet as stored when last loaded or saved: a save stores only while it is still so.
    AnswerSheet m_asRead;
    /// Items typed since the sheet was last stored, in the order first typed.
    QList<int> m_pending;
    Mode m_mode = Mode::Loading;
    int m_counter = 0;

    QLabel* m_instructions = nullptr;
    QFrame* m_grid = nullptr;
    std::array<QLineEdit*, ItemCount> m_boxes{};
    QLineEdit* m_name = nullptr;
    QLineEdit* m_code = nullptr;
};

} // namespace quorvia
