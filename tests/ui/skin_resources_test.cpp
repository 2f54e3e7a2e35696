/*
 * Holds the drawn pictures against the tables that describe them, pixel by pixel. The tables
 * supply picture ids, sizes and element rectangles, res draws a picture at a given ratio, and the
 * tests compare the two for colour keys, hover and pressed looks, masks and outlines. Tests at
 * fractional ratios depend on two opposite roundings: devicePixelsOf takes each device pixel a
 * logical pixel touches, innerPixels only those wholly covered. The first start-up test also needs
 * a SkinResources instance that exists before it runs.
 */
#include "forms/window_tables.h"
#include "res/qt_rect.h"
#include "res/zelvik_res.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/image_ops.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace zelvik {
namespace {

using tables::Look;

// Alpha is forced to 255 so that a pixel compares equal to the opaque colour constants whatever
// the image stores in its alpha byte.
std::set<QRgb> coloursOf(const QImage& img) {
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y) | 0xFF000000u);
    }
    return colours;
}

// QRect's bottom and right are inclusive, hence <=. An empty rectangle finds nothing, and the
// rectangle must lie inside the image, because QImage::pixel has no valid result outside it.
bool anyPixel(const QImage& img, const QRect& r, QRgb colour) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((img.pixel(x, y) | 0xFF000000u) == colour) return true;
        }
    }
    return false;
}

TEST(ImageOpsTest, MaskKeepsOnlyMarkerPixels) {
    QImage all(8, 4, QImage::Format_RGB32);
    all.fill(kMarkerColour);
    EXPECT_EQ(makeMask(all), all) << "a source of marker pixels only is copied unchanged";

    QImage none(8, 4, QImage::Format_RGB32);
    none.fill(qRgb(255, 1, 4)); // one step from the marker
    EXPECT_EQ(coloursOf(makeMask(none)), std::set<QRgb>{kMaskGroundColour});

    // QImage shares its data until written to, so setPixel gives mixed its own copy and leaves
    // none as it was.
    QImage mixed = none;
    mixed.setPixel(3, 2, kMarkerColour);
    const QImage mask = makeMask(mixed);
    EXPECT_EQ(mask.pixel(3, 2) | 0xFF000000u, kMarkerColour);
    // Exactly two colours: the single marker pixel and the ground that replaces the other 31 of
    // the 8 x 4 pixels.
    EXPECT_EQ(coloursOf(mask).size(), 2u);
    EXPECT_TRUE(makeMask(QImage()).isNull());
}

TEST(ImageOpsTest, RecolourPaintsOnlyMarkerPixels) {
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, kMarkerColour);
    // Two near misses sit between the marker pixels: this one is one step per channel from the new
    // colour 0, 1, 255, and the next is not quite the marker. Both must come out unchanged, so a
    // match with any tolerance fails.
    img.setPixel(1, 0, qRgb(1, 2, 254));
    img.setPixel(2, 0, qRgb(254, 1, 3));
    img.setPixel(3, 0, kMarkerColour);
    const QImage out = recolour(img, QColor(0, 1, 255));
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 1, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgb(1, 2, 254));
    EXPECT_EQ(out.pixel(2, 0), qRgb(254, 1, 3));
    EXPECT_EQ(out.pixel(3, 0), qRgb(0, 1, 255));
    EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, kMarkerColour) << "the source stays";
}

TEST(StartUpTest, LoadsEveryPictureMakesMasksFontsAndStartsInChinese) {
    const SkinResources* app = SkinResources::instance();
    // ASSERT ends the test here, before a null instance would be dereferenced below.
    ASSERT_NE(app, nullptr);
    for (const tables::PictureId id : tables::pictureLoadOrder()) {
        const tables::PictureSize size = tables::pictureSize(id);
        EXPECT_EQ(app->image(id).size(), QSize(size.width, size.height)) << tables::pictureName(id);
    }
    // Asking for a picture or mask that does not exist gives a null image, not a crash; area
    // numbers start at 1, so 0 has no mask.
    EXPECT_TRUE(app->image(tables::picture::keySettings(8, tables::Look::Normal)).isNull());
    EXPECT_TRUE(app->mask(0).isNull());
    for (int area = 1; area <= 3; ++area) {
        // Both colours must occur: a mask of ground only would mark no key, and one of marker only
        // would mark the whole picture.
        EXPECT_EQ(coloursOf(app->mask(area)), (std::set<QRgb>{kMarkerColour, kMaskGroundColour})) << area;
    }
    EXPECT_EQ(app->font(13).pixelSize(), 13);
    EXPECT_EQ(app->font(1).pixelSize(), 1);
    EXPECT_EQ(app->brush().color(), QColor(20, 20, 20));

    // A second object must load successfully while the first one still exists.
    SkinResources second;
    EXPECT_TRUE(second.initInstance());
}

// The program ends before opening a window when start-up finds a picture missing (app/main.cpp).
TEST(StartUpTest, AMissingPictureIsReported) {
    namespace picture = tables::picture;
    const tables::PictureId noPage = picture::keySettings(8, Look::Normal), noArea = picture::areaMask(4);
    // The list mixes two ids that have pictures with two that do not. Loading goes on after the
    // first gap, so both missing ids are reported, in list order, and page 5, listed after a
    // missing one, is still loaded.
    SkinResources app({picture::mainWindow(Look::Normal), noPage, picture::keySettings(5, Look::Selected), noArea});
    EXPECT_FALSE(app.initInstance());
    EXPECT_EQ(app.missingPictures(), (std::vector<tables::PictureId>{noPage, noArea}));
    EXPECT_EQ(tables::pictureName(noPage), "key-settings-8-normal") << "how the program names it";
    EXPECT_TRUE(app.image(noPage).isNull());
    EXPECT_FALSE(app.image(picture::keySettings(5, Look::Selected)).isNull());
    // Release drops the loaded pictures, after which a picture that was there a moment ago reads
    // as null.
    app.release();
    EXPECT_TRUE(app.image(picture::keySettings(5, Look::Selected)).isNull());
}

// Pictures: the window's shape colour only outside the body, never under an element; every
// clickable element has its own hover and pressed look; hover and normal pictures differ only
// inside elements.
TEST(PicturesTest, ElementsLieInsideTheShapeAndStatesDifferOnlyInElements) {
    struct Window {
        const char* name;
        tables::PictureId normal;
        bool selects; // whether the window has a pressed look
        std::vector<tables::ElementEntry> elements;
        QRgb shape;
    };
    const auto main = tables::mainWindowElements();
    // The element table covers all the key settings pages together, while a picture shows one
    // page, so only the elements on page 1 may be compared with it.
    std::vector<tables::ElementEntry> keyPage1;
    for (const auto& e : tables::keySettingsElements()) {
        if (tables::isOnKeySettingsPage(e.id, 1)) keyPage1.push_back(e);
    }
    // Each row pairs the normal picture with its elements and the colour that marks the area
    // outside its body: blue for main and backlight, red for the rest. Backlight is the one window
    // here without a pressed look.
    const Window windows[] = {
        {"main", tables::picture::mainWindow(Look::Normal), true, {main.begin(), main.end()}, qRgb(0, 0, 255)},
        {"progress", tables::picture::progress(Look::Normal), true, tables::progressElements(), qRgb(255, 0, 0)},
        {"firmware", tables::picture::firmware(Look::Normal), true, tables::firmwareElements(), qRgb(255, 0, 0)},
        {"backlight", tables::picture::backlight(Look::Normal), false, tables::backlightElements(), qRgb(0, 0, 255)},
        {"key settings page 1", tables::picture::keySettings(1, Look::Normal), true, keyPage1, qRgb(255, 0, 0)},
    };
    // The id is taken by value, so changing its look leaves the caller's id alone.
    auto withLook = [](tables::PictureId id, Look look) {
        id.look = look;
        return id;
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        const QImage normal = res::picture(w.normal);
        const QImage hover = res::picture(withLook(w.normal, Look::Hover));
        const QImage selected = w.selects ? res::picture(withLook(w.normal, Look::Selected)) : QImage();
        EXPECT_EQ(normal.pixel(0, 0) | 0xFF000000u, w.shape) << "rounded corner is transparent";
        // The top centre, two rows down, already belongs to the body, so a picture filled with the
        // shape colour fails here.
        EXPECT_NE(normal.pixel(normal.width() / 2, 2) | 0xFF000000u, w.shape);

        // White means outside every element. The rectangles checked below are painted black, and
        // the final count looks only at what stays white.
        QImage inside(normal.size(), QImage::Format_RGB32);
        inside.fill(Qt::white);
        for (const auto& e : w.elements) {
            // Skipped entries are not blackened either, so a hover difference in their area counts
            // as one outside the elements.
            if (e.kind == tables::ElementKind::None || e.id <= 0) continue;
            const QRect r = toQRect(e.rect);
            EXPECT_FALSE(anyPixel(normal, r, w.shape)) << "element " << e.id;
            // Only these buttons must change their look. Hidden ones are exempt, and so are key
            // buttons in a window without a pressed look, which here means backlight. The others
            // are still checked for the shape colour and blackened.
            const bool drawn = e.kind == tables::ElementKind::Button && e.look != tables::ButtonLook::Hidden &&
                               !(!w.selects && e.look == tables::ButtonLook::Key);
            if (drawn) {
                EXPECT_NE(normal.copy(r), hover.copy(r)) << "hover look of element " << e.id;
                if (!selected.isNull()) {
                    EXPECT_NE(normal.copy(r), selected.copy(r)) << "pressed look of element " << e.id;
                }
            }
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) inside.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        int differences = 0;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x) {
                // Hover may differ from normal only under an element. A stray difference elsewhere
                // would stay on screen or be missed when a window repaints just the element's
                // rectangle.
                if (inside.pixel(x, y) == qRgb(255, 255, 255) && normal.pixel(x, y) != hover.pixel(x, y)) ++differences;
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST(PicturesTest, AreaMaskSourcesMarkOnlyTheirAreasKeys) {
    for (int area = 1; area <= 3; ++area) {
        // The mask is made from the source picture, so this covers both the drawn areas and
        // makeMask itself.
        const QImage mask = makeMask(res::picture(tables::picture::areaMask(area)));
        for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
            if (!KeyLayout::isDrawn(s)) continue;
            // A few pixels just inside the top-left of the key's face, clear of its label.
            const KeyRect k = KeyLayout::rect(s);
            // The shifts move the key into window coordinates, and subtracting the region's left
            // and top makes them relative to the mask picture. The probe then covers columns 9 to
            // 11 and rows 5 to 7 of the key's face.
            const QRect near(k.left + tables::kBacklightKeyShiftX - tables::kBacklightMaskRegion.left + 9,
                             k.top + tables::kBacklightKeyShiftY - tables::kBacklightMaskRegion.top + 5, 3, 3);
            // Equality checks both directions: a key of area 2 must be marked in mask 2 and must
            // not be marked in masks 1 and 3.
            EXPECT_EQ(anyPixel(mask, near, kMarkerColour), KeyLayout::area(s) == area) << "area " << area << " slot " << s;
        }
    }
}

TEST(PicturesTest, KeySettingsPagesUseRedOnlyOutsideTheBody) {
    for (int page = 1; page <= tables::kKeySettingsPageCount; ++page) {
        // All three looks are checked, since each is a picture of its own and red inside any of
        // them would be taken for the outside of the window.
        for (const Look look : {Look::Normal, Look::Hover, Look::Selected}) {
            const tables::PictureId id = tables::picture::keySettings(page, look);
            const QImage img = res::picture(id);
            EXPECT_EQ(img.pixel(0, 0) | 0xFF000000u, qRgb(255, 0, 0));
            for (const auto& e : tables::keySettingsElements()) {
                if (!tables::isOnKeySettingsPage(e.id, page)) continue;
                EXPECT_FALSE(anyPixel(img, toQRect(e.rect), qRgb(255, 0, 0))) << tables::pictureName(id) << " element " << e.id;
            }
        }
    }
}

// Every function button of the multimedia, function and power pages shows its own drawn mark: no
// two of a page look alike, in any state.
TEST(PicturesTest, FunctionButtonsOfAPageAllLookDifferent) {
    for (const int page : {4, 6, 7}) {
        for (const Look look : {Look::Normal, Look::Hover, Look::Selected}) {
            const tables::PictureId id = tables::picture::keySettings(page, look);
            SCOPED_TRACE(tables::pictureName(id));
            const QImage img = res::picture(id);
            std::vector<std::pair<int, QImage>> buttons;
            for (const auto& e : tables::keySettingsElements()) {
                // Element ids carry their page in the hundreds: 412 / 100 is 4, so it belongs to
                // page 4.
                if (e.kind != tables::ElementKind::Button || e.id / 100 != page) continue;
                // The common size of the page's buttons (a few are a pixel or two larger).
                const int w = page == 7 ? 80 : 35, h = page == 7 ? 30 : 36;
                // Images of different size compare as unequal, so copying each rectangle at its
                // own size would let two identical marks pass as different. Cutting all of a page
                // to one size leaves the drawing to decide.
                buttons.emplace_back(e.id, img.copy(e.rect.left, e.rect.top, w, h));
            }
            // The expected counts keep the comparison from passing because buttons dropped out of
            // the table; with none or one there would be no pairs at all.
            ASSERT_EQ(buttons.size(), page == 4 ? 18u : page == 6 ? 25u : 3u);
            for (size_t i = 0; i < buttons.size(); ++i) {
                // Starting at i + 1 compares each pair once and no button with itself: 18 buttons
                // make 153 pairs.
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    EXPECT_NE(buttons[i].second, buttons[j].second) << buttons[i].first << " and " << buttons[j].first;
                }
            }
        }
    }
}

} // namespace
} // namespace zelvik

namespace zelvik {
namespace {

// The device pixels of a picture drawn at `ratio` that the logical pixel (x, y) touches.
QRect devicePixelsOf(int x, int y, qreal ratio) {
    // Start rounds down and end rounds up, so partly covered pixels count. At ratio 1.25, x = 1
    // spans 1.25 to 2.5 and touches pixels 1 and 2, while x = 2 spans 2.5 to 3.75 and touches 2
    // and 3: neighbours share pixel 2. The 1e-9 absorbs floating-point error that would push an
    // exact edge over to the next pixel.
    const int left = int(std::floor(x * ratio + 1e-9)), top = int(std::floor(y * ratio + 1e-9));
    const int right = int(std::ceil((x + 1) * ratio - 1e-9)), bottom = int(std::ceil((y + 1) * ratio - 1e-9));
    // The two-point QRect constructor includes its bottom-right corner, while right and bottom are
    // one past the end, hence the - 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Joins the outermost pixels of the first and last logical pixel. Logical columns 1 to 2 at ratio
// 1.25 give device columns 1 to 3.
QRect devicePixelsOfRect(const QRect& r, qreal ratio) {
    return QRect(devicePixelsOf(r.left(), r.top(), ratio).topLeft(), devicePixelsOf(r.right(), r.bottom(), ratio).bottomRight());
}

// Every window picture at the ratios of common screens: its size and ratio, and its colour key
// exactly outside the outline the window is shaped by. At the rounded corners no device pixel of
// a logical pixel inside the outline has the key colour (no fringe), and every device pixel that
// only logical pixels outside it touch has exactly the key colour. At ratio 1 that makes the
// outline the picture's own key-coloured pixels, as before.
TEST(PicturesTest, EveryRatioKeepsTheKeyColourExactlyOutsideTheOutline) {
    struct Window {
        const char* name;
        tables::PictureId id;
        int radius;
        QRgb key;
    } windows[] = {{"main", tables::picture::mainWindow(Look::Normal), 16, qRgb(0, 0, 255)},
                   {"main selected", tables::picture::mainWindow(Look::Selected), 16, qRgb(0, 0, 255)},
                   {"key settings", tables::picture::keySettings(2, Look::Selected), 14, qRgb(255, 0, 0)},
                   {"firmware", tables::picture::firmware(Look::Normal), 14, qRgb(255, 0, 0)},
                   {"backlight", tables::picture::backlight(Look::Hover), 16, qRgb(0, 0, 255)},
                   {"progress", tables::picture::progress(Look::Selected), 14, qRgb(255, 0, 0)}};
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const Window& w : windows) {
            SCOPED_TRACE(testing::Message() << w.name << " at " << ratio);
            const tables::PictureSize size = tables::pictureSize(w.id);
            const QImage img = res::picture(w.id, ratio);
            ASSERT_EQ(img.devicePixelRatio(), ratio);
            // A fraction of a device pixel gets a whole one: a width of 101 at ratio 1.25 is
            // 126.25 and becomes 127.
            ASSERT_EQ(img.size(), QSize(int(std::ceil(size.width * ratio - 1e-9)), int(std::ceil(size.height * ratio - 1e-9))));
            const QRegion shape = res::pictureShape(w.id);
            // The outline is in logical pixels whatever the ratio, and reaches all four sides of
            // the picture; only the corners are cut away.
            ASSERT_EQ(shape.boundingRect(), QRect(0, 0, size.width, size.height));
            EXPECT_TRUE(shape.contains(QPoint(size.width / 2, 0)));
            EXPECT_TRUE(shape.contains(QPoint(0, size.height / 2)));

            // Which device pixels logical pixels inside the outline touch, around the four corners.
            const int c = w.radius + 2;
            // Squares of radius + 2 logical pixels hold the whole curve with a small margin: 18 x
            // 18 for a radius of 16. Straight edges between them are not scanned.
            const QRect corners[] = {{0, 0, c, c}, {size.width - c, 0, c, c}, {0, size.height - c, c, c},
                                     {size.width - c, size.height - c, c, c}};
            int inside = 0, outside = 0, fringe = 0, unkeyed = 0;
            QPoint firstWrong(-1, -1);
            for (const QRect& corner : corners) {
                // One bit per device pixel: 1 where a logical pixel inside the outline touches it.
                // A device pixel shared by logical pixels inside and outside therefore counts as
                // inside and must not have the key colour.
                QImage touched(img.size(), QImage::Format_Mono);
                touched.fill(0);
                for (int y = corner.top(); y <= corner.bottom(); ++y) {
                    for (int x = corner.left(); x <= corner.right(); ++x) {
                        if (!shape.contains(QPoint(x, y))) continue;
                        // Clipped to the image, because setPixel must not be called outside it.
                        const QRect d = devicePixelsOf(x, y, ratio) & img.rect();
                        for (int dy = d.top(); dy <= d.bottom(); ++dy)
                            for (int dx = d.left(); dx <= d.right(); ++dx) touched.setPixel(dx, dy, 1);
                    }
                }
                const QRect area = QRect(devicePixelsOf(corner.left(), corner.top(), ratio).topLeft(),
                                         devicePixelsOf(corner.right(), corner.bottom(), ratio).bottomRight()) &
                                   img.rect();
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const bool key = (img.pixel(x, y) | 0xFF000000u) == w.key;
                        const bool in = touched.pixelIndex(x, y);
                        (in ? inside : outside)++;
                        // Right is inside without the key colour or outside with it, so equal
                        // flags mean an error: both true is fringe, both false is unkeyed.
                        if (in == key) {
                            (in ? fringe : unkeyed)++;
                            // Remembers only the first wrong pixel of either kind, so the position
                            // in a message may belong to the other count.
                            if (firstWrong.x() < 0) firstWrong = QPoint(x, y);
                        }
                    }
                }
            }
            EXPECT_EQ(fringe, 0) << "key-coloured pixels inside the outline, the first at " << firstWrong.x() << ","
                                 << firstWrong.y();
            EXPECT_EQ(unkeyed, 0) << "pixels outside the outline without the key colour, the first at "
                                  << firstWrong.x() << "," << firstWrong.y();
            // Without this a square-cornered picture would pass, having no pixels outside to
            // judge.
            EXPECT_GT(outside, 0) << "the corners are round";
            EXPECT_GT(inside, outside);
        }
    }
}

// The device pixels wholly inside the logical rectangle at the ratio.
QRect innerPixels(const QRect& r, qreal ratio) {
    // Rounds the opposite way from devicePixelsOf: start up, end down. Logical columns 1 to 2 at
    // ratio 1.25 span 1.25 to 3.75, so only device column 2 is wholly inside, while
    // devicePixelsOfRect gives 1 to 3.
    return QRect(QPoint(int(std::ceil(r.left() * ratio - 1e-9)), int(std::ceil(r.top() * ratio - 1e-9))),
                 QPoint(int(std::floor((r.right() + 1) * ratio + 1e-9)) - 1,
                        int(std::floor((r.bottom() + 1) * ratio + 1e-9)) - 1));
}

// A window paints the hover or pressed look of each element over its picture (and the normal look
// back over them): under the element it then has exactly the look's whole picture's pixels, at
// every ratio, and nothing else changes. So does the pressed progress bar, cut at any width.
TEST(PicturesTest, PaintedPartsHaveThePixelsOfTheWholePicture) {
    const auto main = tables::mainWindowElements();
    std::vector<tables::ElementEntry> keyPage2, keyPage6;
    for (const auto& e : tables::keySettingsElements()) {
        if (tables::isOnKeySettingsPage(e.id, 2)) keyPage2.push_back(e);
        if (tables::isOnKeySettingsPage(e.id, 6)) keyPage6.push_back(e);
    }
    struct Painted {
        tables::PictureId id, under; // the look painted, and the picture it is painted over
        std::vector<QRect> parts;
    };
    auto partsOf = [](const auto& elements) {
        std::vector<QRect> parts;
        for (const tables::ElementEntry& e : elements) {
            // Only buttons and rows with a positive id are painted, so other element kinds must
            // keep the pixels of the picture beneath.
            if (e.id > 0 && (e.kind == tables::ElementKind::Button || e.kind == tables::ElementKind::Row))
                parts.push_back(toQRect(e.rect));
        }
        return parts;
    };
    namespace picture = tables::picture;
    const QRect bar = toQRect(tables::kProgressBar);
    // The third row goes the other way, from selected back to normal, as when a button is let go.
    // The last one paints a cut of the progress bar at 37 percent, rounded down by integer
    // division: a 200 pixel bar would give 74.
    const Painted looks[] = {
        {picture::mainWindow(Look::Hover), picture::mainWindow(Look::Normal), partsOf(main)},
        {picture::mainWindow(Look::Selected), picture::mainWindow(Look::Normal), partsOf(main)},
        {picture::mainWindow(Look::Normal), picture::mainWindow(Look::Selected), partsOf(main)},
        {picture::keySettings(2, Look::Hover), picture::keySettings(2, Look::Normal), partsOf(keyPage2)},
        {picture::keySettings(6, Look::Selected), picture::keySettings(6, Look::Normal), partsOf(keyPage6)},
        {picture::backlight(Look::Hover), picture::backlight(Look::Normal), partsOf(tables::backlightElements())},
        {picture::firmware(Look::Selected), picture::firmware(Look::Normal), partsOf(tables::firmwareElements())},
        {picture::progress(Look::Selected), picture::progress(Look::Normal), partsOf(tables::progressElements())},
        {picture::progress(Look::Selected), picture::progress(Look::Normal),
         {QRect(bar.left(), bar.top(), bar.width() * 37 / 100, bar.height())}}};
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        for (const Painted& look : looks) {
            SCOPED_TRACE(testing::Message() << tables::pictureName(look.id) << " at " << ratio);
            const QImage whole = res::picture(look.id, ratio), under = res::picture(look.under, ratio);
            // Shares data with under until the painter writes, so under stays available as the
            // reference.
            QImage painted = under;
            {
                // The inner block ends the painter before the pixels are read. Parts are passed in
                // logical pixels.
                QPainter p(&painted);
                for (const QRect& part : look.parts) res::paintPicturePart(p, look.id, part);
            }
            // One byte per device pixel: 1 means no part touches it, so painting must leave it
            // alone.
            QImage untouched(under.size(), QImage::Format_Grayscale8);
            untouched.fill(1);
            for (const QRect& part : look.parts) {
                // Outward rounding here and inward rounding in innerPixels leave partly covered
                // edge pixels out of both checks, since at a fractional ratio neither picture
                // alone need decide them.
                const QRect touched = devicePixelsOfRect(part, ratio) & untouched.rect();
                for (int y = touched.top(); y <= touched.bottom(); ++y)
                    std::fill_n(untouched.scanLine(y) + touched.left(), touched.width(), uchar{0});
            }
            int differing = 0;
            for (const QRect& part : look.parts) {
                const QRect inside = innerPixels(part, ratio);
                // The pixels must match the look's whole picture exactly, so a shift of even one
                // device pixel is reported.
                if (painted.copy(inside) != whole.copy(inside)) {
                    ADD_FAILURE() << "part at " << part.x() << "," << part.y();
                    // Stops after the fourth wrong part, which keeps one systematic error from
                    // flooding the log.
                    if (++differing > 3) break;
                }
            }
            int changedOutside = 0;
            for (int y = 0; y < painted.height(); ++y) {
                for (int x = 0; x < painted.width(); ++x) {
                    if (untouched.constScanLine(y)[x] && painted.pixel(x, y) != under.pixel(x, y))
                        ++changedOutside;
                }
            }
            EXPECT_EQ(changedOutside, 0);
        }
    }
}

// A picture drawn at ratio 2 is drawn anew, not the ratio 1 picture enlarged: its text and
// icons have detail within every 2 x 2 block, which an enlarged picture cannot have.
TEST(PicturesTest, RatioTwoDrawsDetailAnEnlargedPictureLacks) {
    for (const tables::PictureId id : {tables::picture::mainWindow(Look::Normal), tables::picture::keySettings(2, Look::Selected),
                                       tables::picture::firmware(Look::Normal)}) {
        SCOPED_TRACE(tables::pictureName(id));
        const QImage one = res::picture(id, 1.0), two = res::picture(id, 2.0);
        // By default scaled uses the fast, unsmoothed method, so each source pixel becomes a
        // uniform 2 x 2 block.
        const QImage enlarged = one.scaled(one.size() * 2);
        int detailed = 0;
        // Steps block by block, and the + 1 keeps all four pixels of a block inside the image.
        for (int y = 0; y + 1 < two.height(); y += 2) {
            for (int x = 0; x + 1 < two.width(); x += 2) {
                const QRgb p = two.pixel(x, y);
                if (two.pixel(x + 1, y) != p || two.pixel(x, y + 1) != p || two.pixel(x + 1, y + 1) != p) ++detailed;
            }
        }
        // The ratio 2 picture has one block per logical pixel, so more than one percent must have
        // detail: over 1200 blocks for a 400 x 300 picture.
        EXPECT_GT(detailed, one.width() * one.height() / 100) << "blocks with detail";
        EXPECT_NE(two, enlarged);
    }
}

} // namespace
} // namespace zelvik
