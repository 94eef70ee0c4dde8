/*
 * Paints the control's picture and its border, and forwards mouse events to the owner. Each setter
 * stores its value and schedules a repaint, and paintEvent works from the stored values alone.
 */
#include "imagecontrol/PictobindImage.h"

#include "imagecontrol/PictobindPrivate.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace pictobind::detail {

PictobindImage::PictobindImage(PictobindPrivate* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("img"));
    // Without tracking, Qt sends move events only while a button is held, and MouseMove would miss
    // plain hovering.
    setMouseTracking(true);
}

void PictobindImage::setPicture(const PictobindPicture& picture)
{
    m_picture = picture;
    update();
}

void PictobindImage::setAppearance(int appearance)
{
    m_appearance = appearance;
    update();
}

void PictobindImage::setBorderStyle(int borderStyle)
{
    m_borderStyle = borderStyle;
    update();
}

int PictobindImage::borderWidth() const
{
    if (m_borderStyle == 0)
        return 0;
    return m_appearance == 0 ? 1 : 2;
}

QRect PictobindImage::pictureRect() const
{
    const int b = borderWidth();
    // With the 2-pixel border, a 64 by 64 widget leaves 60 by 60 at (2, 2). A 4 by 4 widget leaves
    // nothing, and paintEvent then skips the picture.
    return rect().adjusted(b, b, -b, -b);
}

void PictobindImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect target = pictureRect();
    if (!m_picture.isNull() && target.isValid())
        painter.drawImage(target, m_picture.image());
    if (m_borderStyle == 0)
        return;
    if (m_appearance == 0) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel past the rectangle's width and height, hence the
        // reduction by 1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        qDrawWinPanel(&painter, rect(), palette(), /*sunken*/ true, nullptr);
    }
}

void PictobindImage::mousePressEvent(QMouseEvent* event)
{
    m_owner->imageMousePress(event);
}

void PictobindImage::mouseReleaseEvent(QMouseEvent* event)
{
    m_owner->imageMouseRelease(event);
}

void PictobindImage::mouseMoveEvent(QMouseEvent* event)
{
    m_owner->imageMouseMove(event);
}

void PictobindImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_owner->imageMouseDoubleClick(event);
}

} // namespace pictobind::detail
