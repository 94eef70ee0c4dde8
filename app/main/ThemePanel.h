#pragma once

#include <QFrame>

class QLineEdit;

namespace quorvia {

/// The theme panel: a skin number 1 … 48 with next and previous. Every change of the number is
/// clamped, applied at once and written to the skin selection file.
class ThemePanel : public QFrame {
    Q_OBJECT
public:
    explicit ThemePanel(QWidget* parent = nullptr);

    /// Puts a skin name into the number box, which runs the theme change.
    void setSkinName(const QString& name);
    QString skinName() const;

signals:
    /// A skin was chosen; the main window applies it at once.
    void skinChosen(const QString& name);
    void hideRequested();

private:
    void themeChanged(const QString& text);
    void step(int delta);

    QLineEdit* m_number;
};

} // namespace quorvia
