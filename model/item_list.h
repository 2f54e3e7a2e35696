// ItemList: a list of text items with playback settings (cycles, automatic interval, delay). It is
// recursive: every item owns one child ItemList, which the predefined lists use to keep the saved
// sequence under each entry's name. It holds only values: where a window has the list scrolled to
// and which row it selects is a ListView kept beside it (list_view.h).
//
// "Position" p counts from a view's start: it means item index view.start + p. The operations by
// position take the view they count from: a ListViewTree where they add or remove items (the child
// views go with the items) or scroll, a ListView where they only move the selection, a const
// ListView where they only read. Copies are deep. Operations never fail; positions outside the list
// are handled as each operation says.
#pragma once

#include "model/list_view.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelvik {

class ItemList {
public:
    static constexpr int32_t defaultCycles = 1;
    static constexpr int32_t defaultDelay = 30;

    // Fields. items and children always have the same count.
    int32_t cycles() const { return cycles_; }
    bool autoInterval() const { return autoInterval_; }
    int32_t delay() const { return delay_; }
    void setCycles(int32_t v) { cycles_ = v; }
    void setAutoInterval(bool v) { autoInterval_ = v; }
    void setDelay(int32_t v) { delay_ = v; }

    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::vector<std::string>& items() const { return items_; }
    // Item and child by absolute index (0..count-1); the caller checks the range.
    const std::string& item(int32_t index) const { return items_[static_cast<size_t>(index)]; }
    const ItemList& child(int32_t index) const { return children_[static_cast<size_t>(index)]; }
    ItemList& child(int32_t index) { return children_[static_cast<size_t>(index)]; }
    void setItem(int32_t index, std::string text) { items_[static_cast<size_t>(index)] = std::move(text); }

    // Appends an item with the given child, without a view (used by file readers, which build the
    // views beside).
    void appendRaw(std::string text, ItemList child);

    // Removes all items and children; cycles 1, no automatic interval, delay 30. (A view of the list
    // is cleared with ListViewTree::clear.)
    void clear();
    void swap(ItemList& other) noexcept;

    // The item at position p of `view`, or the empty text when outside the list.
    std::string itemAt(const ListView& view, int32_t p) const;
    // A copy of the child at position p, or a new empty list when outside.
    ItemList childAt(const ListView& view, int32_t p) const;
    // The view of the child at position p, or views.newChild() when outside.
    ListViewTree childViewAt(const ListViewTree& views, int32_t p) const;
    // Replaces the child at position p, and its view, by deep copies; nothing when outside.
    void setChildAt(ListViewTree& views, int32_t p, const ItemList& list, const ListViewTree& listViews);
    // Replaces the text at position p, or, when outside, appends it and scrolls to it.
    void setItemAt(ListViewTree& views, int32_t p, const std::string& text);
    // Inserts before the item at position p (view unchanged), or, when outside, appends as setItemAt.
    void insertAt(ListViewTree& views, int32_t p, const std::string& text);
    // Removes the item at position p (the last item when past the end); nothing on an empty list.
    void removeAt(ListViewTree& views, int32_t p);
    // Clamps i to the items and makes it the selected row, scrolling only when it is not shown.
    void select(ListView& view, int32_t i) const;
    // Index of the first item equal to text (exact comparison), or -1.
    int32_t indexOf(const std::string& text) const;
    // Equal lists: what a user sees and the keyboard plays, the items, deeply their children, the
    // cycles, automatic interval and delay (a list has no view to compare).
    friend bool operator==(const ItemList& a, const ItemList& b);
    // The same items, cycles, automatic interval and delay, whatever the children hold: a key's
    // sequence found among the predefined entries is the one whose rows it plays.
    bool sameRowsAndPlayback(const ItemList& other) const;
    // Selects the first child with the same rows and playback as list, or index 0 when none has.
    void selectChildEqualTo(ListView& view, const ItemList& list) const;

private:
    bool isInside(int64_t index) const { return index >= 0 && index < count(); }
    void appendAndScroll(ListViewTree& views, const std::string& text);
    // Gives `views` one child view per item, should a caller's tree have fewer or more.
    void fitViews(ListViewTree& views) const;

    std::vector<std::string> items_;
    std::vector<ItemList> children_;
    int32_t cycles_ = defaultCycles;
    bool autoInterval_ = false;
    int32_t delay_ = defaultDelay;
};

inline void swap(ItemList& a, ItemList& b) noexcept { a.swap(b); }

} // namespace zelvik
