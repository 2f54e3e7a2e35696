#include "forms/skin_element.h"
#include "forms/window_tables.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvik {
namespace {

SkinElement element(int id, KeyRect rect, bool label = false) {
    SkinElement e;
    e.id = id;
    e.rect = rect;
    e.label = label;
    return e;
}

// A 200 x 100 window: a button, a label lying over it, and two entries that must never count.
class SkinProtocolTest : public ::testing::Test {
protected:
    std::vector<SkinElement> elements{
        element(-1, {0, 0, 200, 100}),     // unused entry covering everything
        element(0, {0, 0, 200, 100}),      // id 0: not an element either
        element(7, {10, 10, 60, 40}),      // button
        element(8, {10, 20, 60, 40}, true) // its caption
    };
};

TEST_F(SkinProtocolTest, HitTestAnswersClientOnlyOverHittableElements) {
    struct Case {
        int x, y;
        HitAnswer answer;
    } cases[] = {
        {20, 25, HitAnswer::Client},             // on the caption: the button below counts
        {100, 50, HitAnswer::Caption},           // free point drags the window
        {194, 50, HitAnswer::Caption},           // x = w - 6
        {195, 50, HitAnswer::RightBorder},       // x = w - 5
        {100, 95, HitAnswer::BottomBorder},      // y = h - 5
        {195, 95, HitAnswer::BottomRightBorder}, // both
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skinHitTest(elements, c.x, c.y, 200, 100), c.answer) << c.x << "," << c.y;
    }
}

TEST_F(SkinProtocolTest, HoverFlagsFollowThePointerAndReportChanges) {
    std::vector<size_t> changed;
    skinHitTest(elements, 20, 25, 200, 100, &changed);
    EXPECT_EQ(changed, std::vector<size_t>{2});
    EXPECT_TRUE(elements[2].hover);
    EXPECT_FALSE(elements[3].hover) << "labels are never hovered";
    EXPECT_FALSE(elements[0].hover);

    changed.clear();
    skinHitTest(elements, 30, 30, 200, 100, &changed);
    EXPECT_TRUE(changed.empty()) << "no change, no repaint";

    skinHitTest(elements, 150, 50, 200, 100, &changed);
    EXPECT_EQ(changed, std::vector<size_t>{2});
    EXPECT_FALSE(elements[2].hover);
}

TEST_F(SkinProtocolTest, ClickGoesToTheFirstHittableElement) {
    EXPECT_EQ(skinClickedId(elements, 20, 30), 7) << "a label over a button passes the click on";
    EXPECT_EQ(skinClickedId(elements, 100, 50), 0) << "elements with id -1 or 0 are never hit";
    EXPECT_EQ(skinClickedId(elements, 60, 30), 0) << "right edge is outside";

    const ElementFilter none = [](const SkinElement&) { return false; };
    EXPECT_EQ(skinClickedId(elements, 20, 30, none), 0);
    EXPECT_EQ(skinHitTest(elements, 20, 30, 200, 100, nullptr, none), HitAnswer::Caption);
}

TEST(SkinElementTest, FromEntryKeepsTheTableAndDefaults) {
    const SkinElement none = SkinElement::fromEntry(tables::ElementEntry{});
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.rect, (KeyRect{-1, -1, -1, -1}));
    EXPECT_EQ(none.fontIndex, 13);
    EXPECT_TRUE(none.visible);

    const auto main = tables::mainWindowElements();
    const SkinElement caption = SkinElement::fromEntry(main[121]);
    EXPECT_EQ(caption.id, 70);
    EXPECT_TRUE(caption.label);
    EXPECT_EQ(caption.caption.in("zh-CN"), "保存配置");
    EXPECT_EQ(caption.caption.in("en-US"), "Save");

    const SkinElement esc = SkinElement::fromEntry(main[12]);
    EXPECT_EQ(esc.id, 100);
    EXPECT_EQ(esc.code, 1);
    EXPECT_EQ(esc.rect, KeyLayout::rect(1));
    EXPECT_FALSE(esc.label);
}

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
    for (size_t i = tables::kMainFirstCaptionIndex; i < e.size(); ++i) {
        if (e[i].id == tables::mainid::More) continue; // the menu button, before its caption
        EXPECT_EQ(e[i].kind, tables::ElementKind::Label);
    }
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

} // namespace
} // namespace zelvik
