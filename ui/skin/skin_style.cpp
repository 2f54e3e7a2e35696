/*
 * Builds style sheet text from the colour table and gives a widget the look of a display.
 */
#include "ui/skin/skin_style.h"

#include "ui/skin/skin_resources.h"

#include <QPalette>
#include <QWidget>

namespace zelvik {
QString cssColour(const tables::Rgb& c) { return QString("rgb(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue); }

QString displayColours() {
    return QString("background: %1; color: %2;").arg(cssColour(tables::kDarkGround), cssColour(tables::kAccentOrange));
}

void styleDisplay(QWidget* display, const char* widgetClass, const char* extraStyle) {
    // Without the shared resources the widget keeps its font.
    if (const SkinResources* app = SkinResources::instance()) display->setFont(app->font(SkinResources::kTextFont));
    display->setFocusPolicy(Qt::NoFocus); // a display: never takes the focus, never shows a caret
    // extraStyle comes last in the rule, so a property it repeats overrides the display colours.
    display->setStyleSheet(QString("%1 { %2%3 }").arg(widgetClass, displayColours(), extraStyle));
    QPalette palette = display->palette();
    // The rule above names no placeholder colour, so that one goes through the palette.
    palette.setColor(QPalette::PlaceholderText, toQColor(tables::kDimText));
    display->setPalette(palette);
}

} // namespace zelvik
