// Linux key codes (evdev; an X11/xkb native scan code is the evdev code + 8) to the virtual-key codes
// and extended flags that keystroke recording reports, for every key of a full-size keyboard and the
// usual media keys. Left and right modifiers keep their sides, as a low-level hook reports them.
#pragma once

#include "hwi/export.h"

#include <cstdint>
#include <optional>
#include <span>

namespace zelvik {

struct VirtualKey {
    std::uint8_t code = 0; // virtual-key code, 1..254
    bool extended = false; // the key's scan code carries the E0 prefix (keypad Enter, right Ctrl, ...)
};

struct EvdevKeyMapping {
    int evdevCode;
    VirtualKey key;
};

// The virtual key of an evdev key code; nothing for keys without one.
ZELVIK_HWI_EXPORT std::optional<VirtualKey> virtualKeyFromEvdev(int evdevCode);
// The same for an X11 native scan code.
ZELVIK_HWI_EXPORT std::optional<VirtualKey> virtualKeyFromX11(int nativeScanCode);
// The whole table, sorted by evdev code.
ZELVIK_HWI_EXPORT std::span<const EvdevKeyMapping> evdevKeyTable();

} // namespace zelvik
