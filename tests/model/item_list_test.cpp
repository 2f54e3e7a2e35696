/*
 * Tests ItemList, a list of texts with a child list for each item, together with ListViewTree,
 * which separately holds how such a list is shown: rows, start, cursor and a view per child.
 * Operations that take a view count positions from its start and update it along with the list, so
 * the two must be passed as a matching pair. A table of cases covers scrolling and the cursor; the
 * other tests cover reads out of range, deep copies, equality and searching. The helpers build
 * numbered lists and turn the results into short strings to compare.
 */
#include "model/item_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelvik {
namespace {

// A list holding `count` items "0", "1", ... and its views: `viewSize` rows from `viewStart`, the
// child lists' views numbered by their sizes 100, 101, ... so that a test sees which one went where.
struct Shown {
    ItemList list;
    ListViewTree views;
};
// Start and cursor are stored as given, without being clamped, so a case can begin in any state it
// needs.
Shown makeList(int32_t viewSize, int count, int32_t viewStart = 0, int32_t cursor = 0) {
    Shown shown{ItemList(), ListViewTree(viewSize)};
    for (int i = 0; i < count; ++i) {
        shown.list.appendRaw(std::to_string(i), ItemList());
        // appendRaw knows nothing of views, so the matching child view is added by hand.
        shown.views.children.emplace_back(100 + i);
    }
    shown.views.view.start = viewStart;
    shown.views.view.cursor = cursor;
    return shown;
}

// The semicolon after each item keeps the borders visible: an empty list gives "", a list with one
// empty item ";".
std::string joined(const ItemList& list) {
    std::string s;
    for (const std::string& item : list.items()) s += item + ";";
    return s;
}

// The child views' sizes, by item: 100 + the item's first number, or the list's size for a new one.
std::string childSizes(const ListViewTree& views) {
    std::string s;
    for (const ListViewTree& child : views.children) s += std::to_string(child.view.size) + ";";
    return s;
}

struct ViewCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    int32_t viewSize;
    int count;
    int32_t viewStart;
    int32_t cursor;
    enum Op { SetItem, Insert, Remove, Select } op;
    // For SetItem, Insert and Remove a position counted from the view's start; for Select a row of
    // the whole list. With start 1, SetItem at 1 replaces row 2.
    int32_t argument;
    std::string expectedItems;
    int32_t expectedViewStart;
    int32_t expectedCursor;
    std::string expectedChildSizes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ItemListView : public ::testing::TestWithParam<ViewCase> {};

// The operations by position count from the view's start, scroll it, and keep one child view per
// item, each with its own item.
TEST_P(ItemListView, Arithmetic) {
    const ViewCase& c = GetParam();
    auto [list, views] = makeList(c.viewSize, c.count, c.viewStart, c.cursor);
    switch (c.op) {
    case ViewCase::SetItem: list.setItemAt(views, c.argument, "x"); break;
    case ViewCase::Insert: list.insertAt(views, c.argument, "x"); break;
    case ViewCase::Remove: list.removeAt(views, c.argument); break;
    case ViewCase::Select: list.select(views.view, c.argument); break;
    }
    EXPECT_EQ(joined(list), c.expectedItems);
    EXPECT_EQ(views.view.start, c.expectedViewStart);
    EXPECT_EQ(views.view.cursor, c.expectedCursor);
    EXPECT_EQ(views.view.size, c.viewSize);
    EXPECT_EQ(childSizes(views), c.expectedChildSizes);
}

// Appending scrolls just far enough to show the new row: in SeventhAppendScrolls 7 items in 6 rows
// move the start to 1, and cursor 5 is then on row 6. Removing pulls back what would point past
// the end: in RemoveFixesCursor 3 items remain with start 1, so cursor 2 becomes 1. Select moves
// only the cursor while the row is visible: row 4 with start 2 gives cursor 2. Row 6 is outside
// rows 2 to 4, so it becomes the start, with cursor 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListView,
    ::testing::Values(
        ViewCase{"SetOnEmptyAppends", 6, 0, 0, 0, ViewCase::SetItem, 5, "x;", 0, 0, "6;"},
        ViewCase{"SetInsideReplaces", 6, 3, 1, 0, ViewCase::SetItem, 1, "0;1;x;", 1, 0, "100;101;102;"},
        ViewCase{"SeventhAppendScrolls", 6, 6, 0, 5, ViewCase::SetItem, 9, "0;1;2;3;4;5;x;", 1, 5, "100;101;102;103;104;105;6;"},
        ViewCase{"EighthAppendScrolls", 6, 7, 1, 5, ViewCase::SetItem, 9, "0;1;2;3;4;5;6;x;", 2, 5, "100;101;102;103;104;105;106;6;"},
        ViewCase{"NegativePositionAppends", 6, 2, 0, 0, ViewCase::SetItem, -1, "0;1;x;", 0, 2, "100;101;6;"},
        ViewCase{"InsertInsideKeepsView", 6, 3, 0, 2, ViewCase::Insert, 1, "0;x;1;2;", 0, 2, "100;6;101;102;"},
        ViewCase{"InsertPastEndAppends", 2, 3, 1, 1, ViewCase::Insert, 5, "0;1;2;x;", 2, 1, "100;101;102;2;"},
        ViewCase{"RemoveOnlyItem", 6, 1, 0, 0, ViewCase::Remove, 0, "", 0, 0, ""},
        ViewCase{"RemovePastEndTakesLast", 6, 3, 0, 2, ViewCase::Remove, 7, "0;1;", 0, 1, "100;101;"},
        ViewCase{"RemoveFixesViewStart", 2, 3, 2, 0, ViewCase::Remove, 0, "0;1;", 1, 0, "100;101;"},
        ViewCase{"RemoveFixesCursor", 3, 4, 1, 2, ViewCase::Remove, 2, "0;1;2;", 1, 1, "100;101;102;"},
        ViewCase{"RemoveOnEmptyDoesNothing", 6, 0, 0, 0, ViewCase::Remove, 0, "", 0, 0, ""},
        ViewCase{"RemoveBeforeFirstDoesNothing", 6, 2, 0, 1, ViewCase::Remove, -1, "0;1;", 0, 1, "100;101;"},
        ViewCase{"SelectNegativeClampsToFirst", 6, 4, 0, 3, ViewCase::Select, -3, "0;1;2;3;", 0, 0, "100;101;102;103;"},
        ViewCase{"SelectBeyondClampsToLast", 6, 4, 0, 0, ViewCase::Select, 10, "0;1;2;3;", 0, 3, "100;101;102;103;"},
        ViewCase{"SelectShownMovesCursorOnly", 3, 8, 2, 0, ViewCase::Select, 4, "0;1;2;3;4;5;6;7;", 2, 2, "100;101;102;103;104;105;106;107;"},
        ViewCase{"SelectHiddenScrolls", 3, 8, 2, 0, ViewCase::Select, 6, "0;1;2;3;4;5;6;7;", 6, 0, "100;101;102;103;104;105;106;107;"},
        ViewCase{"SelectAboveViewScrolls", 3, 8, 4, 1, ViewCase::Select, 1, "0;1;2;3;4;5;6;7;", 1, 0, "100;101;102;103;104;105;106;107;"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(ItemList, OutOfRangeReadsGiveEmptyValues) {
    // The start is 1 and there are two items, so position 0 is row 1, position 1 is already past
    // the end and -2 is row -1.
    auto [list, views] = makeList(4, 2, 1);
    EXPECT_EQ(list.itemAt(views.view, 0), "1");
    EXPECT_EQ(list.itemAt(views.view, 1), "");
    EXPECT_EQ(list.itemAt(views.view, -2), "");
    EXPECT_EQ(list.childViewAt(views, 0).view.size, 101);
    EXPECT_TRUE(list.childAt(views.view, 5).empty());
    EXPECT_EQ(list.childViewAt(views, 5), ListViewTree(4)) << "a new child's view";
    const Shown other = makeList(1, 1);
    // Position 5 has no item; neither the list nor the child views may grow because of it.
    list.setChildAt(views, 5, other.list, other.views); // nothing happens
    EXPECT_TRUE(list.child(1).empty());
    EXPECT_EQ(childSizes(views), "100;101;");
}

// A tree with fewer child views than the list has items (one made by hand) gets new ones for the
// items without, as a new item would, before anything is added or removed.
TEST(ItemList, ViewsShorterThanTheListAreFilledUp) {
    auto [list, views] = makeList(3, 3);
    // Only the view of item 0 is left. Filled up, the sizes are 100, 3 and 3, and removing item 0
    // takes the 100 away.
    views.children.resize(1);
    EXPECT_EQ(list.childViewAt(views, 2), ListViewTree(3));
    list.removeAt(views, 0);
    EXPECT_EQ(childSizes(views), "3;3;");
    list.insertAt(views, 1, "x");
    EXPECT_EQ(childSizes(views), "3;3;3;");
}

TEST(ItemList, ClearResetsSettingsAndTheViewKeepsItsSize) {
    auto [list, views] = makeList(7, 3, 1, 1);
    // All three differ from the defaults 1, false and 30, so the reset can be seen.
    list.setCycles(5);
    list.setAutoInterval(true);
    list.setDelay(99);
    list.clear();
    // The list does not hold its views, so they are cleared separately; start, cursor and children
    // go, the 7 rows stay.
    views.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.cycles(), 1);
    EXPECT_FALSE(list.autoInterval());
    EXPECT_EQ(list.delay(), 30);
    EXPECT_EQ(views, ListViewTree(7));
}

TEST(ItemList, CopiesAreDeep) {
    Shown inner = makeList(2, 2);
    auto [outer, outerViews] = makeList(3, 1);
    outer.setChildAt(outerViews, 0, inner.list, inner.views);
    // Adds a third level, so that a copy which shares anything below the first child would be
    // noticed.
    outer.child(0).child(1).appendRaw("grandchild", ItemList());

    ItemList assigned = outer;
    ItemList copied = outer.childAt(outerViews.view, 0);
    ListViewTree copiedViews = outer.childViewAt(outerViews, 0);
    // A separate, unscrolled view: position 0 is row 0, and the edits below do not pass through
    // outerViews.
    ListViewTree scratch(1);
    outer.child(0).setItemAt(scratch, 0, "changed");
    outer.child(0).child(1).setItemAt(scratch, 0, "changed");
    outerViews.children[0].view.start = 5;

    EXPECT_EQ(assigned.child(0).item(0), "0");
    EXPECT_EQ(assigned.child(0).child(1).item(0), "grandchild");
    EXPECT_EQ(copied.item(0), "0");
    EXPECT_EQ(copied.child(1).item(0), "grandchild");
    // The copy keeps 2 rows, start 0 and cursor 0, although the original's start is now 5.
    EXPECT_EQ(copiedViews.view, (ListView{2, 0, 0}));
    EXPECT_EQ(childSizes(copiedViews), "100;101;");

    // A list may be given a copy of its own descendant, with its views.
    outer.setChildAt(outerViews, 0, outer.child(0).child(1), outerViews.children[0].children[1]);
    // The source lay inside the child it replaced, so its contents must be taken over before the
    // old child is destroyed. Size 101 is that of the view which belonged to the inner child.
    EXPECT_EQ(outer.child(0).item(0), "changed");
    EXPECT_EQ(outerViews.children[0].view.size, 101);
}

TEST(ItemList, SwapExchangesEverything) {
    ItemList a = makeList(2, 1).list;
    ItemList b = makeList(5, 3, 1, 1).list;
    b.setDelay(7);
    // The settings travel with the items: the delay of 7 set on b is found in a afterwards.
    swap(a, b);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.delay(), 7);
    EXPECT_EQ(b.count(), 1);
}

// == is what a user sees and the keyboard plays: items, children, cycles, automatic interval and
// delay; sameRowsAndPlayback leaves the children out.
TEST(ItemList, EqualityComparesValues) {
    const ItemList a = makeList(3, 2, 0, 0).list;
    const std::vector<std::pair<const char*, std::function<void(ItemList&)>>> cases{
        {"delay", [](ItemList& b) { b.setDelay(31); }},
        {"cycles", [](ItemList& b) { b.setCycles(2); }},
        {"automatic interval", [](ItemList& b) { b.setAutoInterval(true); }},
        {"an item, exactly", [](ItemList& b) { b.setItem(0, "0 "); }},
        {"one item more", [](ItemList& b) { b.appendRaw("2", ItemList()); }},
    };
    for (const auto& [what, change] : cases) {
        // A new copy for every case, so that it differs from the original in one respect only.
        ItemList b = a;
        change(b);
        EXPECT_FALSE(a == b) << what;
        EXPECT_FALSE(a.sameRowsAndPlayback(b)) << what;
    }
    ItemList child = a;
    // The rows still read the same and only a child differs, which is the one case where the two
    // comparisons disagree.
    child.child(0).appendRaw("only here", ItemList());
    EXPECT_FALSE(a == child);
    EXPECT_TRUE(a.sameRowsAndPlayback(child));
}

TEST(ItemList, IndexOfIsExact) {
    ItemList list;
    // Equal texts may occur twice, and then the first index counts. Case matters, and -1 means not
    // found.
    for (const char* t : {"Alpha", "alpha", "Alpha"}) list.appendRaw(t, ItemList());
    EXPECT_EQ(list.indexOf("Alpha"), 0);
    EXPECT_EQ(list.indexOf("alpha"), 1);
    EXPECT_EQ(list.indexOf("ALPHA"), -1);
}

TEST(ItemList, SelectChildEqualToFindsFirstMatchOrFirstRow) {
    auto [names, views] = makeList(2, 4, 0, 0);
    const Shown wanted = makeList(2, 2);
    // Rows 1 and 3 get equal children, so the result shows that the search stops at the first: row
    // 1 is visible and only the cursor moves to it.
    names.setChildAt(views, 1, wanted.list, wanted.views);
    names.setChildAt(views, 3, wanted.list, wanted.views);
    names.selectChildEqualTo(views.view, wanted.list);
    EXPECT_EQ(views.view, (ListView{2, 0, 1}));

    // Row 0 is now out of sight, so falling back to it must also scroll: the start goes from 2 to
    // 0 and the cursor from 1 to 0.
    views.view.start = 2;
    names.selectChildEqualTo(views.view, makeList(2, 7).list); // no match: row 0, which is above the view
    EXPECT_EQ(views.view, (ListView{2, 0, 0}));
}

} // namespace
} // namespace zelvik
