#include "ui/skin/skin_window.h"

#include "forms/window_tables.h"
#include "res/qt_rect.h"
#include "ui/skin/held_keys.h"
#include "ui/skin/skin_accessible.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/image_ops.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace zelvik {
namespace {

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

SkinWindow::SkinWindow(std::string language, size_t elementCount, QWidget* parent)
    : QDialog(parent), elements_(elementCount), language_(std::move(language)) {
    setWindowFlags(parent ? (Qt::Dialog | Qt::FramelessWindowHint) : (Qt::Window | Qt::FramelessWindowHint));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the elements take the keyboard focus through the window
    installSkinAccessibility();
    HeldKeys::watch(); // a key held while a window opens does nothing in it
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

QString SkinWindow::text(const BilingualText& t) const { return uiText(t, language_); }

void SkinWindow::setLanguage(std::string language) {
    if (language == language_) return;
    language_ = std::move(language);
    update();
    announceAccessibleNames(this);
}

void SkinWindow::invalidateElement(const SkinElement& e) { update(toQRect(e.rect)); }

bool SkinWindow::isActive(const SkinElement&) const { return true; }

void SkinWindow::paintExtras(QPainter&) {}

ElementFilter SkinWindow::filter() const {
    return [this](const SkinElement& e) { return isActive(e); };
}

void SkinWindow::setSkin(SkinPictures pictures, QRgb shapeKey) {
    shapeKey_ = shapeKey;
    setPictures(pictures);
    const SkinResources* app = SkinResources::instance();
    const QRegion shape = app ? app->shape(pictures.normal) : QRegion();
    if (shape.isEmpty()) return;
    ahead_ = app->imageLater(pictures.normal, devicePixelRatioF());
    const tables::PictureSize size = tables::pictureSize(pictures.normal);
    setFixedSize(size.width, size.height);
    setMask(shape);
    // A Wayland client cannot place its windows; the compositor does.
    if (onWayland()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - size.width) / 2, area.top() + (area.height() - size.height) / 2);
    }
}

void SkinWindow::setPictures(SkinPictures pictures) {
    pictureIds_ = pictures;
    dropPictures();
    update();
}

void SkinWindow::dropPictures() {
    shown_ = QImage();
    ahead_ = {};
}

tables::PictureId SkinWindow::pictureOf(Look look) const {
    switch (look) {
    case Look::Hover: return pictureIds_.hover;
    case Look::Selected: return pictureIds_.selected;
    case Look::Normal: break;
    }
    return pictureIds_.normal;
}

SkinWindow::Look SkinWindow::lookOf(const SkinElement& e) const {
    if (e.id <= 0 || !isActive(e)) return Look::Normal;
    if (e.selected) return Look::Selected;
    if (!e.label && e.contains(pointer_.x(), pointer_.y()) && highlightsOnHover(e)) return Look::Hover;
    return Look::Normal;
}

const QImage& SkinWindow::shownPicture() {
    const SkinResources* app = SkinResources::instance();
    const qreal ratio = devicePixelRatioF();
    if (!app) return shown_;
    if (shown_.isNull() || shown_.devicePixelRatio() != ratio) {
        // The one drawn ahead, if it was drawn for this ratio.
        shown_ = ahead_.valid() ? ahead_.get() : QImage();
        if (shown_.isNull() || shown_.devicePixelRatio() != ratio)
            shown_ = app->image(pictureIds_.normal, ratio);
        // Under Wayland the corners are transparent; the looks lie inside them.
        if (onWayland()) shown_ = keyedOut(shown_, shapeKey_);
        looks_.assign(elements_.size(), Look::Normal);
    }
    if (shown_.isNull()) return shown_;

    // Where an element's look has changed, its rectangle is painted again: from the normal picture
    // when it shows that, then the look of every element there that shows another, in their order.
    std::vector<size_t> changed;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const Look look = lookOf(elements_[i]);
        if (look == looks_[i]) continue;
        looks_[i] = look;
        changed.push_back(i);
    }
    if (changed.empty()) return shown_;
    QPainter painter(&shown_);
    for (const size_t c : changed) {
        const QRect r = toQRect(elements_[c].rect);
        painter.save();
        painter.setClipRect(r);
        if (looks_[c] == Look::Normal) app->paintPart(painter, pictureIds_.normal, r);
        for (size_t i = 0; i < elements_.size(); ++i) {
            const QRect place = toQRect(elements_[i].rect);
            if (looks_[i] != Look::Normal && place.intersects(r))
                app->paintPart(painter, pictureOf(looks_[i]), place);
        }
        painter.restore();
    }
    return shown_;
}

void SkinWindow::paintLook(QPainter& painter, Look look, const QRect& r) {
    if (const SkinResources* app = SkinResources::instance()) app->paintPart(painter, pictureOf(look), r);
}

void SkinWindow::hideEvent(QHideEvent* event) {
    // A hidden window (in the notification area, or closed) holds no picture; it is drawn again
    // when the window shows.
    dropPictures();
    QDialog::hideEvent(event);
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
    const SkinResources* app = SkinResources::instance();
    painter.setFont(app ? app->font(e.fontIndex) : font());
    painter.setPen(toQColor(c));
    const int align = (e.alignment == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(toQRect(e.rect), align, QString::fromStdString(e.caption.in(language_)));
}

void SkinWindow::paintEvent(QPaintEvent*) {
    const QImage& picture = shownPicture();
    QPainter painter(this);
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
    for (const SkinElement& e : elements_) {
        if (e.id > 0 && isActive(e) && (e.label || e.row) && e.visible) drawCaption(painter, e);
    }
    paintExtras(painter);
    paintFocusMark(painter);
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
    if (id <= 0) return;
    focusClicked(id);
    onCommand(id);
}

void SkinWindow::focusClicked(int id) {
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].id == id && isReachable(elements_[i])) {
            focusElement(static_cast<int>(i));
            return;
        }
    }
}

} // namespace zelvik
