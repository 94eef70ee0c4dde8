#pragma once

#include "core/AnswerSheet.h"
#include "core/SubjectRecord.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>

#include <optional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvia {

/// The test window: a registered subject answers the 75 items one at a time. Each choice is
/// written into the subject's Answer row, which is stored at every move to another item and
/// when the window closes (by Save and exit, Esc or its close box).
class FrmTest : public QDialog {
    Q_OBJECT
public:
    explicit FrmTest(QWidget* parent = nullptr);

    /// Takes the subject's answer sheet and IDE row for a code as typed. False (and nothing
    /// taken) when no Answer row has the code.
    bool loadSubject(const QString& typed);

    /// The close box: stores like Save and exit instead of dropping the answers.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInitialPage();
    void buildIdentityPanel();
    void buildQuestionPanel();
    void buildButtons();

    void start();
    void showItem();
    void syncOptions();
    void fitQuestionFont();
    void choose(int value);
    void step(int delta);
    void saveIdentity();
    void saveAndExit();
    void storeFailed();

    void readIdentity();
    void fillIdentity();
    /// The identity as read, with what the user changed in the boxes.
    SubjectRecord identityToStore() const;
    bool storeAnswers();
    bool storeSubject();

    /// The subject's identity as last read; none when it has no IDE row.
    std::optional<SubjectRecord> m_subjectIdentity;
    /// Whether the last store of the identity found the subject gone.
    bool m_subjectGone = false;
    /// Whether the last store of the identity or of the answers was refused because another
    /// workstation changed the subject meanwhile (the user was asked then).
    bool m_subjectChanged = false;
    bool m_answersChanged = false;
    /// The answers as stored when last loaded or stored: a store stores only while they are so.
    AnswerSheet m_asRead;
    QString m_code;
    /// The subject's answers with the choices made; no code before a subject is taken.
    AnswerSheet m_sheet;
    /// Items chosen since the answers were last stored.
    QList<int> m_pending;
    /// Whether the last store of the answers found the subject gone.
    bool m_answersGone = false;
    int m_item = 0; // the item shown; 0 before the first one
    bool m_closing = false;

    QLabel* m_heading = nullptr;
    QLabel* m_instructions = nullptr;
    QPushButton* m_start = nullptr;
    QFrame* m_identity = nullptr;
    QLineEdit* m_codeBox = nullptr;
    QList<QPair<QString, QLineEdit*>> m_fields; // identity field and its box, code excluded
    QHash<QString, QString> m_shown;            // what each box showed when the subject was read
    QLabel* m_question = nullptr;
    QGroupBox* m_panel = nullptr;
    QButtonGroup* m_options = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_saveAndExit = nullptr;
};

} // namespace quorvia
