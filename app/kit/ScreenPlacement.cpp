#include "kit/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quorvia {

namespace {

// What a window manager adds around a framed window, before the real frame is known.
constexpr int TitleBarEstimate = 32;
constexpr int BorderEstimate = 4;

// The frame the window manager has given, or at least an ordinary title bar and border: a
// frame is known only once the window is shown, and not every platform reports it.
QSize frameSize(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size();
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return frame;
    return frame.expandedTo(window->size() + QSize(2 * BorderEstimate, TitleBarEstimate + BorderEstimate));
}

void place(QWidget* window, QPoint wanted)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->move(fittedPlace(wanted, frameSize(window), screen->availableGeometry()));
}

// Checks the place once more when the window is first shown, at its final size.
class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget* window, QPoint wanted) : QObject(window), m_wanted(wanted) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            place(static_cast<QWidget*>(watched), m_wanted);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPoint m_wanted;
};

} // namespace

QPoint fittedPlace(QPoint wanted, QSize frameSize, const QRect& area)
{
    const int x = std::max(area.left(), std::min(wanted.x(), area.left() + area.width() - frameSize.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.top() + area.height() - frameSize.height()));
    return {x, y};
}

void placeOnScreen(QWidget* window, QPoint wanted)
{
    place(window, wanted);
    if (!window->isVisible())
        window->installEventFilter(new PlaceOnShow(window, wanted));
}

} // namespace quorvia
