// The main window: the logo and toolbar, the keyboard with its indicator lights, the information
// box and the brand panel.
#include "res/window_pictures.h"

namespace zelvik::res {

void mainWindowPicture(QPainter& p, const QRect& part, State state) {
    namespace layout = tables::layout;
    paintGround(p, kMainBody);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    logo(p, layout::kMainLogo);
    rule(p, layout::kMainHeaderRule);
    rule(p, layout::kMainHeaderAccent, kAccent);
    panel(p, layout::kMainLayerPanel);

    keyboardCase(p, layout::kMainKeyboardCase);
    static const char* const kLightNames[] = {"NUM", "CAPS", "SCROLL"};
    for (size_t i = 0; i < std::size(layout::kMainIndicatorLights); ++i) {
        const QPointF c = toQRectF(layout::kMainIndicatorLights[i]).center();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 120, 60));
        p.drawEllipse(c, 3.5, 3.5);
        text(p, QRectF(c.x() - 30, c.y() + 6, 60, 14), kLightNames[i], uiFont(9), kDimText);
    }

    panel(p, layout::kMainInfoPanel);
    editFrame(p, tables::kMainInfoBox, 2);
    panel(p, layout::kMainBrandPanel);
    logo(p, layout::kMainBrandLogo);
    // The line under the logo is the window's caption (it speaks the window's language).
    rule(p, layout::kMainBrandAccent, kAccent);

    const auto elements = tables::mainWindowElements();
    drawButtons(p, part, elements, state);
    // The More button opens a menu: a small mark pointing down at its right end.
    if (const KeyRect more = elementRect(elements, tables::mainid::More); shows(part, more)) {
        const QPointF tip(more.right - 13, toQRectF(more).center().y() + 1);
        const QPointF mark[] = {tip + QPointF(-4, -3), tip + QPointF(4, -3), tip + QPointF(0, 2)};
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(state == State::Pressed ? QColor(255, 255, 255) : kText);
        p.drawPolygon(mark, 3);
        p.restore();
    }
}

} // namespace zelvik::res
