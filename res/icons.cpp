/*
 * Draws small line icons straight from code, with no image files. drawIcon saves the painter, sets
 * a pen and brush in the icon's colour, finds the icon's row in kIcons and calls the painter
 * function stored there. Those functions place their strokes at fixed offsets in logical pixels,
 * so a larger box moves an icon but doesn't enlarge it. Simple glyphs share helpers such as
 * triangle and arrow; the more detailed ones first call functionInk for thinner lines, a detail
 * colour and a colour for holes. Painters may change pen and brush freely, because drawIcon
 * restores the painter at the end.
 */
#include "res/icons.h"

#include "res/drawing_kit.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace zelvik::res {
namespace {

using tables::Icon;

// Each painter draws in the box, most around its centre, with the pen (2 pixels, round) and the
// brush in the icon's colour already set.
using IconPainter = void (*)(QPainter& p, const QRectF& box, const QColor& c);

// The base lies w behind the tip and h is centred on it. In playPause the tip is at 1 and w is 9,
// so the base stands at -8, from 7 above the centre to 7 below.
void triangle(QPainter& p, QPointF tip, qreal w, qreal h, bool pointsRight) {
    QPolygonF t;
    const qreal dx = pointsRight ? -w : w;
    t << tip << QPointF(tip.x() + dx, tip.y() - h / 2) << QPointF(tip.x() + dx, tip.y() + h / 2);
    p.drawPolygon(t);
}

// Leaves the painter without a pen and with a filled brush, so a caller that goes on drawing lines
// must set both, as speakerWith does.
void speaker(QPainter& p, QPointF c, const QColor& col) {
    QPolygonF body;
    body << QPointF(c.x() - 9, c.y() - 3) << QPointF(c.x() - 5, c.y() - 3) << QPointF(c.x(), c.y() - 8)
         << QPointF(c.x(), c.y() + 8) << QPointF(c.x() - 5, c.y() + 3) << QPointF(c.x() - 9, c.y() + 3);
    p.setBrush(col);
    p.setPen(Qt::NoPen);
    p.drawPolygon(body);
}

// The speaker with its sound mark: a minus, a plus or a cross.
void speakerWith(QPainter& p, QPointF m, const QColor& c, Icon which) {
    // Moved one pixel left, the speaker spans -10 to -1 from the centre and leaves room for the
    // mark from 3 to 10.
    speaker(p, QPointF(m.x() - 1, m.y()), c);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (which == Icon::Mute) {
        p.drawLine(QPointF(m.x() + 3, m.y() - 4), QPointF(m.x() + 10, m.y() + 4));
        p.drawLine(QPointF(m.x() + 10, m.y() - 4), QPointF(m.x() + 3, m.y() + 4));
        return;
    }
    // The bar serves as the minus and as half of the plus; the upright crosses it at 6.5, the
    // middle of 3 and 10.
    p.drawLine(QPointF(m.x() + 3, m.y()), QPointF(m.x() + 10, m.y()));
    if (which == Icon::VolumeUp)
        p.drawLine(QPointF(m.x() + 6.5, m.y() - 3.5), QPointF(m.x() + 6.5, m.y() + 3.5));
}

// A horizontal arrow pointing left (back) or right (forward).
void arrow(QPainter& p, QPointF m, bool right) {
    // Mirrors just the head: the shaft is the same for both directions. The tip sits at 7 on the
    // chosen side and its barbs run back to 2.
    const qreal d = right ? 1 : -1;
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(m.x() - 7, m.y()), QPointF(m.x() + 7, m.y()));
    p.drawLine(QPointF(m.x() + 7 * d, m.y()), QPointF(m.x() + 2 * d, m.y() - 5));
    p.drawLine(QPointF(m.x() + 7 * d, m.y()), QPointF(m.x() + 2 * d, m.y() + 5));
}

// Draws with the pen and brush from drawIcon unchanged, so the head is filled and the stem and
// flag are round-ended strokes.
void note(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    p.drawEllipse(QPointF(m.x() - 4, m.y() + 6), 3.5, 3);
    p.drawLine(QPointF(m.x() - 1, m.y() + 6), QPointF(m.x() - 1, m.y() - 8));
    p.drawLine(QPointF(m.x() - 1, m.y() - 8), QPointF(m.x() + 6, m.y() - 5));
}

void playPause(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    // Without a pen the shapes keep their exact sizes; the 2-pixel stroke would widen each by a
    // pixel all round and close the 2-pixel gap between the bars.
    p.setPen(Qt::NoPen);
    triangle(p, QPointF(m.x() + 1, m.y()), 9, 14, true);
    p.drawRect(QRectF(m.x() + 3, m.y() - 7, 3, 14));
    p.drawRect(QRectF(m.x() + 8, m.y() - 7, 3, 14));
}

void stop(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 6, 12, 12), 2, 2);
}

void stopLoading(QPainter& p, const QRectF& box, const QColor& c) {
    const QPointF m = box.center();
    // Clears the solid brush from drawIcon. Otherwise the ring would be a full disc and the cross
    // on it, in the same colour, would vanish.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.8));
    p.drawEllipse(m, 8, 8);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x() - 3.5, m.y() - 3.5), QPointF(m.x() + 3.5, m.y() + 3.5));
    p.drawLine(QPointF(m.x() + 3.5, m.y() - 3.5), QPointF(m.x() - 3.5, m.y() + 3.5));
}

void nextTrack(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    p.setPen(Qt::NoPen);
    // The triangles span -5 to 3 and -12 to -4, and the bar 4 to 6.5. The one-pixel overlap joins
    // the triangles into a chain.
    triangle(p, QPointF(m.x() + 3, m.y()), 8, 12, true);
    triangle(p, QPointF(m.x() - 4, m.y()), 8, 12, true);
    p.drawRect(QRectF(m.x() + 4, m.y() - 6, 2.5, 12));
}

void previousTrack(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    p.setPen(Qt::NoPen);
    // The offsets are those of nextTrack with the sign turned, so a change to one glyph belongs in
    // the other too.
    triangle(p, QPointF(m.x() - 3, m.y()), 8, 12, false);
    triangle(p, QPointF(m.x() + 4, m.y()), 8, 12, false);
    p.drawRect(QRectF(m.x() - 6.5, m.y() - 6, 2.5, 12));
}

void volumeDown(QPainter& p, const QRectF& box, const QColor& c) {
    speakerWith(p, box.center(), c, Icon::VolumeDown);
}
void volumeUp(QPainter& p, const QRectF& box, const QColor& c) {
    speakerWith(p, box.center(), c, Icon::VolumeUp);
}
void mute(QPainter& p, const QRectF& box, const QColor& c) {
    speakerWith(p, box.center(), c, Icon::Mute);
}
void back(QPainter& p, const QRectF& box, const QColor&) {
    arrow(p, box.center(), false);
}
void forward(QPainter& p, const QRectF& box, const QColor&) {
    arrow(p, box.center(), true);
}

void refresh(QPainter& p, const QRectF& box, const QColor& c) {
    const QPointF m = box.center();
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
    // from 60 to 340 degrees, and the open 80 degrees lie at the right, where the arrowhead sits
    // on the arc's start.
    p.drawArc(QRectF(m.x() - 7, m.y() - 7, 14, 14), 60 * 16, 280 * 16);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(m.x() + 2, m.y() - 10) << QPointF(m.x() + 8, m.y() - 6) << QPointF(m.x() + 2, m.y() - 2);
    p.drawPolygon(head);
}

void star(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    QPolygonF points;
    // Ten corners, 36 degrees apart, alternate between radius 8 and 3.5. The first is at 90
    // degrees, and the sine is subtracted because y grows downwards, so a point of the star faces
    // up.
    for (int i = 0; i < 10; ++i) {
        const qreal a = M_PI / 2 + i * M_PI / 5;
        const qreal rad = i % 2 == 0 ? 8 : 3.5;
        points << QPointF(m.x() + rad * std::cos(a), m.y() - rad * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.drawPolygon(points);
}

void search(QPainter& p, const QRectF& box, const QColor&) {
    const QPointF m = box.center();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(m.x() - 2, m.y() - 2), 5.5, 5.5);
    // The handle starts 4 right and 4 below the lens centre, about 5.66 away, so it begins right
    // at the rim of radius 5.5.
    p.drawLine(QPointF(m.x() + 2, m.y() + 2), QPointF(m.x() + 7, m.y() + 7));
}

void mail(QPainter& p, const QRectF& box, const QColor& c) {
    const QPointF m = box.center();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6));
    p.drawRect(QRectF(m.x() - 8, m.y() - 5.5, 16, 11));
    p.drawLine(QPointF(m.x() - 8, m.y() - 5.5), QPointF(m.x(), m.y() + 1));
    p.drawLine(QPointF(m.x() + 8, m.y() - 5.5), QPointF(m.x(), m.y() + 1));
}

void home(QPainter& p, const QRectF& box, const QColor& c) {
    const QPointF m = box.center();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF house;
    house << QPointF(m.x() - 8, m.y()) << QPointF(m.x(), m.y() - 8) << QPointF(m.x() + 8, m.y());
    // A polyline stays open, so the roof has no line along its base. The eaves at 8 overhang the
    // walls at 5.5.
    p.drawPolyline(house);
    p.drawRect(QRectF(m.x() - 5.5, m.y(), 11, 7.5));
}

void monitor(QPainter& p, const QRectF& box, const QColor& c) {
    const QPointF m = box.center();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6));
    p.drawRoundedRect(QRectF(m.x() - 8, m.y() - 7, 16, 11), 1.5, 1.5);
    // The screen ends 4 below the centre. The stand's upright covers 4 to 8 and meets this foot at
    // its end.
    p.drawLine(QPointF(m.x() - 4, m.y() + 8), QPointF(m.x() + 4, m.y() + 8));
    p.drawLine(QPointF(m.x(), m.y() + 4), QPointF(m.x(), m.y() + 8));
}

void calculator(QPainter& p, const QRectF& box, const QColor& c) {
    const QPointF m = box.center();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6));
    p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 8, 12, 16), 2, 2);
    p.drawLine(QPointF(m.x() - 3, m.y() - 4), QPointF(m.x() + 3, m.y() - 4));
    for (int row = 0; row < 2; ++row) {
        // Single points take the pen's shape and width, which gives four small keys at 2.5 to
        // either side, 1 and 5 below the centre.
        for (int col = 0; col < 2; ++col) p.drawPoint(QPointF(m.x() - 2.5 + 5 * col, m.y() + 1 + 4 * row));
    }
}

// ---- The keyboard's own functions (function page) and the power buttons' marks ----

// Colours an icon uses for colour functions; never the shape colour (pure red).
const QColor kIconRed(232, 64, 56);
const QColor kIconGreen(64, 196, 96);
const QColor kIconBlue(64, 128, 240);
const QColor kIconYellow(240, 204, 48);
const QColor kIconViolet(170, 90, 230);
const QColor kIconCyan(48, 200, 220);

// k scales the lock about c: at 1 it reaches 9 up and 9 down, at 0.72 about 6.5. The shackle is
// drawn first, so the body, which starts 1 above the centre, covers the ends of its legs.
void padlock(QPainter& p, const QPointF& c, qreal k, const QColor& col, const QColor& ground) {
    p.save();
    p.setPen(QPen(col, 1.8 * k));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 4.5 * k, c.y() - 9 * k, 9 * k, 10 * k), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - 4.5 * k, c.y() - 4 * k), QPointF(c.x() - 4.5 * k, c.y()));
    p.drawLine(QPointF(c.x() + 4.5 * k, c.y() - 4 * k), QPointF(c.x() + 4.5 * k, c.y()));
    // The outline in the ground colour cuts the body free from anything already drawn beneath it,
    // such as the panes in windowsKeyLock. Its width isn't scaled.
    p.setPen(QPen(ground, 1));
    p.setBrush(col);
    p.drawRoundedRect(QRectF(c.x() - 7 * k, c.y() - 1 * k, 14 * k, 10 * k), 2 * k, 2 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QPointF(c.x(), c.y() + 3.5 * k), 1.5 * k, 1.5 * k);
    p.restore();
}

// The rays run from r + 2 to r + 4.5, so the whole sun reaches r + 4.5 from its centre: 9.5 for a
// radius of 5. Callers need that number to keep the sign beside it clear.
void sun(QPainter& p, const QPointF& c, qreal r, const QColor& col, int rays = 8) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(col, 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rays; ++i) {
        const qreal a = i * 2 * M_PI / rays;
        p.drawLine(QPointF(c.x() + (r + 2) * std::cos(a), c.y() + (r + 2) * std::sin(a)),
                   QPointF(c.x() + (r + 4.5) * std::cos(a), c.y() + (r + 4.5) * std::sin(a)));
    }
    p.restore();
}

// A plus or minus sign centred on c.
void sign(QPainter& p, const QPointF& c, bool plus, const QColor& col) {
    p.save();
    p.setPen(QPen(col, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() + 4, c.y()));
    if (plus) p.drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 4));
    p.restore();
}

void computerMouse(QPainter& p, const QRectF& r, const QColor& col) {
    p.save();
    p.setPen(QPen(col, 1.6));
    p.setBrush(Qt::NoBrush);
    // The corner radii are half the width, so the top becomes a full curve. For the 10 by 15 mouse
    // of dpiStep they are 5 and 5.5, and the button line lies 5.7 below the top.
    p.drawRoundedRect(r, r.width() / 2, r.width() / 2 * 1.1);
    p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.top() + r.height() * 0.38));
    p.drawLine(QPointF(r.left() + 1, r.top() + r.height() * 0.38),
               QPointF(r.right() - 1, r.top() + r.height() * 0.38));
    p.restore();
}

// Segments of a colour disc, starting at the top, clockwise.
void colourDisc(QPainter& p, const QPointF& c, qreal r, std::initializer_list<QColor> colours,
                const QColor& rim) {
    p.save();
    const int n = int(colours.size());
    int i = 0;
    p.setPen(Qt::NoPen);
    for (const QColor& col : colours) {
        p.setBrush(col);
        // A full turn is 360 times 16, or 5760, and a negative span goes clockwise. Three colours
        // give spans of 1920, starting at 1440, -480 and -2400. Multiplying before dividing keeps
        // rounding errors from adding up when the count doesn't divide evenly.
        p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16 - i * 5760 / n, -5760 / n);
        ++i;
    }
    // The rim comes last so that it covers the outer edges of the segments. With an empty list the
    // loop, and its division, is skipped and only the rim is drawn.
    p.setPen(QPen(rim, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.restore();
}

void wave(QPainter& p, const QRectF& r, qreal periods, const QColor& col) {
    QPainterPath path;
    // 49 points make 48 straight pieces, or 16 per period when there are 3 periods. The sine is
    // subtracted, so the wave starts upwards; it swings half the rectangle's height either way.
    for (int i = 0; i <= 48; ++i) {
        const qreal t = i / 48.0;
        const QPointF pt(r.left() + t * r.width(),
                         r.center().y() - std::sin(t * periods * 2 * M_PI) * r.height() / 2);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.save();
    p.setPen(QPen(col, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// A two-headed arrow from a to b.
void swapArrow(QPainter& p, const QPointF& a, const QPointF& b, const QColor& col) {
    p.save();
    p.setPen(QPen(col, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
    // The unit vector from a to b. The two points must differ, since their distance is the
    // divisor.
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y(), d.x());
    // At each tip, dir points towards the other end, so the barbs go back along the shaft. From
    // (-9, 6) to (9, 6), the barbs at the left tip end at (-6, 8.5) and (-6, 3.5).
    for (const auto& [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
        p.drawLine(tip, tip + dir * 3 + n * 2.5);
        p.drawLine(tip, tip + dir * 3 - n * 2.5);
    }
    p.restore();
}

// The caption's size isn't fitted to the key, so the caller picks one that suits the rectangle.
void smallKey(QPainter& p, const QRectF& r, const QString& caption, const QColor& col, int fontSize) {
    p.save();
    p.setPen(QPen(col, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 2, 2);
    text(p, r, caption, uiFont(fontSize, true), col);
    p.restore();
}

// The functions' icons draw thin lines in the icon's colour with details in the accent colour,
// except on the pressed (orange) look, where the details keep the icon's colour. Sets the pen and
// brush they start with; gives the centre, the detail colour and the colour of holes.
struct FunctionInk {
    QPointF m;
    QColor accent;
    QColor ground;
};

FunctionInk functionInk(QPainter& p, const QRectF& box, const QColor& c) {
    // Tells the pressed look by the icon's colour alone. The pressed glyph (30, 18, 8) has
    // lightness 19, the hover glyph (255, 196, 140) about 197. On orange, holes take the accent
    // colour so that they look cut through; elsewhere they take a grey close to the button face. A
    // pressed glyph made lighter than 80 would lose this.
    const bool onAccent = c.lightness() < 80;
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    return {box.center(), onAccent ? c : kAccent, onAccent ? kAccent : QColor(48, 48, 54)};
}

// 6-key or N-key rollover: two keys and the switch between them.
void rolloverSwitch(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // The keys span -13 to -2 and 2 to 13, evenly about the centre, with the arrow 6 below it.
    smallKey(p, QRectF(m.x() - 13, m.y() - 11, 11, 11), "6", c, 8);
    smallKey(p, QRectF(m.x() + 2, m.y() - 11, 11, 11), "N", c, 8);
    swapArrow(p, QPointF(m.x() - 9, m.y() + 6), QPointF(m.x() + 9, m.y() + 6), accent);
}

// Keyboard lock.
void keyboardLock(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    padlock(p, QPointF(m.x(), m.y() + 1), 1.0, c, ground);
}

// Key response: a gauge.
void keyResponse(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // The arc's box centres on a point 2 below the icon's centre, and the ticks, needle and hub
    // share that point. A change to one offset has to be made in all of them.
    p.drawArc(QRectF(m.x() - 10, m.y() - 8, 20, 20), 0, 180 * 16);
    for (int i = 0; i <= 4; ++i) {
        // Five ticks run from 180 degrees at the left to 0 at the right in steps of 45, each from
        // radius 10 inwards to 7.5.
        const qreal a = M_PI - i * M_PI / 4;
        p.drawLine(QPointF(m.x() + 10 * std::cos(a), m.y() + 2 - 10 * std::sin(a)),
                   QPointF(m.x() + 7.5 * std::cos(a), m.y() + 2 - 7.5 * std::sin(a)));
    }
    p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x(), m.y() + 2), QPointF(m.x() + 5, m.y() - 4));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Drawn after the needle, so the hub covers its foot.
    p.drawEllipse(QPointF(m.x(), m.y() + 2), 2, 2);
    p.drawRoundedRect(QRectF(m.x() - 10, m.y() + 7, 20, 3), 1, 1);
}

// Ctrl and Caps Lock swapped.
void ctrlCapsSwap(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    text(p, QRectF(m.x() - 15, m.y() - 12, 22, 11), "Ctrl", uiFont(8, true), c);
    text(p, QRectF(m.x() - 15, m.y() + 1, 22, 11), "Caps", uiFont(8, true), c);
    // Both points have the same x, so the arrow is upright. At 10 it stands right of the text
    // boxes, which end at 7.
    swapArrow(p, QPointF(m.x() + 10, m.y() - 8), QPointF(m.x() + 10, m.y() + 8), accent);
}

// Windows key lock: a four-pane window and a lock.
void windowsKeyLock(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // i % 2 is the column and i / 2 the row. Panes of 7 on a pitch of 8 leave one pixel between
    // them.
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(m.x() - 12 + (i % 2) * 8, m.y() - 11 + (i / 2) * 8, 7, 7));
    // Comes after the panes, because its ground-coloured outline has to cut into the one it
    // overlaps.
    padlock(p, QPointF(m.x() + 6, m.y() + 2), 0.72, accent, ground);
}

// Scan delay: a stopwatch.
void scanDelay(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    p.drawEllipse(QPointF(m.x(), m.y() + 2), 9, 9);
    p.drawLine(QPointF(m.x() - 2.5, m.y() - 10), QPointF(m.x() + 2.5, m.y() - 10));
    // The stem ends 7 above the centre, exactly where the dial of radius 9, centred 2 below, has
    // its top.
    p.drawLine(QPointF(m.x(), m.y() - 10), QPointF(m.x(), m.y() - 7));
    p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x(), m.y() + 2), QPointF(m.x() + 4, m.y() - 3));
}

// Report rate: a pulse train and its unit.
void reportRate(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    QPolygonF pulses;
    const qreal base = m.y() + 1, top = m.y() - 8;
    qreal x = m.x() - 13;
    pulses << QPointF(x, base);
    for (int i = 0; i < 4; ++i) {
        // Each pulse is 3 wide and starts 2 after x, which moves on by 6.5. Four steps lead from
        // -13 to 13, so the closing point ends the base line evenly.
        pulses << QPointF(x + 2, base) << QPointF(x + 2, top) << QPointF(x + 5, top) << QPointF(x + 5, base);
        x += 6.5;
    }
    pulses << QPointF(m.x() + 13, base);
    // Flat caps and mitred joins keep the corners square; the round pen from functionInk would
    // soften them.
    p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(pulses);
    text(p, QRectF(m.x() - 14, m.y() + 3, 28, 11), "Hz", uiFont(9, true), accent);
}

// Mouse DPI down / mouse DPI up.
void dpiStep(QPainter& p, const QRectF& box, const QColor& c, bool up) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    text(p, QRectF(m.x() - 13, m.y() - 14, 26, 10), "DPI", uiFont(8, true), c);
    computerMouse(p, QRectF(m.x() - 11, m.y() - 3, 10, 15), c);
    // The up flag picks just this sign: text and mouse are the same for both directions.
    sign(p, QPointF(m.x() + 6, m.y() + 4.5), up, accent);
}

// The layer-shift key.
void layerShift(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    smallKey(p, QRectF(m.x() - 11, m.y() - 10, 22, 16), "FN", c, 10);
    p.setPen(QPen(accent, 1.6));
    p.drawLine(QPointF(m.x() - 8, m.y() + 9), QPointF(m.x() + 8, m.y() + 9));
    p.drawLine(QPointF(m.x() - 5, m.y() + 12), QPointF(m.x() + 5, m.y() + 12));
}

// Programmable keyboard: a keyboard and a gear.
void programmable(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    p.drawRoundedRect(QRectF(m.x() - 13, m.y() - 3, 24, 13), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(m.x() - 10.5 + 4 * col, m.y() - 0.5 + 4 * row, 2.5, 2.5));
    }
    p.drawRect(QRectF(m.x() - 7, m.y() + 6.5, 12, 1.8));
    const QPointF g(m.x() + 8, m.y() - 8);
    p.setBrush(accent);
    for (int i = 0; i < 8; ++i) {
        // Saved and restored for each tooth, as translation and rotation would otherwise add up
        // from one turn to the next.
        p.save();
        p.translate(g);
        p.rotate(i * 45);
        p.drawRect(QRectF(-1.3, -6.2, 2.6, 3));
        p.restore();
    }
    // The disc of radius 4.3 covers the inner ends of the teeth, which start 3.2 from the centre,
    // so they join without a seam. The hole follows on top.
    p.drawEllipse(g, 4.3, 4.3);
    p.setBrush(ground);
    p.drawEllipse(g, 1.7, 1.7);
}

// Backlight area 1..3 colour.
void areaColour(QPainter& p, const QRectF& box, const QColor& c, int area) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // The disc spans -13 to 3, so the number's box can start at 4.
    colourDisc(p, QPointF(m.x() - 5, m.y()), 8, {kIconRed, kIconGreen, kIconBlue}, c);
    text(p, QRectF(m.x() + 4, m.y() - 8, 11, 16), QString::number(area), uiFont(13, true), accent);
}

// The logo light: the mark with its glow.
void logoLight(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    p.drawRoundedRect(QRectF(m.x() - 7, m.y() - 4, 14, 14), 3, 3);
    QPainterPath z;
    z.moveTo(m.x() - 3.5, m.y() - 0.5);
    z.lineTo(m.x() + 3.5, m.y() - 0.5);
    z.lineTo(m.x() - 3.5, m.y() + 6.5);
    z.lineTo(m.x() + 3.5, m.y() + 6.5);
    // functionInk left no brush, so the open path is only stroked; with one, Qt would fill it as
    // if it were closed.
    p.drawPath(z);
    p.setPen(QPen(accent, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x(), m.y() - 7), QPointF(m.x(), m.y() - 11));
    p.drawLine(QPointF(m.x() - 7, m.y() - 6), QPointF(m.x() - 10, m.y() - 9));
    p.drawLine(QPointF(m.x() + 7, m.y() - 6), QPointF(m.x() + 10, m.y() - 9));
}

// Brightness down: a small sun.
void brightnessDown(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // With a radius of 3 the rays reach 7.5, so the sun ends at 3.5 and the sign, from 5 to 13,
    // stays clear of it.
    sun(p, QPointF(m.x() - 4, m.y()), 3, c, 8);
    sign(p, QPointF(m.x() + 9, m.y()), false, accent);
}

// Brightness up: a large sun.
void brightnessUp(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    sun(p, QPointF(m.x() - 4, m.y()), 5, c, 8);
    // The larger sun ends at 5.5, which is why this sign is moved half a pixel further than the
    // minus and starts at 5.5.
    sign(p, QPointF(m.x() + 9.5, m.y()), true, accent);
}

// Many-coloured breathing: coloured rings.
void colourBreathing(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    const QColor rings[] = {kIconBlue, kIconGreen, kIconYellow};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(rings[i], 2));
        p.drawEllipse(m, 3.5 + 4 * i, 3.5 + 4 * i);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kIconViolet);
    p.drawEllipse(m, 2, 2);
}

// Backlight on and off: a bulb.
void backlightOnOff(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // The arc runs from -40 to 220 degrees and is open at the bottom. Its centre is 5 above the
    // icon's, so it ends about 5.4 to either side and 0.5 above, exactly where the next two lines
    // begin.
    p.drawArc(QRectF(m.x() - 7, m.y() - 12, 14, 14), -40 * 16, 260 * 16);
    p.drawLine(QPointF(m.x() - 5.4, m.y() - 0.5), QPointF(m.x() - 3.5, m.y() + 4));
    p.drawLine(QPointF(m.x() + 5.4, m.y() - 0.5), QPointF(m.x() + 3.5, m.y() + 4));
    p.drawLine(QPointF(m.x() - 3.5, m.y() + 6), QPointF(m.x() + 3.5, m.y() + 6));
    p.drawLine(QPointF(m.x() - 2.5, m.y() + 9), QPointF(m.x() + 2.5, m.y() + 9));
    p.setPen(QPen(accent, 1.5));
    p.drawLine(QPointF(m.x() - 2, m.y() + 3.5), QPointF(m.x() - 2, m.y() - 2));
    p.drawLine(QPointF(m.x() + 2, m.y() + 3.5), QPointF(m.x() + 2, m.y() - 2));
}

// Backlight breathing: a light fading in and out.
void breathing(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(m, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.4));
    p.drawEllipse(m, 8, 8);
    p.setPen(QPen(c, 1, Qt::DotLine));
    p.drawEllipse(m, 12, 12);
}

// Backlight pattern of one's own: keys lit in a chosen pattern.
void ownPattern(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    static constexpr bool kLit[3][4] = {
        {true, false, true, false}, {false, true, true, false}, {true, false, false, true}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Keys of 5 on a pitch of 6.5 cover -12 to 12.5 across and -10 to 8 down, which leaves
            // the line at 11 free.
            const QRectF k(m.x() - 12 + 6.5 * col, m.y() - 10 + 6.5 * row, 5, 5);
            p.setPen(QPen(c, 1));
            // The brush is set for each key, lit or not; otherwise an unlit key would keep the
            // fill of the lit one before it.
            p.setBrush(kLit[row][col] ? QBrush(accent) : QBrush(Qt::NoBrush));
            p.drawRect(k);
        }
    }
    p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x() - 12, m.y() + 11), QPointF(m.x() + 12, m.y() + 11));
}

// Breathing faster / breathing slower.
void breathingPace(QPainter& p, const QRectF& box, const QColor& c, bool faster) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // Over 26 pixels, 3 periods are about 8.7 pixels each and 1.5 periods about 17.3, so the
    // faster wave looks tighter. The same flag gives the plus or minus below it.
    wave(p, QRectF(m.x() - 13, m.y() - 9, 26, 9), faster ? 3 : 1.5, c);
    sign(p, QPointF(m.x(), m.y() + 8), faster, accent);
}

// Sunset: the sun sinking under the horizon.
void sunset(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    p.save();
    // The clip ends at the sun's centre, so only its upper half is seen. It is lifted again before
    // the horizon lines, which lie below it.
    p.setClipRect(QRectF(box.left(), box.top(), box.width(), m.y() + 3 - box.top()), Qt::IntersectClip);
    sun(p, QPointF(m.x(), m.y() + 3), 6, accent, 7);
    p.restore();
    p.drawLine(QPointF(m.x() - 12, m.y() + 4), QPointF(m.x() + 12, m.y() + 4));
    p.drawLine(QPointF(m.x() - 7, m.y() + 8), QPointF(m.x() + 7, m.y() + 8));
    p.drawLine(QPointF(m.x() - 3, m.y() + 12), QPointF(m.x() + 3, m.y() + 12));
}

// Every key's colour: the full colour wheel.
void everyKeyColour(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    colourDisc(p, m, 11, {kIconRed, kIconYellow, kIconGreen, kIconCyan, kIconBlue, kIconViolet}, c);
    p.setPen(Qt::NoPen);
    // The hole in the middle turns the disc into a ring; it has to be drawn after the segments,
    // which meet at the centre.
    p.setBrush(ground);
    p.drawEllipse(m, 3.5, 3.5);
}

// Wake: the sun coming up.
void wakeMark(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    // Placed 11 from the left edge of the box, not in its centre, so the rest of a wide button
    // stays free. sleepMark and powerMark do the same.
    const QPointF o(box.left() + 11, box.center().y() + 4);
    p.save();
    p.setClipRect(QRectF(box.left(), box.top(), 30, o.y() - box.top()), Qt::IntersectClip);
    sun(p, o, 3.5, accent, 7);
    p.restore();
    p.drawLine(QPointF(o.x() - 7, o.y()), QPointF(o.x() + 7, o.y()));
}

// Sleep: a crescent moon.
void sleepMark(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    const QPointF o(box.left() + 11, box.center().y());
    QPainterPath moon;
    moon.addEllipse(o, 6, 6);
    QPainterPath bite;
    bite.addEllipse(QPointF(o.x() + 3.5, o.y() - 3), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // Taking a circle of radius 5, shifted up and to the right, out of one of radius 6 leaves a
    // crescent that is thickest at the lower left.
    p.drawPath(moon.subtracted(bite));
}

// Power: the power symbol.
void powerMark(QPainter& p, const QRectF& box, const QColor& c) {
    const auto [m, accent, ground] = functionInk(p, box, c);
    const QPointF o(box.left() + 11, box.center().y() + 0.5);
    p.setPen(QPen(accent, 1.7, Qt::SolidLine, Qt::RoundCap));
    // Starts at 125 degrees and turns 290, ending at 55. The gap of 70 degrees is centred on the
    // top, where the upright stroke passes through.
    p.drawArc(QRectF(o.x() - 5, o.y() - 5, 10, 10), 125 * 16, 290 * 16);
    p.drawLine(QPointF(o.x(), o.y() - 7), QPointF(o.x(), o.y() - 1));
}

// These wrappers fix the extra argument, because the table can only hold functions with the three
// parameters of IconPainter.
void dpiDown(QPainter& p, const QRectF& box, const QColor& c) { dpiStep(p, box, c, false); }
void dpiUp(QPainter& p, const QRectF& box, const QColor& c) { dpiStep(p, box, c, true); }
void area1Colour(QPainter& p, const QRectF& box, const QColor& c) { areaColour(p, box, c, 1); }
void area2Colour(QPainter& p, const QRectF& box, const QColor& c) { areaColour(p, box, c, 2); }
void area3Colour(QPainter& p, const QRectF& box, const QColor& c) { areaColour(p, box, c, 3); }
void breathingFaster(QPainter& p, const QRectF& box, const QColor& c) { breathingPace(p, box, c, true); }
void breathingSlower(QPainter& p, const QRectF& box, const QColor& c) { breathingPace(p, box, c, false); }

// Ties an icon to the function that paints it.
struct IconEntry {
    Icon icon;
    IconPainter paint;
};

// Rows are found by their icon value, so their order has no effect. A new icon needs a painter
// with the IconPainter signature and a row here.
constexpr IconEntry kIcons[] = {
    {Icon::Note, note},         {Icon::PlayPause, playPause},         {Icon::Stop, stop},
    {Icon::NextTrack, nextTrack}, {Icon::PreviousTrack, previousTrack}, {Icon::VolumeDown, volumeDown},
    {Icon::VolumeUp, volumeUp}, {Icon::Mute, mute},                   {Icon::Back, back},
    {Icon::Forward, forward},   {Icon::Refresh, refresh},             {Icon::Star, star},
    {Icon::Search, search},     {Icon::Mail, mail},                   {Icon::Home, home},
    {Icon::Monitor, monitor},   {Icon::Calculator, calculator},       {Icon::StopLoading, stopLoading},
    {Icon::RolloverSwitch, rolloverSwitch}, {Icon::KeyboardLock, keyboardLock},
    {Icon::KeyResponse, keyResponse},       {Icon::CtrlCapsSwap, ctrlCapsSwap},
    {Icon::WindowsKeyLock, windowsKeyLock}, {Icon::ScanDelay, scanDelay},
    {Icon::ReportRate, reportRate},         {Icon::DpiDown, dpiDown},
    {Icon::DpiUp, dpiUp},                   {Icon::LayerShift, layerShift},
    {Icon::Programmable, programmable},     {Icon::Area1Colour, area1Colour},
    {Icon::Area2Colour, area2Colour},       {Icon::Area3Colour, area3Colour},
    {Icon::LogoLight, logoLight},           {Icon::BrightnessDown, brightnessDown},
    {Icon::BrightnessUp, brightnessUp},     {Icon::ColourBreathing, colourBreathing},
    {Icon::BacklightOnOff, backlightOnOff}, {Icon::Breathing, breathing},
    {Icon::OwnPattern, ownPattern},         {Icon::BreathingFaster, breathingFaster},
    {Icon::BreathingSlower, breathingSlower}, {Icon::Sunset, sunset},
    {Icon::EveryKeyColour, everyKeyColour}, {Icon::Wake, wakeMark},
    {Icon::Sleep, sleepMark},               {Icon::Power, powerMark},
};

} // namespace

// An icon without a row draws nothing and leaves the painter as it was. The pen and brush set here
// are what the painters start with, and some, such as note and arrow, use that pen without setting
// their own.
void drawIcon(QPainter& p, const QRectF& box, Icon icon, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    for (const IconEntry& entry : kIcons) {
        // The loop doesn't stop at a match, so an icon listed twice would be painted by both rows,
        // one over the other.
        if (entry.icon == icon) entry.paint(p, box, c);
    }
    p.restore();
}

} // namespace zelvik::res
