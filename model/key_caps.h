// What each key cap of the drawn keyboard shows. A key whose label is a character (a letter, a digit,
// a punctuation key) shows what it types on a keyboard layout: its plain symbol and, where Shift types
// something else than the capital of it, the shifted one, as printed key caps show them; a dead key
// shows its accent. Keys named by their role (Shift, Enter, F5, the keypad's keys, Fn) keep the
// program's own label on every layout.
//
// KeyCaps is a value: made with the program's own labels (those of a US keyboard, as the key layout
// names the keys), then filled from a layout by keymap/layout_key_caps.h. Stored names, files,
// `show` and reports never use it: they keep KeyLayout::label.
#pragma once

#include "model/key_layout.h"

#include <array>
#include <string>

namespace zelvik {

struct KeyCap {
    std::string plain;   // what the key types alone, or its accent for a dead key; the label of a role key
    std::string shifted; // what it types with Shift, where that is not just the capital; else empty
    bool deadPlain = false;
    bool deadShifted = false;

    // One line: "ß ?", "1 !", "Z", "Shift".
    std::string text() const;
    friend bool operator==(const KeyCap&, const KeyCap&) = default;
};

class KeyCaps {
public:
    // Every key with the program's own label (KeyLayout::label), the caps of a US keyboard as the
    // program has always drawn them.
    KeyCaps();

    // The program's own labels, made once.
    static const KeyCaps& builtIn();

    // Whether the key's label is a character, so that its cap follows a layout (false for role keys,
    // undrawn and invalid slots).
    static bool followsLayout(KeySlot slot);

    // The cap of a slot; an empty one for a slot outside 1..108.
    const KeyCap& operator[](KeySlot slot) const;
    std::string text(KeySlot slot) const { return (*this)[slot].text(); }
    // Sets the cap of a key that follows a layout; other slots keep theirs (false).
    bool set(KeySlot slot, KeyCap cap);

    friend bool operator==(const KeyCaps&, const KeyCaps&) = default;

private:
    std::array<KeyCap, KeyLayout::rowCount> caps_;
};

} // namespace zelvik
