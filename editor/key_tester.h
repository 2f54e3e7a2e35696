// KeyTester: what the main window's key test shows, without a display. While the test runs, every
// key event that reaches the window is listed (the key's name, down or up, the milliseconds since
// the event before) and the key of the drawing it belongs to is held while it is down and marked as
// seen from its first event until the test ends. Keys without a place on the drawing (media keys,
// mouse buttons) are listed all the same.
//
// Key events carry the platform's native scan code: on X11 and Wayland the xkb key code, which is
// the Linux key code + 8. Time comes from an injected monotonic clock, so delays are exact in tests.
#pragma once

#include "model/key_caps.h"
#include "model/key_layout.h"

#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zelvik {

class KeyTester {
public:
    using Clock = std::function<std::chrono::steady_clock::duration()>;

    // The events kept for the list, newest last.
    static constexpr std::size_t kListedEvents = 6;

    struct Event {
        std::string name;
        bool down = true;
        int slot = 0;                        // the drawn key, 0 for none
        std::optional<long long> sincePrevious; // milliseconds; nothing for the first event
    };

    explicit KeyTester(Clock clock);

    // The caps the drawing shows (the keyboard layout the keys are labelled as): a key whose plain
    // symbol differs from its own label is listed by that symbol ("Z" for the German layout's key
    // that a US keyboard calls Y). The program's own caps until set.
    void setCaps(KeyCaps caps) { caps_ = std::move(caps); }

    // The drawn key (slot 1..108) of a native scan code, 0 when the code has no key on the drawing.
    static int slotOfScanCode(int nativeScanCode);
    // The name the list gives a native scan code: the catalogue's name of its key, else `fallback`
    // (the platform's name of the key), else "scan code N".
    static std::string nameOfScanCode(int nativeScanCode, std::string_view fallback);

    // A key event. Repeats of a held key (marked by the platform, or a press of a key still down, as
    // X11 sends them with detectable auto-repeat) are not listed. Returns the drawn key, or 0.
    int keyEvent(int nativeScanCode, bool down, bool autoRepeat, std::string_view fallbackName = {});
    // Whether the last keyEvent() was a repeat of a held key.
    bool lastWasRepeat() const { return lastWasRepeat_; }
    // Another event to list by name (a mouse button).
    void otherEvent(std::string name, bool down);

    bool held(int slot) const { return isSlot(slot) && held_.test(static_cast<std::size_t>(slot)); }
    bool seen(int slot) const { return isSlot(slot) && seen_.test(static_cast<std::size_t>(slot)); }
    const std::deque<Event>& events() const { return events_; }

    // One line per listed event, newest last: "F down", "F up  120 ms" (English) or the Chinese
    // words, in the language; lines end in "\r\n".
    std::string listText(std::string_view language) const;

private:
    static bool isSlot(int slot) { return slot >= 1 && slot <= KeyLayout::slotCount; }
    void list(Event event);

    Clock clock_;
    KeyCaps caps_;
    std::bitset<KeyLayout::rowCount> held_;
    std::bitset<KeyLayout::rowCount> seen_;
    static constexpr std::size_t kScanCodes = 1024;
    std::bitset<kScanCodes> down_; // keys down by native scan code
    bool lastWasRepeat_ = false;
    std::deque<Event> events_;
    std::optional<std::chrono::steady_clock::duration> lastEventTime_;
};

} // namespace zelvik
