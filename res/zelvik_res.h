// ZelvikRES: the picture library of the configurator.
//
// Every window picture is drawn on request from the windows' element tables (forms/) and the key
// layout, so the pictures and the windows agree to the pixel. Pictures are 32-bit RGB images;
// pixels of a window's colour key mark where the window is transparent. Drawing text needs a
// QGuiApplication (fonts); call these only after one exists, from the GUI thread.
#pragma once

#include <QImage>

#if defined(_WIN32)
#define ZELVIKRES_API __declspec(dllexport)
#else
#define ZELVIKRES_API __attribute__((visibility("default")))
#endif

namespace zelvik::res {

// The picture with the given resource id (see tables::picture). A null image for an unknown id;
// the caller owns the returned image.
ZELVIKRES_API QImage picture(int id);

// The program icon, square, of the given edge length in pixels (16 to 512), with transparency.
ZELVIKRES_API QImage programIcon(int size);

} // namespace zelvik::res
