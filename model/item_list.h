// ItemList: a list of text items with a list-view position (view size, view start, cursor) and
// playback settings (cycles, automatic interval, delay). It is recursive: every item owns one child
// ItemList, which the predefined lists use to keep the saved sequence under each entry's name.
//
// "Position" p counts from the view start: it means item index viewStart + p. Copies are deep.
// Operations never fail; positions outside the list are handled as each operation says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvik {

class ItemList {
public:
    static constexpr int32_t defaultCycles = 1;
    static constexpr int32_t defaultDelay = 30;

    ItemList() = default;
    explicit ItemList(int32_t viewSize) : viewSize_(viewSize) {}

    // Fields. items and children always have the same count.
    int32_t viewSize() const { return viewSize_; }
    int32_t viewStart() const { return viewStart_; }
    int32_t cursor() const { return cursor_; }
    int32_t cycles() const { return cycles_; }
    bool autoInterval() const { return autoInterval_; }
    int32_t delay() const { return delay_; }
    void setViewSize(int32_t v) { viewSize_ = v; }
    void setViewStart(int32_t v) { viewStart_ = v; }
    void setCursor(int32_t v) { cursor_ = v; }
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

    // Appends an item with the given child, without touching the view (used by file readers).
    void appendRaw(std::string text, ItemList child);

    // Removes all items and children; view start 0, cursor 0, cycles 1, no automatic interval,
    // delay 30. The view size stays.
    void clear();
    // clear(), then copies the view, the settings, every item and a deep copy of every child.
    void assign(const ItemList& other);
    void swap(ItemList& other) noexcept;

    // The item at position p, or the empty text when outside the list.
    std::string itemAt(int32_t p) const;
    // A copy of the child at position p, or a new empty list with this list's view size.
    ItemList childAt(int32_t p) const;
    // Replaces the child at position p by a deep copy; nothing when outside.
    void setChildAt(int32_t p, const ItemList& list);
    // Replaces the text at position p, or, when outside, appends it and scrolls to it.
    void setItemAt(int32_t p, const std::string& text);
    // Inserts before the item at position p (view unchanged), or, when outside, appends as setItemAt.
    void insertAt(int32_t p, const std::string& text);
    // Removes the item at position p (the last item when past the end); nothing on an empty list.
    void removeAt(int32_t p);
    // Clamps i to the items and makes it the selected row, scrolling only when it is not shown.
    void select(int32_t i);
    // Index of the first item equal to text (exact comparison), or -1.
    int32_t indexOf(const std::string& text) const;
    // Equal lists: what a user sees and the keyboard plays, the items, deeply their children, the
    // cycles, automatic interval and delay. The view (size, start, cursor) is not compared.
    friend bool operator==(const ItemList& a, const ItemList& b);
    // The same items, cycles, automatic interval and delay, whatever the children hold: a key's
    // sequence found among the predefined entries is the one whose rows it plays.
    bool sameRowsAndPlayback(const ItemList& other) const;
    // Selects the first child with the same rows and playback as list, or index 0 when none has.
    void selectChildEqualTo(const ItemList& list);

private:
    bool isInside(int64_t index) const { return index >= 0 && index < count(); }
    void appendAndScroll(const std::string& text);

    int32_t viewSize_ = 0;
    int32_t viewStart_ = 0;
    int32_t cursor_ = 0;
    std::vector<std::string> items_;
    std::vector<ItemList> children_;
    int32_t cycles_ = defaultCycles;
    bool autoInterval_ = false;
    int32_t delay_ = defaultDelay;
};

inline void swap(ItemList& a, ItemList& b) noexcept { a.swap(b); }

} // namespace zelvik
