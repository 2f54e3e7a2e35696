// ListView and ListViewTree: where a list is scrolled to and which row is selected, kept by the
// windows beside the list they show (ItemList holds only values).
//
// A ListView is one list's: the rows it shows, the item shown in the first row and the selected row,
// counted from there. A ListViewTree is a list's view with the views of its items' child lists, one
// per item in item order, so it mirrors the list's tree: a predefined list's entries each keep their
// sequence's view, and a settings file stores a view for every list down to the sequences' rows.
// ItemList's operations that add or remove items add or remove the child views with them.
#pragma once

#include <cstdint>
#include <vector>

namespace zelvik {

struct ListView {
    int32_t size = 0;   // rows shown ("SizeOfView")
    int32_t start = 0;  // the item in the first row ("ViewStartAt")
    int32_t cursor = 0; // the selected row, counted from start ("CursorPos")

    // The selected item: start + cursor (it may lie outside the list).
    int64_t selected() const { return int64_t{start} + cursor; }

    friend bool operator==(const ListView& a, const ListView& b) = default;
};

// Where two views are scrolled to and which row they select: start and cursor, whatever their sizes.
inline bool sameScroll(const ListView& a, const ListView& b) { return a.start == b.start && a.cursor == b.cursor; }

struct ListViewTree {
    ListView view;
    std::vector<ListViewTree> children; // the child lists' views, by item

    ListViewTree() = default;
    explicit ListViewTree(int32_t size) : view{size, 0, 0} {}

    // The view a new item's child list starts with: this list's size, at its first row.
    ListViewTree newChild() const { return ListViewTree(view.size); }
    // The view of a list cleared of its items: at its first row, no children, the size kept.
    void clear() {
        view.start = 0;
        view.cursor = 0;
        children.clear();
    }

    friend bool operator==(const ListViewTree& a, const ListViewTree& b) = default;
};

} // namespace zelvik
