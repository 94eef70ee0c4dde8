#pragma once

#include <QFrame>
#include <QImage>

class QCheckBox;
class QLabel;

namespace quorvia {

class ClinicDetailsPanel;
class ThemePanel;

/// The settings panel: opens the theme panel, the clinic details and the question editor,
/// chooses the clinic logo and keeps the logo flag.
class SettingsPanel : public QFrame {
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    ThemePanel* themePanel() const { return m_theme; }
    ClinicDetailsPanel* detailsPanel() const { return m_details; }

    /// Shows the stored logo flag with its caption.
    void showLogoFlag(bool set);
    /// Shows whether the clinic requires a second entry before scoring, as stored now.
    void showVerificationOption();
    /// Draws the logo picture stretched over the logo box (an empty picture empties it).
    void showLogo(const QImage& logo);

    /// Asks for a picture file and makes it the clinic logo (the main window has closed all
    /// panels and shown this one).
    void chooseLogo();

signals:
    void themeRequested();
    void detailsRequested();
    void editorRequested();
    void logoRequested();
    void closeRequested();
    /// The logo box holds a new picture (possibly none).
    void logoChanged(const QImage& logo);
    void logoFlagChanged(bool set);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void flagClicked(bool set);
    void verificationClicked(bool required);

    ThemePanel* m_theme;
    ClinicDetailsPanel* m_details;
    QCheckBox* m_flag;
    QCheckBox* m_verificationRequired;
    QLabel* m_logoBox;
    QImage m_chosen; // the picture chosen in this run, if any
    QByteArray m_chosenFormat;
};

} // namespace quorvia
