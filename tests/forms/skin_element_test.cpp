/*
 * Checks how a list of skin elements answers the pointer: what a point of the window counts as,
 * which hover flags change and which id a click yields. The pointer tests share one fixture, and
 * the order of its elements matters because changes are reported as indexes into the list. A
 * separate test checks how an entry of the window tables becomes a SkinElement.
 */
#include "forms/skin_element.h"
#include "forms/window_tables.h"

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
    // Index and id differ: the button is index 2 with id 7. The two entries that cover the window
    // come first, so a search that failed to skip them would go wrong at every point.
    std::vector<SkinElement> elements{
        element(-1, {0, 0, 200, 100}),     // unused entry covering everything
        element(0, {0, 0, 200, 100}),      // id 0: not an element either
        element(7, {10, 10, 60, 40}),      // button
        element(8, {10, 20, 60, 40}, true) // its caption
    };
};

// Away from the button the last 5 pixels at the right or bottom count as Edge and the rest as
// Caption. The points 194 and 195 pin that limit for a width of 200.
TEST_F(SkinProtocolTest, HitTestAnswersClientOnlyOverHittableElements) {
    struct Case {
        int x, y;
        HitAnswer answer;
    } cases[] = {
        {20, 25, HitAnswer::Client},             // on the caption: the button below counts
        {100, 50, HitAnswer::Caption},           // free point drags the window
        {194, 50, HitAnswer::Caption},           // x = w - 6
        {195, 50, HitAnswer::Edge},              // x = w - 5
        {100, 95, HitAnswer::Edge},              // y = h - 5
        {195, 95, HitAnswer::Edge},              // both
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
    // The point is still over the button, whose flag was set by the call before, so these calls
    // depend on their order.
    skinHitTest(elements, 30, 30, 200, 100, &changed);
    EXPECT_TRUE(changed.empty()) << "no change, no repaint";

    // Leaving an element is reported just like entering it, with the same index.
    skinHitTest(elements, 150, 50, 200, 100, &changed);
    EXPECT_EQ(changed, std::vector<size_t>{2});
    EXPECT_FALSE(elements[2].hover);
}

TEST_F(SkinProtocolTest, ClickGoesToTheFirstHittableElement) {
    EXPECT_EQ(skinClickedId(elements, 20, 30), 7) << "a label over a button passes the click on";
    // A click that hits nothing yields 0, so 0 cannot also serve as an element's id.
    EXPECT_EQ(skinClickedId(elements, 100, 50), 0) << "elements with id -1 or 0 are never hit";
    EXPECT_EQ(skinClickedId(elements, 60, 30), 0) << "right edge is outside";

    // A filter that refuses the button leaves its area free: no id for a click, and Caption for
    // the hit test.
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

    // A key's element has its slot number as code and 99 more as id, so slot 1 has id 100; its
    // place comes from KeyLayout.
    const SkinElement esc = SkinElement::fromEntry(main[12]);
    EXPECT_EQ(esc.id, 100);
    EXPECT_EQ(esc.code, 1);
    EXPECT_EQ(esc.rect, KeyLayout::rect(1));
    EXPECT_FALSE(esc.label);
}

} // namespace
} // namespace zelvik
