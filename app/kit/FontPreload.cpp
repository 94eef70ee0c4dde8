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

FontPreload::FontPreload() : m_thread(preload) {}

} // namespace quorvia
