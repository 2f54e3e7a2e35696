// SkinResources: the shared drawing resources of the configurator and its start-up order.
//
// Made once after the QApplication, before any window; every window reads its pictures, the area
// masks, the dark brush and the font ladder from instance(). Start-up only checks that the picture
// library has every picture: a picture is drawn when a window asks for it, at that window's device
// pixel ratio, and the window holds it for as long as it needs it, so nothing is drawn or held
// for a window that never opens. Fonts are made on first use. Nothing may be kept past release().
#pragma once

#include "forms/window_tables.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QRegion>

#include <array>
#include <bitset>
#include <future>
#include <set>
#include <vector>

class QPainter;

namespace zelvik {

class SkinResources {
public:
    static constexpr int kFontCount = 20;
    static constexpr int kTextFont = 13;

    // The program's pictures (tables::pictureLoadOrder()), drawn by the picture library ZelvikRES.
    SkinResources();
    // Start-up needs these pictures instead (a test names one the library does not draw).
    explicit SkinResources(std::vector<tables::PictureId> pictures);
    ~SkinResources();
    SkinResources(const SkinResources&) = delete;
    SkinResources& operator=(const SkinResources&) = delete;

    // The dark, orange-accented look for the platform's own dialogs (message boxes, file dialogs,
    // menus), so they match the skinned windows. Call once after the QApplication exists.
    static void applyPlatformLook();

    // The one instance while it exists, else nullptr.
    static SkinResources* instance();

    // Start-up steps: check that the library has the pictures (the 38, in their order) and make
    // the brush. False when a picture is missing: missingPictures() names them, and the program
    // must end without opening a window.
    bool initInstance();
    const std::vector<tables::PictureId>& missingPictures() const { return missing_; }

    // Ends the drawing resources (the last start-up step): every picture asked for afterwards is
    // null. Safe to call twice.
    void release();

    // The picture drawn for the device pixel ratio (see res/zelvik_res.h): 32-bit RGB, carrying
    // the ratio. A null image for an id the start-up did not find, and after release().
    QImage image(tables::PictureId id, qreal ratio = 1.0) const;
    // image() drawn on a worker thread, for a picture a window will need soon: drawing it overlaps
    // with making the window. Only the library's drawing runs there (painting on a QImage, text
    // included, is safe outside the GUI thread). No future (not valid()) where image() is null.
    std::future<QImage> imageLater(tables::PictureId id, qreal ratio) const;
    // Paints the logical rectangle `part` of window picture `id` with a painter on a window that
    // shows the picture (see res::paintPicturePart): how a window shows its hover and pressed looks
    // under the elements that have them. Nothing for an id the start-up did not find, and after
    // release().
    void paintPart(QPainter& painter, tables::PictureId id, const QRect& part) const;
    // The outline of a window picture in logical pixels (empty as image() is null).
    QRegion shape(tables::PictureId id) const;
    // The mask of backlight area 1-3 at the ratio; a null image for any other index (0 means no image).
    QImage mask(int area, qreal ratio = 1.0) const;
    // The dark ground of edit controls (tables::kDarkGround).
    const QBrush& brush() const { return brush_; }
    // Font i has a character height of i pixels (index clamped to 0..19; font 0 has the default height).
    const QFont& font(int index) const;

private:
    std::vector<tables::PictureId> pictures_; // what start-up checks
    std::set<tables::PictureId> available_;
    bool released_ = false;
    QBrush brush_;
    mutable std::array<QFont, kFontCount> fonts_{};
    mutable std::bitset<kFontCount> fontMade_;
    std::vector<tables::PictureId> missing_;
    SkinResources* previous_; // an instance made while another exists (tests) hands back on destruction
};

} // namespace zelvik
