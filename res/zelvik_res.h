// ZelvikRES: the picture library of the configurator.
//
// Every window picture is drawn on request from the windows' element tables (forms/) and the key
// layout, so the pictures and the windows agree to the pixel. Pictures are 32-bit RGB images;
// pixels of a window's colour key mark where the window is transparent. A picture is drawn for the
// device pixel ratio of the screen it is shown on (2 on most laptop screens): it then has that many
// pixels per logical pixel and carries the ratio, so it paints at its logical size and stays sharp.
// Drawing text needs a QGuiApplication (fonts); call these only after one exists, from the GUI
// thread.
#pragma once

#include "forms/window_tables.h"
#include "model/key_caps.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#if defined(_WIN32)
#define ZELVIKRES_API __declspec(dllexport)
#else
#define ZELVIKRES_API __attribute__((visibility("default")))
#endif

namespace zelvik::res {

// Whether the library draws the picture (tables::pictureLoadOrder() lists all it draws).
ZELVIKRES_API bool hasPicture(tables::PictureId id);

// The picture drawn for the given device pixel ratio (its logical size times the ratio, rounded up,
// in pixels). A null image for an id the library does not draw; the caller owns the returned image.
ZELVIKRES_API QImage picture(tables::PictureId id, qreal devicePixelRatio = 1.0);

// Paints the part of window picture `id` under the logical rectangle `part` with the painter, on a
// device that shows the picture with its top left at the painter's origin (a window of the
// picture's size, or an image of it): there the device then has the pixels of picture(id) at the
// device's ratio. Painting a part costs the ground under it and the buttons and keys in it, not
// the whole picture, so a window paints the hover and pressed looks of its elements one by one
// into the picture it shows, and holds no picture of a whole look. Nothing for a picture of no
// window.
ZELVIKRES_API void paintPicturePart(QPainter& painter, tables::PictureId id, const QRect& part);

// The outline of a window picture in logical pixels: every pixel that is not the colour key when
// the picture is drawn at ratio 1. At any ratio, the picture has key-coloured pixels only outside
// it, so a window shaped by it shows no key colour at its edge. Empty for pictures of no window.
ZELVIKRES_API QRegion pictureShape(tables::PictureId id);

// The key caps the window pictures draw (the main window's and the backlight window's keyboards and
// the backlight's area masks): the program's own (KeyCaps()) until set. A picture drawn afterwards
// shows them; a window that holds one draws it again when told (SkinWindow::setPictures). Any
// thread may draw while they are set.
ZELVIKRES_API void setKeyCaps(const KeyCaps& caps);
ZELVIKRES_API KeyCaps keyCaps();

// The program icon, square, of the given edge length in pixels (16 to 512), with transparency.
ZELVIKRES_API QImage programIcon(int size);

} // namespace zelvik::res
