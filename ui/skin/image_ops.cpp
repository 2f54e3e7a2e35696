/*
 * Passes every pixel of a picture through a small function that picks its new colour, so
 * recolouring and mask making share one loop; the rectangle conversion only scales coordinates.
 */
#include "ui/skin/image_ops.h"

namespace zelvik {
namespace {

template <typename Fn>
QImage mapPixels(const QImage& image, Fn fn) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The unused top byte is forced to 0xFF first, so comparing with the marker depends on the
        // colour alone.
        for (int x = 0; x < out.width(); ++x) line[x] = fn(line[x] | 0xFF000000u);
    }
    return out;
}

} // namespace

QImage recolour(const QImage& image, const QColor& colour) {
    const QRgb paint = qRgb(colour.red(), colour.green(), colour.blue());
    return mapPixels(image, [paint](QRgb p) { return p == kMarkerColour ? paint : p; });
}

QImage makeMask(const QImage& source) {
    return mapPixels(source, [](QRgb p) { return p == kMarkerColour ? p : kMaskGroundColour; });
}

// At a ratio of 2, a rectangle at (10, 5) of 20 x 8 becomes (20, 10) of 40 x 16.
QRectF pixelRect(const QImage& image, const QRectF& logical) {
    const qreal ratio = image.devicePixelRatio();
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio);
}

} // namespace zelvik
