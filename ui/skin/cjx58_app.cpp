/*
 * Loads the window pictures through a replaceable source, makes the area masks from them, sets up
 * a brush and a ladder of fonts, and lends them all out by reference. initInstance() fills these
 * stores and release() empties the pictures and masks, so image() and mask() give a null image
 * before the one and after the other; the brush and fonts stay. applyPlatformLook() needs no
 * instance: it changes only the application's style, palette and font.
 */
#include "ui/skin/cjx58_app.h"

#include "forms/window_tables.h"
#include "model/configuration_model.h"
#include "model/function_catalogue.h"
#include "res/zelvik_res.h"
#include "ui/skin/image_ops.h"
#include "ui/skin/skin_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <algorithm>

namespace zelvik {
namespace {

CJX58App* gInstance = nullptr;
const QImage kNoImage;

QFont ladderFont(int height) {
    QFont f;
    // Faces that hold Latin and Chinese glyphs alike, so both languages look the same size.
    f.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC", "Microsoft YaHei",
                   "PingFang SC", "DejaVu Sans"});
    if (height > 0) f.setPixelSize(height);
    return f;
}

} // namespace

// previous_ takes the old gInstance before the body overwrites it, so the destructor can put it
// back. An empty source falls back to res::picture, so initInstance() calls source_ unchecked.
CJX58App::CJX58App(PictureSource source)
    : source_(source ? std::move(source) : PictureSource(&res::picture)), previous_(gInstance) {
    gInstance = this;
}

CJX58App::~CJX58App() {
    release();
    if (gInstance == this) gInstance = previous_;
}

CJX58App* CJX58App::instance() { return gInstance; }

void CJX58App::applyPlatformLook() {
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
    // Has to follow the calls above: setColor() without a group sets the disabled group too and
    // would undo these greys.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(110, 110, 116));
    }
    QApplication::setPalette(p);
    QApplication::setFont(ladderFont(CJX58App::kTextFont));
}

bool CJX58App::initInstance(ConfigurationModel& model) {
    missing_.clear();
    for (int id : tables::pictureLoadOrder()) {
        QImage img = source_(id);
        if (img.isNull()) {
            // Loading goes on after a gap, so that missing_ lists every absent picture, not just
            // the first.
            missing_.push_back(id);
            continue;
        }
        images_[id] = img.convertToFormat(QImage::Format_RGB32);
    }
    // Needs the pictures loaded above. Area 1 uses the id AreaMaskSource1 and area 3 that id plus
    // 2; slot 0 stays a null image.
    for (int area = 1; area <= 3; ++area) masks_[area] = makeMask(image(tables::picture::AreaMaskSource1 + area - 1));
    spareMask_ = makeMask(image(tables::picture::Spare137));

    brush_ = QBrush(toQColor(tables::kDarkGround));
    // The index is the pixel height: kTextFont picks the 13 pixel font.
    for (int i = 0; i < kFontCount; ++i) fonts_[static_cast<size_t>(i)] = ladderFont(i);

    buildCatalogue(model);
    return missing_.empty();
}

void CJX58App::release() {
    images_.clear();
    for (QImage& m : masks_) m = QImage();
    spareMask_ = QImage();
}

const QImage& CJX58App::image(int id) const {
    const auto it = images_.find(id);
    return it == images_.end() ? kNoImage : it->second;
}

const QImage& CJX58App::mask(int area) const {
    return area >= 1 && area <= 3 ? masks_[static_cast<size_t>(area)] : kNoImage;
}

const QFont& CJX58App::font(int index) const {
    // An index of 25 gives font 19, and -1 gives font 0.
    return fonts_[static_cast<size_t>(std::clamp(index, 0, kFontCount - 1))];
}

} // namespace zelvik
