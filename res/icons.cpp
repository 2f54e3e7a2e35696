#include "res/icons.h"

#include "res/drawing_kit.h"

#include <QPolygonF>

#include <cmath>

namespace zelvik::res {
namespace {

using tables::Icon;

// Each painter draws around the centre m with the pen (2 pixels, round) and the brush in the
// icon's colour already set.
using IconPainter = void (*)(QPainter& p, QPointF m, const QColor& c);

void triangle(QPainter& p, QPointF tip, qreal w, qreal h, bool pointsRight) {
    QPolygonF t;
    const qreal dx = pointsRight ? -w : w;
    t << tip << QPointF(tip.x() + dx, tip.y() - h / 2) << QPointF(tip.x() + dx, tip.y() + h / 2);
    p.drawPolygon(t);
}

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
    speaker(p, QPointF(m.x() - 1, m.y()), c);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (which == Icon::Mute) {
        p.drawLine(QPointF(m.x() + 3, m.y() - 4), QPointF(m.x() + 10, m.y() + 4));
        p.drawLine(QPointF(m.x() + 10, m.y() - 4), QPointF(m.x() + 3, m.y() + 4));
        return;
    }
    p.drawLine(QPointF(m.x() + 3, m.y()), QPointF(m.x() + 10, m.y()));
    if (which == Icon::VolumeUp)
        p.drawLine(QPointF(m.x() + 6.5, m.y() - 3.5), QPointF(m.x() + 6.5, m.y() + 3.5));
}

// A horizontal arrow pointing left (back) or right (forward).
void arrow(QPainter& p, QPointF m, bool right) {
    const qreal d = right ? 1 : -1;
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(m.x() - 7, m.y()), QPointF(m.x() + 7, m.y()));
    p.drawLine(QPointF(m.x() + 7 * d, m.y()), QPointF(m.x() + 2 * d, m.y() - 5));
    p.drawLine(QPointF(m.x() + 7 * d, m.y()), QPointF(m.x() + 2 * d, m.y() + 5));
}

void note(QPainter& p, QPointF m, const QColor&) {
    p.drawEllipse(QPointF(m.x() - 4, m.y() + 6), 3.5, 3);
    p.drawLine(QPointF(m.x() - 1, m.y() + 6), QPointF(m.x() - 1, m.y() - 8));
    p.drawLine(QPointF(m.x() - 1, m.y() - 8), QPointF(m.x() + 6, m.y() - 5));
}

void playPause(QPainter& p, QPointF m, const QColor&) {
    p.setPen(Qt::NoPen);
    triangle(p, QPointF(m.x() + 1, m.y()), 9, 14, true);
    p.drawRect(QRectF(m.x() + 3, m.y() - 7, 3, 14));
    p.drawRect(QRectF(m.x() + 8, m.y() - 7, 3, 14));
}

void stop(QPainter& p, QPointF m, const QColor&) {
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 6, 12, 12), 2, 2);
}

void nextTrack(QPainter& p, QPointF m, const QColor&) {
    p.setPen(Qt::NoPen);
    triangle(p, QPointF(m.x() + 3, m.y()), 8, 12, true);
    triangle(p, QPointF(m.x() - 4, m.y()), 8, 12, true);
    p.drawRect(QRectF(m.x() + 4, m.y() - 6, 2.5, 12));
}

void previousTrack(QPainter& p, QPointF m, const QColor&) {
    p.setPen(Qt::NoPen);
    triangle(p, QPointF(m.x() - 3, m.y()), 8, 12, false);
    triangle(p, QPointF(m.x() + 4, m.y()), 8, 12, false);
    p.drawRect(QRectF(m.x() - 6.5, m.y() - 6, 2.5, 12));
}

void volumeDown(QPainter& p, QPointF m, const QColor& c) { speakerWith(p, m, c, Icon::VolumeDown); }
void volumeUp(QPainter& p, QPointF m, const QColor& c) { speakerWith(p, m, c, Icon::VolumeUp); }
void mute(QPainter& p, QPointF m, const QColor& c) { speakerWith(p, m, c, Icon::Mute); }
void back(QPainter& p, QPointF m, const QColor&) { arrow(p, m, false); }
void forward(QPainter& p, QPointF m, const QColor&) { arrow(p, m, true); }

void refresh(QPainter& p, QPointF m, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(m.x() - 7, m.y() - 7, 14, 14), 60 * 16, 280 * 16);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(m.x() + 2, m.y() - 10) << QPointF(m.x() + 8, m.y() - 6) << QPointF(m.x() + 2, m.y() - 2);
    p.drawPolygon(head);
}

void star(QPainter& p, QPointF m, const QColor&) {
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal a = M_PI / 2 + i * M_PI / 5;
        const qreal rad = i % 2 == 0 ? 8 : 3.5;
        points << QPointF(m.x() + rad * std::cos(a), m.y() - rad * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.drawPolygon(points);
}

void search(QPainter& p, QPointF m, const QColor&) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(m.x() - 2, m.y() - 2), 5.5, 5.5);
    p.drawLine(QPointF(m.x() + 2, m.y() + 2), QPointF(m.x() + 7, m.y() + 7));
}

void mail(QPainter& p, QPointF m, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6));
    p.drawRect(QRectF(m.x() - 8, m.y() - 5.5, 16, 11));
    p.drawLine(QPointF(m.x() - 8, m.y() - 5.5), QPointF(m.x(), m.y() + 1));
    p.drawLine(QPointF(m.x() + 8, m.y() - 5.5), QPointF(m.x(), m.y() + 1));
}

void home(QPainter& p, QPointF m, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF house;
    house << QPointF(m.x() - 8, m.y()) << QPointF(m.x(), m.y() - 8) << QPointF(m.x() + 8, m.y());
    p.drawPolyline(house);
    p.drawRect(QRectF(m.x() - 5.5, m.y(), 11, 7.5));
}

void monitor(QPainter& p, QPointF m, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6));
    p.drawRoundedRect(QRectF(m.x() - 8, m.y() - 7, 16, 11), 1.5, 1.5);
    p.drawLine(QPointF(m.x() - 4, m.y() + 8), QPointF(m.x() + 4, m.y() + 8));
    p.drawLine(QPointF(m.x(), m.y() + 4), QPointF(m.x(), m.y() + 8));
}

void calculator(QPainter& p, QPointF m, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6));
    p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 8, 12, 16), 2, 2);
    p.drawLine(QPointF(m.x() - 3, m.y() - 4), QPointF(m.x() + 3, m.y() - 4));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) p.drawPoint(QPointF(m.x() - 2.5 + 5 * col, m.y() + 1 + 4 * row));
    }
}

struct IconEntry {
    Icon icon;
    IconPainter paint;
};

constexpr IconEntry kIcons[] = {
    {Icon::Note, note},         {Icon::PlayPause, playPause},         {Icon::Stop, stop},
    {Icon::NextTrack, nextTrack}, {Icon::PreviousTrack, previousTrack}, {Icon::VolumeDown, volumeDown},
    {Icon::VolumeUp, volumeUp}, {Icon::Mute, mute},                   {Icon::Back, back},
    {Icon::Forward, forward},   {Icon::Refresh, refresh},             {Icon::Star, star},
    {Icon::Search, search},     {Icon::Mail, mail},                   {Icon::Home, home},
    {Icon::Monitor, monitor},   {Icon::Calculator, calculator},
};

} // namespace

void drawIcon(QPainter& p, const QRectF& box, Icon icon, std::string_view mark, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    if (icon == Icon::Mark) {
        const QString s = QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()));
        p.setBrush(Qt::NoBrush);
        text(p, box, s, fittingFont(s, int(box.width()) - 4, 10, true), c);
    }
    for (const IconEntry& entry : kIcons) {
        if (entry.icon == icon) entry.paint(p, box.center(), c);
    }
    p.restore();
}

} // namespace zelvik::res
