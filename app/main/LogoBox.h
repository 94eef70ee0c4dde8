#pragma once

#include <QLabel>

namespace quorvia {

/// The settings panel's logo box: the logo as large as the box allows with its own proportions,
/// centred (a round logo stays round), inside the box's frame.
class LogoBox : public QLabel {
    Q_OBJECT
public:
    explicit LogoBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvia
