#include "FontPreload.h"

#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QThread>

namespace quorvia {

namespace {

void preload()
{
    QFontDatabase::families();
    // The fallback fonts of a family and script are looked up once per process (a sort of every
    // installed font by fontconfig) and kept in Qt's font database for every thread: measuring a
    // Latin and a Persian letter in the window's fonts here leaves them ready for its first layout.
    // The font engines made here stay with this thread; only the lookups are shared.
    const QFontMetrics metrics(uiFont(11));
    metrics.horizontalAdvance(QStringLiteral("a"));
    metrics.horizontalAdvance(QStringLiteral("ب"));
}

} // namespace

FontPreload::FontPreload() : m_thread(QThread::create(preload))
{
    m_thread->start();
}

FontPreload::~FontPreload()
{
    m_thread->wait();
}

} // namespace quorvia
