// The key settings window, one picture set per page: the content panel, the page's frames, fields
// and figures, and the buttons of the page with its tab drawn open.
#include "res/window_pictures.h"

#include <QLinearGradient>

namespace zelvik::res {
namespace {

namespace layout = tables::layout;

void mouseFigure(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF body = toQRectF(layout::kKeySettingsMouseFigure);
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
}

// A list row: nothing in the normal picture, a faint bar under the pointer, the selection bar when
// selected; its text is drawn by the window.
void listRow(QPainter& p, const QRectF& r, State s) {
    if (s == State::Hover) fillRounded(p, r, 2, QColor(255, 255, 255, 22));
    if (s == State::Pressed) fillRounded(p, r, 2, QColor(120, 52, 0), kAccentDark);
}

void powerFigure(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF circle = toQRectF(layout::kKeySettingsPowerFigure);
    const QPointF c = circle.center();
    p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(circle, 120 * 16, 300 * 16);
    p.drawLine(QPointF(c.x(), c.y() - 25), QPointF(c.x(), c.y() - 4));
    p.restore();
}

} // namespace

void keySettingsPicture(QPainter& p, const QRect& part, int page, State state) {
    paintGround(p, kKeySettingsBody);
    panel(p, layout::kKeySettingsContentPanel);

    switch (page) {
    case 1:
        field(p, toQRectF(layout::kKeySettingsCapturedKeyFrame));
        // The list captions stand above the frames, under the two options.
        panel(p, layout::kKeySettingsComboListFrame, 6);
        panel(p, layout::kKeySettingsComboRecordFrame, 6);
        break;
    case 2:
    case 3:
        listFrame(p, layout::kKeySettingsEntryListFrame, layout::kKeySettingsListHeaderHeight);
        listFrame(p, layout::kKeySettingsRecordListFrame, layout::kKeySettingsListHeaderHeight);
        editFrame(p, tables::kKeyEditLoop, 2);
        if (page == 2) editFrame(p, tables::kKeyEditDelay, 2);
        break;
    case 4:
        rule(p, layout::kKeySettingsMediaRule, kPanelBorder);
        rule(p, layout::kKeySettingsBrowserRule, kPanelBorder);
        break;
    case 5: mouseFigure(p); break;
    case 6: rule(p, layout::kKeySettingsFunctionRule, kPanelBorder); break;
    case 7: powerFigure(p); break;
    default: break;
    }

    for (const tables::ElementEntry& e : tables::keySettingsElements()) {
        if (!tables::isOnKeySettingsPage(e.id, page) || !shows(part, e.rect)) continue;
        if (e.kind == tables::ElementKind::Row) listRow(p, toQRectF(e.rect), state);
        if (e.kind != tables::ElementKind::Button) continue;
        // The tab of the page is drawn as the open tab in every picture of the page.
        drawButton(p, e, state, e.id == tables::keysettingsid::tab(page));
    }
}

} // namespace zelvik::res
