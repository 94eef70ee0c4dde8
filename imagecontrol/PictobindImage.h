#pragma once

// Internal to libPictobind.so (hidden): the inner image `img` of the control.

#include "imagecontrol/PictobindPicture.h"

#include <QWidget>

class PictobindPrivate;

namespace pictobind::detail {

/// Shows a picture stretched to its size, inside the border of its appearance and border
/// style, and hands its mouse events to the control.
class PictobindImage : public QWidget {
    Q_OBJECT
public:
    PictobindImage(PictobindPrivate* owner, QWidget* parent);

    const PictobindPicture& picture() const { return m_picture; }
    void setPicture(const PictobindPicture& picture);

    int appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int borderStyle);

    /// The area inside the border, where the picture is stretched.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int borderWidth() const;

    PictobindPrivate* m_owner;
    PictobindPicture m_picture;
    int m_appearance = 1;
    int m_borderStyle = 1;
};

} // namespace pictobind::detail
