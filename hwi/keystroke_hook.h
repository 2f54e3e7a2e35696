// Keystroke hook: while installed, every key event of the system is posted to one target as a
// KeyEvent and withheld from everything else. Used while the user records a sequence.
//
// A KeyEvent gives the key's virtual-key code, whether it went down or up, whether it is a system key
// (Alt held, or F10) and an extended key (keypad Enter, right Ctrl, arrows, ...), and whether it
// repeats a key already down. A held key is one press: its repeats come as further key downs marked
// as repeats, and a receiver that records presses skips them, times included (a hold is as long as
// from its press to its release).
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

// Linux key codes are below this (KEY_MAX + 1).
inline constexpr std::size_t kEvdevCodeCount = 0x300;

// Turns Linux key events (evdev code, value 0 up / 1 down / 2 auto-repeat) into hook events. Tracks
// Alt and Ctrl so that events while Alt (without Ctrl) is held, and F10, come as system keys. Reports
// auto-repeat as further key downs marked as repeats, as the system hook does; a down of a key
// it already holds down is such a repeat too (displays that send repeats as plain presses). One per
// event stream.
class ZELVIK_HWI_EXPORT KeyEventTranslator {
public:
    // Nothing for keys without a virtual-key code and for values other than 0, 1, 2. The event's time
    // is left 0 for the source to fill.
    std::optional<KeyEvent> translate(int evdevCode, int value);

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

// Makes `target` the receiver of the key events and starts system-wide capture when it can. Calling
// it again while installed only changes the receiver. Nothing is returned: a hook that captures nothing
// system-wide still takes events handed to keyboardProc.
ZELVIK_HWI_EXPORT void installHook(NotifyTarget* target);

// Stops capture and forgets the receiver. Once it returns, nothing more is posted to the old target,
// so the caller may destroy it. Harmless when no hook is installed.
ZELVIK_HWI_EXPORT void uninstallHook();

// One key event: while a hook is installed, posts it to the hook's receiver (when it has one) and
// returns true, meaning the event is withheld from everything else. Without an installed hook, posts
// nothing and returns false. Thread-safe.
ZELVIK_HWI_EXPORT bool keyboardProc(const KeyEvent& event);

} // namespace zelvik
