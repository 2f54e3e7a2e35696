/*
 * Paints the shared parts of the window pictures: fonts, blank images, the rounded ground, panels,
 * fields, buttons, key caps and the logo. A picture calls paintGround first, because that fills
 * the whole surface, and then adds its parts in logical pixels; drawButton passes each table
 * element to the painter of its look. Filled shapes mostly go through fillRounded and words
 * through text, and both restore the painter's state afterwards. The only state shared between
 * calls is the current set of key caps: setKeyCaps swaps it under a mutex, and a reader keeps the
 * set it was given even after a later swap.
 */
#include "res/drawing_kit.h"

#include "res/icons.h"
#include "res/zelvik_res.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace zelvik::res {

using tables::ButtonLook;
using tables::ElementEntry;


// The families are tried in order, so the first one installed decides the look. The size is in
// pixels, not points, so text keeps its proportion to the fixed layout whatever the screen's dots
// per inch.
QFont uiFont(int pixelSize, bool bold) {
    QFont f;
    f.setFamilies({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial", "WenQuanYi Micro Hei"});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

namespace {

// The window pictures' caps: set on the GUI thread, read by pictures drawn on any thread.
std::mutex keyCapsMutex;
// Starts as a default set, so it can be dereferenced before setKeyCaps was ever called. The set
// behind the pointer is const: a change replaces the pointer and leaves the old set as it was.
std::shared_ptr<const KeyCaps> currentKeyCaps = std::make_shared<const KeyCaps>();

} // namespace

// The copy is made before the lock is taken, so readers wait only for a pointer swap. A picture
// still drawing with the old set shares its ownership and finishes with the old captions.
void setKeyCaps(const KeyCaps& caps) {
    auto made = std::make_shared<const KeyCaps>(caps);
    const std::lock_guard lock(keyCapsMutex);
    currentKeyCaps = std::move(made);
}

// Returns a copy of its own: the temporary pointer holds the set until the copy is complete.
KeyCaps keyCaps() { return *windowKeyCaps(); }

// The pointer is copied while the lock is held, which raises the owner count before setKeyCaps can
// let go of the set. Reading the set itself then needs no lock.
std::shared_ptr<const KeyCaps> windowKeyCaps() {
    const std::lock_guard lock(keyCapsMutex);
    return currentKeyCaps;
}

namespace {

// The device pixels of a picture drawn at the ratio that the logical rectangle touches.
QRect pixelsOf(const QRect& logical, qreal dpr) {
    // Rounds outwards: the near edges down, the far edges up. At ratio 1.25, a rectangle with left
    // 3 and width 2 runs from 3.75 to 6.25 and takes the pixels 3 to 6. The 1e-9 absorbs
    // floating-point noise, so a product that lands a hair past a whole number doesn't claim one
    // pixel more.
    const int left = static_cast<int>(std::floor(logical.left() * dpr + 1e-9));
    const int top = static_cast<int>(std::floor(logical.top() * dpr + 1e-9));
    // QRect's right() and bottom() name the last pixel inside, so one is added to get the true
    // edge; the last line takes it off again to build the result.
    const int right = static_cast<int>(std::ceil((logical.right() + 1) * dpr - 1e-9));
    const int bottom = static_cast<int>(std::ceil((logical.bottom() + 1) * dpr - 1e-9));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

QImage canvas(int width, int height, qreal dpr) {
    // Written as a negated test so that a NaN ratio also falls back to 1, along with zero and
    // negative ones.
    if (!(dpr > 0)) dpr = 1;
    // A width of 101 at ratio 1.25 is 126.25 and gives 127 pixels. The new image's pixels are not
    // initialised, so a picture has to cover all of them, as paintGround does.
    QImage img(pixelsOf(QRect(0, 0, width, height), dpr).size(), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    return img;
}

QRegion bodyShape(const WindowBody& body) {
    const int width = body.size.width, height = body.size.height;
    // Only the corners are round, and the four are mirror images: draw the rounded rectangle's
    // top-left corner alone and read each row's inset from it.
    const int side = std::min({width, height, 2 * body.radius + 2});
    // For a radius of 16 the side is 34, and the loop below reads its upper 17 rows. The minimum
    // with width and height keeps the corner inside a body smaller than that.
    QImage corner(side, side, QImage::Format_Alpha8);
    corner.fill(0);
    {
        // The block ends the painter before the rows are read. The rectangle is drawn at the
        // body's full size and cut off by the image's edge, so the curve is the real one and the
        // far corners don't get in.
        QPainter p(&corner);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRect(0, 0, width, height), body.radius, body.radius);
    }
    std::vector<int> inset; // per row from the top, while the row is cut
    for (int y = 0; y < side / 2; ++y) {
        const uchar* line = corner.constScanLine(y);
        int x = 0;
        while (x < side && !line[x]) ++x;
        // A row that starts at the left edge is full width, and so are the rows between it and the
        // middle, so the search ends here.
        if (x == 0) break;
        inset.push_back(x);
    }
    const int rounded = static_cast<int>(inset.size());
    std::vector<QRect> rects;
    // setRects takes the list as given and relies on rectangles that don't overlap and are sorted
    // from top to bottom. Hence the three steps: cut rows from the top, one full-width block, then
    // the same rows mirrored. The last loop counts down so that its rows run on from height -
    // rounded to height - 1.
    for (int y = 0; y < rounded; ++y) rects.emplace_back(inset[y], y, width - 2 * inset[y], 1);
    // Left out when the cut rows already meet in the middle, so no empty rectangle enters the
    // region. Since inset has at most half the height in rows, top and bottom can't overlap.
    if (height > 2 * rounded) rects.emplace_back(0, rounded, width, height - 2 * rounded);
    for (int y = rounded - 1; y >= 0; --y) rects.emplace_back(inset[y], height - 1 - y, width - 2 * inset[y], 1);
    QRegion shape;
    shape.setRects(rects.data(), static_cast<int>(rects.size()));
    return shape;
}

void paintGround(QPainter& p, const WindowBody& body) {
    const int width = body.size.width, height = body.size.height;
    const qreal dpr = p.device()->devicePixelRatio();
    // In device pixels: the colour key, then the frame over every pixel a logical pixel of the
    // outline touches, so rounding at a fractional ratio can only widen the body, never leave a
    // key-coloured pixel inside.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Cancels the ratio the device applies, so one unit is one device pixel until restore. With
    // antialiasing off, the edge between key and frame has no blended colours.
    p.scale(1 / dpr, 1 / dpr);
    p.fillRect(pixelsOf(QRect(0, 0, width, height), dpr), body.shapeKey);
    // Drawn over the key, so the order matters. At ratio 1.25, logical row 1 covers device rows 1
    // and 2, and logical row 2 covers 2 and 3: neighbours share a row and leave no gap.
    for (const QRect& r : bodyShape(body)) p.fillRect(pixelsOf(r, dpr), kFrame);
    p.restore();
    p.save();
    p.setPen(Qt::NoPen);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, kGroundTop);
    ground.setColorAt(1, kGroundBottom);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(ground);
    // The ground is set in by 1.5 on each side, which leaves the frame colour showing as a ring.
    // The radius shrinks by the same 1.5 to keep the two curves concentric.
    p.drawRoundedRect(QRectF(1.5, 1.5, width - 3, height - 3), body.radius - 1.5, body.radius - 1.5);
    p.restore();
    // What follows starts from a fresh painter's pen and brush, whoever painted before.
    p.setPen(QPen());
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
}

// Rectangles that merely lie edge to edge share no pixel and don't count as showing.
bool shows(const QRect& part, const KeyRect& r) {
    return part.intersects(toQRect(r));
}

// A border is one pixel wide and centred on its path, so the path moves in by half a pixel: for
// edges at 10 and 20 it runs at 10.5 and 19.5 and the line fills exactly 10 to 11 and 19 to 20. A
// default QColor is invalid and means no border; the fill then reaches the full rectangle.
void fillRounded(QPainter& p, const QRectF& r, qreal radius, const QBrush& brush, const QColor& border) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(brush);
    if (border.isValid()) {
        p.setPen(QPen(border, 1));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, radius, radius);
    }
    p.restore();
}

void panel(QPainter& p, const KeyRect& r, qreal radius) {
    fillRounded(p, toQRectF(r), radius, kPanel, kPanelBorder);
}

void field(QPainter& p, const QRectF& r) { fillRounded(p, r, 3, kField, kFieldBorder); }

void editFrame(QPainter& p, const KeyRect& edit, int margin) {
    field(p, toQRectF(edit).adjusted(-margin, -margin, margin, margin));
}

void rule(QPainter& p, const KeyRect& r, const QColor& colour) { p.fillRect(toQRectF(r), colour); }

// The flags go straight to drawText. No single-line flag is added, so a newline in the string
// breaks the line, which keyLabel relies on.
void text(QPainter& p, const QRectF& r, const QString& s, const QFont& f, const QColor& c, int flags) {
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
    p.restore();
}

// Steps down one pixel at a time, so a maximum of 12 measures 12, 11, 10, 9 and 8. Size 7 is the
// floor and is returned unmeasured, so a very long label can still be wider than asked.
QFont fittingFont(const QString& s, int width, int maxSize, bool bold) {
    for (int size = maxSize; size > 7; --size) {
        QFont f = uiFont(size, bold);
        if (QFontMetrics(f).horizontalAdvance(s) <= width) return f;
    }
    return uiFont(7, bold);
}

// ---- Buttons ----
namespace {

// The accent flag changes the gradient in each state but the border only in the normal one. The
// shape is set in by one pixel on each side of the element's rectangle.
void pushButton(QPainter& p, const QRectF& r, State s, bool accent) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor border;
    switch (s) {
    case State::Normal:
        g.setColorAt(0, accent ? QColor(74, 48, 30) : QColor(54, 54, 60));
        g.setColorAt(1, accent ? QColor(56, 36, 24) : kButton);
        border = accent ? kAccentDark : kButtonBorder;
        break;
    case State::Hover:
        g.setColorAt(0, accent ? QColor(110, 64, 30) : QColor(74, 74, 82));
        g.setColorAt(1, accent ? QColor(84, 48, 22) : kButtonHover);
        border = kAccent;
        break;
    case State::Pressed:
        // Deep enough that a grey or green caption over it stays readable (a running Record shows
        // its green "Stop" caption on it for as long as the recording lasts).
        g.setColorAt(0, accent ? QColor(150, 64, 0) : QColor(196, 84, 0));
        g.setColorAt(1, accent ? QColor(104, 44, 0) : QColor(150, 62, 0));
        border = kAccentLight;
        break;
    }
    fillRounded(p, r.adjusted(1, 1, -1, -1), 6, g, border);
}

void toolbarButton(QPainter& p, const QRectF& r, State s) {
    pushButton(p, r, s, false);
    // An accent bar along the bottom edge, lit on hover.
    const QRectF bar(r.left() + 12, r.bottom() - 6, r.width() - 24, 2);
    p.fillRect(bar, s == State::Normal  ? QColor(90, 90, 98)
                    : s == State::Hover ? kAccent
                                        : QColor(255, 220, 190));
}

void closeButton(QPainter& p, const QRectF& r, State s) {
    // The box is a centred square, two pixels smaller than the shorter side and at most 24: a 40
    // by 30 rectangle gives 24, a 20 by 22 one gives 18.
    const qreal side = std::min<qreal>(std::min(r.width(), r.height()) - 2, 24);
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // In the normal state no box is drawn, and whatever was painted before shows around the cross.
    if (s != State::Normal)
        fillRounded(p, box, 5, s == State::Hover ? QColor(200, 60, 40) : QColor(150, 40, 30));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(s == State::Normal ? kText : QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap));
    const qreal d = side * 0.22;
    p.drawLine(QPointF(box.center().x() - d, box.center().y() - d),
               QPointF(box.center().x() + d, box.center().y() + d));
    p.drawLine(QPointF(box.center().x() + d, box.center().y() - d),
               QPointF(box.center().x() - d, box.center().y() + d));
    p.restore();
}

// Shares the box rule of closeButton. A look other than Minimise gets the question mark;
// drawButton sends only Minimise and Help here.
void captionButton(QPainter& p, const QRectF& r, State s, ButtonLook look) {
    const qreal side = std::min<qreal>(std::min(r.width(), r.height()) - 2, 24);
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    if (s != State::Normal) fillRounded(p, box, 5, s == State::Hover ? kButtonHover : kAccentDark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = s == State::Normal ? kText : QColor(255, 255, 255);
    if (look == ButtonLook::Minimise) {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.center().x() - 6, box.center().y() + 4),
                   QPointF(box.center().x() + 6, box.center().y() + 4));
    } else {
        p.setPen(QPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.center(), side * 0.36, side * 0.36);
        text(p, box, "?", uiFont(13, true), c);
    }
    p.restore();
}

void languageButton(QPainter& p, const QRectF& r, State s) {
    // Selected means English is shown: an outlined pill, so the grey caption stays readable.
    if (s == State::Pressed) {
        fillRounded(p, r.adjusted(1, 1, -1, -1), 6, QColor(64, 40, 24), kAccent);
    } else {
        pushButton(p, r, s, false);
    }
    // A small globe before the caption's place.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The globe is a circle of radius 7, a narrow ellipse as its meridian and a line as its
    // equator. Its place is fixed from the top left corner, so it doesn't move with the button's
    // size.
    const QPointF c(r.left() + 16, r.top() + 14);
    p.setPen(QPen(s == State::Normal ? kAccent : QColor(255, 255, 255), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 7, 7);
    p.drawEllipse(c, 3, 7);
    p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
    p.restore();
}

// drawButton passes on as true just for the pressed state, so the hover picture shows the switch
// off. For a 60 by 28 rectangle the track is 48 by 24 and the knob 18 across, 3 pixels from the
// end it rests at.
void toggleSwitch(QPainter& p, const QRectF& r, State s, bool on) {
    const QRectF track = r.adjusted(6, 2, -6, -2);
    const qreal radius = track.height() / 2;
    fillRounded(p, track, radius, on ? QColor(120, 52, 0) : QColor(40, 40, 46),
                s == State::Hover ? kAccent : kButtonBorder);
    const qreal d = track.height() - 6;
    const qreal x = on ? track.right() - 3 - d : track.left() + 3;
    // The gradient's centre lies a third of the way down the knob, which makes it look lit from
    // above.
    QRadialGradient knob(QPointF(x + d / 2, track.top() + 3 + d / 3), d);
    knob.setColorAt(0, on ? kAccentLight : QColor(220, 220, 224));
    knob.setColorAt(1, on ? kAccent : QColor(150, 150, 156));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
    p.restore();
}

void optionButton(QPainter& p, const QRectF& r, State s) {
    const QPointF c(r.left() + 10, r.top() + r.height() / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (s == State::Hover) fillRounded(p, r, 5, QColor(255, 255, 255, 14));
    p.setPen(QPen(s == State::Normal ? kButtonBorder.lighter(130) : kAccent, 1.6));
    p.setBrush(kField);
    p.drawEllipse(c, 7, 7);
    // Pressed stands for the chosen option here: the ring gets a filled dot.
    if (s == State::Pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(c, 4, 4);
    }
    p.restore();
}

void smallSwitch(QPainter& p, const QRectF& r, State s) {
    // The track has a fixed size of 24 by 14. The knob, 10 across, leaves 2 pixels around it at
    // either end, which is why the pressed position is the right edge minus 12.
    const QRectF track(r.left() + 2, r.top() + 6, 24, 14);
    fillRounded(p, track, 7, s == State::Pressed ? QColor(120, 52, 0) : QColor(40, 40, 46),
                s == State::Normal ? kButtonBorder : kAccent);
    const qreal x = s == State::Pressed ? track.right() - 12 : track.left() + 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(s == State::Pressed ? kAccent : QColor(200, 200, 204));
    p.drawEllipse(QRectF(x, track.top() + 2, 10, 10));
    p.restore();
}

void tab(QPainter& p, const QRectF& r, State s, bool current) {
    QRectF t = r.adjusted(1, 0, -1, 0);
    QColor fill = current ? kPanel : QColor(36, 36, 41);
    // The later tests override the earlier ones: hover has its own shade for the open tab, and
    // pressed wins over both.
    if (s == State::Hover) fill = current ? QColor(44, 44, 50) : QColor(52, 52, 58);
    if (s == State::Pressed) fill = kAccentDark;
    QPainterPath path;
    // The shape reaches 8 pixels below the tab and the clip cuts it off there, so only the top
    // corners look round and no border closes the bottom. The clip is intersected, so a clip set
    // by the caller still holds.
    path.addRoundedRect(t.adjusted(0, 0, 0, 8), 6, 6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(t, Qt::IntersectClip);
    p.setPen(QPen(current || s != State::Normal ? kPanelBorder : QColor(48, 48, 54), 1));
    p.setBrush(fill);
    p.drawPath(path.translated(0.5, 0.5));
    if (current || s == State::Pressed)
        p.fillRect(QRectF(t.left() + 6, t.top() + 1, t.width() - 12, 3), kAccent);
    p.restore();
}

} // namespace

void keyLabel(QPainter& p, const QRectF& face, const KeyCap& cap, const QColor& colour, bool bold) {
    const int width = int(face.width()) - 4;
    const QString label = QString::fromStdString(cap.plain);
    if (!cap.shifted.empty()) {
        // Shifted above, plain below, both at the left.
        const QString shifted = QString::fromStdString(cap.shifted);
        // Both symbols get one size, chosen for the string with more characters, so the two lines
        // match.
        const QFont f = fittingFont(label.size() > shifted.size() ? label : shifted, width - 4, 12, bold);
        const QRectF inner = face.adjusted(5, 1, -2, -1);
        const qreal half = inner.height() / 2;
        text(p, QRectF(inner.left(), inner.top(), inner.width(), half), shifted, f, colour, Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(inner.left(), inner.top() + half, inner.width(), half), label, f, colour,
             Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    QFont f = fittingFont(label, width, 13, bold);
    if (f.pixelSize() < 10 && label.size() > 4) {
        qsizetype cut = -1;
        // Looks for a capital or a space from the middle outwards, right side first. For
        // "PrtScreen" both start at 4; the next round tests 5, then finds the S at 3 and cuts into
        // "Prt" and "Screen". A capital at index 0 is not considered, so the first part has at
        // least one character.
        for (qsizetype i = label.size() / 2, j = i; i > 0 || j < label.size(); --i, ++j) {
            if (j < label.size() && (label[j].isUpper() || label[j] == ' ')) { cut = j; break; }
            if (i > 0 && (label[i].isUpper() || label[i] == ' ')) { cut = i; break; }
        }
        if (cut > 0) {
            const QString first = label.left(cut).trimmed();
            const QString second = label.mid(cut).trimmed();
            const QString longer = first.size() >= second.size() ? first : second;
            // Fitted again, because each half is shorter than the whole and can take a larger
            // size, up to 11.
            f = fittingFont(longer, width, 11, bold);
            text(p, face, first + "\n" + second, f, colour);
            return;
        }
    }
    text(p, face, label, f, colour);
}

// The margin is 7 below and 4 above, so more of the skirt shows under the face and the cap seems
// to stand up.
QRectF keyFace(const QRectF& r) { return r.adjusted(5, 4, -5, -7); }

void keyCap(QPainter& p, const QRectF& r, const KeyCap& cap, State s) {
    const QRectF outer = r.adjusted(1, 1, -1, -1);
    QColor skirt, faceTop, faceBottom, labelColour, edge;
    switch (s) {
    case State::Normal:
        skirt = QColor(24, 24, 27);
        faceTop = QColor(64, 64, 71);
        faceBottom = QColor(48, 48, 54);
        labelColour = QColor(214, 214, 220);
        edge = QColor(78, 78, 86);
        break;
    case State::Hover:
        skirt = QColor(60, 34, 14);
        faceTop = QColor(84, 84, 92);
        faceBottom = QColor(66, 66, 74);
        labelColour = QColor(255, 196, 140);
        edge = kAccent;
        break;
    case State::Pressed:
        skirt = QColor(150, 60, 0);
        faceTop = QColor(255, 146, 52);
        faceBottom = kAccent;
        labelColour = QColor(28, 18, 10);
        edge = kAccentLight;
        break;
    }
    // The skirt goes first with its edge; the face then covers its middle without a border of its
    // own.
    fillRounded(p, outer, 6, skirt, edge);
    const QRectF face = keyFace(r);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, faceTop);
    g.setColorAt(1, faceBottom);
    fillRounded(p, face, 4, g);
    keyLabel(p, face, cap, labelColour, s == State::Pressed);
}

namespace {

void iconButton(QPainter& p, const QRectF& r, State s, const ElementEntry& e) {
    const QRectF b = r.adjusted(0, 0, 0, 0);
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    QColor border = kButtonBorder;
    QColor glyph = kText;
    if (s == State::Normal) {
        g.setColorAt(0, QColor(56, 56, 63));
        g.setColorAt(1, QColor(42, 42, 48));
    } else if (s == State::Hover) {
        g.setColorAt(0, QColor(78, 78, 86));
        g.setColorAt(1, QColor(60, 60, 68));
        border = kAccent;
        glyph = QColor(255, 196, 140);
    } else {
        g.setColorAt(0, QColor(255, 146, 52));
        g.setColorAt(1, kAccent);
        border = kAccentLight;
        // This dark glyph is also a signal: functionInk in icons.cpp takes a dark icon colour to
        // mean an orange ground and changes its detail colours.
        glyph = QColor(30, 18, 8);
    }
    fillRounded(p, b, 6, g, border);
    drawIcon(p, b, e.icon, glyph);
}

void lineButton(QPainter& p, const QRectF& r, State s) {
    if (s == State::Normal) {
        // The bottom pixel row stays unpainted, so lines stacked edge to edge are still separated.
        fillRounded(p, r.adjusted(0, 0, 0, -1), 3, QColor(40, 40, 46));
    } else if (s == State::Hover) {
        fillRounded(p, r.adjusted(0, 0, 0, -1), 3, QColor(62, 62, 70), kAccent);
    } else {
        fillRounded(p, r.adjusted(0, 0, 0, -1), 3, kAccentDark, kAccent);
    }
}

// A link: a small folder at its left end before the caption the window draws; a faint bar under the
// pointer, the dark accent while pressed.
void linkButton(QPainter& p, const QRectF& r, State s) {
    if (s == State::Hover) fillRounded(p, r, 3, QColor(255, 255, 255, 22));
    if (s == State::Pressed) fillRounded(p, r, 3, QColor(120, 52, 0), kAccentDark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The centre is rounded before the half pixel is taken off, so the folder's horizontal strokes
    // fall on pixel centres for any height of the link.
    const qreal x = r.left() + 4.5, y = std::round(r.center().y()) - 5.5;
    QPainterPath folder;
    folder.moveTo(x, y + 10);
    folder.lineTo(x, y);
    folder.lineTo(x + 4.5, y);
    folder.lineTo(x + 6, y + 2);
    folder.lineTo(x + 12, y + 2);
    folder.lineTo(x + 12, y + 10);
    folder.closeSubpath();
    p.setPen(QPen(s == State::Pressed ? QColor(255, 196, 140) : kAccent, 1.3, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(folder);
    p.drawLine(QPointF(x, y + 4), QPointF(x + 12, y + 4));
    p.restore();
}

void fieldButton(QPainter& p, const QRectF& r, State s) {
    fillRounded(p, r.adjusted(1, 1, -1, -1), 4, s == State::Pressed ? kAccentDark : kField,
                s == State::Normal ? kFieldBorder : kAccent);
}

} // namespace

// The switch has no default, so a look without a case draws nothing, just as Hidden does.
void drawButton(QPainter& p, const ElementEntry& e, State s, bool current) {
    const QRectF r = toQRectF(e.rect);
    switch (e.look) {
    case ButtonLook::Plain:
        pushButton(p, r, s, false);
        // An element whose icon has no row in the icon table simply gets no glyph.
        drawIcon(p, r, e.icon, s == State::Pressed ? QColor(30, 18, 8) : kText);
        break;
    case ButtonLook::Accent: pushButton(p, r, s, true); break;
    case ButtonLook::Toolbar: toolbarButton(p, r, s); break;
    case ButtonLook::Tab: tab(p, r, s, current); break;
    case ButtonLook::Close: closeButton(p, r, s); break;
    case ButtonLook::Minimise:
    case ButtonLook::Help: captionButton(p, r, s, e.look); break;
    case ButtonLook::Toggle: toggleSwitch(p, r, s, s == State::Pressed); break;
    case ButtonLook::Language: languageButton(p, r, s); break;
    case ButtonLook::Option: optionButton(p, r, s); break;
    case ButtonLook::Switch: smallSwitch(p, r, s); break;
    case ButtonLook::Icon: iconButton(p, r, s, e); break;
    case ButtonLook::Line: lineButton(p, r, s); break;
    // The temporary pointer lives until the whole call returns, so the cap stays valid even if
    // setKeyCaps runs on another thread meanwhile.
    case ButtonLook::Key: keyCap(p, r, (*windowKeyCaps())[e.code], s); break;
    case ButtonLook::Field: fieldButton(p, r, s); break;
    case ButtonLook::Hidden: break;
    case ButtonLook::Link: linkButton(p, r, s); break;
    }
}

void logo(QPainter& p, const tables::layout::LogoPlace& place) {
    const QPointF at(place.left, place.top);
    // At 100 percent the mark is 34 pixels wide, at 50 percent 17. Font sizes are cut to whole
    // pixels: 75 percent of 21 is 15.75 and becomes 15.
    const qreal scale = place.percent / 100.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF mark(at.x(), at.y(), 34 * scale, 34 * scale);
    QLinearGradient g(mark.topLeft(), mark.bottomRight());
    g.setColorAt(0, kAccentLight);
    g.setColorAt(1, kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(mark, 8 * scale, 8 * scale);
    QPainterPath z;
    const qreal x = mark.left(), y = mark.top(), k = scale;
    z.moveTo(x + 9 * k, y + 9 * k);
    z.lineTo(x + 25 * k, y + 9 * k);
    z.lineTo(x + 12 * k, y + 25 * k);
    z.lineTo(x + 25 * k, y + 25 * k);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(24, 16, 10), 3.4 * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(z);
    p.restore();
    text(p, QRectF(mark.right() + 10 * scale, at.y() - 2 * scale, 220 * scale, 24 * scale), "ZELVIK",
         uiFont(int(21 * scale), true), QColor(236, 236, 240), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(mark.right() + 11 * scale, at.y() + 20 * scale, 260 * scale, 16 * scale),
         "PROGRAMMABLE KEYBOARD", uiFont(int(10 * scale)), kDimText, Qt::AlignLeft | Qt::AlignVCenter);
}

void keyboardCase(QPainter& p, const KeyRect& rect) {
    const QRectF r = toQRectF(rect);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(44, 44, 50));
    g.setColorAt(1, QColor(28, 28, 32));
    fillRounded(p, r, 14, g, QColor(70, 70, 78));
    fillRounded(p, r.adjusted(6, 6, -6, -6), 10, QColor(22, 22, 25), QColor(40, 40, 46));
}

void progressTrack(QPainter& p, const KeyRect& rect, bool filled) {
    const QRectF r = toQRectF(rect);
    if (!filled) {
        fillRounded(p, r, 4, kField, kFieldBorder);
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kAccentLight);
    g.setColorAt(0.5, kAccent);
    g.setColorAt(1, kAccentDark);
    // The bar is copied column by column as it grows: no rounded end, so any width looks whole.
    p.fillRect(r, g);
    // A single lighter row along the top edge; it has the same colour in each column, so the bar
    // can be cut at any width.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(255, 190, 130));
}

void listFrame(QPainter& p, const KeyRect& rect, int headerHeight) {
    panel(p, rect, 6);
    const QRectF r = toQRectF(rect);
    // Starts one pixel in and is two shorter than the frame, so it meets the side borders without
    // crossing them.
    p.fillRect(QRectF(r.left() + 1, r.top() + headerHeight, r.width() - 2, 1), kPanelBorder);
}

} // namespace zelvik::res
