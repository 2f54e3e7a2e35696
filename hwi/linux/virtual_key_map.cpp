/*
 * Translates Linux key codes into Windows virtual-key codes plus an extended flag, using one
 * constant table. virtualKeyFromEvdev searches it by halves, so the rows must stay in ascending
 * order of key code, and virtualKeyFromX11 shifts its argument and then uses the same search. The
 * table never changes after compilation and the functions keep no state, so several threads may
 * call them at once. The mapping runs one way only: different key codes can share a virtual-key
 * code, as the play and pause keys do with 0xB3.
 */
#include "hwi/linux/virtual_key_map.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>

namespace zelvik {
namespace {

// Tells apart keys that share a virtual-key code: KEY_ENTER and KEY_KPENTER both give 0x0D, and
// only this flag marks the keypad one.
constexpr bool E = true;  // extended
// Keypad digits carry this flag and have codes of their own: KEY_KP7 gives 0x67 whatever the state
// of Num Lock, while KEY_HOME gives 0x24 with E.
constexpr bool N = false; // not extended

// Sorted by evdev code (a test checks).
constexpr std::array kTable = {
    EvdevKeyMapping{KEY_ESC, {0x1B, N}},
    EvdevKeyMapping{KEY_1, {0x31, N}},
    EvdevKeyMapping{KEY_2, {0x32, N}},
    EvdevKeyMapping{KEY_3, {0x33, N}},
    EvdevKeyMapping{KEY_4, {0x34, N}},
    EvdevKeyMapping{KEY_5, {0x35, N}},
    EvdevKeyMapping{KEY_6, {0x36, N}},
    EvdevKeyMapping{KEY_7, {0x37, N}},
    EvdevKeyMapping{KEY_8, {0x38, N}},
    EvdevKeyMapping{KEY_9, {0x39, N}},
    EvdevKeyMapping{KEY_0, {0x30, N}},
    EvdevKeyMapping{KEY_MINUS, {0xBD, N}},     // OEM_MINUS
    EvdevKeyMapping{KEY_EQUAL, {0xBB, N}},     // OEM_PLUS
    EvdevKeyMapping{KEY_BACKSPACE, {0x08, N}},
    EvdevKeyMapping{KEY_TAB, {0x09, N}},
    EvdevKeyMapping{KEY_Q, {'Q', N}},
    EvdevKeyMapping{KEY_W, {'W', N}},
    EvdevKeyMapping{KEY_E, {'E', N}},
    EvdevKeyMapping{KEY_R, {'R', N}},
    EvdevKeyMapping{KEY_T, {'T', N}},
    EvdevKeyMapping{KEY_Y, {'Y', N}},
    EvdevKeyMapping{KEY_U, {'U', N}},
    EvdevKeyMapping{KEY_I, {'I', N}},
    EvdevKeyMapping{KEY_O, {'O', N}},
    EvdevKeyMapping{KEY_P, {'P', N}},
    EvdevKeyMapping{KEY_LEFTBRACE, {0xDB, N}},  // OEM_4
    EvdevKeyMapping{KEY_RIGHTBRACE, {0xDD, N}}, // OEM_6
    EvdevKeyMapping{KEY_ENTER, {0x0D, N}},
    EvdevKeyMapping{KEY_LEFTCTRL, {0xA2, N}},
    EvdevKeyMapping{KEY_A, {'A', N}},
    EvdevKeyMapping{KEY_S, {'S', N}},
    EvdevKeyMapping{KEY_D, {'D', N}},
    EvdevKeyMapping{KEY_F, {'F', N}},
    EvdevKeyMapping{KEY_G, {'G', N}},
    EvdevKeyMapping{KEY_H, {'H', N}},
    EvdevKeyMapping{KEY_J, {'J', N}},
    EvdevKeyMapping{KEY_K, {'K', N}},
    EvdevKeyMapping{KEY_L, {'L', N}},
    EvdevKeyMapping{KEY_SEMICOLON, {0xBA, N}},  // OEM_1
    EvdevKeyMapping{KEY_APOSTROPHE, {0xDE, N}}, // OEM_7
    EvdevKeyMapping{KEY_GRAVE, {0xC0, N}},      // OEM_3
    EvdevKeyMapping{KEY_LEFTSHIFT, {0xA0, N}},
    EvdevKeyMapping{KEY_BACKSLASH, {0xDC, N}},  // OEM_5
    EvdevKeyMapping{KEY_Z, {'Z', N}},
    EvdevKeyMapping{KEY_X, {'X', N}},
    EvdevKeyMapping{KEY_C, {'C', N}},
    EvdevKeyMapping{KEY_V, {'V', N}},
    EvdevKeyMapping{KEY_B, {'B', N}},
    EvdevKeyMapping{KEY_N, {'N', N}},
    EvdevKeyMapping{KEY_M, {'M', N}},
    EvdevKeyMapping{KEY_COMMA, {0xBC, N}},      // OEM_COMMA
    EvdevKeyMapping{KEY_DOT, {0xBE, N}},        // OEM_PERIOD
    EvdevKeyMapping{KEY_SLASH, {0xBF, N}},      // OEM_2
    EvdevKeyMapping{KEY_RIGHTSHIFT, {0xA1, N}}, // right Shift has no E0 prefix
    EvdevKeyMapping{KEY_KPASTERISK, {0x6A, N}},
    EvdevKeyMapping{KEY_LEFTALT, {0xA4, N}},
    EvdevKeyMapping{KEY_SPACE, {0x20, N}},
    EvdevKeyMapping{KEY_CAPSLOCK, {0x14, N}},
    EvdevKeyMapping{KEY_F1, {0x70, N}},
    EvdevKeyMapping{KEY_F2, {0x71, N}},
    EvdevKeyMapping{KEY_F3, {0x72, N}},
    EvdevKeyMapping{KEY_F4, {0x73, N}},
    EvdevKeyMapping{KEY_F5, {0x74, N}},
    EvdevKeyMapping{KEY_F6, {0x75, N}},
    EvdevKeyMapping{KEY_F7, {0x76, N}},
    EvdevKeyMapping{KEY_F8, {0x77, N}},
    EvdevKeyMapping{KEY_F9, {0x78, N}},
    EvdevKeyMapping{KEY_F10, {0x79, N}},
    EvdevKeyMapping{KEY_NUMLOCK, {0x90, E}}, // reported extended by the system, unlike its scan code
    EvdevKeyMapping{KEY_SCROLLLOCK, {0x91, N}},
    EvdevKeyMapping{KEY_KP7, {0x67, N}},
    EvdevKeyMapping{KEY_KP8, {0x68, N}},
    EvdevKeyMapping{KEY_KP9, {0x69, N}},
    EvdevKeyMapping{KEY_KPMINUS, {0x6D, N}},
    EvdevKeyMapping{KEY_KP4, {0x64, N}},
    EvdevKeyMapping{KEY_KP5, {0x65, N}},
    EvdevKeyMapping{KEY_KP6, {0x66, N}},
    EvdevKeyMapping{KEY_KPPLUS, {0x6B, N}},
    EvdevKeyMapping{KEY_KP1, {0x61, N}},
    EvdevKeyMapping{KEY_KP2, {0x62, N}},
    EvdevKeyMapping{KEY_KP3, {0x63, N}},
    EvdevKeyMapping{KEY_KP0, {0x60, N}},
    EvdevKeyMapping{KEY_KPDOT, {0x6E, N}},
    EvdevKeyMapping{KEY_102ND, {0xE2, N}}, // OEM_102, the extra key of ISO layouts
    EvdevKeyMapping{KEY_F11, {0x7A, N}},
    EvdevKeyMapping{KEY_F12, {0x7B, N}},
    EvdevKeyMapping{KEY_KPENTER, {0x0D, E}},
    EvdevKeyMapping{KEY_RIGHTCTRL, {0xA3, E}},
    EvdevKeyMapping{KEY_KPSLASH, {0x6F, E}},
    EvdevKeyMapping{KEY_SYSRQ, {0x2C, E}}, // Print Screen
    EvdevKeyMapping{KEY_RIGHTALT, {0xA5, E}},
    EvdevKeyMapping{KEY_HOME, {0x24, E}},
    EvdevKeyMapping{KEY_UP, {0x26, E}},
    EvdevKeyMapping{KEY_PAGEUP, {0x21, E}},
    EvdevKeyMapping{KEY_LEFT, {0x25, E}},
    EvdevKeyMapping{KEY_RIGHT, {0x27, E}},
    EvdevKeyMapping{KEY_END, {0x23, E}},
    EvdevKeyMapping{KEY_DOWN, {0x28, E}},
    EvdevKeyMapping{KEY_PAGEDOWN, {0x22, E}},
    EvdevKeyMapping{KEY_INSERT, {0x2D, E}},
    EvdevKeyMapping{KEY_DELETE, {0x2E, E}},
    EvdevKeyMapping{KEY_MUTE, {0xAD, E}},
    EvdevKeyMapping{KEY_VOLUMEDOWN, {0xAE, E}},
    EvdevKeyMapping{KEY_VOLUMEUP, {0xAF, E}},
    EvdevKeyMapping{KEY_PAUSE, {0x13, N}},
    EvdevKeyMapping{KEY_LEFTMETA, {0x5B, E}},
    EvdevKeyMapping{KEY_RIGHTMETA, {0x5C, E}},
    EvdevKeyMapping{KEY_COMPOSE, {0x5D, E}}, // the application (menu) key
    EvdevKeyMapping{KEY_STOP, {0xA9, E}},    // browser stop
    EvdevKeyMapping{KEY_CALC, {0xB7, E}},    // launch application 2
    EvdevKeyMapping{KEY_SLEEP, {0x5F, E}},
    EvdevKeyMapping{KEY_WWW, {0xAC, E}},       // browser home
    EvdevKeyMapping{KEY_MAIL, {0xB4, E}},      // launch mail
    EvdevKeyMapping{KEY_BOOKMARKS, {0xAB, E}}, // browser favourites
    EvdevKeyMapping{KEY_COMPUTER, {0xB6, E}},  // launch application 1
    EvdevKeyMapping{KEY_BACK, {0xA6, E}},
    EvdevKeyMapping{KEY_FORWARD, {0xA7, E}},
    EvdevKeyMapping{KEY_NEXTSONG, {0xB0, E}},
    EvdevKeyMapping{KEY_PLAYPAUSE, {0xB3, E}},
    EvdevKeyMapping{KEY_PREVIOUSSONG, {0xB1, E}},
    EvdevKeyMapping{KEY_STOPCD, {0xB2, E}},
    EvdevKeyMapping{KEY_CONFIG, {0xB5, E}},   // media player
    EvdevKeyMapping{KEY_HOMEPAGE, {0xAC, E}}, // browser home
    EvdevKeyMapping{KEY_REFRESH, {0xA8, E}},
    EvdevKeyMapping{KEY_PLAYCD, {0xB3, E}},
    EvdevKeyMapping{KEY_PAUSECD, {0xB3, E}},
    EvdevKeyMapping{KEY_PLAY, {0xB3, E}},
    EvdevKeyMapping{KEY_SEARCH, {0xAA, E}},
    EvdevKeyMapping{KEY_MEDIA, {0xB5, E}},    // media select
    EvdevKeyMapping{KEY_FAVORITES, {0xAB, E}},
};

// X11 key codes start at 8, and servers that take their keys from evdev add that to the evdev
// code: KEY_ESC is 1 in evdev and 9 in X11.
constexpr int kX11ScanCodeOffset = 8;

} // namespace

// Returns nothing for a code without a row, negative codes included. KeyEventTranslator::translate
// then drops the event, but only after it has recorded the key as held or released.
std::optional<VirtualKey> virtualKeyFromEvdev(int evdevCode) {
    // Finds the first row whose code is not below the wanted one. A new row put in the wrong place
    // can hide keys that are in the table, and of two rows with the same code only the first is
    // found.
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), evdevCode,
                                     [](const EvdevKeyMapping& m, int code) { return m.evdevCode < code; });
    // For an absent code the search stops at a neighbour or at the end. Code 0 stops at the
    // KEY_ESC row, whose code 1 differs, so the result is empty. A code above the last row gives
    // end(), which must be tested first because it cannot be dereferenced.
    if (it == kTable.end() || it->evdevCode != evdevCode) return std::nullopt;
    return it->key;
}

// Works only for codes numbered as evdev plus 8. 38 becomes 30, which is KEY_A, and gives 'A'.
// Codes from 0 to 8 become zero or negative, and since the lowest row is KEY_ESC with 1, they give
// nothing.
std::optional<VirtualKey> virtualKeyFromX11(int nativeScanCode) {
    return virtualKeyFromEvdev(nativeScanCode - kX11ScanCodeOffset);
}

// The span refers to kTable itself, which lives as long as the program, so a caller may keep it.
// Rows come in the order the search relies on, which lets a caller check that order.
std::span<const EvdevKeyMapping> evdevKeyTable() { return kTable; }

} // namespace zelvik
