// The picture library's entry points: every picture by its id, and the program icon.
#include "res/zelvik_res.h"

#include "res/window_pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>

namespace zelvik::res {

namespace {

// The body of the window a picture belongs to; nullptr for pictures of no window.
const WindowBody* bodyOf(int id) {
    using namespace tables::picture;
    if (id >= MainNormal && id <= MainSelected) return &kMainBody;
    if (id >= KeySettingsFirst && id <= KeySettingsLast) return &kKeySettingsBody;
    if ((id >= FirmwareNormal && id <= FirmwareSelected) || (id >= ProgressNormal && id <= ProgressSelected))
        return &kSmallDialogBody;
    if (id >= BacklightNormal && id <= BacklightSelected) return &kBacklightBody;
    return nullptr;
}

} // namespace

bool hasPicture(int id) {
    using namespace tables::picture;
    return bodyOf(id) || (id >= AreaMaskSource1 && id <= AreaMaskAllKeys) || id == ScrollBarSkin;
}

namespace {

// Paints window picture `id`, or only what shows in the part of it.
void paintWindowPicture(int id, QPainter& p, const QRect& part) {
    using namespace tables::picture;
    if (id >= MainNormal && id <= MainSelected)
        return mainWindowPicture(p, part, static_cast<State>(id - MainNormal));
    if (id >= KeySettingsFirst && id <= KeySettingsLast) {
        const int n = id - KeySettingsFirst;
        return keySettingsPicture(p, part, n / 3 + 1, static_cast<State>(n % 3));
    }
    if (id >= FirmwareNormal && id <= FirmwareSelected)
        return firmwarePicture(p, part, static_cast<State>(id - FirmwareNormal));
    if (id == BacklightHover) return backlightPicture(p, part, State::Hover);
    if (id == BacklightNormal || id == BacklightSelected) return backlightPicture(p, part, State::Normal);
    if (id >= ProgressNormal && id <= ProgressSelected)
        return progressPicture(p, part, static_cast<State>(id - ProgressNormal));
}

} // namespace

QImage picture(int id, qreal dpr) {
    using namespace tables::picture;
    if (!(dpr > 0)) dpr = 1;
    if (const WindowBody* body = bodyOf(id)) {
        QImage img = canvas(body->size.width, body->size.height, dpr);
        QPainter p(&img);
        paintWindowPicture(id, p, QRect(0, 0, body->size.width, body->size.height));
        p.end();
        return img;
    }
    if (id >= AreaMaskSource1 && id <= AreaMaskSource3) return areaMaskSource(id - AreaMaskSource1 + 1, dpr);
    if (id == AreaMaskAllKeys) return areaMaskSource(0, dpr);
    if (id == ScrollBarSkin) return scrollBarSkin(dpr);
    return {};
}

void paintPicturePart(QPainter& painter, int id, const QRect& part) {
    if (!bodyOf(id) || part.isEmpty()) return;
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    paintWindowPicture(id, painter, part);
    painter.restore();
}

QRegion pictureShape(int id) {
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
