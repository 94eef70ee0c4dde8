/*
 * Draws a pixmap as a fixed-size button and leaves presses and clicks to QAbstractButton. Pointer
 * moves and gained focus both end in hovered(), so a listener can treat mouse and keyboard alike;
 * lost focus ends in focusLeft().
 */
#include "backup/PictureButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorvia {

PictureButton::PictureButton(const QString& name, const QPixmap& picture, const QString& accessibleName,
                             QWidget* parent)
    : QAbstractButton(parent), m_picture(picture)
{
    setObjectName(name);
    setAccessibleName(accessibleName);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a mouse button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

QSize PictureButton::sizeHint() const
{
    return m_picture.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    // The base class ignores a move made with no button held. Accepting it stops it from reaching
    // the parent, where exitpro would put the normal pictures back.
    event->accept();
    emit hovered();
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own key; Enter presses it too, as on a dialog's focused button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    emit hovered();
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    emit focusLeft();
}

} // namespace quorvia
