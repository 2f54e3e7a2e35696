// The pictures of each window, one file each (res/<window>_picture.cpp), drawn with the drawing kit
// at the places the tables give. picture() in res/pictures.cpp picks them by id.
#pragma once

#include "res/drawing_kit.h"

#include <QImage>

namespace zelvik::res {

// Every picture is drawn for a device pixel ratio `dpr` (see zelvik_res.h).
QImage mainWindowPicture(State state, qreal dpr);
QImage progressPicture(State state, qreal dpr);
QImage firmwarePicture(State state, qreal dpr);
QImage backlightPicture(State state, qreal dpr);
// Area k's mask source (0: every key): marker-coloured key faces on black, with holes for the labels.
QImage areaMaskSource(int area, qreal dpr);
QImage keySettingsPicture(int page, State state, qreal dpr);
// The scroll bar's skin: 9 x 3 cells (up, down, thumb, track of the vertical bar, then of the
// horizontal one, and a spare), one row per state.
QImage scrollBarSkin(qreal dpr);

// The header rules of the progress and firmware windows.
void smallDialogHeader(QPainter& p);

} // namespace zelvik::res
