#include "kit/FontChoice.h"

#include "core/AppDir.h"
#include "kit/CacheFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QSaveFile>
#include <QVariant>

#include <fontconfig/fontconfig.h>

using namespace Qt::StringLiterals;

namespace quorvia {

namespace {

// Kept on the application object: one choice per running program, read before the first window.
constexpr char KeptChoice[] = "quorvia.fontChoice";

// The file: one line, the requested family, the installed family, its font file and whether the
// font is hinted (1, or 0 where the system's font configuration turns hinting off for it),
// separated by tabs.
struct Choice {
    QString requested, family, file;
    bool hinting = true;
    bool operator==(const Choice&) const = default;
};

// One line of names and paths; a longer file is not ours.
constexpr qint64 MaxCacheSize = 4096;

Choice readChoice()
{
    const std::unique_ptr<QFile> file = CacheFile::openForReading(FontChoice::cachePath(), MaxCacheSize);
    if (!file)
        return {};
    const QStringList parts = QString::fromUtf8(file->read(MaxCacheSize)).trimmed().split(QLatin1Char('\t'));
    if (parts.size() != 4 || (parts[3] != QLatin1String("0") && parts[3] != QLatin1String("1")))
        return {};
    return {parts[0], parts[1], parts[2], parts[3] == QLatin1String("1")};
}

struct Installed {
    QString file; // empty when the best match is another family
    bool hinting = true;
};

// The file fontconfig gives the family from, and whether the system's configuration hints it.
Installed installedFont(const QString& family)
{
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    Installed found;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
        QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily))
                .compare(family, Qt::CaseInsensitive) == 0) {
        found.file = QString::fromUtf8(reinterpret_cast<const char*>(matchedFile));
        FcBool hinting = FcTrue;
        if (FcPatternGetBool(match, FC_HINTING, 0, &hinting) == FcResultMatch)
            found.hinting = hinting;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

QString FontChoice::cachePath()
{
    return dataFile(QStringLiteral("fonts.cache"));
}

void FontChoice::load()
{
    const Choice kept = readChoice();
    // A font removed since is not named: Qt would put another font in its place unasked.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(KeptChoice,
                         kept.file.isEmpty() || !QFileInfo::exists(kept.file)
                             ? QStringList()
                             : QStringList{kept.requested, kept.family, kept.hinting ? u"1"_s : u"0"_s});
}

namespace {

// The kept choice for `requested`: its family and hinting; empty when nothing is kept for it.
QStringList keptFor(const QString& requested)
{
    const QCoreApplication* app = QCoreApplication::instance();
    const QStringList kept = app ? app->property(KeptChoice).toStringList() : QStringList();
    return kept.size() == 3 && kept[0] == requested ? kept.mid(1) : QStringList();
}

} // namespace

QString FontChoice::familyFor(const QString& requested)
{
    const QStringList kept = keptFor(requested);
    return kept.isEmpty() ? requested : kept[0];
}

QFont::HintingPreference FontChoice::hintingFor(const QString& requested)
{
    const QStringList kept = keptFor(requested);
    return !kept.isEmpty() && kept[1] == u"0"_s ? QFont::PreferNoHinting : QFont::PreferDefaultHinting;
}

void FontChoice::refresh(const QString& requested)
{
    Choice found{requested, {}, {}};
    for (const QString& family : QStringList{requested} + QFont::substitutes(requested))
        if (QFontDatabase::hasFamily(family)) {
            const Installed installed = installedFont(family);
            found.family = family;
            found.file = installed.file;
            found.hinting = installed.hinting;
            break;
        }
    const Choice kept = readChoice();
    if (found.file.isEmpty()) {
        if (!kept.file.isEmpty())
            QFile::remove(cachePath());
        return;
    }
    if (found == kept || !CacheFile::clearForWriting(cachePath()))
        return;
    QSaveFile file(cachePath());
    if (file.open(QIODevice::WriteOnly) &&
        file.write(
            (QStringList{found.requested, found.family, found.file, found.hinting ? u"1"_s : u"0"_s}.join(
                 QLatin1Char('\t')) +
             QLatin1Char('\n'))
                .toUtf8()) > 0)
        file.commit();
}

} // namespace quorvia
