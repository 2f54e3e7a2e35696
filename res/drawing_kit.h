// The picture library's drawing kit: the shades of the skin, the window body, panels, fields and
// rules, every button look of the tables, key caps and the logo. The window pictures
// (res/*_picture.cpp) are made of these, at the places the tables give.
#pragma once

#include "forms/palette.h"
#include "forms/picture_layout.h"
#include "forms/window_tables.h"
#include "model/key_caps.h"
#include "res/qt_rect.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <memory>

namespace zelvik::res {

// The three pictures of a window differ only in the state every element is drawn in.
enum class State { Normal, Hover, Pressed };

// ---- Palette: the skin's named colours (forms/palette.h), and the shades only pictures use ----
inline QColor qc(const tables::Rgb& c) { return QColor(c.red, c.green, c.blue); }

inline const QColor kGroundTop(38, 38, 43);
inline const QColor kGroundBottom(22, 22, 25);
inline const QColor kFrame(64, 64, 70);
inline const QColor kPanel(30, 30, 34);
inline const QColor kPanelBorder(56, 56, 62);
inline const QColor kField = qc(tables::kDarkGround);
inline const QColor kFieldBorder(70, 70, 76);
inline const QColor kText = qc(tables::kCaptionGrey);
inline const QColor kDimText = qc(tables::kDimText);
inline const QColor kAccent = qc(tables::kAccentOrange);
inline const QColor kAccentLight(255, 150, 60);
inline const QColor kAccentDark(190, 80, 0);
inline const QColor kButton(46, 46, 52);
inline const QColor kButtonHover(62, 62, 70);
inline const QColor kButtonBorder(78, 78, 86);
inline const QColor kRule(56, 56, 62);
inline const QColor kMarker = qc(tables::kMaskMarker);
inline const QColor kShapeBlue = qc(tables::kShapeBlue);
inline const QColor kShapeRed = qc(tables::kShapeRed);

QFont uiFont(int pixelSize, bool bold = false);
// A font for a label: the largest up to maxSize that fits the width.
QFont fittingFont(const QString& s, int width, int maxSize, bool bold = false);

// ---- Grounds ----
// A fresh 32-bit picture of the given logical size for the device pixel ratio: its pixel size is
// the logical size times the ratio, rounded up, and it carries the ratio, so a painter on it draws
// in logical pixels.
QImage canvas(int width, int height, qreal dpr);

// A window's body: its size, its colour key and the radius of its rounded corners.
struct WindowBody {
    tables::PictureSize size;
    QColor shapeKey;
    int radius;
};
inline const WindowBody kMainBody{tables::kMainWindowSize, kShapeBlue, 16};
inline const WindowBody kBacklightBody{tables::kBacklightSize, kShapeBlue, 16};
inline const WindowBody kKeySettingsBody{tables::kKeySettingsSize, kShapeRed, 14};
inline const WindowBody kSmallDialogBody{tables::kSmallDialogSize, kShapeRed, 14};

// The body's outline in logical pixels: its rounded rectangle drawn without antialiasing at ratio 1,
// so the outline has no mixed pixels.
QRegion bodyShape(const WindowBody& body);
// Where a window picture starts: paints its ground with a painter in the picture's logical pixels,
// the picture's top left at its origin (the colour key outside the body's outline, the body inside
// it), and leaves the painter antialiased. Every device pixel that any part of a logical pixel of
// the outline touches is the body's, so no key-coloured pixel lies inside the outline at any ratio.
void paintGround(QPainter& p, const WindowBody& body);
// Whether an element in the logical rectangle r shows in the part of a picture being painted.
// Every look stays inside its element's rectangle, so a part paints only the elements it shows
// and still has the whole picture's pixels.
bool shows(const QRect& part, const KeyRect& r);
void fillRounded(QPainter& p, const QRectF& r, qreal radius, const QBrush& brush, const QColor& border = {});
void panel(QPainter& p, const KeyRect& r, qreal radius = 8);
void field(QPainter& p, const QRectF& r);
// The field an edit of the window lies in: its place grown by `margin` on every side.
void editFrame(QPainter& p, const KeyRect& edit, int margin);
// A thin line, as a filled rectangle.
void rule(QPainter& p, const KeyRect& r, const QColor& colour = kRule);
void text(QPainter& p, const QRectF& r, const QString& s, const QFont& f, const QColor& c,
          int flags = Qt::AlignCenter);
void logo(QPainter& p, const tables::layout::LogoPlace& place);
void keyboardCase(QPainter& p, const KeyRect& r);
// A list frame with a line under its header.
void listFrame(QPainter& p, const KeyRect& r, int headerHeight);
// The progress bar's track, empty or filled.
void progressTrack(QPainter& p, const KeyRect& r, bool filled);

// ---- Buttons and keys ----
// The face of a key cap drawn in the rectangle r: where its label sits.
QRectF keyFace(const QRectF& r);
// A key label, on two lines when one line would need a tiny font ("PrtScreen" -> "Prt" / "Screen");
// a cap with a shifted symbol shows it over the plain one, at the left, as printed caps do.
void keyLabel(QPainter& p, const QRectF& face, const KeyCap& cap, const QColor& colour, bool bold);
void keyCap(QPainter& p, const QRectF& r, const KeyCap& cap, State s);
// The caps the window pictures draw now (zelvik_res.h: setKeyCaps).
std::shared_ptr<const KeyCaps> windowKeyCaps();
// A button of a table in its look; `current` marks the open tab of the key settings pictures.
void drawButton(QPainter& p, const tables::ElementEntry& e, State s, bool current = false);
// Every button of a table that shows in the part.
template <typename Container>
void drawButtons(QPainter& p, const QRect& part, const Container& elements, State s) {
    for (const tables::ElementEntry& e : elements) {
        if (e.kind == tables::ElementKind::Button && shows(part, e.rect)) drawButton(p, e, s);
    }
}
// The rectangle of the first element with this id and kind in a table; an empty one when none.
template <typename Container>
KeyRect elementRect(const Container& elements, int id, tables::ElementKind kind = tables::ElementKind::Button) {
    for (const tables::ElementEntry& e : elements) {
        if (e.id == id && e.kind == kind) return e.rect;
    }
    return {0, 0, 0, 0};
}

} // namespace zelvik::res
