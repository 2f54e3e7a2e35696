// The keyboard's fixed key layout: what each of the 108 key slots is, where it is drawn in the
// main window's keyboard picture, which backlight area lights it and which hardware code it sends.
//
// Slots are numbered 1..108. Tables indexed by slot keep a row 0 that belongs to no key, so they
// have 109 rows. Slots 88..91 exist everywhere (model, settings file, keyboard) but have no key in
// the picture. All lookups are read-only, thread-safe, and answer "nothing" (empty text, empty
// rectangle, 0) for a slot outside 1..108.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelvik {

using KeySlot = int;

// The keyboard has two layers of keys: 0 the upper ("LevelUp"), 1 the lower ("LevelDn").
inline constexpr int kLayerCount = 2;

// Backlight areas: 1 main block, 2 navigation block, 3 numeric keypad.
enum BacklightArea : int { AreaNone = 0, AreaMain = 1, AreaNavigation = 2, AreaKeypad = 3 };

// A rectangle in client pixels; a point is inside when left <= x < right and top <= y < bottom.
struct KeyRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    friend constexpr bool operator==(const KeyRect&, const KeyRect&) = default;
};

class KeyLayout {
public:
    static constexpr int slotCount = 108;
    static constexpr int rowCount = 109; // including row 0, which belongs to no key

    static bool isValidSlot(KeySlot slot) { return slot >= 1 && slot <= slotCount; }
    // False for the undrawn slots 88..91 and for invalid slots.
    static bool isDrawn(KeySlot slot);
    // Text printed on the key cap; empty for undrawn or invalid slots.
    static std::string_view label(KeySlot slot);
    // Rectangle in the main window's picture; empty for undrawn or invalid slots.
    static KeyRect rect(KeySlot slot);
    // Backlight area by slot range (1-74 main, 75-87 navigation, 88-108 keypad); AreaNone if invalid.
    static BacklightArea area(KeySlot slot);
    // The catalogue's hardware code of the key; 0 for undrawn or invalid slots.
    static int hardwareCode(KeySlot slot);
    // The first drawn slot, in slot order, whose rectangle contains the point; 0 when none does.
    static KeySlot slotAt(int x, int y);
};

// A key on one layer: the one way to name a key slot on a layer (the configuration's keys, a step of
// the history, a key found over its limit or differing after a write).
struct KeyOnLayer {
    KeySlot slot = 0;
    int layer = 0;

    // Whether tables indexed by slot and layer have a row for it: slot 0..108 (row 0 belongs to no
    // key) and layer 0 or 1. Its slot is a key when, besides, KeyLayout::isValidSlot holds.
    constexpr bool inTables() const {
        return slot >= 0 && slot < KeyLayout::rowCount && layer >= 0 && layer < kLayerCount;
    }
    friend constexpr bool operator==(const KeyOnLayer&, const KeyOnLayer&) = default;
};

} // namespace zelvik
