// The pictures of each window, one file each (res/<window>_picture.cpp), drawn with the drawing kit
// at the places the tables give. picture() in res/pictures.cpp picks them by id.
#pragma once

#include "res/drawing_kit.h"

#include <QImage>

namespace zelvik::res {

// A window picture is painted with a painter in its logical pixels, its top left at the painter's
// origin, on a device of the picture's ratio: all of it, or only what shows in a part of it (the
// painter is then clipped to the part). The other pictures are drawn whole, for a device pixel
// ratio `dpr` (see zelvik_res.h).
void mainWindowPicture(QPainter& p, const QRect& part, State state);
void progressPicture(QPainter& p, const QRect& part, State state);
void firmwarePicture(QPainter& p, const QRect& part, State state);
void backlightPicture(QPainter& p, const QRect& part, State state);
void keySettingsPicture(QPainter& p, const QRect& part, int page, State state);
// Area k's mask source (0: every key): marker-coloured key faces on black, with holes for the labels.
QImage areaMaskSource(int area, qreal dpr);
// The scroll bar's skin: 9 x 3 cells (up, down, thumb, track of the vertical bar, then of the
// horizontal one, and a spare), one row per state.
QImage scrollBarSkin(qreal dpr);

// The header rules of the progress and firmware windows.
void smallDialogHeader(QPainter& p);

} // namespace zelvik::res
