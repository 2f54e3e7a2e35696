#include "ui/skin/skin_window.h"

#include "ui/skin/cjx58_app.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace zelvik {
namespace {

QRect toQRect(const KeyRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The picture with every pixel of the shape colour fully transparent (exactly that colour, so no
// blend of it stays at the edge) and all others opaque.
QImage keyedOut(const QImage& picture, QRgb shapeKey) {
    if (picture.isNull()) return picture;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(qRed(shapeKey), qGreen(shapeKey), qBlue(shapeKey));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            line[x] = (line[x] | 0xFF000000u) == key ? 0u : (line[x] | 0xFF000000u);
        }
    }
    return out;
}

} // namespace

SkinWindow::SkinWindow(ConfigurationModel& model, size_t elementCount, QWidget* parent)
    : QDialog(parent), model_(model), elements_(elementCount) {
    setWindowFlags(parent ? (Qt::Dialog | Qt::FramelessWindowHint) : (Qt::Window | Qt::FramelessWindowHint));
    setMouseTracking(true);
    if (onWayland()) {
        // A compositor always exists there: the corners are drawn transparent, the mask only
        // keeps the pointer out of them.
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

bool SkinWindow::onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

const SkinElement* SkinWindow::elementById(int id) const {
    for (const SkinElement& e : elements_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

SkinElement* SkinWindow::mutableElementById(int id) {
    for (SkinElement& e : elements_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

QString SkinWindow::text(const BilingualText& t) const { return uiText(t, model_.language); }

void SkinWindow::invalidateElement(const SkinElement& e) { update(toQRect(e.rect)); }

bool SkinWindow::isActive(const SkinElement&) const { return true; }

void SkinWindow::paintExtras(QPainter&) {}

ElementFilter SkinWindow::filter() const {
    return [this](const SkinElement& e) { return isActive(e); };
}

void SkinWindow::setSkin(const QImage& normal, const QImage& hover, const QImage& selected, QRgb shapeKey) {
    shapeKey_ = shapeKey;
    setPictures(normal, hover, selected);
    if (normal.isNull()) return;
    setFixedSize(normal.size());
    setMask(QBitmap::fromImage(normal.createMaskFromColor(shapeKey, Qt::MaskInColor)));
    // A Wayland client cannot place its windows; the compositor does.
    if (onWayland()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - normal.width()) / 2, area.top() + (area.height() - normal.height()) / 2);
    }
}

void SkinWindow::setPictures(const QImage& normal, const QImage& hover, const QImage& selected) {
    const bool translucent = onWayland();
    normalPicture_ = translucent ? keyedOut(normal, shapeKey_) : normal;
    hoverPicture_ = translucent ? keyedOut(hover, shapeKey_) : hover;
    selectedPicture_ = translucent ? keyedOut(selected, shapeKey_) : selected;
}

HitAnswer SkinWindow::hitTestAt(QPoint client) {
    pointer_ = client;
    std::vector<size_t> changed;
    const HitAnswer answer = skinHitTest(elements_, client.x(), client.y(), width(), height(), &changed, filter());
    if (repaintsOnHover()) {
        for (size_t i : changed) invalidateElement(elements_[i]);
    }
    afterHitTest();
    return answer;
}

void SkinWindow::drawCaption(QPainter& painter, const SkinElement& e) const {
    const tables::Rgb c = e.selected ? e.selectedTextColour : e.textColour;
    const CJX58App* app = CJX58App::instance();
    painter.setFont(app ? app->font(e.fontIndex) : font());
    painter.setPen(toQColor(c));
    const int align = (e.alignment == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(toQRect(e.rect), align, QString::fromStdString(e.caption.in(model_.language)));
}

void SkinWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!normalPicture_.isNull()) painter.drawImage(0, 0, normalPicture_);
    for (const SkinElement& e : elements_) {
        if (e.id <= 0 || !isActive(e)) continue;
        const QRect r = toQRect(e.rect);
        if (e.selected) {
            painter.drawImage(r, selectedPicture_, r);
        } else if (!e.label && e.contains(pointer_.x(), pointer_.y()) && highlightsOnHover(e)) {
            painter.drawImage(r, hoverPicture_, r);
        }
        if ((e.label || e.row) && e.visible) drawCaption(painter, e);
    }
    paintExtras(painter);
}

void SkinWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    if (hitTestAt(event->position().toPoint()) == HitAnswer::Caption) {
        // Any free point moves the window: by the window manager where there is one, else here in
        // the mouse handlers. Wayland allows nothing but the compositor's move.
        if (windowHandle() && windowHandle()->startSystemMove()) return;
        if (onWayland()) return;
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void SkinWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    hitTestAt(event->position().toPoint());
}

void SkinWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QDialog::mouseReleaseEvent(event);
    if (dragging_) {
        dragging_ = false;
        return;
    }
    const QPoint p = event->position().toPoint();
    const int32_t id = skinClickedId(elements_, p.x(), p.y(), filter());
    if (id > 0) onCommand(id);
}

} // namespace zelvik
