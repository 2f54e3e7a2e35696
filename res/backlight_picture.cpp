// The backlight settings window: the keyboard with every key cap, the area and command buttons; and
// the area masks the window recolours over the keys of each area.
#include "res/window_pictures.h"

#include <QPolygonF>

namespace zelvik::res {
namespace {

bool isKey(const tables::ElementEntry& e) {
    return e.kind == tables::ElementKind::Button && e.look == tables::ButtonLook::Key;
}


} // namespace

void backlightPicture(QPainter& p, const QRect& part, State state) {
    namespace layout = tables::layout;
    paintGround(p, kBacklightBody);
    logo(p, layout::kBacklightLogo);
    rule(p, layout::kBacklightHeaderRule);
    rule(p, layout::kBacklightHeaderAccent, kAccent);
    keyboardCase(p, layout::kBacklightKeyboardCase);
    const auto elements = tables::backlightElements();
    const std::shared_ptr<const KeyCaps> caps = windowKeyCaps();
    // The keys never change their look: the window recolours them by area.
    for (const tables::ElementEntry& e : elements) {
        if (isKey(e) && shows(part, e.rect)) keyCap(p, toQRectF(e.rect), (*caps)[e.code], State::Normal);
    }
    for (const tables::ElementEntry& e : elements) {
        if (e.kind == tables::ElementKind::Button && !isKey(e) && shows(part, e.rect))
            drawButton(p, e, state);
    }
    // Default's caption sits left in its button: a turning arrow fills the right end.
    const KeyRect defaultButton = elementRect(elements, tables::backlightid::Default);
    p.save();
    const QPointF c(defaultButton.right - 19, (defaultButton.top + defaultButton.bottom) / 2);
    p.setPen(QPen(state == State::Normal ? kDimText : kText, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 7, c.y() - 7, 14, 14), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(state == State::Normal ? kDimText : kText);
    p.drawPolygon(QPolygonF{
        {QPointF(c.x() - 5, c.y() - 11), QPointF(c.x() + 1, c.y() - 7), QPointF(c.x() - 5, c.y() - 3)}});
    p.restore();
}

// Key labels are left out of the marker so the recoloured mask lets the background's labels show
// through.
QImage areaMaskSource(int area, qreal dpr) {
    const KeyRect& region = tables::kBacklightMaskRegion;
    QImage img = canvas(region.width(), region.height(), dpr);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const std::shared_ptr<const KeyCaps> caps = windowKeyCaps();
    for (const tables::ElementEntry& e : tables::backlightElements()) {
        if (!isKey(e) || (area != 0 && KeyLayout::area(e.code) != area)) continue;
        const QRectF face = keyFace(toQRectF(e.rect).translated(-region.left, -region.top));
        p.setBrush(kMarker);
        p.drawRoundedRect(face, 4, 4);
        // The label is laid out exactly as on the key cap, so its hole shows the cap's own label,
        // widened by a pixel all round: the cap's dark face around it keeps the label readable on
        // light area colours.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                keyLabel(p, face.translated(dx, dy), (*caps)[e.code], QColor(0, 0, 0), false);
        }
    }
    return img;
}

} // namespace zelvik::res
