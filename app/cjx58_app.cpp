/*
 * Loads the pictures through a replaceable source, converts them to one pixel format and keeps
 * them, with masks, a brush and a ladder of fonts, for other code to borrow. The constructor loads
 * nothing: image() and mask() give a null image until initInstance() has run, and again after
 * release(). Numbers out of range get a fallback, not an error.
 */
#include "app/cjx58_app.h"

#include "model/configuration_model.h"
#include "model/function_catalogue.h"
#include "res/zelvik_res.h"
#include "ui/skin/image_ops.h"
#include "ui/tables/window_tables.h"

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

CJX58App::CJX58App(PictureSource source)
    : source_(source ? std::move(source) : PictureSource(&res::picture)), previous_(gInstance) {
    gInstance = this;
}

CJX58App::~CJX58App() {
    release();
    // Instances can nest: destroying the newest brings back the one before it, while destroying an
    // older one leaves the current pointer alone.
    if (gInstance == this) gInstance = previous_;
}

CJX58App* CJX58App::instance() { return gInstance; }

bool CJX58App::initInstance(ConfigurationModel& model) {
    missing_.clear();
    for (int id : tables::pictureLoadOrder()) {
        QImage img = source_(id);
        if (img.isNull()) {
            missing_.push_back(id);
            continue;
        }
        images_[id] = img.convertToFormat(QImage::Format_RGB32);
    }
    // Must follow the loading loop, since image() looks the sources up in images_; area 3 takes
    // AreaMaskSource1 + 2.
    for (int area = 1; area <= 3; ++area) masks_[area] = makeMask(image(tables::picture::AreaMaskSource1 + area - 1));
    spareMask_ = makeMask(image(tables::picture::Spare137));

    brush_ = QBrush(QColor(20, 20, 20));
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
    return fonts_[static_cast<size_t>(std::clamp(index, 0, kFontCount - 1))];
}

} // namespace zelvik
