// The pictures of every window: a dark ground, orange accents, key caps with their labels. Each
// window has up to three pictures that differ only in the state every element is drawn in.
#include "forms/window_tables.h"
#include "res/zelvik_res.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace zelvik::res {
namespace {

using tables::ButtonLook;
using tables::ElementKind;
using tables::ElementEntry;

enum class State { Normal, Hover, Pressed };

// ---- Palette: the skin's named colours (forms/palette.h), and the shades only pictures use ----
QColor qc(const tables::Rgb& c) { return QColor(c.red, c.green, c.blue); }

const QColor kGroundTop(38, 38, 43);
const QColor kGroundBottom(22, 22, 25);
const QColor kFrame(64, 64, 70);
const QColor kPanel(30, 30, 34);
const QColor kPanelBorder(56, 56, 62);
const QColor kField = qc(tables::kDarkGround);
const QColor kFieldBorder(70, 70, 76);
const QColor kText = qc(tables::kCaptionGrey);
const QColor kDimText = qc(tables::kDimText);
const QColor kAccent = qc(tables::kAccentOrange);
const QColor kAccentLight(255, 150, 60);
const QColor kAccentDark(190, 80, 0);
const QColor kButton(46, 46, 52);
const QColor kButtonHover(62, 62, 70);
const QColor kButtonBorder(78, 78, 86);
const QColor kMarker = qc(tables::kMaskMarker);
const QColor kShapeBlue = qc(tables::kShapeBlue);
const QColor kShapeRed = qc(tables::kShapeRed);

QRectF toQRectF(const KeyRect& r) { return QRectF(r.left, r.top, r.width(), r.height()); }

QFont uiFont(int pixelSize, bool bold = false) {
    QFont f;
    f.setFamilies({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial", "WenQuanYi Micro Hei"});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A fresh picture filled with the window's colour key, with the window body drawn as a rounded
// rectangle. The outline is drawn without antialiasing so the shape edge has no mixed pixels.
QImage windowBody(tables::PictureSize size, QColor shapeKey, int radius) {
    QImage img(size.width, size.height, QImage::Format_RGB32);
    img.fill(shapeKey);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kFrame);
    p.drawRoundedRect(QRect(0, 0, size.width, size.height), radius, radius);
    QLinearGradient ground(0, 0, 0, size.height);
    ground.setColorAt(0, kGroundTop);
    ground.setColorAt(1, kGroundBottom);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(1.5, 1.5, size.width - 3, size.height - 3), radius - 1.5, radius - 1.5);
    return img;
}

void fillRounded(QPainter& p, const QRectF& r, qreal radius, const QBrush& brush, const QColor& border = {}) {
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

void panel(QPainter& p, const QRectF& r, qreal radius = 8) {
    fillRounded(p, r, radius, kPanel, kPanelBorder);
}

void field(QPainter& p, const QRectF& r) {
    fillRounded(p, r, 3, kField, kFieldBorder);
}

void text(QPainter& p, const QRectF& r, const QString& s, const QFont& f, const QColor& c,
          int flags = Qt::AlignCenter) {
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
    p.restore();
}

// A font for a key label: the largest up to maxSize that fits the width.
QFont fittingFont(const QString& s, int width, int maxSize, bool bold = false) {
    for (int size = maxSize; size > 7; --size) {
        QFont f = uiFont(size, bold);
        if (QFontMetrics(f).horizontalAdvance(s) <= width) return f;
    }
    return uiFont(7, bold);
}

// ---- Buttons ----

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
    p.fillRect(bar, s == State::Normal ? QColor(90, 90, 98) : s == State::Hover ? kAccent : QColor(255, 220, 190));
}

void closeButton(QPainter& p, const QRectF& r, State s) {
    const qreal side = std::min<qreal>(std::min(r.width(), r.height()) - 2, 24);
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    if (s != State::Normal) fillRounded(p, box, 5, s == State::Hover ? QColor(200, 60, 40) : QColor(150, 40, 30));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(s == State::Normal ? kText : QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap));
    const qreal d = side * 0.22;
    p.drawLine(QPointF(box.center().x() - d, box.center().y() - d), QPointF(box.center().x() + d, box.center().y() + d));
    p.drawLine(QPointF(box.center().x() + d, box.center().y() - d), QPointF(box.center().x() - d, box.center().y() + d));
    p.restore();
}

void captionButton(QPainter& p, const QRectF& r, State s, ButtonLook look) {
    const qreal side = std::min<qreal>(std::min(r.width(), r.height()) - 2, 24);
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    if (s != State::Normal) fillRounded(p, box, 5, s == State::Hover ? kButtonHover : kAccentDark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = s == State::Normal ? kText : QColor(255, 255, 255);
    if (look == ButtonLook::Minimise) {
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.center().x() - 6, box.center().y() + 4), QPointF(box.center().x() + 6, box.center().y() + 4));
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
    const QPointF c(r.left() + 16, r.top() + 14);
    p.setPen(QPen(s == State::Normal ? kAccent : QColor(255, 255, 255), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 7, 7);
    p.drawEllipse(c, 3, 7);
    p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
    p.restore();
}

void toggleSwitch(QPainter& p, const QRectF& r, State s, bool on) {
    const QRectF track = r.adjusted(6, 2, -6, -2);
    const qreal radius = track.height() / 2;
    fillRounded(p, track, radius, on ? QColor(120, 52, 0) : QColor(40, 40, 46), s == State::Hover ? kAccent : kButtonBorder);
    const qreal d = track.height() - 6;
    const qreal x = on ? track.right() - 3 - d : track.left() + 3;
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
    if (s == State::Pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(c, 4, 4);
    }
    p.restore();
}

void smallSwitch(QPainter& p, const QRectF& r, State s) {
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
    if (s == State::Hover) fill = current ? QColor(44, 44, 50) : QColor(52, 52, 58);
    if (s == State::Pressed) fill = kAccentDark;
    QPainterPath path;
    path.addRoundedRect(t.adjusted(0, 0, 0, 8), 6, 6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(t);
    p.setPen(QPen(current || s != State::Normal ? kPanelBorder : QColor(48, 48, 54), 1));
    p.setBrush(fill);
    p.drawPath(path.translated(0.5, 0.5));
    if (current || s == State::Pressed) p.fillRect(QRectF(t.left() + 6, t.top() + 1, t.width() - 12, 3), kAccent);
    p.restore();
}

// A key label, on two lines when one line would need a tiny font ("PrtScreen" -> "Prt" / "Screen").
void keyLabel(QPainter& p, const QRectF& face, const QString& label, const QColor& colour, bool bold) {
    const int width = int(face.width()) - 4;
    QFont f = fittingFont(label, width, 13, bold);
    if (f.pixelSize() < 10 && label.size() > 4) {
        qsizetype cut = -1;
        for (qsizetype i = label.size() / 2, j = i; i > 0 || j < label.size(); --i, ++j) {
            if (j < label.size() && (label[j].isUpper() || label[j] == ' ')) { cut = j; break; }
            if (i > 0 && (label[i].isUpper() || label[i] == ' ')) { cut = i; break; }
        }
        if (cut > 0) {
            const QString first = label.left(cut).trimmed();
            const QString second = label.mid(cut).trimmed();
            const QString longer = first.size() >= second.size() ? first : second;
            f = fittingFont(longer, width, 11, bold);
            text(p, face, first + "\n" + second, f, colour);
            return;
        }
    }
    text(p, face, label, f, colour);
}

// The face of a key cap drawn in the rectangle r: where its label sits.
QRectF keyFace(const QRectF& r) { return r.adjusted(5, 4, -5, -7); }

void keyCap(QPainter& p, const QRectF& r, const QString& label, State s, bool withLabel = true) {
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
    fillRounded(p, outer, 6, skirt, edge);
    const QRectF face = keyFace(r);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, faceTop);
    g.setColorAt(1, faceBottom);
    fillRounded(p, face, 4, g);
    if (withLabel) keyLabel(p, face, label, labelColour, s == State::Pressed);
}

void iconGlyph(QPainter& p, const QRectF& box, int index, const QColor& c);

void iconButton(QPainter& p, const QRectF& r, State s, int iconIndex) {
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
        glyph = QColor(30, 18, 8);
    }
    fillRounded(p, b, 6, g, border);
    iconGlyph(p, b, iconIndex, glyph);
}

void lineButton(QPainter& p, const QRectF& r, State s) {
    if (s == State::Normal) {
        fillRounded(p, r.adjusted(0, 0, 0, -1), 3, QColor(40, 40, 46));
    } else if (s == State::Hover) {
        fillRounded(p, r.adjusted(0, 0, 0, -1), 3, QColor(62, 62, 70), kAccent);
    } else {
        fillRounded(p, r.adjusted(0, 0, 0, -1), 3, kAccentDark, kAccent);
    }
}

void fieldButton(QPainter& p, const QRectF& r, State s) {
    fillRounded(p, r.adjusted(1, 1, -1, -1), 4, s == State::Pressed ? kAccentDark : kField,
                s == State::Normal ? kFieldBorder : kAccent);
}

void drawButton(QPainter& p, const ElementEntry& e, State s, bool current = false) {
    const QRectF r = toQRectF(e.rect);
    switch (e.look) {
    case ButtonLook::Plain:
        pushButton(p, r, s, false);
        if (e.iconIndex >= 0) iconGlyph(p, r, e.iconIndex, s == State::Pressed ? QColor(30, 18, 8) : kText);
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
    case ButtonLook::Icon: iconButton(p, r, s, e.iconIndex); break;
    case ButtonLook::Line: lineButton(p, r, s); break;
    case ButtonLook::Key: {
        const std::string_view label = KeyLayout::label(e.code);
        keyCap(p, r, QString::fromUtf8(label.data(), qsizetype(label.size())), s);
        break;
    }
    case ButtonLook::Field: fieldButton(p, r, s); break;
    case ButtonLook::Hidden: break;
    }
}

// ---- Icons of the function pages ----

void speaker(QPainter& p, const QPointF& c, const QColor& col) {
    QPolygonF body;
    body << QPointF(c.x() - 9, c.y() - 3) << QPointF(c.x() - 5, c.y() - 3) << QPointF(c.x(), c.y() - 8)
         << QPointF(c.x(), c.y() + 8) << QPointF(c.x() - 5, c.y() + 3) << QPointF(c.x() - 9, c.y() + 3);
    p.setBrush(col);
    p.setPen(Qt::NoPen);
    p.drawPolygon(body);
}

void triangle(QPainter& p, QPointF tip, qreal w, qreal h, bool pointsRight) {
    QPolygonF t;
    const qreal dx = pointsRight ? -w : w;
    t << tip << QPointF(tip.x() + dx, tip.y() - h / 2) << QPointF(tip.x() + dx, tip.y() + h / 2);
    p.drawPolygon(t);
}

// ---- Icons of the keyboard's own functions (function page) and the power buttons ----

// Colours an icon uses for colour functions; never the shape colour (pure red).
const QColor kIconRed(232, 64, 56);
const QColor kIconGreen(64, 196, 96);
const QColor kIconBlue(64, 128, 240);
const QColor kIconYellow(240, 204, 48);
const QColor kIconViolet(170, 90, 230);
const QColor kIconCyan(48, 200, 220);

void padlock(QPainter& p, const QPointF& c, qreal k, const QColor& col, const QColor& ground) {
    p.save();
    p.setPen(QPen(col, 1.8 * k));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 4.5 * k, c.y() - 9 * k, 9 * k, 10 * k), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - 4.5 * k, c.y() - 4 * k), QPointF(c.x() - 4.5 * k, c.y()));
    p.drawLine(QPointF(c.x() + 4.5 * k, c.y() - 4 * k), QPointF(c.x() + 4.5 * k, c.y()));
    p.setPen(QPen(ground, 1));
    p.setBrush(col);
    p.drawRoundedRect(QRectF(c.x() - 7 * k, c.y() - 1 * k, 14 * k, 10 * k), 2 * k, 2 * k);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QPointF(c.x(), c.y() + 3.5 * k), 1.5 * k, 1.5 * k);
    p.restore();
}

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
    p.drawRoundedRect(r, r.width() / 2, r.width() / 2 * 1.1);
    p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.top() + r.height() * 0.38));
    p.drawLine(QPointF(r.left() + 1, r.top() + r.height() * 0.38), QPointF(r.right() - 1, r.top() + r.height() * 0.38));
    p.restore();
}

// Segments of a colour disc, starting at the top, clockwise.
void colourDisc(QPainter& p, const QPointF& c, qreal r, std::initializer_list<QColor> colours, const QColor& rim) {
    p.save();
    const int n = int(colours.size());
    int i = 0;
    p.setPen(Qt::NoPen);
    for (const QColor& col : colours) {
        p.setBrush(col);
        p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16 - i * 5760 / n, -5760 / n);
        ++i;
    }
    p.setPen(QPen(rim, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.restore();
}

void wave(QPainter& p, const QRectF& r, qreal periods, const QColor& col) {
    QPainterPath path;
    for (int i = 0; i <= 48; ++i) {
        const qreal t = i / 48.0;
        const QPointF pt(r.left() + t * r.width(), r.center().y() - std::sin(t * periods * 2 * M_PI) * r.height() / 2);
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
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
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y(), d.x());
    for (const auto& [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
        p.drawLine(tip, tip + dir * 3 + n * 2.5);
        p.drawLine(tip, tip + dir * 3 - n * 2.5);
    }
    p.restore();
}

void smallKey(QPainter& p, const QRectF& r, const QString& caption, const QColor& col, int fontSize) {
    p.save();
    p.setPen(QPen(col, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 2, 2);
    text(p, r, caption, uiFont(fontSize, true), col);
    p.restore();
}

void functionGlyph(QPainter& p, const QRectF& box, int index, const QColor& c) {
    const QPointF m = box.center();
    // Details in the accent colour, except on the pressed (orange) look where they keep the glyph's.
    const bool onAccent = c.lightness() < 80;
    const QColor accent = onAccent ? c : kAccent;
    const QColor ground = onAccent ? kAccent : QColor(48, 48, 54);
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 100: // 6-key or N-key rollover: two keys and the switch between them
        smallKey(p, QRectF(m.x() - 13, m.y() - 11, 11, 11), "6", c, 8);
        smallKey(p, QRectF(m.x() + 2, m.y() - 11, 11, 11), "N", c, 8);
        swapArrow(p, QPointF(m.x() - 9, m.y() + 6), QPointF(m.x() + 9, m.y() + 6), accent);
        break;
    case 101: // keyboard lock
        padlock(p, QPointF(m.x(), m.y() + 1), 1.0, c, ground);
        break;
    case 102: { // key response: a gauge
        p.drawArc(QRectF(m.x() - 10, m.y() - 8, 20, 20), 0, 180 * 16);
        for (int i = 0; i <= 4; ++i) {
            const qreal a = M_PI - i * M_PI / 4;
            p.drawLine(QPointF(m.x() + 10 * std::cos(a), m.y() + 2 - 10 * std::sin(a)),
                       QPointF(m.x() + 7.5 * std::cos(a), m.y() + 2 - 7.5 * std::sin(a)));
        }
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(m.x(), m.y() + 2), QPointF(m.x() + 5, m.y() - 4));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(m.x(), m.y() + 2), 2, 2);
        p.drawRoundedRect(QRectF(m.x() - 10, m.y() + 7, 20, 3), 1, 1);
        break;
    }
    case 103: // Ctrl and Caps Lock swapped
        text(p, QRectF(m.x() - 15, m.y() - 12, 22, 11), "Ctrl", uiFont(8, true), c);
        text(p, QRectF(m.x() - 15, m.y() + 1, 22, 11), "Caps", uiFont(8, true), c);
        swapArrow(p, QPointF(m.x() + 10, m.y() - 8), QPointF(m.x() + 10, m.y() + 8), accent);
        break;
    case 104: // Windows key lock: a four-pane window and a lock
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(m.x() - 12 + (i % 2) * 8, m.y() - 11 + (i / 2) * 8, 7, 7));
        padlock(p, QPointF(m.x() + 6, m.y() + 2), 0.72, accent, ground);
        break;
    case 105: // scan delay: a stopwatch
        p.drawEllipse(QPointF(m.x(), m.y() + 2), 9, 9);
        p.drawLine(QPointF(m.x() - 2.5, m.y() - 10), QPointF(m.x() + 2.5, m.y() - 10));
        p.drawLine(QPointF(m.x(), m.y() - 10), QPointF(m.x(), m.y() - 7));
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(m.x(), m.y() + 2), QPointF(m.x() + 4, m.y() - 3));
        break;
    case 106: { // report rate: a pulse train and its unit
        QPolygonF pulses;
        const qreal base = m.y() + 1, top = m.y() - 8;
        qreal x = m.x() - 13;
        pulses << QPointF(x, base);
        for (int i = 0; i < 4; ++i) {
            pulses << QPointF(x + 2, base) << QPointF(x + 2, top) << QPointF(x + 5, top) << QPointF(x + 5, base);
            x += 6.5;
        }
        pulses << QPointF(m.x() + 13, base);
        p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(pulses);
        text(p, QRectF(m.x() - 14, m.y() + 3, 28, 11), "Hz", uiFont(9, true), accent);
        break;
    }
    case 107: // mouse DPI down
    case 108: // mouse DPI up
        text(p, QRectF(m.x() - 13, m.y() - 14, 26, 10), "DPI", uiFont(8, true), c);
        computerMouse(p, QRectF(m.x() - 11, m.y() - 3, 10, 15), c);
        sign(p, QPointF(m.x() + 6, m.y() + 4.5), index == 108, accent);
        break;
    case 109: // the layer-shift key
        smallKey(p, QRectF(m.x() - 11, m.y() - 10, 22, 16), "FN", c, 10);
        p.setPen(QPen(accent, 1.6));
        p.drawLine(QPointF(m.x() - 8, m.y() + 9), QPointF(m.x() + 8, m.y() + 9));
        p.drawLine(QPointF(m.x() - 5, m.y() + 12), QPointF(m.x() + 5, m.y() + 12));
        break;
    case 110: { // programmable keyboard: a keyboard and a gear
        p.drawRoundedRect(QRectF(m.x() - 13, m.y() - 3, 24, 13), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 5; ++col) p.drawRect(QRectF(m.x() - 10.5 + 4 * col, m.y() - 0.5 + 4 * row, 2.5, 2.5));
        }
        p.drawRect(QRectF(m.x() - 7, m.y() + 6.5, 12, 1.8));
        const QPointF g(m.x() + 8, m.y() - 8);
        p.setBrush(accent);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(g);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.3, -6.2, 2.6, 3));
            p.restore();
        }
        p.drawEllipse(g, 4.3, 4.3);
        p.setBrush(ground);
        p.drawEllipse(g, 1.7, 1.7);
        break;
    }
    case 111: // backlight area 1..3 colour
    case 112:
    case 113: {
        colourDisc(p, QPointF(m.x() - 5, m.y()), 8, {kIconRed, kIconGreen, kIconBlue}, c);
        text(p, QRectF(m.x() + 4, m.y() - 8, 11, 16), QString::number(index - 110), uiFont(13, true), accent);
        break;
    }
    case 114: { // the logo light: the mark with its glow
        p.drawRoundedRect(QRectF(m.x() - 7, m.y() - 4, 14, 14), 3, 3);
        QPainterPath z;
        z.moveTo(m.x() - 3.5, m.y() - 0.5);
        z.lineTo(m.x() + 3.5, m.y() - 0.5);
        z.lineTo(m.x() - 3.5, m.y() + 6.5);
        z.lineTo(m.x() + 3.5, m.y() + 6.5);
        p.drawPath(z);
        p.setPen(QPen(accent, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(m.x(), m.y() - 7), QPointF(m.x(), m.y() - 11));
        p.drawLine(QPointF(m.x() - 7, m.y() - 6), QPointF(m.x() - 10, m.y() - 9));
        p.drawLine(QPointF(m.x() + 7, m.y() - 6), QPointF(m.x() + 10, m.y() - 9));
        break;
    }
    case 115: // brightness down: a small sun
        sun(p, QPointF(m.x() - 4, m.y()), 3, c, 8);
        sign(p, QPointF(m.x() + 9, m.y()), false, accent);
        break;
    case 116: // brightness up: a large sun
        sun(p, QPointF(m.x() - 4, m.y()), 5, c, 8);
        sign(p, QPointF(m.x() + 9.5, m.y()), true, accent);
        break;
    case 117: { // many-coloured breathing: coloured rings
        const QColor rings[] = {kIconBlue, kIconGreen, kIconYellow};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(rings[i], 2));
            p.drawEllipse(m, 3.5 + 4 * i, 3.5 + 4 * i);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kIconViolet);
        p.drawEllipse(m, 2, 2);
        break;
    }
    case 118: { // backlight on and off: a bulb
        p.drawArc(QRectF(m.x() - 7, m.y() - 12, 14, 14), -40 * 16, 260 * 16);
        p.drawLine(QPointF(m.x() - 5.4, m.y() - 0.5), QPointF(m.x() - 3.5, m.y() + 4));
        p.drawLine(QPointF(m.x() + 5.4, m.y() - 0.5), QPointF(m.x() + 3.5, m.y() + 4));
        p.drawLine(QPointF(m.x() - 3.5, m.y() + 6), QPointF(m.x() + 3.5, m.y() + 6));
        p.drawLine(QPointF(m.x() - 2.5, m.y() + 9), QPointF(m.x() + 2.5, m.y() + 9));
        p.setPen(QPen(accent, 1.5));
        p.drawLine(QPointF(m.x() - 2, m.y() + 3.5), QPointF(m.x() - 2, m.y() - 2));
        p.drawLine(QPointF(m.x() + 2, m.y() + 3.5), QPointF(m.x() + 2, m.y() - 2));
        break;
    }
    case 119: // backlight breathing: a light fading in and out
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(m, 4, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.4));
        p.drawEllipse(m, 8, 8);
        p.setPen(QPen(c, 1, Qt::DotLine));
        p.drawEllipse(m, 12, 12);
        break;
    case 120: { // backlight pattern of one's own: keys lit in a chosen pattern
        static constexpr bool kLit[3][4] = {{true, false, true, false}, {false, true, true, false}, {true, false, false, true}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                const QRectF k(m.x() - 12 + 6.5 * col, m.y() - 10 + 6.5 * row, 5, 5);
                p.setPen(QPen(c, 1));
                p.setBrush(kLit[row][col] ? QBrush(accent) : QBrush(Qt::NoBrush));
                p.drawRect(k);
            }
        }
        p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(m.x() - 12, m.y() + 11), QPointF(m.x() + 12, m.y() + 11));
        break;
    }
    case 121: // breathing faster
    case 122: // breathing slower
        wave(p, QRectF(m.x() - 13, m.y() - 9, 26, 9), index == 121 ? 3 : 1.5, c);
        sign(p, QPointF(m.x(), m.y() + 8), index == 121, accent);
        break;
    case 123: { // sunset: the sun sinking under the horizon
        p.save();
        p.setClipRect(QRectF(box.left(), box.top(), box.width(), m.y() + 3 - box.top()));
        sun(p, QPointF(m.x(), m.y() + 3), 6, accent, 7);
        p.restore();
        p.drawLine(QPointF(m.x() - 12, m.y() + 4), QPointF(m.x() + 12, m.y() + 4));
        p.drawLine(QPointF(m.x() - 7, m.y() + 8), QPointF(m.x() + 7, m.y() + 8));
        p.drawLine(QPointF(m.x() - 3, m.y() + 12), QPointF(m.x() + 3, m.y() + 12));
        break;
    }
    case 124: // every key's colour: the full colour wheel
        colourDisc(p, m, 11, {kIconRed, kIconYellow, kIconGreen, kIconCyan, kIconBlue, kIconViolet}, c);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawEllipse(m, 3.5, 3.5);
        break;
    // Power buttons: a small mark at the left end, clear of the centred caption.
    case 200: { // wake: the sun coming up
        const QPointF o(box.left() + 11, box.center().y() + 4);
        p.save();
        p.setClipRect(QRectF(box.left(), box.top(), 30, o.y() - box.top()));
        sun(p, o, 3.5, accent, 7);
        p.restore();
        p.drawLine(QPointF(o.x() - 7, o.y()), QPointF(o.x() + 7, o.y()));
        break;
    }
    case 201: { // sleep: a crescent moon
        const QPointF o(box.left() + 11, box.center().y());
        QPainterPath moon;
        moon.addEllipse(o, 6, 6);
        QPainterPath bite;
        bite.addEllipse(QPointF(o.x() + 3.5, o.y() - 3), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case 202: { // power: the power symbol
        const QPointF o(box.left() + 11, box.center().y() + 0.5);
        p.setPen(QPen(accent, 1.7, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(o.x() - 5, o.y() - 5, 10, 10), 125 * 16, 290 * 16);
        p.drawLine(QPointF(o.x(), o.y() - 7), QPointF(o.x(), o.y() - 1));
        break;
    }
    default:
        break;
    }
}

void iconGlyph(QPainter& p, const QRectF& box, int index, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = box.center();
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    switch (index) {
    case 0: // media select: a note
        p.drawEllipse(QPointF(m.x() - 4, m.y() + 6), 3.5, 3);
        p.drawLine(QPointF(m.x() - 1, m.y() + 6), QPointF(m.x() - 1, m.y() - 8));
        p.drawLine(QPointF(m.x() - 1, m.y() - 8), QPointF(m.x() + 6, m.y() - 5));
        break;
    case 1: // play / pause
        p.setPen(Qt::NoPen);
        triangle(p, QPointF(m.x() + 1, m.y()), 9, 14, true);
        p.drawRect(QRectF(m.x() + 3, m.y() - 7, 3, 14));
        p.drawRect(QRectF(m.x() + 8, m.y() - 7, 3, 14));
        break;
    case 2: // stop
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 6, 12, 12), 2, 2);
        break;
    case 10: { // stop loading the page: a cross in a circle
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.8));
        p.drawEllipse(m, 8, 8);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(m.x() - 3.5, m.y() - 3.5), QPointF(m.x() + 3.5, m.y() + 3.5));
        p.drawLine(QPointF(m.x() + 3.5, m.y() - 3.5), QPointF(m.x() - 3.5, m.y() + 3.5));
        break;
    }
    case 3: // next track
        p.setPen(Qt::NoPen);
        triangle(p, QPointF(m.x() + 3, m.y()), 8, 12, true);
        triangle(p, QPointF(m.x() - 4, m.y()), 8, 12, true);
        p.drawRect(QRectF(m.x() + 4, m.y() - 6, 2.5, 12));
        break;
    case 4: // previous track
        p.setPen(Qt::NoPen);
        triangle(p, QPointF(m.x() - 3, m.y()), 8, 12, false);
        triangle(p, QPointF(m.x() + 4, m.y()), 8, 12, false);
        p.drawRect(QRectF(m.x() - 6.5, m.y() - 6, 2.5, 12));
        break;
    case 5: // volume down
    case 6: // volume up
    case 7: // mute
        speaker(p, QPointF(m.x() - 1, m.y()), c);
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        if (index == 7) {
            p.drawLine(QPointF(m.x() + 3, m.y() - 4), QPointF(m.x() + 10, m.y() + 4));
            p.drawLine(QPointF(m.x() + 10, m.y() - 4), QPointF(m.x() + 3, m.y() + 4));
        } else {
            p.drawLine(QPointF(m.x() + 3, m.y()), QPointF(m.x() + 10, m.y()));
            if (index == 6) p.drawLine(QPointF(m.x() + 6.5, m.y() - 3.5), QPointF(m.x() + 6.5, m.y() + 3.5));
        }
        break;
    case 8: // back
    case 9: // forward
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(m.x() - 7, m.y()), QPointF(m.x() + 7, m.y()));
        if (index == 8) {
            p.drawLine(QPointF(m.x() - 7, m.y()), QPointF(m.x() - 2, m.y() - 5));
            p.drawLine(QPointF(m.x() - 7, m.y()), QPointF(m.x() - 2, m.y() + 5));
        } else {
            p.drawLine(QPointF(m.x() + 7, m.y()), QPointF(m.x() + 2, m.y() - 5));
            p.drawLine(QPointF(m.x() + 7, m.y()), QPointF(m.x() + 2, m.y() + 5));
        }
        break;
    case 11: { // refresh
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(m.x() - 7, m.y() - 7, 14, 14), 60 * 16, 280 * 16);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        QPolygonF head;
        head << QPointF(m.x() + 2, m.y() - 10) << QPointF(m.x() + 8, m.y() - 6) << QPointF(m.x() + 2, m.y() - 2);
        p.drawPolygon(head);
        break;
    }
    case 12: { // favourites: a star
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal a = M_PI / 2 + i * M_PI / 5;
            const qreal rad = i % 2 == 0 ? 8 : 3.5;
            star << QPointF(m.x() + rad * std::cos(a), m.y() - rad * std::sin(a));
        }
        p.setPen(Qt::NoPen);
        p.drawPolygon(star);
        break;
    }
    case 13: // search
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(m.x() - 2, m.y() - 2), 5.5, 5.5);
        p.drawLine(QPointF(m.x() + 2, m.y() + 2), QPointF(m.x() + 7, m.y() + 7));
        break;
    case 14: // e-mail
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.6));
        p.drawRect(QRectF(m.x() - 8, m.y() - 5.5, 16, 11));
        p.drawLine(QPointF(m.x() - 8, m.y() - 5.5), QPointF(m.x(), m.y() + 1));
        p.drawLine(QPointF(m.x() + 8, m.y() - 5.5), QPointF(m.x(), m.y() + 1));
        break;
    case 15: { // home
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF house;
        house << QPointF(m.x() - 8, m.y()) << QPointF(m.x(), m.y() - 8) << QPointF(m.x() + 8, m.y());
        p.drawPolyline(house);
        p.drawRect(QRectF(m.x() - 5.5, m.y(), 11, 7.5));
        break;
    }
    case 16: // my computer: a monitor
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.6));
        p.drawRoundedRect(QRectF(m.x() - 8, m.y() - 7, 16, 11), 1.5, 1.5);
        p.drawLine(QPointF(m.x() - 4, m.y() + 8), QPointF(m.x() + 4, m.y() + 8));
        p.drawLine(QPointF(m.x(), m.y() + 4), QPointF(m.x(), m.y() + 8));
        break;
    case 17: // calculator
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.6));
        p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 8, 12, 16), 2, 2);
        p.drawLine(QPointF(m.x() - 3, m.y() - 4), QPointF(m.x() + 3, m.y() - 4));
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) p.drawPoint(QPointF(m.x() - 2.5 + 5 * col, m.y() + 1 + 4 * row));
        }
        break;
    default:
        break;
    }
    if (index >= 100) functionGlyph(p, box, index, c);
    p.restore();
}

// ---- Element sets ----

template <typename Container>
void drawButtons(QPainter& p, const Container& elements, State s) {
    for (const ElementEntry& e : elements) {
        if (e.kind == ElementKind::Button) drawButton(p, e, s);
    }
}

// ---- Main window ----

void logo(QPainter& p, QPointF at, qreal scale) {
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

void keyboardCase(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(44, 44, 50));
    g.setColorAt(1, QColor(28, 28, 32));
    fillRounded(p, r, 14, g, QColor(70, 70, 78));
    fillRounded(p, r.adjusted(6, 6, -6, -6), 10, QColor(22, 22, 25), QColor(40, 40, 46));
}

QImage mainPicture(State state) {
    QImage img = windowBody(tables::kMainWindowSize, kShapeBlue, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const auto elements = tables::mainWindowElements();

    logo(p, QPointF(28, 24), 1.0);
    p.fillRect(QRectF(16, 82, tables::kMainWindowSize.width - 32, 1), QColor(56, 56, 62));
    p.fillRect(QRectF(16, 83, 160, 1), kAccent);
    // The panel around the layer switch and its two captions.
    panel(p, QRectF(966, 92, 242, 42), 8);

    // The keyboard.
    keyboardCase(p, QRectF(36, 148, 1206, 332));
    // Indicator lights above the keypad.
    for (int i = 0; i < 3; ++i) {
        const QPointF c(1050 + 62 * i, 182);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 120, 60));
        p.drawEllipse(c, 3.5, 3.5);
        static const char* const kLed[] = {"NUM", "CAPS", "SCROLL"};
        text(p, QRectF(c.x() - 30, c.y() + 6, 60, 14), kLed[i], uiFont(9), kDimText);
    }

    // The information box and the brand panel beside it.
    panel(p, QRectF(18, 496, 951, 162), 8);
    field(p, QRectF(25, 504, 937, 148));
    panel(p, QRectF(980, 496, 258, 162), 8);
    logo(p, QPointF(1000, 530), 1.15);
    text(p, QRectF(1000, 590, 220, 18), "2 layers \u00b7 3 light areas \u00b7 macros", uiFont(10), kDimText,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(1000, 614, 40, 2), kAccent);

    drawButtons(p, elements, state);
    return img;
}

// ---- Small dialogs: progress and firmware update ----

void dialogHeader(QPainter& p, int width, int height) {
    p.fillRect(QRectF(14, 50, width - 28, 1), QColor(56, 56, 62));
    p.fillRect(QRectF(14, 51, 60, 1), kAccent);
    Q_UNUSED(height);
}

void progressTrack(QPainter& p, const QRectF& r, bool filled) {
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
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(255, 190, 130));
}

QImage progressPicture(State state) {
    QImage img = windowBody(tables::kSmallDialogSize, kShapeRed, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    dialogHeader(p, tables::kSmallDialogSize.width, tables::kSmallDialogSize.height);
    panel(p, QRectF(26, 104, 320, 82), 8);
    progressTrack(p, toQRectF(tables::kProgressBar), state == State::Pressed);
    drawButtons(p, tables::progressElements(), state);
    return img;
}

QImage firmwarePicture(State state) {
    QImage img = windowBody(tables::kSmallDialogSize, kShapeRed, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    dialogHeader(p, tables::kSmallDialogSize.width, tables::kSmallDialogSize.height);
    field(p, toQRectF(tables::kFirmwareVersionField).adjusted(-3, -3, 3, 3));
    field(p, toQRectF(tables::kFirmwarePathField).adjusted(-3, -3, 3, 3));
    progressTrack(p, toQRectF(tables::kProgressBar), state == State::Pressed);
    drawButtons(p, tables::firmwareElements(), state);
    return img;
}

// ---- Backlight settings dialog and the area masks ----

QRectF backlightKeyRect(KeySlot s) {
    const KeyRect r = KeyLayout::rect(s);
    return QRectF(r.left + tables::kBacklightKeyShiftX, r.top + tables::kBacklightKeyShiftY, r.width(), r.height());
}

QImage backlightPicture(State state) {
    QImage img = windowBody(tables::kBacklightSize, kShapeBlue, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    logo(p, QPointF(26, 8), 0.8);
    p.fillRect(QRectF(14, 46, tables::kBacklightSize.width - 28, 1), QColor(56, 56, 62));
    p.fillRect(QRectF(14, 46, 140, 1), kAccent);
    keyboardCase(p, QRectF(24, 84, 1208, 330));
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s)) continue;
        keyCap(p, backlightKeyRect(s), QString::fromUtf8(KeyLayout::label(s).data(), qsizetype(KeyLayout::label(s).size())),
               State::Normal);
    }
    for (const ElementEntry& e : tables::backlightElements()) {
        if (e.kind == ElementKind::Button && e.look != ButtonLook::Key) drawButton(p, e, state);
    }
    // Default's caption sits left in its button: a turning arrow fills the right end.
    p.save();
    const QPointF c(409, 437);
    p.setPen(QPen(state == State::Normal ? kDimText : kText, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 7, c.y() - 7, 14, 14), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(state == State::Normal ? kDimText : kText);
    p.drawPolygon(QPolygonF{{QPointF(c.x() - 5, c.y() - 11), QPointF(c.x() + 1, c.y() - 7), QPointF(c.x() - 5, c.y() - 3)}});
    p.restore();
    return img;
}

// Mask source of area k (0 for every key): marker-coloured key faces on black. Key labels are left
// out of the marker so the recoloured mask lets the background's labels show through.
QImage areaMaskSource(int area) {
    const tables::PictureSize size{tables::kBacklightMaskRegion.width(), tables::kBacklightMaskRegion.height()};
    QImage img(size.width, size.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s) || (area != 0 && KeyLayout::area(s) != area)) continue;
        const QRectF key = backlightKeyRect(s).translated(-tables::kBacklightMaskRegion.left,
                                                           -tables::kBacklightMaskRegion.top);
        const QRectF face = keyFace(key);
        p.setBrush(kMarker);
        p.drawRoundedRect(face, 4, 4);
        // The label is laid out exactly as on the key cap, so its hole shows the cap's own label,
        // widened by a pixel all round: the cap's dark face around it keeps the label readable on
        // light area colours.
        const QString label = QString::fromUtf8(KeyLayout::label(s).data(), qsizetype(KeyLayout::label(s).size()));
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) keyLabel(p, face.translated(dx, dy), label, QColor(0, 0, 0), false);
        }
    }
    return img;
}

// ---- Key settings dialog ----

void listFrame(QPainter& p, const QRectF& r, qreal headerHeight) {
    panel(p, r, 6);
    p.fillRect(QRectF(r.left() + 1, r.top() + headerHeight, r.width() - 2, 1), kPanelBorder);
}

// A list row: nothing in the normal picture, a faint bar under the pointer, the selection bar when
// selected; its text is drawn by the window.
void listRow(QPainter& p, const QRectF& r, State s) {
    if (s == State::Hover) fillRounded(p, r, 2, QColor(255, 255, 255, 22));
    if (s == State::Pressed) fillRounded(p, r, 2, QColor(120, 52, 0), kAccentDark);
}

QImage keySettingsPicture(int page, State state) {
    QImage img = windowBody(tables::kKeySettingsSize, kShapeRed, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Content panel under the tabs.
    fillRounded(p, QRectF(12, 79, 556, 234), 8, kPanel, kPanelBorder);

    switch (page) {
    case 1:
        field(p, QRectF(46, 163, 116, 28));
        // The list captions (161, 162) stand above the frames, under the two options.
        panel(p, QRectF(209, 134, 168, 102), 6);
        panel(p, QRectF(374, 134, 154, 102), 6);
        break;
    case 2:
    case 3:
        listFrame(p, QRectF(32, 92, 168, 154), 20);
        listFrame(p, QRectF(208, 92, 168, 154), 20);
        field(p, QRectF(473, 115, 62, 22));
        if (page == 2) field(p, QRectF(474, 185, 62, 22));
        break;
    case 4:
        p.fillRect(QRectF(46, 146, 494, 1), kPanelBorder);
        p.fillRect(QRectF(46, 229, 494, 1), kPanelBorder);
        break;
    case 5: {
        // A mouse beside the list of actions.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF body(350, 110, 110, 170);
        QLinearGradient g(body.topLeft(), body.bottomRight());
        g.setColorAt(0, QColor(64, 64, 72));
        g.setColorAt(1, QColor(34, 34, 40));
        p.setPen(QPen(QColor(90, 90, 100), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(body, 55, 60);
        p.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.top() + 62));
        p.drawLine(QPointF(body.left() + 4, body.top() + 62), QPointF(body.right() - 4, body.top() + 62));
        p.setBrush(kAccent);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(body.center().x() - 4, body.top() + 18, 8, 22), 4, 4);
        p.restore();
        break;
    }
    case 6:
        p.fillRect(QRectF(36, 196, 420, 1), kPanelBorder);
        break;
    case 7: {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        const QPointF c(291, 118);
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 20, c.y() - 20, 40, 40), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - 25), QPointF(c.x(), c.y() - 4));
        p.restore();
        break;
    }
    default:
        break;
    }

    for (const ElementEntry& e : tables::keySettingsElements()) {
        if (e.kind == ElementKind::Row && tables::isOnKeySettingsPage(e.id, page)) listRow(p, toQRectF(e.rect), state);
        if (e.kind != ElementKind::Button || !tables::isOnKeySettingsPage(e.id, page)) continue;
        // The tab of the page is drawn as the open tab in every picture of the page.
        const bool current = e.id == tables::keysettingsid::tab(page);
        drawButton(p, e, state, current);
    }
    return img;
}

// ---- Scroll-bar skin ----

QImage scrollSkin() {
    const int c = tables::kScrollCell;
    QImage img(9 * c, 3 * c, QImage::Format_RGB32);
    img.fill(kField);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < 3; ++row) {
        const QColor button = row == 0 ? QColor(46, 46, 52) : row == 1 ? QColor(70, 70, 78) : kAccentDark;
        const QColor glyph = row == 0 ? kText : QColor(255, 255, 255);
        const QColor thumb = row == 0 ? QColor(96, 96, 104) : row == 1 ? QColor(140, 140, 148) : kAccent;
        for (int col = 0; col < 9; ++col) {
            const QRectF cell(col * c, row * c, c, c);
            p.fillRect(cell, QColor(26, 26, 30));
            const bool vertical = col < 4;
            switch (col % 4) {
            case 0:
            case 1: {
                if (col == 8) break;
                fillRounded(p, cell.adjusted(1, 1, -1, -1), 3, button);
                p.setPen(Qt::NoPen);
                p.setBrush(glyph);
                QPolygonF t;
                const QPointF m = cell.center();
                const bool first = col % 4 == 0; // up or left
                if (vertical) {
                    const qreal d = first ? -1 : 1;
                    t << QPointF(m.x(), m.y() + 3 * d) << QPointF(m.x() - 4, m.y() - 2 * d) << QPointF(m.x() + 4, m.y() - 2 * d);
                } else {
                    const qreal d = first ? -1 : 1;
                    t << QPointF(m.x() + 3 * d, m.y()) << QPointF(m.x() - 2 * d, m.y() - 4) << QPointF(m.x() - 2 * d, m.y() + 4);
                }
                p.drawPolygon(t);
                break;
            }
            case 2: // thumb: rounded ends within the first and last 3 pixels along the axis
                if (vertical) {
                    fillRounded(p, QRectF(cell.left() + 4, cell.top() + 0.5, c - 8, c - 1), 3.5, thumb);
                } else {
                    fillRounded(p, QRectF(cell.left() + 0.5, cell.top() + 4, c - 1, c - 8), 3.5, thumb);
                }
                break;
            case 3: // track
                if (vertical) {
                    p.fillRect(QRectF(cell.center().x() - 0.5, cell.top(), 1, c), QColor(44, 44, 50));
                } else {
                    p.fillRect(QRectF(cell.left(), cell.center().y() - 0.5, c, 1), QColor(44, 44, 50));
                }
                break;
            }
        }
    }
    return img;
}

} // namespace

QImage picture(int id) {
    using namespace tables::picture;
    if (id == MainNormal) return mainPicture(State::Normal);
    if (id == MainHover) return mainPicture(State::Hover);
    if (id == MainSelected) return mainPicture(State::Pressed);
    if (id >= KeySettingsFirst && id <= KeySettingsLast) {
        const int n = id - KeySettingsFirst;
        return keySettingsPicture(n / 3 + 1, static_cast<State>(n % 3));
    }
    if (id >= FirmwareNormal && id <= FirmwareSelected) return firmwarePicture(static_cast<State>(id - FirmwareNormal));
    if (id == BacklightNormal || id == Spare133) return backlightPicture(State::Normal);
    if (id == BacklightHover) return backlightPicture(State::Hover);
    if (id >= AreaMaskSource1 && id <= AreaMaskSource3) return areaMaskSource(id - AreaMaskSource1 + 1);
    if (id == Spare137) return areaMaskSource(0);
    if (id == ScrollBarSkin) return scrollSkin();
    if (id >= ProgressNormal && id <= ProgressSelected) return progressPicture(static_cast<State>(id - ProgressNormal));
    return {};
}

QImage programIcon(int size) {
    size = std::clamp(size, 16, 512);
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal k = size / 64.0;
    QLinearGradient g(0, 0, size, size);
    g.setColorAt(0, kAccentLight);
    g.setColorAt(1, kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(QRectF(2 * k, 2 * k, 60 * k, 60 * k), 14 * k, 14 * k);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(8 * k, 8 * k, 48 * k, 48 * k), 10 * k, 10 * k);
    QPainterPath z;
    z.moveTo(20 * k, 20 * k);
    z.lineTo(44 * k, 20 * k);
    z.lineTo(22 * k, 44 * k);
    z.lineTo(44 * k, 44 * k);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(26, 18, 10), 6 * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(z);
    return img;
}

} // namespace zelvik::res
