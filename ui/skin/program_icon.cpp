/*
 * Serves icon requests through an engine without any state: painting works out the size in device
 * pixels, has the pixmap method draw a picture of that size, and puts it in place.
 */
#include "ui/skin/program_icon.h"

#include "res/zelvik_res.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace zelvik {
namespace {

class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The shorter side sets the icon's edge: for 32 x 20 a 20 x 20 picture is asked for, which
        // then sits at x = (32 - 20) / 2 = 6, y = 0.
        const int edge = std::min(size.width(), size.height());
        if (edge <= 0) return {};
        QPixmap drawn = QPixmap::fromImage(res::programIcon(edge));
        if (drawn.size() == size) return drawn;
        // The icon is square: centre it in a rectangle that is not.
        QPixmap out(size);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.drawPixmap((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2, drawn);
        return out;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // On a screen of ratio 2, a 24 x 24 rectangle gets a 48 x 48 picture; marking it with the
        // ratio makes it cover 24 x 24 again, at full sharpness.
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("zelvik-program-icon"); }
};

} // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }

} // namespace zelvik
