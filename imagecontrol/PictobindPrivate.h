#pragma once

// Internal to libPictobind.so (hidden): the state and behaviour behind Pictobind.

#include "imagecontrol/Pictobind.h"
#include "imagecontrol/PictobindPicture.h"

#include <QPointer>

class QAction;
class QMenu;
class QMouseEvent;

namespace pictobind::detail {
class PictobindImage;
class TemporaryFileMonitor;
} // namespace pictobind::detail

class PictobindPrivate {
public:
    explicit PictobindPrivate(Pictobind* control);

    /// Shows `picture` in the inner image.
    void show(const PictobindPicture& picture);
    void markChanged(const char* key);
    /// True while a real picture is shown (the no-image flag clear and a picture present).
    bool hasRealPicture() const;

    void imageMousePress(QMouseEvent* event);
    void imageMouseRelease(QMouseEvent* event);
    void imageMouseMove(QMouseEvent* event);
    void imageMouseDoubleClick(QMouseEvent* event);

    void popupMenu(const QPoint& globalPos);
    void updateMenu();
    void copy();
    void cut();
    void paste();
    void remove();

    Pictobind* q;
    pictobind::detail::PictobindImage* img = nullptr;
    pictobind::detail::TemporaryFileMonitor* monitor = nullptr;
    QMenu* menu = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuDelete = nullptr;

    PictobindPicture noImage;
    bool noImageFlag = true;
    bool rightClickMenu = false;

    bool leftPressed = false;   // a left press on the picture, not yet released
    bool afterDblClick = false; // the release that follows a double click raises no Click
};
