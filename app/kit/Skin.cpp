#include "kit/Skin.h"

#include "core/SkinSelection.h"
#include "kit/ColonLabels.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QWidget>

namespace quorvia {

namespace {
// Skins are small text files; a bigger file is not one of ours.
constexpr qint64 MaxSkinFileSize = 1024 * 1024;
} // namespace

QString skinStyleSheet(const QString& skinName)
{
    // Only a skin number reaches the file system, so a name can never point outside the folder.
    const int number = skinNumberOf(skinName);
    if (number == 0)
        return {};
    // Only a regular file of a skin's size is read: a device reports no size and never ends,
    // and a pipe would wait for a writer for ever.
    const QFileInfo info(skinFilePath(number));
    if (!info.isFile() || info.size() > MaxSkinFileSize)
        return {};
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(MaxSkinFileSize + 1);
    if (bytes.size() > MaxSkinFileSize)
        return {}; // grew since it was looked at
    return QString::fromUtf8(bytes);
}

namespace {

void keepInheritedFonts(QWidget* parent, const QFont& inherited)
{
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        if (!child->testAttribute(Qt::WA_SetFont))
            child->setFont(inherited);
        keepInheritedFonts(child, child->font());
    }
}

} // namespace

void applySkin(QWidget* window, const QString& skinName)
{
    if (window == nullptr)
        return;
    window->setStyleSheet(skinStyleSheet(skinName));
    // Under a parent window that has a style sheet of its own, the controls of a window lose the
    // font they inherit; hand each control without a font of its own the one it would inherit.
    keepInheritedFonts(window, window->font());
    // Every window takes its skin once it is built: the moment to set its colon labels right.
    placeColons(window);
}

void applySkinToAddedPart(QWidget* part)
{
    if (part == nullptr)
        return;
    if (!part->isWindow() && part->parentWidget() && !part->testAttribute(Qt::WA_SetFont))
        part->setFont(part->parentWidget()->font());
    keepInheritedFonts(part, part->font());
    placeColons(part);
}

QString applyCurrentSkin(QWidget* window)
{
    const QString name = QString::number(currentSkinNumber());
    applySkin(window, name);
    return name;
}

} // namespace quorvia
