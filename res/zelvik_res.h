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

#include <QImage>
#include <QRegion>

#if defined(_WIN32)
#define ZELVIKRES_API __declspec(dllexport)
#else
#define ZELVIKRES_API __attribute__((visibility("default")))
#endif

namespace zelvik::res {

// Whether the library draws a picture with this resource id (see tables::picture).
ZELVIKRES_API bool hasPicture(int id);

// The picture with the given resource id, drawn for the given device pixel ratio (its logical size
// times the ratio, rounded up, in pixels). A null image for an unknown id; the caller owns the
// returned image.
ZELVIKRES_API QImage picture(int id, qreal devicePixelRatio = 1.0);

// A window picture of the id's size at the ratio, not drawn yet: drawPicturePart() draws the parts a
// window needs, and only those take memory. Other pictures come drawn whole.
ZELVIKRES_API QImage blankPicture(int id, qreal devicePixelRatio);

// Draws the part (logical pixels) of picture `id` into a picture from blankPicture() or picture()
// of the same id: exactly the pixels picture() has there. Pixels outside the part stay as they
// are. A picture that is no window's, or an image of another size, is replaced by the whole picture.
ZELVIKRES_API void drawPicturePart(QImage& into, int id, const QRect& part);

// The outline of a window picture in logical pixels: every pixel that is not the colour key when
// the picture is drawn at ratio 1. At any ratio, the picture has key-coloured pixels only outside
// it, so a window shaped by it shows no key colour at its edge. Empty for pictures of no window.
ZELVIKRES_API QRegion pictureShape(int id);

// The program icon, square, of the given edge length in pixels (16 to 512), with transparency.
ZELVIKRES_API QImage programIcon(int size);

} // namespace zelvik::res
