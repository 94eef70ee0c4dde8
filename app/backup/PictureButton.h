#pragma once

#include <QLabel>

namespace quorvia {

/// A picture that acts as a button: hand cursor, and signals when the pointer moves over it and
/// when it is clicked (pressed and released over it with the left button).
class PictureButton : public QLabel {
    Q_OBJECT
public:
    PictureButton(const QString& name, const QPixmap& picture, QWidget* parent);

signals:
    void hovered();
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace quorvia
