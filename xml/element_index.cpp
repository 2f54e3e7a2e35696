/*
 * Hands out element records by handle and manages the memory and the long tag lengths behind them.
 * reset empties the index and reserves room, add takes the next handle, and both obtain memory
 * through addBlockCapacity, add by way of grow. Tag lengths are packed into one word of the
 * record, with two maps beside it for those that do not fit. A reference to a record may dangle
 * after the next add, because the last block can move.
 */
#include "xml/element_index.h"

#include <algorithm>
#include <cstring>

namespace zelvik {

void ElementIndex::reset(size_t capacity) {
    size_ = 0;
    longStartTags_.clear();
    longEndTags_.clear();
    capacity = std::max<size_t>(capacity, 8);
    // Capacity never shrinks: blocks from earlier use stay, with their old records, which add
    // clears one by one as it hands them out.
    if (capacity <= capacity_) return;
    addBlockCapacity(static_cast<uint32_t>(std::min<size_t>(capacity, UINT32_MAX) - capacity_));
}

// Adds room for `records` more: first fills up the last block (the only one that is ever moved),
// then appends blocks.
void ElementIndex::addBlockCapacity(uint32_t records) {
    while (records > 0) {
        if (blocks_.empty() || lastBlockCapacity_ == kBlockSize) {
            // From an empty index, 70,000 records give one block of 65,536 and one of 4,464.
            const uint32_t n = std::min(records, kBlockSize);
            blocks_.push_back(std::make_unique_for_overwrite<ElementRecord[]>(n));
            lastBlockCapacity_ = n;
            capacity_ += n;
            records -= n;
        } else {
            const uint32_t n = std::min(records, kBlockSize - lastBlockCapacity_);
            auto block = std::make_unique_for_overwrite<ElementRecord[]>(lastBlockCapacity_ + n);
            std::memcpy(block.get(), blocks_.back().get(), sizeof(ElementRecord) * lastBlockCapacity_);
            blocks_.back() = std::move(block);
            lastBlockCapacity_ += n;
            capacity_ += n;
            records -= n;
        }
    }
}

void ElementIndex::grow() {
    // By half the current size, but one step never spans more than the rest of the last block
    // plus one new block.
    uint32_t step = std::max<uint32_t>(capacity_ / 2, 8);
    if (lastBlockCapacity_ < kBlockSize && !blocks_.empty())
        step = std::min(step, kBlockSize - lastBlockCapacity_);
    else
        step = std::min(step, kBlockSize);
    addBlockCapacity(step);
}

ElementHandle ElementIndex::add() {
    if (size_ == capacity_) grow();
    const ElementHandle h = size_++;
    (*this)[h] = ElementRecord{};
    return h;
}

int32_t ElementIndex::longStartTagLength(ElementHandle h) const {
    const auto it = longStartTags_.find(h);
    return it == longStartTags_.end() ? static_cast<int32_t>(ElementRecord::kStartTagMax) : it->second;
}

int32_t ElementIndex::longEndTagLength(ElementHandle h) const {
    const auto it = longEndTags_.find(h);
    return it == longEndTags_.end() ? static_cast<int32_t>(ElementRecord::kEndTagMax) : it->second;
}

void ElementIndex::setStartTagLength(ElementHandle h, int32_t length) {
    ElementRecord& r = (*this)[h];
    const auto packed = static_cast<uint32_t>(length);
    // The maximum itself marks a long tag, so a length of 4,194,303 already goes to the map; a
    // negative one does too, being huge as unsigned.
    if (packed < ElementRecord::kStartTagMax) {
        if (!longStartTags_.empty()) longStartTags_.erase(h);
        r.tagLengths = (r.tagLengths & ~ElementRecord::kStartTagMax) | packed;
    } else {
        longStartTags_[h] = length;
        r.tagLengths |= ElementRecord::kStartTagMax;
    }
}

void ElementIndex::setEndTagLength(ElementHandle h, int32_t length) {
    ElementRecord& r = (*this)[h];
    const auto packed = static_cast<uint32_t>(length);
    if (packed < ElementRecord::kEndTagMax) {
        if (!longEndTags_.empty()) longEndTags_.erase(h);
        // Keeps the low 22 bits, the start tag's length, and replaces the ten above them.
        r.tagLengths = (r.tagLengths & ElementRecord::kStartTagMax) | (packed << 22);
    } else {
        longEndTags_[h] = length;
        r.tagLengths |= ElementRecord::kEndTagMax << 22;
    }
}

} // namespace zelvik
