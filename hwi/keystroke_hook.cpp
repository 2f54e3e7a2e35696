#include "hwi/keystroke_hook.h"

#include "hwi/linux/evdev_capture.h"
#include "hwi/linux/virtual_key_map.h"

#include <linux/input-event-codes.h>

#include <mutex>

namespace zelvik {
namespace {

// Who receives events. Guarded by its own mutex so that keyboardProc, running on a capture thread,
// never posts to a target that uninstallHook has already let go.
struct Receiver {
    std::mutex mutex;
    bool installed = false;
    NotifyTarget* target = nullptr;
};

// The capture source and how to make one. Install and uninstall are serialised by this mutex; the
// source is destroyed outside the receiver's mutex, because its thread may be waiting for it.
struct Capture {
    std::mutex mutex;
    std::unique_ptr<KeyCaptureSource> source;
    KeyCaptureFactory factory;
};

// One object, so that at process exit the capture (declared last) is stopped before the receiver
// its thread may still be using goes away.
struct HookState {
    Receiver receiver;
    Capture capture;
};

HookState& state() {
    static HookState s;
    return s;
}

Receiver& receiver() { return state().receiver; }
Capture& capture() { return state().capture; }

std::unique_ptr<KeyCaptureSource> defaultSource() { return EvdevCapture::grabKeyboards(); }

constexpr unsigned kLeft = 1;
constexpr unsigned kRight = 2;

void track(unsigned& held, unsigned side, bool down) {
    if (down) held |= side;
    else held &= ~side;
}

} // namespace

std::optional<KeyEvent> KeyEventTranslator::translate(int evdevCode, int value) {
    constexpr int kUp = 0;
    constexpr int kDown = 1;
    constexpr int kRepeat = 2;
    if (value != kUp && value != kDown && value != kRepeat) return std::nullopt;
    const bool down = value != kUp;
    bool repeat = value == kRepeat;
    if (evdevCode >= 0 && static_cast<std::size_t>(evdevCode) < kEvdevCodeCount) {
        const auto index = static_cast<std::size_t>(evdevCode);
        if (down && held_.test(index)) repeat = true;
        held_.set(index, down);
    }

    switch (evdevCode) {
    case KEY_LEFTALT: track(altHeld_, kLeft, down); break;
    case KEY_RIGHTALT: track(altHeld_, kRight, down); break;
    case KEY_LEFTCTRL: track(ctrlHeld_, kLeft, down); break;
    case KEY_RIGHTCTRL: track(ctrlHeld_, kRight, down); break;
    default: break;
    }

    const std::optional<VirtualKey> key = virtualKeyFromEvdev(evdevCode);
    if (!key) return std::nullopt;

    // The system's rule: with Alt held (pressing Alt itself included, releasing it not) and no Ctrl,
    // keys are system keys; F10 always is.
    const bool system = (altHeld_ != 0 && ctrlHeld_ == 0) || evdevCode == KEY_F10;
    KeyEvent event;
    event.virtualKey = key->code;
    event.scanCode = static_cast<std::uint32_t>(evdevCode);
    event.down = down;
    event.system = system;
    event.extended = key->extended;
    event.repeat = down && repeat;
    return event;
}

KeyCaptureSource::~KeyCaptureSource() = default;

void setKeyCaptureFactory(KeyCaptureFactory factory) {
    Capture& c = capture();
    std::lock_guard lock(c.mutex);
    c.factory = std::move(factory);
}

bool hookCapturesSystemWide() {
    Capture& c = capture();
    std::lock_guard lock(c.mutex);
    return c.source != nullptr;
}


void installHook(NotifyTarget* target) {
    Capture& c = capture();
    std::lock_guard captureLock(c.mutex);
    {
        Receiver& r = receiver();
        std::lock_guard lock(r.mutex);
        r.target = target;
        r.installed = true;
    }
    if (!c.source) c.source = c.factory ? c.factory() : defaultSource();
}

void uninstallHook() {
    Capture& c = capture();
    std::lock_guard captureLock(c.mutex);
    {
        Receiver& r = receiver();
        std::lock_guard lock(r.mutex);
        r.installed = false;
        r.target = nullptr;
    }
    // Stops the capture thread (which only ever waits for the receiver's mutex) and releases its grabs.
    c.source.reset();
}

bool keyboardProc(const KeyEvent& event) {
    Receiver& r = receiver();
    std::lock_guard lock(r.mutex);
    if (!r.installed) return false;
    notify(r.target, event);
    return true;
}

} // namespace zelvik
