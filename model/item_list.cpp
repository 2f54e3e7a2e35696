/*
 * Keeps texts and child lists in two parallel vectors and edits both together, along with the
 * child views in the caller's view tree. A position is turned into an index by adding the view's
 * start, and the operations differ in what they do when that index is outside: read an empty
 * value, do nothing, append or clamp. Edits that touch the tree first bring it to one child view
 * per item, since they use the same index in all three vectors. Appending and removing also move
 * the view's start and cursor so that they stay on existing items.
 */
#include "model/item_list.h"

#include <algorithm>
#include <utility>

namespace zelvik {

// Both vectors grow by one here, which keeps the equal count that the indexed access relies on.
void ItemList::appendRaw(std::string text, ItemList child) {
    items_.push_back(std::move(text));
    children_.push_back(std::move(child));
}

void ItemList::clear() {
    items_.clear();
    children_.clear();
    cycles_ = defaultCycles;
    autoInterval_ = false;
    delay_ = defaultDelay;
}

void ItemList::swap(ItemList& other) noexcept {
    using std::swap;
    swap(items_, other.items_);
    swap(children_, other.children_);
    swap(cycles_, other.cycles_);
    swap(autoInterval_, other.autoInterval_);
    swap(delay_, other.delay_);
}

// Surplus child views are cut from the end and lacking ones added there, so the views that remain
// keep their index and their item.
void ItemList::fitViews(ListViewTree& views) const {
    const size_t n = items_.size();
    if (views.children.size() > n) views.children.resize(n);
    while (views.children.size() < n) views.children.push_back(views.newChild());
}

std::string ItemList::itemAt(const ListView& view, int32_t p) const {
    // The sum is made in 64 bits because start and p may together exceed the range of int32_t.
    const int64_t index = int64_t{view.start} + p;
    return isInside(index) ? items_[static_cast<size_t>(index)] : std::string();
}

ItemList ItemList::childAt(const ListView& view, int32_t p) const {
    const int64_t index = int64_t{view.start} + p;
    return isInside(index) ? children_[static_cast<size_t>(index)] : ItemList();
}

ListViewTree ItemList::childViewAt(const ListViewTree& views, int32_t p) const {
    const int64_t index = int64_t{views.view.start} + p;
    // The tree is const here and cannot be fitted, so it may have fewer child views than the list
    // has items; that case also gives a new view.
    if (!isInside(index) || static_cast<size_t>(index) >= views.children.size()) return views.newChild();
    return views.children[static_cast<size_t>(index)];
}

void ItemList::setChildAt(ListViewTree& views, int32_t p, const ItemList& list, const ListViewTree& listViews) {
    const int64_t index = int64_t{views.view.start} + p;
    if (!isInside(index)) return;
    fitViews(views);
    // list and listViews may be descendants of the child they replace
    ItemList copy(list);
    ListViewTree viewsCopy(listViews);
    // The swap leaves the old child in copy, so it is destroyed only when the function returns,
    // after the view has been replaced too.
    children_[static_cast<size_t>(index)].swap(copy);
    views.children[static_cast<size_t>(index)] = std::move(viewsCopy);
}

void ItemList::appendAndScroll(ListViewTree& views, const std::string& text) {
    // Fitting comes before the append, so that the view pushed below belongs to the new item.
    fitViews(views);
    items_.push_back(text);
    children_.emplace_back();
    views.children.push_back(views.newChild());
    ListView& view = views.view;
    // Counts the items from the view's first row to the new last one. With 4 items, start 0 and
    // size 10 the new item fits and the cursor becomes 3. With 11 items the count is one over the
    // size, so start becomes 1 and the cursor 9, the last row.
    const int32_t shownFromStart = count() - view.start;
    if (shownFromStart - view.size < 1) {
        view.cursor = shownFromStart - 1;
    } else {
        view.start += shownFromStart - view.size;
        view.cursor = view.size - 1;
    }
}

void ItemList::setItemAt(ListViewTree& views, int32_t p, const std::string& text) {
    const int64_t index = int64_t{views.view.start} + p;
    if (isInside(index)) {
        items_[static_cast<size_t>(index)] = text;
    } else {
        appendAndScroll(views, text);
    }
}

void ItemList::insertAt(ListViewTree& views, int32_t p, const std::string& text) {
    const int64_t index = int64_t{views.view.start} + p;
    if (isInside(index)) {
        // Must run before the item is inserted: fitted afterwards, the tree would gain its extra
        // view at the end and the later children would be paired with the wrong views.
        fitViews(views);
        items_.insert(items_.begin() + index, text);
        children_.insert(children_.begin() + index, ItemList());
        views.children.insert(views.children.begin() + index, views.newChild());
    } else {
        appendAndScroll(views, text);
    }
}

void ItemList::removeAt(ListViewTree& views, int32_t p) {
    if (items_.empty()) return;
    ListView& view = views.view;
    int64_t index = int64_t{view.start} + p;
    if (index < 0) return; // before the first item: nothing to remove
    // A position past the end means the last item; the list is not empty here, so the index stays
    // valid.
    if (index >= count()) index = count() - 1;
    fitViews(views);
    items_.erase(items_.begin() + index);
    children_.erase(children_.begin() + index);
    views.children.erase(views.children.begin() + index);
    if (items_.empty()) {
        view.start = 0;
        view.cursor = 0;
        return;
    }
    // Start is corrected first because the cursor's limit is counted from it. Removing the last of
    // 5 items with start 2 and cursor 2 leaves 2 items from start on, so the cursor becomes 1.
    if (view.start >= count()) view.start = count() - 1;
    if (view.cursor >= count() - view.start) view.cursor = count() - view.start - 1;
}

void ItemList::select(ListView& view, int32_t i) const {
    // The lower limit is applied last, so an empty list, where count() - 1 is -1, gives index 0.
    i = std::max(0, std::min(i, count() - 1));
    if (view.start <= i && int64_t{i} < int64_t{view.start} + view.size) {
        view.cursor = i - view.start;
    } else {
        // A row that is not shown becomes the first row of the view.
        view.start = i;
        view.cursor = 0;
    }
}

int32_t ItemList::indexOf(const std::string& text) const {
    const auto it = std::find(items_.begin(), items_.end(), text);
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

bool ItemList::sameRowsAndPlayback(const ItemList& other) const {
    return items_ == other.items_ && cycles_ == other.cycles_ && autoInterval_ == other.autoInterval_ &&
           delay_ == other.delay_;
}

// Comparing the child vectors calls this operator again for each pair of children, so the
// comparison reaches every depth.
bool operator==(const ItemList& a, const ItemList& b) {
    return a.sameRowsAndPlayback(b) && a.children_ == b.children_;
}

void ItemList::selectChildEqualTo(ListView& view, const ItemList& list) const {
    // Starts at 0 so that a list without a match selects the first row.
    int32_t found = 0;
    for (int32_t i = 0; i < count(); ++i) {
        if (children_[static_cast<size_t>(i)].sameRowsAndPlayback(list)) {
            found = i;
            break;
        }
    }
    select(view, found);
}

} // namespace zelvik
