/*
 * Brackets the building of a window: setUpWindow() runs before the controls are made, makeButton()
 * makes some of them, and finishWindow() comes last.
 */
#include "kit/WindowKit.h"

#include "kit/Fonts.h"
#include "kit/Skin.h"

#include <QPushButton>

namespace quorvia {

void setUpWindow(QWidget* window, const WindowSetup& setup)
{
    window->setObjectName(setup.objectName);
    window->setWindowTitle(setup.title);
    window->setLayoutDirection(Qt::RightToLeft);
    if (setup.fontSize > 0)
        window->setFont(uiFont(setup.fontSize));
    if (setup.flags)
        window->setWindowFlags(setup.flags);
    // A size counts as empty when either side is 0 or less, so 300 by 0 fixes nothing.
    if (!setup.fixedSize.isEmpty())
        window->setFixedSize(setup.fixedSize);
}

QString finishWindow(QWidget* window, QSize fixedSize)
{
    if (!fixedSize.isEmpty())
        window->setFixedSize(fixedSize);
    return applyCurrentSkin(window);
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        const ButtonStyle& style)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (style.fontSize > 0)
        button->setFont(uiFont(style.fontSize));
    // One side is enough: {80, 0} asks for a width of at least 80 and leaves the height free.
    // qMax() turns the -1 of an unset QSize into 0.
    if (style.minimumSize.width() > 0 || style.minimumSize.height() > 0)
        button->setMinimumSize(qMax(0, style.minimumSize.width()), qMax(0, style.minimumSize.height()));
    if (!style.autoDefault) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    if (style.pointingHand)
        button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace quorvia
