#pragma once

#include "kit/ClinicData.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace quorvia {

class QuestionEditor;
class RegistrationPanel;
class SettingsPanel;

/// The main window: the menu, the registration panel, the settings panels, and the clinic data
/// that the reports read. Its construction is the program's start-up.
class Frm1 : public QWidget {
    Q_OBJECT
public:
    explicit Frm1(QWidget* parent = nullptr);

    /// True when another instance holds the application directory: this one showed its message
    /// and asked the program to end.
    bool refusedAsSecondInstance() const { return m_refused; }

    /// A new main window from scratch, running the whole start-up, shown unless it was refused
    /// as a second instance; it deletes itself when it closes.
    static void openNew();

    /// Hides every panel, abandons an unsaved registration and enables the registration button.
    /// False, with nothing hidden, when the user cancels at the question editor's question
    /// about an unstored text.
    bool closeAllPanels();

    /// At least one subject is registered (the Answer table is not empty).
    bool hasSubjects() const;

    /// The clinic data for the reports.
    const ClinicData& clinicData() const { return m_clinic; }
    QString currentSkinName() const { return m_skinName; }
    /// Applies a newly chosen skin at once (the theme panel).
    void applyNewSkin(const QString& skinName);

    /// The hint line's text for the button under the pointer; empty while it is hidden.
    QString hintText() const;

signals:
    /// The window was closed (exit button or title-bar close box).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    // The panels stay hidden until their button opens them: each is built then, the first time.
    RegistrationPanel* registrationPanel();
    SettingsPanel* settingsPanel();
    QuestionEditor* questionEditor();
    void addPanel(QWidget* panel);
    QPushButton* menuButton(const QString& name, const QString& caption, const QString& hint);
    void readClinicSettings();
    void loadLogo();
    void showRegistration();
    bool openSettings();
    void showSettings();
    void openTheme();
    void openClinicDetails();
    void openQuestionEditor();
    void chooseLogo();
    void clinicDetailsSaved();
    void showHint(const QString& text);
    void clearHint();
    void updateBanner();
    void startUpdate();
    void exitProgram();

    QString m_skinName;
    ClinicData m_clinic;
    bool m_refused = false;
    bool m_endingForUpdate = false;

    QLabel* m_heading = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_banner = nullptr;
    QFrame* m_menu = nullptr;
    QWidget* m_content = nullptr;
    RegistrationPanel* m_registration = nullptr;
    SettingsPanel* m_settings = nullptr;
    QuestionEditor* m_questions = nullptr;
    QPushButton* m_register = nullptr;
};

} // namespace quorvia
