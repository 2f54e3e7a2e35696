#include "model/item_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelvik {
namespace {

// Builds a list whose view shows `viewSize` rows, holding `count` items "0", "1", ...
ItemList makeList(int32_t viewSize, int count, int32_t viewStart = 0, int32_t cursor = 0) {
    ItemList list(viewSize);
    for (int i = 0; i < count; ++i) list.appendRaw(std::to_string(i), ItemList(viewSize));
    list.setViewStart(viewStart);
    list.setCursor(cursor);
    return list;
}

std::string joined(const ItemList& list) {
    std::string s;
    for (const std::string& item : list.items()) s += item + ";";
    return s;
}

struct ViewCase {
    const char* name;
    int32_t viewSize;
    int count;
    int32_t viewStart;
    int32_t cursor;
    enum Op { SetItem, Insert, Remove, Select } op;
    int32_t argument;
    std::string expectedItems;
    int32_t expectedViewStart;
    int32_t expectedCursor;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ItemListView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ItemListView, Arithmetic) {
    const ViewCase& c = GetParam();
    ItemList list = makeList(c.viewSize, c.count, c.viewStart, c.cursor);
    switch (c.op) {
    case ViewCase::SetItem: list.setItemAt(c.argument, "x"); break;
    case ViewCase::Insert: list.insertAt(c.argument, "x"); break;
    case ViewCase::Remove: list.removeAt(c.argument); break;
    case ViewCase::Select: list.select(c.argument); break;
    }
    EXPECT_EQ(joined(list), c.expectedItems);
    EXPECT_EQ(list.viewStart(), c.expectedViewStart);
    EXPECT_EQ(list.cursor(), c.expectedCursor);
    EXPECT_EQ(list.items().size(), static_cast<size_t>(list.count()));
    for (int32_t i = 0; i < list.count(); ++i) EXPECT_EQ(list.child(i).viewSize(), c.viewSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListView,
    ::testing::Values(
        ViewCase{"SetOnEmptyAppends", 6, 0, 0, 0, ViewCase::SetItem, 5, "x;", 0, 0},
        ViewCase{"SetInsideReplaces", 6, 3, 1, 0, ViewCase::SetItem, 1, "0;1;x;", 1, 0},
        ViewCase{"SeventhAppendScrolls", 6, 6, 0, 5, ViewCase::SetItem, 9, "0;1;2;3;4;5;x;", 1, 5},
        ViewCase{"EighthAppendScrolls", 6, 7, 1, 5, ViewCase::SetItem, 9, "0;1;2;3;4;5;6;x;", 2, 5},
        ViewCase{"NegativePositionAppends", 6, 2, 0, 0, ViewCase::SetItem, -1, "0;1;x;", 0, 2},
        ViewCase{"InsertInsideKeepsView", 6, 3, 0, 2, ViewCase::Insert, 1, "0;x;1;2;", 0, 2},
        ViewCase{"InsertPastEndAppends", 2, 3, 1, 1, ViewCase::Insert, 5, "0;1;2;x;", 2, 1},
        ViewCase{"RemoveOnlyItem", 6, 1, 0, 0, ViewCase::Remove, 0, "", 0, 0},
        ViewCase{"RemovePastEndTakesLast", 6, 3, 0, 2, ViewCase::Remove, 7, "0;1;", 0, 1},
        ViewCase{"RemoveFixesViewStart", 2, 3, 2, 0, ViewCase::Remove, 0, "0;1;", 1, 0},
        ViewCase{"RemoveFixesCursor", 3, 4, 1, 2, ViewCase::Remove, 2, "0;1;2;", 1, 1},
        ViewCase{"RemoveOnEmptyDoesNothing", 6, 0, 0, 0, ViewCase::Remove, 0, "", 0, 0},
        ViewCase{"RemoveBeforeFirstDoesNothing", 6, 2, 0, 1, ViewCase::Remove, -1, "0;1;", 0, 1},
        ViewCase{"SelectNegativeClampsToFirst", 6, 4, 0, 3, ViewCase::Select, -3, "0;1;2;3;", 0, 0},
        ViewCase{"SelectBeyondClampsToLast", 6, 4, 0, 0, ViewCase::Select, 10, "0;1;2;3;", 0, 3},
        ViewCase{"SelectShownMovesCursorOnly", 3, 8, 2, 0, ViewCase::Select, 4, "0;1;2;3;4;5;6;7;", 2, 2},
        ViewCase{"SelectHiddenScrolls", 3, 8, 2, 0, ViewCase::Select, 6, "0;1;2;3;4;5;6;7;", 6, 0},
        ViewCase{"SelectAboveViewScrolls", 3, 8, 4, 1, ViewCase::Select, 1, "0;1;2;3;4;5;6;7;", 1, 0}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(ItemList, OutOfRangeReadsGiveEmptyValues) {
    ItemList list = makeList(4, 2, 1);
    EXPECT_EQ(list.itemAt(0), "1");
    EXPECT_EQ(list.itemAt(1), "");
    EXPECT_EQ(list.itemAt(-2), "");
    ItemList outside = list.childAt(5);
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(outside.viewSize(), 4);
    list.setChildAt(5, makeList(1, 1)); // nothing happens
    EXPECT_TRUE(list.child(1).empty());
}

TEST(ItemList, ClearKeepsViewSizeAndResetsSettings) {
    ItemList list = makeList(7, 3, 1, 1);
    list.setCycles(5);
    list.setAutoInterval(true);
    list.setDelay(99);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.viewSize(), 7);
    EXPECT_EQ(list.viewStart(), 0);
    EXPECT_EQ(list.cursor(), 0);
    EXPECT_EQ(list.cycles(), 1);
    EXPECT_FALSE(list.autoInterval());
    EXPECT_EQ(list.delay(), 30);
}

TEST(ItemList, CopiesAreDeep) {
    ItemList inner = makeList(2, 2);
    ItemList outer = makeList(3, 1);
    outer.setChildAt(0, inner);
    outer.child(0).child(1).appendRaw("grandchild", ItemList(1));

    ItemList assigned;
    assigned.assign(outer);
    ItemList copied = outer.childAt(0);
    outer.child(0).setItemAt(0, "changed");
    outer.child(0).child(1).setItemAt(0, "changed");

    EXPECT_EQ(assigned.viewSize(), 3);
    EXPECT_EQ(assigned.child(0).item(0), "0");
    EXPECT_EQ(assigned.child(0).child(1).item(0), "grandchild");
    EXPECT_EQ(copied.item(0), "0");
    EXPECT_EQ(copied.child(1).item(0), "grandchild");

    // A list may be given a copy of its own descendant.
    outer.setChildAt(0, outer.child(0).child(1));
    EXPECT_EQ(outer.child(0).item(0), "changed");
}

TEST(ItemList, AssignCopiesViewAndSettings) {
    ItemList source = makeList(5, 4, 2, 1);
    source.setCycles(3);
    source.setAutoInterval(true);
    source.setDelay(12);
    ItemList target = makeList(9, 1);
    target.assign(source);
    EXPECT_EQ(target.viewSize(), 5);
    EXPECT_EQ(target.viewStart(), 2);
    EXPECT_EQ(target.cursor(), 1);
    EXPECT_EQ(target.cycles(), 3);
    EXPECT_TRUE(target.autoInterval());
    EXPECT_EQ(target.delay(), 12);
    EXPECT_EQ(joined(target), "0;1;2;3;");
}

TEST(ItemList, SwapExchangesEverything) {
    ItemList a = makeList(2, 1);
    ItemList b = makeList(5, 3, 1, 1);
    b.setDelay(7);
    swap(a, b);
    EXPECT_EQ(a.viewSize(), 5);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.delay(), 7);
    EXPECT_EQ(b.viewSize(), 2);
    EXPECT_EQ(b.count(), 1);
}

// == is what a user sees and the keyboard plays: items, children, cycles, automatic interval and
// delay, never the view; sameRowsAndPlayback leaves the children out.
TEST(ItemList, EqualityComparesValuesNotTheView) {
    const ItemList a = makeList(3, 2, 0, 0);
    const std::vector<std::pair<const char*, std::function<void(ItemList&)>>> cases{
        {"delay", [](ItemList& b) { b.setDelay(31); }},
        {"cycles", [](ItemList& b) { b.setCycles(2); }},
        {"automatic interval", [](ItemList& b) { b.setAutoInterval(true); }},
        {"an item, exactly", [](ItemList& b) { b.setItemAt(0, "0 "); }},
        {"one item more", [](ItemList& b) { b.setItemAt(99, "2"); }},
    };
    for (const auto& [what, change] : cases) {
        ItemList b = a;
        change(b);
        EXPECT_FALSE(a == b) << what;
        EXPECT_FALSE(a.sameRowsAndPlayback(b)) << what;
    }
    ItemList view = makeList(9, 2, 1, 1);
    EXPECT_TRUE(a == view) << "the view is no part of the value";
    ItemList child = a;
    child.child(0).appendRaw("only here", ItemList());
    EXPECT_FALSE(a == child);
    EXPECT_TRUE(a.sameRowsAndPlayback(child));
}

TEST(ItemList, IndexOfIsExact) {
    ItemList list(4);
    for (const char* t : {"Alpha", "alpha", "Alpha"}) list.setItemAt(99, t);
    EXPECT_EQ(list.indexOf("Alpha"), 0);
    EXPECT_EQ(list.indexOf("alpha"), 1);
    EXPECT_EQ(list.indexOf("ALPHA"), -1);
}

TEST(ItemList, SelectChildEqualToFindsFirstMatchOrFirstRow) {
    ItemList names = makeList(2, 4, 0, 0);
    ItemList wanted = makeList(2, 2);
    names.setChildAt(1, wanted);
    names.setChildAt(3, wanted);
    names.selectChildEqualTo(wanted);
    EXPECT_EQ(names.viewStart(), 0);
    EXPECT_EQ(names.cursor(), 1);

    names.setViewStart(2);
    names.selectChildEqualTo(makeList(2, 7)); // no match: row 0, which is above the view
    EXPECT_EQ(names.viewStart(), 0);
    EXPECT_EQ(names.cursor(), 0);
}

} // namespace
} // namespace zelvik
