#include "PictureButton.h"

#include <QMouseEvent>

namespace quorvia {

PictureButton::PictureButton(const QString& name, const QPixmap& picture, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setPixmap(picture);
    setFixedSize(picture.deviceIndependentSize().toSize());
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit hovered();
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace quorvia
