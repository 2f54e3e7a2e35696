// The pictures of each window, one file each (res/<window>_picture.cpp), drawn with the drawing kit
// at the places the tables give. picture() in res/pictures.cpp picks them by id.
#pragma once

#include "res/drawing_kit.h"

#include <QImage>

namespace zelvik::res {

QImage mainWindowPicture(State state);
QImage progressPicture(State state);
QImage firmwarePicture(State state);
QImage backlightPicture(State state);
// Area k's mask source (0: every key): marker-coloured key faces on black, with holes for the labels.
QImage areaMaskSource(int area);
QImage keySettingsPicture(int page, State state);
// The scroll bar's skin: 9 x 3 cells (up, down, thumb, track of the vertical bar, then of the
// horizontal one, and a spare), one row per state.
QImage scrollBarSkin();

// The header rules of the progress and firmware windows.
void smallDialogHeader(QPainter& p);

} // namespace zelvik::res
