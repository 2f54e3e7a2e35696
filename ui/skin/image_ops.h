// Image operations of the skinned windows. Both return new 32-bit images and leave the source alone.
#pragma once

#include "ui/skin/skin_style.h"

#include <QColor>
#include <QImage>
#include <QRectF>

namespace zelvik {

// Pixels of this colour in a picture are what recolouring paints (the backlight areas' keys).
inline constexpr QRgb kMarkerColour = toQRgb(tables::kMaskMarker);
// Every other pixel of a mask image has this colour; the backlight dialog draws it transparent.
inline constexpr QRgb kMaskGroundColour = toQRgb(tables::kMaskGround);

// A copy in which every marker pixel has the given colour; all other pixels stay.
QImage recolour(const QImage& image, const QColor& colour);

// A copy in which every pixel that is not the marker colour becomes the mask ground colour;
// marker pixels stay. A null image gives a null image.
QImage makeMask(const QImage& source);

// The pixels of an image that a rectangle in its logical pixels covers (the image's device pixel
// ratio times the rectangle): the source rectangle for QPainter::drawImage.
QRectF pixelRect(const QImage& image, const QRectF& logical);

} // namespace zelvik
