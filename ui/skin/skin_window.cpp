#include "ui/skin/skin_window.h"

#include "forms/window_tables.h"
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

SkinWindow::SkinWindow(std::string language, size_t elementCount, QWidget* parent)
    : QDialog(parent), elements_(elementCount), language_(std::move(language)) {
    setWindowFlags(parent ? (Qt::Dialog | Qt::FramelessWindowHint) : (Qt::Window | Qt::FramelessWindowHint));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the elements take the keyboard focus through the window
    installSkinAccessibility();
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
    preparingRatio_ = devicePixelRatioF();
    preparing_ = app->imageLater(pictures.normal, preparingRatio_);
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

void SkinWindow::forgetDrawn(qreal ratio) {
    pictures_ = {};
    drawnParts_ = {};
    whole_ = {};
    picturesRatio_ = ratio;
}

void SkinWindow::dropPictures() {
    forgetDrawn(0);
    preparing_ = {};
}

const QImage& SkinWindow::picture(Look look, const QRegion& needed) {
    // Drawn for another ratio, the pictures are drawn again (the one drawn ahead is kept: it is
    // taken only if it was drawn for this ratio).
    const qreal ratio = devicePixelRatioF();
    if (ratio != picturesRatio_) forgetDrawn(ratio);
    const std::array<int, 3> ids{pictureIds_.normal, pictureIds_.hover, pictureIds_.selected};
    const auto index = static_cast<size_t>(look);
    QImage& drawn = pictures_[index];
    const SkinResources* app = SkinResources::instance();
    if (ids[index] <= 0 || !app) return drawn;
    if (whole_[index]) return drawn;

    // A look that names the picture of a look drawn whole shares it.
    if (index != 0 && ids[index] == ids[0]) picture(Look::Normal);
    for (size_t other = 0; other < ids.size(); ++other) {
        if (other != index && ids[other] == ids[index] && whole_[other]) {
            whole_[index] = true;
            return drawn = pictures_[other];
        }
    }
    if (look == Look::Normal || onWayland()) {
        // Drawn whole: the ground of every paint; under Wayland every picture, keyed out whole.
        if (look == Look::Normal && preparing_.valid()) {
            QImage prepared = preparing_.get();
            if (preparingRatio_ == ratio) drawn = std::move(prepared);
        }
        if (drawn.isNull()) drawn = app->image(ids[index], ratio);
        if (onWayland()) drawn = keyedOut(drawn, shapeKey_);
        whole_[index] = true;
        return drawn;
    }
    if (drawn.isNull()) drawn = app->blankImage(ids[index], ratio);
    const QRegion missing = needed - drawnParts_[index];
    if (!missing.isEmpty()) {
        const QRect part = missing.boundingRect();
        app->drawImagePart(ids[index], drawn, part);
        drawnParts_[index] += part;
    }
    return drawn;
}

void SkinWindow::copyFromPicture(QPainter& painter, Look look, const QRect& r) {
    const QImage& source = picture(look, r);
    if (!source.isNull()) painter.drawImage(QRectF(r), source, pixelRect(source, r));
}

void SkinWindow::hideEvent(QHideEvent* event) {
    // A hidden window (in the notification area, or closed) holds no pictures; they are drawn again
    // when it shows.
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
    // The parts of the hover and pressed looks this paint shows, drawn in one go each.
    QRegion hover, pressed;
    for (const SkinElement& e : elements_) {
        if (e.id <= 0 || !isActive(e)) continue;
        if (e.selected) {
            pressed += toQRect(e.rect);
        } else if (!e.label && e.contains(pointer_.x(), pointer_.y()) && highlightsOnHover(e)) {
            hover += toQRect(e.rect);
        }
    }
    const QImage& normal = picture(Look::Normal);
    if (!pressed.isEmpty()) picture(Look::Selected, pressed);
    if (!hover.isEmpty()) picture(Look::Hover, hover);
    QPainter painter(this);
    if (!normal.isNull()) painter.drawImage(0, 0, normal);
    for (const SkinElement& e : elements_) {
        if (e.id <= 0 || !isActive(e)) continue;
        const QRect r = toQRect(e.rect);
        if (e.selected) {
            copyFromPicture(painter, Look::Selected, r);
        } else if (!e.label && e.contains(pointer_.x(), pointer_.y()) && highlightsOnHover(e)) {
            copyFromPicture(painter, Look::Hover, r);
        }
        if ((e.label || e.row) && e.visible) drawCaption(painter, e);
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
    if (id > 0) onCommand(id);
}

} // namespace zelvik
