// The skin's colours (forms/palette.h) for Qt, and the look of an edit used as a display.
#pragma once

#include "forms/palette.h"

#include <QColor>
#include <QString>

class QWidget;

namespace zelvik {

inline QColor toQColor(const tables::Rgb& c) { return QColor(c.red, c.green, c.blue); }
constexpr QRgb toQRgb(const tables::Rgb& c) { return qRgb(c.red, c.green, c.blue); }

// "rgb(r, g, b)", a colour in a style sheet.
QString cssColour(const tables::Rgb& c);

// "background: ...; color: ...;": the dark ground and the accent text of the edit displays.
QString displayColours();

// A display (the main window's information box, the firmware window's version and path fields):
// the text font, never focused, with the display colours (in a style sheet for `widgetClass`,
// followed by `extraStyle`) and the dim placeholder text.
void styleDisplay(QWidget* display, const char* widgetClass, const char* extraStyle = "");

} // namespace zelvik
