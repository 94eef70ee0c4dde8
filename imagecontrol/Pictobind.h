#pragma once

// The public header of libPictobind.so: a host includes this file only.

#include "imagecontrol/PictobindExport.h"
#include "imagecontrol/PictobindPicture.h"
#include "imagecontrol/PictobindPropertyBag.h"
#include "imagecontrol/PictobindServer.h"

#include <QVariant>
#include <QWidget>

class PictobindPrivate;

/// The Pictobind picture control: shows a picture and converts it to and from the
/// bytes of a database field (`PhotoField`: null, or a QByteArray holding a complete picture
/// file). Shows the substitute `NoImage` when there is no picture, and offers cut, copy, paste
/// and delete on a right click while `RightClickMenu` is true.
///
/// The inner image (a child widget named "img") fills the control, stretches the picture to
/// its size and draws the border of `Appearance` and `BorderStyle`.
///
/// Help texts of the properties are class infos named "Help:<property>"; propertyHelp()
/// reads them.
class PICTOBIND_EXPORT Pictobind : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassID", "{BC3CBAC7-2E65-44AD-A1F6-78A298AB3D89}")
    Q_CLASSINFO("LibraryName", "prjPictobind")
    Q_CLASSINFO("Help:NoImage", "Select Image file to display for NULL data")
    Q_CLASSINFO("Help:RightClickMenu", "Enable Right click context menu")
    Q_PROPERTY(PictobindPicture NoImage READ NoImage WRITE setNoImage)
    Q_PROPERTY(QVariant PhotoField READ PhotoField WRITE setPhotoField)
    Q_PROPERTY(AppearanceValues Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(BorderStyleValues BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool RightClickMenu READ RightClickMenu WRITE setRightClickMenu)

public:
    enum AppearanceValues { Flat = 0, ThreeD = 1 };
    Q_ENUM(AppearanceValues)
    enum BorderStyleValues { None = 0, FixedSingle = 1 };
    Q_ENUM(BorderStyleValues)

    /// A new control with the defaults of a new instance: ThreeD, FixedSingle,
    /// RightClickMenu false, an empty NoImage, showing an empty picture, the no-image flag set.
    explicit Pictobind(QWidget* parent = nullptr);
    ~Pictobind() override;

    // ---- Properties (the control's default interface) ----

    /// The substitute picture shown for empty or null data; an empty picture if none was set.
    PictobindPicture NoImage() const;
    /// Stores the substitute and marks "NOIMG" changed; the shown picture does not change.
    void setNoImage(const PictobindPicture& picture);

    /// Null while there is no real picture, else the shown picture as a complete picture file
    /// (BMP for bitmaps, the icon file for icons), passed through a temporary file.
    QVariant PhotoField() const;
    /// Shows `NoImage`, then the picture of a non-empty field value (a QByteArray holding a
    /// picture file); bytes that are no readable picture leave `NoImage` shown, silently.
    void setPhotoField(const QVariant& value);

    AppearanceValues Appearance() const;
    /// Sets the inner image's appearance; marks "APPEARANCE" changed. Other values are ignored.
    void setAppearance(AppearanceValues value);

    BorderStyleValues BorderStyle() const;
    /// Sets the inner image's border style; marks "BORDERSTYLE" changed. Other values are ignored.
    void setBorderStyle(BorderStyleValues value);

    /// Without an argument: sets the no-image flag and shows `NoImage`; marks "IMG" changed.
    Q_INVOKABLE void LoadImage();
    /// With a file path (a string): shows the picture of that file and clears the no-image
    /// flag (an empty path shows an empty picture); marks "IMG" changed. A file that cannot be
    /// loaded (or a null argument) changes nothing and is not reported.
    Q_INVOKABLE void LoadImage(const QVariant& f);

    bool RightClickMenu() const;
    /// Sets whether a right click opens the context menu; marks "RIGHTCLICKMENU" changed.
    void setRightClickMenu(bool enabled);

    /// The help text of a property ("" when it has none).
    static QString propertyHelp(const char* property);

    // ---- Persistence (called by the host) ----

    /// A new instance placed on a window: the defaults of a new instance.
    void initProperties();
    /// Reads "APPEARANCE", "BORDERSTYLE", "IMG" (through setPhotoField), "NOIMG",
    /// "RIGHTCLICKMENU" in that order; a missing key gives its default.
    void readProperties(const PictobindPropertyBag& bag);
    /// Writes the same keys in the same order; a value equal to its default is not written.
    /// "NOIMG" is written as the bytes of the picture's file.
    void writeProperties(PictobindPropertyBag& bag) const;

    // ---- Inspection (not part of the control's interface) ----

    /// What the inner image shows now.
    PictobindPicture shownPicture() const;
    /// The no-image flag: true while the shown picture is not a real picture of the field.
    bool isNoImage() const;

signals:
    void Click();
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void DblClick();

    /// Marks a persisted property changed ("APPEARANCE", "BORDERSTYLE", "IMG", "NOIMG",
    /// "RIGHTCLICKMENU"): the host must save the control's properties again.
    void propertyChanged(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

private:
    friend class PictobindPrivate;
    PictobindPrivate* d;
};
