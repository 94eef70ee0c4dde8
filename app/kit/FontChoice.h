#pragma once

#include <QFont>
#include <QString>

namespace quorvia {

/// The installed family that a font family the windows ask for (with its substitutes, see
/// installFontSubstitutions) comes out as on this computer, kept in `fonts.cache` in the
/// application directory from one start to the next, so that the windows can name it directly:
/// for a family that is not installed Qt first has fontconfig sort every installed font, once per
/// script (at start-up about 2 ms of the main window's path, in starts measured in rotating
/// order). The kept family is used only while its font file is still there; refresh() keeps what
/// it finds now. The choice also keeps whether the system's font configuration hints the font:
/// Qt asks fontconfig only for the hint style and so hints a font whose configuration turns
/// hinting off (Debian's Persian fonts: "We can't hint our fonts well, so turn off hinting").
class FontChoice {
public:
    static QString cachePath();
    /// Reads the kept choice; called once at start-up, before the first window.
    static void load();
    /// The family to name for `requested`: the one kept for it, or `requested` itself.
    static QString familyFor(const QString& requested);
    /// No hinting where the kept family's configuration turns it off; Qt's default otherwise.
    static QFont::HintingPreference hintingFor(const QString& requested);
    /// Finds what `requested` comes out as now (Qt's catalogue of fonts is read first, so this
    /// is for a worker thread) and keeps it when it differs from the kept choice. A folder that
    /// cannot be written only costs start-up time.
    static void refresh(const QString& requested);
};

} // namespace quorvia
