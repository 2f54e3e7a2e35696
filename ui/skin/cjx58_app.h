// CJX58App: the shared drawing resources of the configurator and its start-up order.
//
// Made once after the QApplication, before any window; every window reads its pictures, the area
// masks, the dark brush and the font ladder from instance(). Nothing may be kept past release().
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace zelvik {

class ConfigurationModel;

class CJX58App {
public:
    using PictureSource = std::function<QImage(int id)>;

    static constexpr int kFontCount = 20;
    static constexpr int kTextFont = 13;

    // The pictures come from the given source; by default the picture library ZelvikRES.
    explicit CJX58App(PictureSource source = {});
    ~CJX58App();
    CJX58App(const CJX58App&) = delete;
    CJX58App& operator=(const CJX58App&) = delete;

    // The dark, orange-accented look for the platform's own dialogs (message boxes, file dialogs,
    // menus), so they match the skinned windows. Call once after the QApplication exists.
    static void applyPlatformLook();

    // The one instance while it exists, else nullptr.
    static CJX58App* instance();

    // Start-up steps: load the 38 pictures in their order, make the masks of 134-136 (and 137),
    // make the brush and the fonts, build the function catalogue into the model (which starts the
    // run in Chinese). False when a picture is missing: missingPictures() names them, and the
    // program must end without opening a window.
    bool initInstance(ConfigurationModel& model);
    const std::vector<int>& missingPictures() const { return missing_; }

    // Releases every picture and mask (the last start-up step). Safe to call twice.
    void release();

    // A loaded picture; a null image for an id never loaded.
    const QImage& image(int id) const;
    // The mask of backlight area 1-3; a null image for any other index (0 means no image).
    const QImage& mask(int area) const;
    // The dark ground of edit controls (tables::kDarkGround).
    const QBrush& brush() const { return brush_; }
    // Font i has a character height of i pixels (index clamped to 0..19; font 0 has the default height).
    const QFont& font(int index) const;

private:
    PictureSource source_;
    std::map<int, QImage> images_;
    std::array<QImage, 4> masks_{};
    QImage spareMask_; // made from 137 and never used, as the start-up order has it
    QBrush brush_;
    std::array<QFont, kFontCount> fonts_{};
    std::vector<int> missing_;
    CJX58App* previous_; // an instance made while another exists (tests) hands back on destruction
};

} // namespace zelvik
