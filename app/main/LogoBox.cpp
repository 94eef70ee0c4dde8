/*
 * Fits the logo to the box anew at each paint, leaving the label's own pixmap untouched, so
 * resizing the box never degrades it.
 */
#include "main/LogoBox.h"

#include <QPainter>

namespace quorvia {

LogoBox::LogoBox(QWidget* parent) : QLabel(parent) {}

void LogoBox::paintEvent(QPaintEvent* event)
{
    const QPixmap logo = pixmap();
    if (logo.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect inside = contentsRect();
    // Starts from the size in logical pixels; 1200 by 600 in a 100 by 100 interior becomes 100 by
    // 50.
    QSize shown = logo.deviceIndependentSize().toSize();
    shown.scale(inside.size(), Qt::KeepAspectRatio);
    QRect place(QPoint(0, 0), shown);
    place.moveCenter(inside.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(place, logo);
}

} // namespace quorvia
