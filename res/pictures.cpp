// The picture library's entry points: every picture by its name, and the program icon.
#include "res/zelvik_res.h"

#include "res/window_pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>

namespace zelvik::res {

namespace {

using tables::Look;
using tables::PictureId;
using tables::PictureOf;

// The body of the window a picture belongs to; nullptr for pictures of no window and for ids the
// library does not draw.
const WindowBody* bodyOf(PictureId id) {
    if (!hasPicture(id)) return nullptr;
    switch (id.what) {
    case PictureOf::MainWindow: return &kMainBody;
    case PictureOf::KeySettings: return &kKeySettingsBody;
    case PictureOf::Firmware:
    case PictureOf::Progress: return &kSmallDialogBody;
    case PictureOf::Backlight: return &kBacklightBody;
    case PictureOf::AreaMask:
    case PictureOf::ScrollBarSkin: break;
    }
    return nullptr;
}

State stateOf(Look look) {
    switch (look) {
    case Look::Hover: return State::Hover;
    case Look::Selected: return State::Pressed;
    case Look::Normal: break;
    }
    return State::Normal;
}

// Paints window picture `id`, or only what shows in the part of it: the one place where a picture's
// name becomes its drawing.
void paintWindowPicture(PictureId id, QPainter& p, const QRect& part) {
    const State state = stateOf(id.look);
    switch (id.what) {
    case PictureOf::MainWindow: return mainWindowPicture(p, part, state);
    case PictureOf::KeySettings: return keySettingsPicture(p, part, id.page, state);
    case PictureOf::Firmware: return firmwarePicture(p, part, state);
    // The backlight window has no pressed look: its selected picture is its normal one.
    case PictureOf::Backlight:
        return backlightPicture(p, part, state == State::Hover ? State::Hover : State::Normal);
    case PictureOf::Progress: return progressPicture(p, part, state);
    case PictureOf::AreaMask:
    case PictureOf::ScrollBarSkin: break;
    }
}

} // namespace

bool hasPicture(PictureId id) { return tables::pictureSize(id).width > 0; }

QImage picture(PictureId id, qreal dpr) {
    if (!(dpr > 0)) dpr = 1;
    if (const WindowBody* body = bodyOf(id)) {
        QImage img = canvas(body->size.width, body->size.height, dpr);
        QPainter p(&img);
        paintWindowPicture(id, p, QRect(0, 0, body->size.width, body->size.height));
        p.end();
        return img;
    }
    if (!hasPicture(id)) return {};
    if (id.what == PictureOf::AreaMask) return areaMaskSource(id.page, dpr);
    if (id.what == PictureOf::ScrollBarSkin) return scrollBarSkin(dpr);
    return {};
}

void paintPicturePart(QPainter& painter, PictureId id, const QRect& part) {
    if (!bodyOf(id) || part.isEmpty()) return;
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    paintWindowPicture(id, painter, part);
    painter.restore();
}

QRegion pictureShape(PictureId id) {
    const WindowBody* body = bodyOf(id);
    return body ? bodyShape(*body) : QRegion();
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
