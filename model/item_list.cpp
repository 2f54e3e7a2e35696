#include "model/item_list.h"

#include <algorithm>
#include <utility>

namespace zelvik {

void ItemList::appendRaw(std::string text, ItemList child) {
    items_.push_back(std::move(text));
    children_.push_back(std::move(child));
}

void ItemList::clear() {
    items_.clear();
    children_.clear();
    viewStart_ = 0;
    cursor_ = 0;
    cycles_ = defaultCycles;
    autoInterval_ = false;
    delay_ = defaultDelay;
}

void ItemList::assign(const ItemList& other) {
    if (this == &other) return;
    clear();
    viewSize_ = other.viewSize_;
    viewStart_ = other.viewStart_;
    cursor_ = other.cursor_;
    cycles_ = other.cycles_;
    autoInterval_ = other.autoInterval_;
    delay_ = other.delay_;
    items_ = other.items_;
    children_ = other.children_; // vector copy copies every child deeply
}

void ItemList::swap(ItemList& other) noexcept {
    using std::swap;
    swap(viewSize_, other.viewSize_);
    swap(viewStart_, other.viewStart_);
    swap(cursor_, other.cursor_);
    swap(items_, other.items_);
    swap(children_, other.children_);
    swap(cycles_, other.cycles_);
    swap(autoInterval_, other.autoInterval_);
    swap(delay_, other.delay_);
}

std::string ItemList::itemAt(int32_t p) const {
    const int64_t index = int64_t{viewStart_} + p;
    return isInside(index) ? items_[static_cast<size_t>(index)] : std::string();
}

ItemList ItemList::childAt(int32_t p) const {
    const int64_t index = int64_t{viewStart_} + p;
    return isInside(index) ? children_[static_cast<size_t>(index)] : ItemList(viewSize_);
}

void ItemList::setChildAt(int32_t p, const ItemList& list) {
    const int64_t index = int64_t{viewStart_} + p;
    if (!isInside(index)) return;
    ItemList copy(list); // list may be a descendant of the child it replaces
    children_[static_cast<size_t>(index)].swap(copy);
}

void ItemList::appendAndScroll(const std::string& text) {
    items_.push_back(text);
    children_.emplace_back(viewSize_);
    const int32_t shownFromStart = count() - viewStart_;
    if (shownFromStart - viewSize_ < 1) {
        cursor_ = shownFromStart - 1;
    } else {
        viewStart_ += shownFromStart - viewSize_;
        cursor_ = viewSize_ - 1;
    }
}

void ItemList::setItemAt(int32_t p, const std::string& text) {
    const int64_t index = int64_t{viewStart_} + p;
    if (isInside(index)) {
        items_[static_cast<size_t>(index)] = text;
    } else {
        appendAndScroll(text);
    }
}

void ItemList::insertAt(int32_t p, const std::string& text) {
    const int64_t index = int64_t{viewStart_} + p;
    if (isInside(index)) {
        items_.insert(items_.begin() + index, text);
        children_.insert(children_.begin() + index, ItemList(viewSize_));
    } else {
        appendAndScroll(text);
    }
}

void ItemList::removeAt(int32_t p) {
    if (items_.empty()) return;
    int64_t index = int64_t{viewStart_} + p;
    if (index < 0) return; // before the first item: nothing to remove
    if (index >= count()) index = count() - 1;
    items_.erase(items_.begin() + index);
    children_.erase(children_.begin() + index);
    if (items_.empty()) {
        viewStart_ = 0;
        cursor_ = 0;
        return;
    }
    if (viewStart_ >= count()) viewStart_ = count() - 1;
    if (cursor_ >= count() - viewStart_) cursor_ = count() - viewStart_ - 1;
}

void ItemList::select(int32_t i) {
    i = std::max(0, std::min(i, count() - 1));
    if (viewStart_ <= i && int64_t{i} < int64_t{viewStart_} + viewSize_) {
        cursor_ = i - viewStart_;
    } else {
        viewStart_ = i;
        cursor_ = 0;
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

bool operator==(const ItemList& a, const ItemList& b) {
    return a.sameRowsAndPlayback(b) && a.children_ == b.children_;
}

void ItemList::selectChildEqualTo(const ItemList& list) {
    int32_t found = 0;
    for (int32_t i = 0; i < count(); ++i) {
        if (children_[static_cast<size_t>(i)].sameRowsAndPlayback(list)) {
            found = i;
            break;
        }
    }
    select(found);
}

} // namespace zelvik
