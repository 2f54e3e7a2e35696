// Keystroke hook: while installed, every key event of the system is posted to one target as
// WM_KEYHOOK_EVENT and withheld from everything else. Used while the user records a sequence.
//
// WM_KEYHOOK_EVENT (0x466):
//   wParam  bits 0..29 the virtual-key code, bit 31 key up, bit 30 system key (Alt held, or F10)
//   lParam  bit 24 the extended-key flag (keypad Enter, right Ctrl, arrows, ...); bit 30 the key was
//           already down: a repeat of a held key, which the system sends while it is held; all else 0
// So a receiver that reads wParam as a signed 32-bit value sees key-ups as negative. A held key is
// one press: its repeats come as further key downs with bit 30 set, and a receiver that records
// presses skips them (their time still counts as the time of the latest event).
//
// Events reach keyboardProc from a capture source. installHook starts the system-wide one (an
// exclusive grab of every keyboard device under /dev/input) when it can; where it cannot (no access
// to /dev/input), the recording window captures keys itself and hands each to keyboardProc.
#pragma once

#include "hwi/export.h"
#include "hwi/notify_target.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zelvik {

// The low-level keyboard messages a capture source reports to keyboardProc.
inline constexpr std::uintptr_t kWmKeyDown = 0x100;
inline constexpr std::uintptr_t kWmKeyUp = 0x101;
inline constexpr std::uintptr_t kWmSysKeyDown = 0x104;
inline constexpr std::uintptr_t kWmSysKeyUp = 0x105;
// KeyboardHookEvent::flags bits: the key is an extended key; the event repeats a key held down.
inline constexpr std::uint32_t kHookFlagExtended = 0x01;
inline constexpr std::uint32_t kHookFlagRepeat = 0x02;

inline constexpr std::uintptr_t kKeyHookUpBit = 0x80000000u;
inline constexpr std::uintptr_t kKeyHookSystemBit = 0x40000000u;
inline constexpr std::uintptr_t kKeyHookCodeMask = 0x3FFFFFFFu;
inline constexpr std::intptr_t kKeyHookExtendedBit = std::intptr_t{1} << 24;
inline constexpr std::intptr_t kKeyHookRepeatBit = std::intptr_t{1} << 30;

// One key event as a low-level keyboard hook receives it.
struct KeyboardHookEvent {
    std::uint32_t vkCode = 0;   // virtual-key code
    std::uint32_t scanCode = 0; // the key's evdev code, for information
    std::uint32_t flags = 0;    // kHookFlagExtended, kHookFlagRepeat
    std::uint32_t time = 0;     // milliseconds, for information
};

// Linux key codes are below this (KEY_MAX + 1).
inline constexpr std::size_t kEvdevCodeCount = 0x300;

// The wParam and lParam of WM_KEYHOOK_EVENT for one event.
struct KeyHookMessage {
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};
ZELVIK_HWI_EXPORT KeyHookMessage keyHookMessage(std::uintptr_t message, const KeyboardHookEvent& event);

// Turns Linux key events (evdev code, value 0 up / 1 down / 2 auto-repeat) into hook events. Tracks
// Alt and Ctrl so that events while Alt (without Ctrl) is held, and F10, come as system keys. Reports
// auto-repeat as further key downs flagged kHookFlagRepeat, as the system hook does; a down of a key
// it already holds down is such a repeat too (displays that send repeats as plain presses). One per
// event stream.
class ZELVIK_HWI_EXPORT KeyEventTranslator {
public:
    struct Translated {
        std::uintptr_t message = kWmKeyDown;
        KeyboardHookEvent event;
    };
    // Nothing for keys without a virtual-key code and for values other than 0, 1, 2.
    std::optional<Translated> translate(int evdevCode, int value);

private:
    unsigned altHeld_ = 0;  // bit 0 left, bit 1 right
    unsigned ctrlHeld_ = 0;
    std::bitset<kEvdevCodeCount> held_; // by evdev code
};

// A running source of key events that feeds keyboardProc. Destroying it stops it and releases
// whatever it grabbed.
class ZELVIK_HWI_EXPORT KeyCaptureSource {
public:
    virtual ~KeyCaptureSource();
};

// Makes the system-wide source when installHook needs one; may return nullptr (nothing to grab).
using KeyCaptureFactory = std::function<std::unique_ptr<KeyCaptureSource>()>;

// Replaces the factory installHook uses (default: grab every keyboard under /dev/input). An empty
// function restores the default. Tests use it to feed events through a pipe, or to capture nothing.
ZELVIK_HWI_EXPORT void setKeyCaptureFactory(KeyCaptureFactory factory);

// Whether the installed hook has a system-wide source running. When false while installed, the
// recording window must capture keys itself and pass them to keyboardProc.
ZELVIK_HWI_EXPORT bool hookCapturesSystemWide();

// Makes `target` the receiver of WM_KEYHOOK_EVENT and starts system-wide capture when it can. Calling
// it again while installed only changes the receiver. Nothing is returned: a hook that captures nothing
// system-wide still takes events handed to keyboardProc.
ZELVIK_HWI_EXPORT void installHook(NotifyTarget* target);

// Stops capture and forgets the receiver. Once it returns, nothing more is posted to the old target,
// so the caller may destroy it. Harmless when no hook is installed.
ZELVIK_HWI_EXPORT void uninstallHook();

// One key event: while a hook is installed, posts WM_KEYHOOK_EVENT to its receiver (when it has one)
// and returns 1, meaning the event is withheld from everything else. Without an installed hook, or
// for event == nullptr, posts nothing and returns 0. `code` is not examined. `message` is one of
// kWmKeyDown, kWmKeyUp, kWmSysKeyDown, kWmSysKeyUp; any other counts as a key down. Thread-safe.
ZELVIK_HWI_EXPORT std::intptr_t keyboardProc(int code, std::uintptr_t message, const KeyboardHookEvent* event);

} // namespace zelvik
