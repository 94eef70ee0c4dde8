/*
 * Implements a picture widget whose content travels to and from the raw bytes of a database field.
 * Field bytes, a file path or the clipboard become a PictobindPicture, which show() hands to the
 * inner image; PhotoField goes the other way through a temporary file. The inner image passes its
 * mouse events to PictobindPrivate, which turns them into the control's signals or opens the
 * context menu. The no-image flag travels beside the shown picture and tells a substitute from
 * real content, so code that shows a picture must set the flag as well. Persisted state is read
 * from and written to a property bag.
 */
#include "imagecontrol/Pictobind.h"

#include "imagecontrol/PictobindImage.h"
#include "imagecontrol/PictobindModule.h"
#include "imagecontrol/PictobindPrivate.h"
#include "imagecontrol/PictobindTempFile.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaClassInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

using pictobind::detail::PictobindImage;
using pictobind::detail::TemporaryFileMonitor;
using pictobind::detail::TemporaryPictureFile;

namespace {

// These keys are used by both readProperties and writeProperties, and the setters pass the same
// spellings to markChanged as literals. Changing one means changing the other, and values saved
// under the old key are no longer found.
const QString kAppearance = QStringLiteral("APPEARANCE");
const QString kBorderStyle = QStringLiteral("BORDERSTYLE");
const QString kImg = QStringLiteral("IMG");
const QString kNoImg = QStringLiteral("NOIMG");
const QString kRightClickMenu = QStringLiteral("RIGHTCLICKMENU");

// The platform's mouse button bits: left 1, right 2, middle 4.
qint16 buttonBits(Qt::MouseButtons buttons)
{
    // The bits are tested one by one because a move event passes all held buttons: left and right
    // together give 1 | 2 = 3.
    qint16 bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

// The platform's shift bits: Shift 1, Ctrl 2, Alt 4.
qint16 shiftBits(Qt::KeyboardModifiers modifiers)
{
    qint16 bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

// A persisted NOIMG value: the bytes of a picture file (as written), or a picture, image or
// pixmap a host put into the bag itself.
PictobindPicture pictureFromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<PictobindPicture>())
        return value.value<PictobindPicture>();
    if (type == QMetaType::fromType<QImage>())
        return PictobindPicture(value.value<QImage>());
    if (type == QMetaType::fromType<QPixmap>())
        return PictobindPicture(value.value<QPixmap>().toImage());
    // Bytes that cannot be decoded end as an empty picture, the same as a missing value.
    if (type == QMetaType::fromType<QByteArray>())
        return PictobindPicture::fromData(value.toByteArray());
    return {};
}

// A persisted APPEARANCE or BORDERSTYLE value: 0 or 1, else -1.
int zeroOrOne(const QVariant& value)
{
    // The conversion must succeed as well as give 0 or 1: a stored 2 or a text such as "abc" gives
    // -1, which readProperties takes as "keep the present setting".
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok && (v == 0 || v == 1) ? v : -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PictobindPrivate

PictobindPrivate::PictobindPrivate(Pictobind* control) : q(control) {}

// Changes only what is displayed. The callers set noImageFlag themselves, since the same call
// serves the substitute and real pictures.
void PictobindPrivate::show(const PictobindPicture& picture)
{
    img->setPicture(picture);
}

// Callers store the new value first, so a directly connected slot that reads the property back
// sees the new state.
void PictobindPrivate::markChanged(const char* key)
{
    emit q->propertyChanged(QString::fromLatin1(key));
}

// Both tests are needed: LoadImage with an empty path clears the flag yet shows an empty picture,
// which must not be copied or saved as a field value.
bool PictobindPrivate::hasRealPicture() const
{
    return !noImageFlag && !img->picture().isNull();
}

void PictobindPrivate::imageMousePress(QMouseEvent* event)
{
    // Only the left button is tracked, because only it can lead to Click. A plain press also ends
    // the double click state, so the next release may count as a click again.
    if (event->button() == Qt::LeftButton) {
        leftPressed = true;
        afterDblClick = false;
    }
    const QPointF pos = event->position();
    emit q->MouseDown(buttonBits(event->button()), shiftBits(event->modifiers()), float(pos.x()),
                      float(pos.y()));
}

void PictobindPrivate::imageMouseDoubleClick(QMouseEvent* event)
{
    // Double clicks of the other buttons have no signal of their own, so their second press is
    // reported as one more MouseDown.
    if (event->button() != Qt::LeftButton) {
        imageMousePress(event);
        return;
    }
    // The second press of a double click raises DblClick instead of MouseDown; its release
    // raises MouseUp but no second Click.
    leftPressed = true;
    afterDblClick = true;
    emit q->DblClick();
}

void PictobindPrivate::imageMouseRelease(QMouseEvent* event)
{
    const QPointF pos = event->position();
    const bool left = event->button() == Qt::LeftButton;
    // A click needs a left press and its release inside the image, so dragging out before letting
    // go raises none. It is worked out before the flags are reset below, as it depends on both.
    const bool click = left && leftPressed && !afterDblClick && img->rect().contains(pos.toPoint());
    if (left) {
        leftPressed = false;
        afterDblClick = false;
    }
    const qint16 button = buttonBits(event->button());
    // A slot connected to MouseUp may delete the control, and this object with it. After that emit
    // only the guarded pointer and the local click may be used, no members.
    QPointer<Pictobind> alive(q);
    // With the menu enabled, no button raises MouseUp, the right one opens the menu, and a left
    // click still raises Click below.
    if (rightClickMenu) {
        if (button & 2)
            popupMenu(event->globalPosition().toPoint());
    } else {
        emit q->MouseUp(button, shiftBits(event->modifiers()), float(pos.x()), float(pos.y()));
    }
    if (alive && click)
        emit alive->Click();
}

void PictobindPrivate::imageMouseMove(QMouseEvent* event)
{
    const QPointF pos = event->position();
    emit q->MouseMove(buttonBits(event->buttons()), shiftBits(event->modifiers()), float(pos.x()),
                      float(pos.y()));
}

void PictobindPrivate::popupMenu(const QPoint& globalPos)
{
    // The entries are refreshed at each opening, since the shown picture and the clipboard can
    // change between two openings.
    updateMenu();
    menu->popup(globalPos);
}

void PictobindPrivate::updateMenu()
{
    // Cut and copy are offered only while a real picture
    // is shown; paste only while the clipboard holds an image.
    const bool real = hasRealPicture();
    mnuCut->setEnabled(real);
    mnuCopy->setEnabled(real);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    mnuPaste->setEnabled(data && data->hasImage());
    mnuDelete->setEnabled(true);
}

void PictobindPrivate::copy()
{
    if (!hasRealPicture())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(img->picture().image());
}

void PictobindPrivate::cut()
{
    if (!hasRealPicture())
        return;
    // The copy must come first: remove() puts the substitute in place, after which
    // hasRealPicture() is false and copy() would do nothing.
    copy();
    remove();
}

void PictobindPrivate::paste()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    // A pasted image counts as real content even if the substitute was shown before, so PhotoField
    // returns it from now on.
    noImageFlag = false;
    show(PictobindPicture(image));
    markChanged("IMG");
}

void PictobindPrivate::remove()
{
    // Deleting is the same as loading nothing: the substitute appears, the flag is set and IMG is
    // marked changed.
    q->LoadImage();
}

// ---------------------------------------------------------------------------------------------
// Pictobind

Pictobind::Pictobind(QWidget* parent) : QWidget(parent), d(new PictobindPrivate(this))
{
    // Counts this instance as a user of the library; the destructor gives the count back as its
    // last step.
    pictobind::detail::moduleAddRef();
    d->monitor = new TemporaryFileMonitor(this);
    d->img = new PictobindImage(d, this);
    // No layout manages the inner image, so its size is set here and again in resizeEvent.
    d->img->setGeometry(rect());

    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("mnuPopup"));
    d->mnuCut = d->menu->addAction(QStringLiteral("Cu&t"));
    d->mnuCut->setObjectName(QStringLiteral("mnuCut"));
    d->mnuCopy = d->menu->addAction(QStringLiteral("&Copy"));
    d->mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    d->mnuPaste = d->menu->addAction(QStringLiteral("&Paste"));
    d->mnuPaste->setObjectName(QStringLiteral("mnuPaste"));
    d->menu->addSeparator()->setObjectName(QStringLiteral("mnuSeparator"));
    d->mnuDelete = d->menu->addAction(QStringLiteral("&Delete"));
    d->mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    connect(d->mnuCut, &QAction::triggered, this, [this] { d->cut(); });
    connect(d->mnuCopy, &QAction::triggered, this, [this] { d->copy(); });
    connect(d->mnuPaste, &QAction::triggered, this, [this] { d->paste(); });
    connect(d->mnuDelete, &QAction::triggered, this, [this] { d->remove(); });
}

Pictobind::~Pictobind()
{
    // The image and the menu actions reach d through stored pointers, so they are deleted before
    // it. Left to QWidget's destructor, which deletes remaining children, they would outlive d.
    delete d->menu;
    delete d->img;
    delete d;
    d = nullptr;
    pictobind::detail::moduleRelease();
}

PictobindPicture Pictobind::NoImage() const
{
    return d->noImage;
}

void Pictobind::setNoImage(const PictobindPicture& picture)
{
    d->noImage = picture;
    d->markChanged("NOIMG");
}

QVariant Pictobind::PhotoField() const
{
    if (!d->hasRealPicture())
        return QVariant();
    const PictobindPicture picture = d->img->picture();
    TemporaryPictureFile file(d->monitor);
    if (!file.create())
        return QVariant();
    // An icon goes out as the file bytes it was loaded from, while a bitmap is encoded as BMP. A
    // field that held a JPEG therefore comes back as BMP.
    const bool saved = picture.type() == PictobindPicture::Icon ? file.writePieces(picture.fileData())
                                                                : picture.save(file.device());
    QByteArray bytes;
    if (!saved || !file.readAllPieces(&bytes))
        return QVariant();
    file.remove();
    return QVariant(bytes);
}

void Pictobind::setPhotoField(const QVariant& value)
{
    // The substitute goes up first, so each early return below leaves a consistent no-image state.
    // Only a picture that loads replaces it, clears the flag and marks IMG changed; setting null
    // emits nothing.
    d->noImageFlag = true;
    d->show(d->noImage);
    if (!value.isValid() || value.isNull() || !value.canConvert<QByteArray>())
        return;
    const QByteArray bytes = value.toByteArray();
    if (bytes.isEmpty())
        return;
    // Every way out removes the temporary file, after a failed load too.
    TemporaryPictureFile file(d->monitor);
    // The file is complete and closed before fromFile opens it again by its path.
    if (!file.create() || !file.writePieces(bytes) || !file.close())
        return;
    bool ok = false;
    const PictobindPicture picture = PictobindPicture::fromFile(file.path(), &ok);
    if (!ok)
        return;
    d->show(picture);
    d->noImageFlag = false;
    file.remove();
    d->markChanged("IMG");
}

Pictobind::AppearanceValues Pictobind::Appearance() const
{
    return static_cast<AppearanceValues>(d->img->appearance());
}

void Pictobind::setAppearance(AppearanceValues value)
{
    // An enum variable can hold a number outside its named values through a cast, so the range is
    // checked here.
    if (value != Flat && value != ThreeD)
        return;
    d->img->setAppearance(value);
    d->markChanged("APPEARANCE");
}

Pictobind::BorderStyleValues Pictobind::BorderStyle() const
{
    return static_cast<BorderStyleValues>(d->img->borderStyle());
}

void Pictobind::setBorderStyle(BorderStyleValues value)
{
    if (value != None && value != FixedSingle)
        return;
    d->img->setBorderStyle(value);
    d->markChanged("BORDERSTYLE");
}

void Pictobind::LoadImage()
{
    d->noImageFlag = true;
    d->show(d->noImage);
    d->markChanged("IMG");
}

void Pictobind::LoadImage(const QVariant& f)
{
    // Whatever converts to a string is taken as a path, so the number 5 would look for a file
    // named "5".
    if (!f.isValid() || f.isNull() || !f.canConvert<QString>())
        return;
    const QString path = f.toString();
    PictobindPicture picture;
    // The file is loaded before anything is shown, so a failure returns with picture and flag
    // untouched. An empty path skips loading and leaves the picture empty.
    if (!path.isEmpty()) {
        bool ok = false;
        picture = PictobindPicture::fromFile(path, &ok);
        if (!ok)
            return;
    }
    d->show(picture);
    d->noImageFlag = false;
    d->markChanged("IMG");
}

bool Pictobind::RightClickMenu() const
{
    return d->rightClickMenu;
}

void Pictobind::setRightClickMenu(bool enabled)
{
    d->rightClickMenu = enabled;
    d->markChanged("RIGHTCLICKMENU");
}

QString Pictobind::propertyHelp(const char* property)
{
    // The name must match the class info exactly, case included: "NoImage" finds "Help:NoImage",
    // while "Appearance" has no entry and gives an empty string.
    const QByteArray name = QByteArrayLiteral("Help:") + property;
    const int index = staticMetaObject.indexOfClassInfo(name.constData());
    return index < 0 ? QString() : QString::fromUtf8(staticMetaObject.classInfo(index).value());
}

void Pictobind::initProperties()
{
    d->img->setAppearance(ThreeD);
    d->img->setBorderStyle(FixedSingle);
    // A new instance starts with false although the bag's default is true. As false differs from
    // that default, writeProperties stores it and it survives a reload.
    d->rightClickMenu = false;
    d->noImage = PictobindPicture();
}

void Pictobind::readProperties(const PictobindPropertyBag& bag)
{
    // Values are set directly instead of through the setters, so reading does not mark them
    // changed. The exception is setPhotoField, which marks IMG when a picture loads.
    const int appearance = zeroOrOne(bag.readProperty(kAppearance, int(ThreeD)));
    if (appearance >= 0)
        d->img->setAppearance(appearance);
    const int borderStyle = zeroOrOne(bag.readProperty(kBorderStyle, int(FixedSingle)));
    if (borderStyle >= 0)
        d->img->setBorderStyle(borderStyle);
    setPhotoField(bag.readProperty(kImg, QVariant()));
    d->noImage = pictureFromVariant(bag.readProperty(kNoImg, QVariant()));
    d->rightClickMenu = bag.readProperty(kRightClickMenu, true).toBool();
}

void Pictobind::writeProperties(PictobindPropertyBag& bag) const
{
    bag.writeProperty(kAppearance, int(Appearance()), int(ThreeD));
    bag.writeProperty(kBorderStyle, int(BorderStyle()), int(FixedSingle));
    bag.writeProperty(kImg, PhotoField(), QVariant());
    // An empty substitute becomes a null value, equal to the default, so no entry is made.
    // Otherwise the file bytes are stored, which pictureFromVariant decodes on reading.
    bag.writeProperty(kNoImg, d->noImage.isNull() ? QVariant() : QVariant(d->noImage.fileData()), QVariant());
    bag.writeProperty(kRightClickMenu, d->rightClickMenu, true);
}

PictobindPicture Pictobind::shownPicture() const
{
    return d->img->picture();
}

bool Pictobind::isNoImage() const
{
    return d->noImageFlag;
}

void Pictobind::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d->img->setGeometry(rect());
}

QSize Pictobind::sizeHint() const
{
    return QSize(64, 64);
}
