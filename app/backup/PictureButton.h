#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quorvia {

/// A picture that acts as a button: hand cursor, a button to the keyboard (Tab reaches it, Enter
/// or Space presses it) and to screen readers, and signals when the pointer moves over it or the
/// keyboard focus reaches it, and when it loses the focus.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& name, const QPixmap& picture, const QString& accessibleName,
                  QWidget* parent);

    const QPixmap& picture() const { return m_picture; }
    QSize sizeHint() const override;

signals:
    void hovered();
    void focusLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace quorvia
