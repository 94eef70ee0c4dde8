#include "kit/FontPreload.h"

#include "kit/FontChoice.h"
#include "kit/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>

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

FontPreload::FontPreload()
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    CPU_ZERO(&m_processors);
    if (sched_getaffinity(0, sizeof m_processors, &m_processors) == 0) {
        cpu_set_t others = m_processors;
        if (const int current = sched_getcpu(); current >= 0 && current < CPU_SETSIZE)
            CPU_CLR(current, &others);
        if (CPU_COUNT(&others) > 0)
            pthread_attr_setaffinity_np(&attributes, sizeof others, &others);
    }
    // A processor set the system refuses only costs the choice of processor; without a worker at
    // all, Qt reads the catalogue on the window thread when it first needs it.
    m_joinable = pthread_create(&m_thread, &attributes, &FontPreload::threadMain, this) == 0 ||
                 pthread_create(&m_thread, nullptr, &FontPreload::threadMain, this) == 0;
    pthread_attr_destroy(&attributes);
}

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

void* FontPreload::threadMain(void* preload)
{
    static_cast<FontPreload*>(preload)->run();
    return nullptr;
}

void FontPreload::run()
{
    if (CPU_COUNT(&m_processors) > 0)
        pthread_setaffinity_np(pthread_self(), sizeof m_processors, &m_processors);
    // Qt's catalogue begins with this same call and finds it done.
    FcInit();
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
    if (m_joinable) {
        pthread_join(m_thread, nullptr);
        m_joinable = false;
    }
}

} // namespace quorvia
