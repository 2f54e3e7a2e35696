#include "model/key_caps.h"

#include <utility>

namespace zelvik {

std::string KeyCap::text() const {
    if (shifted.empty()) return plain;
    if (plain.empty()) return shifted;
    return plain + " " + shifted;
}

KeyCaps::KeyCaps() {
    for (KeySlot slot = 1; slot <= KeyLayout::slotCount; ++slot) caps_[static_cast<size_t>(slot)].plain = KeyLayout::label(slot);
}

const KeyCaps& KeyCaps::builtIn() {
    static const KeyCaps caps;
    return caps;
}

bool KeyCaps::followsLayout(KeySlot slot) {
    // The labels that are one character are all ASCII: the letters, digits and punctuation of the main block.
    return KeyLayout::isDrawn(slot) && KeyLayout::label(slot).size() == 1;
}

const KeyCap& KeyCaps::operator[](KeySlot slot) const {
    return caps_[KeyLayout::isValidSlot(slot) ? static_cast<size_t>(slot) : 0];
}

bool KeyCaps::set(KeySlot slot, KeyCap cap) {
    if (!followsLayout(slot)) return false;
    caps_[static_cast<size_t>(slot)] = std::move(cap);
    return true;
}

} // namespace zelvik
