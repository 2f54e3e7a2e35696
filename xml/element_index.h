// The element index of an XmlDocument: one record per element, addressed by a handle.
//
// Records live in blocks of 65,536: a handle's upper 16 bits choose the block, the lower 16 bits
// the record. A full block never moves again; only the last, partly used block is reallocated
// when the index grows, and one growth step adds at most one block. Handle 0 is the virtual
// element that spans the whole text and whose first child is the root element.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zelvik {

using ElementHandle = uint32_t;

struct ElementRecord {
    // Flags.
    static constexpr uint32_t kFirstSibling = 1u << 0; // first among its siblings
    static constexpr uint32_t kNoEndTag = 1u << 1;     // its end tag is missing from the text
    static constexpr uint32_t kProblem = 1u << 2;      // parsing found a problem at this element
    static constexpr uint32_t kNotWellFormed = 1u << 3; // on element 0: the document is not well formed
    // Building: the element is on the chain of open ancestors whose lengths are kept short by
    // one pending amount (see XmlDocument::shiftIndex).
    static constexpr uint32_t kPendingLength = 1u << 4;

    // Packed tag lengths: 22 bits of start tag, 10 bits of end tag. A tag too long for its field
    // stores the field's largest value and keeps its true length beside the index.
    static constexpr uint32_t kStartTagMax = (1u << 22) - 1;
    static constexpr uint32_t kEndTagMax = (1u << 10) - 1;

    int32_t start;        // offset of the element's "<" in the text
    int32_t length;       // from "<" through the end tag (or the empty-element tag's ">")
    uint32_t tagLengths;  // start-tag length (low 22 bits), end-tag length (high 10 bits)
    uint32_t flags;
    ElementHandle parent;      // 0 for the root element
    ElementHandle firstChild;  // 0 when it has no child element
    ElementHandle nextSibling; // 0 for the last child
    ElementHandle prevSibling; // for the first child: the last child

    int32_t end() const { return start + length; }
};
static_assert(sizeof(ElementRecord) == 32, "records are packed into 32 bytes");

class ElementIndex {
public:
    static constexpr uint32_t kBlockSize = 65536;

    // Drops every record and makes room for at least `capacity` records.
    void reset(size_t capacity);
    // Adds a zeroed record and returns its handle; grows the index by half its size when full.
    ElementHandle add();
    uint32_t size() const { return size_; }

    ElementRecord& operator[](ElementHandle h) { return blocks_[h >> 16][h & 0xFFFF]; }
    const ElementRecord& operator[](ElementHandle h) const { return blocks_[h >> 16][h & 0xFFFF]; }

    // True tag lengths, also for tags longer than their packed fields.
    int32_t startTagLength(ElementHandle h) const {
        const uint32_t packed = (*this)[h].tagLengths & ElementRecord::kStartTagMax;
        return packed < ElementRecord::kStartTagMax ? static_cast<int32_t>(packed) : longStartTagLength(h);
    }
    int32_t endTagLength(ElementHandle h) const {
        const uint32_t packed = (*this)[h].tagLengths >> 22;
        return packed < ElementRecord::kEndTagMax ? static_cast<int32_t>(packed) : longEndTagLength(h);
    }
    void setStartTagLength(ElementHandle h, int32_t length);
    void setEndTagLength(ElementHandle h, int32_t length);

private:
    int32_t longStartTagLength(ElementHandle h) const;
    int32_t longEndTagLength(ElementHandle h) const;
    void grow();
    void addBlockCapacity(uint32_t records);

    std::vector<std::unique_ptr<ElementRecord[]>> blocks_;
    uint32_t lastBlockCapacity_ = 0;
    uint32_t capacity_ = 0;
    uint32_t size_ = 0;
    // Lengths of the rare tags that do not fit their packed field.
    std::unordered_map<ElementHandle, int32_t> longStartTags_;
    std::unordered_map<ElementHandle, int32_t> longEndTags_;
};

} // namespace zelvik
