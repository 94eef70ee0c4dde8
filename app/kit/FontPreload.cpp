#include "FontPreload.h"

#include "FontChoice.h"
#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace quorvia {

namespace {

void preload()
{
    QFontDatabase::families();
    FontChoice::refresh(uiFamily());
    // When the windows' font names a family that is not installed (nothing kept yet, see
    // FontChoice), Qt looks up its fallback fonts (a sort of every installed font by fontconfig,
    // once per script) and keeps them in its font database for every thread: measuring a Latin
    // and a Persian letter here leaves them ready for the first layout. The font engines made here
    // stay with this thread; only the lookups are shared, so an installed family needs nothing.
    const QFont font = uiFont(11);
    if (QFontDatabase::hasFamily(font.family()))
        return;
    const QFontMetrics metrics(font);
    metrics.horizontalAdvance(QStringLiteral("a"));
    metrics.horizontalAdvance(QStringLiteral("ب"));
}

} // namespace

FontPreload::FontPreload() : m_thread([this] { run(); }) {}

FontPreload::~FontPreload()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Waiting)
            m_state = State::Dropped;
    }
    m_changed.notify_one();
    wait();
}

FontPreload::Reading FontPreload::start()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Waiting)
            m_state = State::Reading;
    }
    m_changed.notify_one();
    return Reading(*this);
}

void FontPreload::run()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != State::Waiting; });
        if (m_state == State::Dropped)
            return;
    }
    preload();
}

void FontPreload::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace quorvia
