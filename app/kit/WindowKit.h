#pragma once

#include <QSize>
#include <QString>
#include <Qt>

class QPushButton;
class QWidget;

namespace quorvia {

/// A window with a title bar, a system menu, a minimise and a close button.
inline constexpr Qt::WindowFlags MinimizableWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
/// A dialog with a title bar, a system menu and a close button.
inline constexpr Qt::WindowFlags ClosableDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                       Qt::WindowCloseButtonHint;

/// How a window starts, before its controls are made.
struct WindowSetup {
    QString objectName{};
    QString title{};
    qreal fontSize = 0;      // the program's font at this size; 0 keeps the inherited font
    Qt::WindowFlags flags{}; // none keeps the flags the window was made with
    QSize fixedSize{};       // empty: the window fixes its size itself, e.g. from its content
};

/// Names the window and gives it its title, the right-to-left direction, its font, flags and
/// fixed size.
void setUpWindow(QWidget* window, const WindowSetup& setup);

/// The last step of building a window, once its controls exist (a skin styles only the controls
/// present): its fixed size when one is given, then the current skin. Returns the skin's name.
QString finishWindow(QWidget* window, QSize fixedSize = {});

/// How the buttons of one window look; each window keeps its own.
struct ButtonStyle {
    qreal fontSize = 0;      // the program's font at this size; 0 keeps the window's font
    QSize minimumSize{0, 0}; // a width or height of 0 leaves that side free
    bool autoDefault = true; // false: Enter never presses the button on its own
    bool pointingHand = false;
};

/// A push button named `name` with `caption`, in the look of `style`.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        const ButtonStyle& style);

} // namespace quorvia
