#include "forms/window_tables.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zelvik {
namespace {

TEST(WindowTablesTest, MainWindowElementsFollowTheSlotNumbering) {
    const auto e = tables::mainWindowElements();
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        const auto& key = e[static_cast<size_t>(tables::kMainKeyIndexBase + s)];
        if (KeyLayout::isDrawn(s)) {
            EXPECT_EQ(key.id, s + 99);
            EXPECT_EQ(key.code, s);
        } else {
            EXPECT_EQ(key.id, -1) << "element of undrawn slot " << s << " stays default";
        }
    }
    for (size_t i = tables::kMainFirstCaptionIndex; i < tables::kMainMoreIndex; ++i) {
        EXPECT_EQ(e[i].kind, tables::ElementKind::Label);
    }
    EXPECT_EQ(e[tables::kMainMoreIndex].kind, tables::ElementKind::Button);
    EXPECT_EQ(e[tables::kMainMoreIndex + 1].kind, tables::ElementKind::Label);
}

TEST(WindowTablesTest, KeySettingsTableHasItsControlsInDrawingOrder) {
    const auto e = tables::keySettingsElements();
    EXPECT_EQ(e.size(), 190u);
    // Every label of the dialog lies after the button it captions, so hit testing finds the button.
    for (size_t i = 0; i < e.size(); ++i) {
        if (e[i].kind != tables::ElementKind::Label) continue;
        for (size_t j = i + 1; j < e.size(); ++j) {
            if (e[j].kind != tables::ElementKind::Button) continue;
            const bool samePage = e[i].id / 100 == e[j].id / 100 || e[i].id < 100 || e[j].id < 100;
            const KeyRect a = e[i].rect, b = e[j].rect;
            const bool inside = a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
            EXPECT_FALSE(samePage && inside) << "label " << e[i].id << " before button " << e[j].id;
        }
    }
}

// Every button of every window carries its own name in both languages, none shared with another
// button shown with it (on one page of the key settings), and every key's name in words stands for
// the key its slot is.
TEST(WindowTablesTest, EveryButtonIsNamedByItsOwnEntry) {
    struct Window {
        const char* name;
        std::vector<tables::ElementEntry> entries;
        bool pages;
    };
    const auto main = tables::mainWindowElements();
    const Window windows[] = {
        {"main", {main.begin(), main.end()}, false},
        {"backlight", tables::backlightElements(), false},
        {"firmware", tables::firmwareElements(), false},
        {"progress", tables::progressElements(), false},
        {"key settings", tables::keySettingsElements(), true},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        for (int page = 1; page <= (w.pages ? tables::kKeySettingsPageCount : 1); ++page) {
            for (const std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
                std::vector<std::string_view> names;
                for (const tables::ElementEntry& e : w.entries) {
                    if (e.kind != tables::ElementKind::Button) continue;
                    if (w.pages && !tables::isOnKeySettingsPage(e.id, page)) continue;
                    EXPECT_FALSE(e.name.in(language).empty()) << "button " << e.id;
                    for (const std::string_view other : names)
                        EXPECT_NE(other, e.name.in(language)) << "button " << e.id << " on page " << page;
                    names.push_back(e.name.in(language));
                }
            }
        }
    }
    for (const auto& k : texts::accessNames::kKeys) EXPECT_EQ(KeyLayout::label(k.slot), k.label) << k.slot;
    EXPECT_EQ(tables::keyName(55).english, "Left Shift");
    EXPECT_EQ(tables::keyName(66).chinese, "右 Shift");
    EXPECT_EQ(tables::keyName(30).english, "W") << "a key whose label is a word keeps it";
    // The names of the caption over a button come from its own page: the mouse page's first line is
    // Move Left, never the single-key option's caption that lies at the same place on page 1.
    for (const tables::ElementEntry& e : tables::keySettingsElements()) {
        if (e.id == tables::keysettingsid::FirstMouse) {
            EXPECT_EQ(e.name.english, "Move Left");
        }
        if (e.id == tables::keysettingsid::SingleKeyArea) {
            EXPECT_EQ(e.name.english, "Press a key:");
        }
    }
}

// The pictures are named by what they show: 38 of them, each once, in the order start-up checks
// them, each with a name of its own and the size of what it shows; an id of no picture has no size.
TEST(WindowTablesTest, PicturesAreNamedByWindowPageAndLook) {
    using tables::Look;
    namespace picture = tables::picture;
    const std::vector<tables::PictureId> order = tables::pictureLoadOrder();
    ASSERT_EQ(order.size(), 38u);
    std::set<tables::PictureId> ids(order.begin(), order.end());
    std::set<std::string> names;
    for (const tables::PictureId id : order) names.insert(tables::pictureName(id));
    EXPECT_EQ(ids.size(), order.size());
    EXPECT_EQ(names.size(), order.size());
    EXPECT_EQ(order.front(), picture::mainWindow(Look::Normal));
    EXPECT_EQ(order[3], picture::keySettings(1, Look::Normal));
    EXPECT_EQ(order[3 + 3 * 6 + 2], picture::keySettings(7, Look::Selected));
    EXPECT_EQ(order.back(), picture::progress(Look::Selected));

    const tables::PictureSize mask{tables::kBacklightMaskRegion.width(), tables::kBacklightMaskRegion.height()};
    struct Case {
        tables::PictureId id;
        const char* name;
        tables::PictureSize size;
    } cases[] = {
        {picture::mainWindow(Look::Hover), "main-hover", tables::kMainWindowSize},
        {picture::keySettings(3, Look::Selected), "key-settings-3-selected", tables::kKeySettingsSize},
        {picture::firmware(Look::Normal), "firmware-normal", tables::kSmallDialogSize},
        {picture::backlight(Look::Selected), "backlight-selected", tables::kBacklightSize},
        {picture::progress(Look::Hover), "progress-hover", tables::kSmallDialogSize},
        {picture::areaMask(2), "area-mask-2", mask},
        {picture::areaMask(0), "area-mask-all-keys", mask},
        {picture::kScrollBarSkin, "scroll-bar-skin", {9 * tables::kScrollCell, 3 * tables::kScrollCell}},
        {picture::keySettings(0, Look::Normal), "key-settings-0-normal", {}},
        {picture::keySettings(8, Look::Hover), "key-settings-8-hover", {}},
        {picture::areaMask(4), "area-mask-4", {}},
        {{tables::PictureOf::Firmware, 1, Look::Normal}, "firmware-normal", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables::pictureName(c.id), c.name);
        const tables::PictureSize size = tables::pictureSize(c.id);
        EXPECT_EQ(size.width, c.size.width) << c.name;
        EXPECT_EQ(size.height, c.size.height) << c.name;
        EXPECT_EQ(ids.count(c.id), size.width > 0 ? 1u : 0u) << c.name;
    }
}

} // namespace
} // namespace zelvik
