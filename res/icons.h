// The symbols of the icon buttons (tables::Icon), one small painter each.
#pragma once

#include "forms/window_tables.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace zelvik::res {

// Draws the icon in `box` in the colour `c` (the power buttons' marks at its left end, every other
// icon centred); Icon::None draws nothing.
void drawIcon(QPainter& p, const QRectF& box, tables::Icon icon, const QColor& c);

} // namespace zelvik::res
