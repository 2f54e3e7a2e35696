// The symbols of the icon buttons (tables::Icon), one small painter each.
#pragma once

#include "forms/window_tables.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <string_view>

namespace zelvik::res {

// Draws the icon centred in `box` in the colour `c`; Icon::Mark draws `mark` as bold text that
// fits the box, Icon::None nothing.
void drawIcon(QPainter& p, const QRectF& box, tables::Icon icon, std::string_view mark, const QColor& c);

} // namespace zelvik::res
