// The tables' rectangles (KeyRect: the right and bottom edges lie outside) as Qt's rectangles, for
// the pictures and the windows alike.
#pragma once

#include "model/key_layout.h"

#include <QRect>
#include <QRectF>

namespace zelvik {

inline QRect toQRect(const KeyRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline QRectF toQRectF(const KeyRect& r) { return QRectF(toQRect(r)); }

} // namespace zelvik
