/*
 * Holds the shared pictures' availability, the dark brush and the fonts, and sets the look of Qt's
 * own windows. Construction only registers the instance; initInstance must run before any picture
 * can be had, since it fills the set that image, imageLater, paintPart and shape consult. After
 * release those calls answer with nothing, while the brush and the fonts are unaffected.
 */
#include "ui/skin/skin_resources.h"

#include "forms/window_tables.h"
#include "res/zelvik_res.h"
#include "ui/skin/focus_mark.h"
#include "ui/skin/image_ops.h"
#include "ui/skin/skin_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <algorithm>
#include <utility>

namespace zelvik {
namespace {

SkinResources* gInstance = nullptr;

QFont ladderFont(int height) {
    QFont f;
    // Faces that hold Latin and Chinese glyphs alike, so both languages look the same size.
    f.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC", "Microsoft YaHei",
                   "PingFang SC", "DejaVu Sans"});
    // Height 0 keeps Qt's default size, since setPixelSize needs a value above zero.
    if (height > 0) f.setPixelSize(height);
    return f;
}

} // namespace

SkinResources::SkinResources() : SkinResources(tables::pictureLoadOrder()) {}

SkinResources::SkinResources(std::vector<tables::PictureId> pictures) : pictures_(std::move(pictures)), previous_(gInstance) {
    gInstance = this;
}

SkinResources::~SkinResources() {
    release();
    // Instances must end in the reverse order of their making: the pointer handed back is not
    // checked for being alive.
    if (gInstance == this) gInstance = previous_;
}

SkinResources* SkinResources::instance() { return gInstance; }

void SkinResources::applyPlatformLook() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QPalette p;
    const QColor ground(32, 32, 36), base = toQColor(tables::kDarkGround), text(220, 220, 224),
                 accent = toQColor(tables::kAccentOrange);
    p.setColor(QPalette::Window, ground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(28, 28, 32));
    p.setColor(QPalette::ToolTipBase, QColor(48, 48, 54));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, toQColor(tables::kDimText));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(48, 48, 54));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, accent);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, QColor(20, 12, 4));
    p.setColor(QPalette::Light, QColor(70, 70, 78));
    p.setColor(QPalette::Midlight, QColor(58, 58, 64));
    p.setColor(QPalette::Mid, QColor(40, 40, 46));
    p.setColor(QPalette::Dark, QColor(18, 18, 20));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Set after the general colours, because setColor without a group writes the disabled group
    // too and would undo these.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(110, 110, 116));
    }
    QApplication::setPalette(p);
    QApplication::setFont(ladderFont(SkinResources::kTextFont));
    // Qt's own windows mark the focus as the skinned ones do, apart from the default button.
    showFocusMarks();
}

bool SkinResources::initInstance() {
    missing_.clear();
    available_.clear();
    released_ = false;
    // The loop does not stop at the first gap, so missing_ lists every absent picture in load
    // order. A second call starts afresh and also lifts an earlier release().
    for (const tables::PictureId id : pictures_) {
        if (res::hasPicture(id)) {
            available_.insert(id);
        } else {
            missing_.push_back(id);
        }
    }
    brush_ = QBrush(toQColor(tables::kDarkGround));
    return missing_.empty();
}

void SkinResources::release() {
    released_ = true;
    available_.clear();
}

QImage SkinResources::image(tables::PictureId id, qreal ratio) const {
    if (released_ || !available_.count(id)) return {};
    return res::picture(id, ratio);
}

std::future<QImage> SkinResources::imageLater(tables::PictureId id, qreal ratio) const {
    if (released_ || !available_.count(id)) return {};
    // The lambda captures copies of id and ratio and not this, so the worker touches no member of
    // this object. The future comes from std::async, so destroying it unread waits until the
    // drawing has ended.
    return std::async(std::launch::async, [id, ratio] { return res::picture(id, ratio); });
}

void SkinResources::paintPart(QPainter& painter, tables::PictureId id, const QRect& part) const {
    if (released_ || !available_.count(id)) return;
    res::paintPicturePart(painter, id, part);
}

QRegion SkinResources::shape(tables::PictureId id) const {
    if (released_ || !available_.count(id)) return {};
    return res::pictureShape(id);
}

QImage SkinResources::mask(int area, qreal ratio) const {
    // Checked before areaMask is asked, so only 1, 2 and 3 reach it.
    if (area < 1 || area > 3) return {};
    return makeMask(image(tables::picture::areaMask(area), ratio));
}

const QFont& SkinResources::font(int index) const {
    // An index of 25 gives font 19 and -3 gives font 0. The reference returned points into fonts_,
    // so it lives as long as this object.
    const auto i = static_cast<size_t>(std::clamp(index, 0, kFontCount - 1));
    // The fonts and their made flags are mutable caches filled from a const method without a lock,
    // so call this from the GUI thread only.
    if (!fontMade_[i]) {
        fonts_[i] = ladderFont(static_cast<int>(i));
        fontMade_[i] = true;
    }
    return fonts_[i];
}

} // namespace zelvik
