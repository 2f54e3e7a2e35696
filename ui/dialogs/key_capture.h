// KeyCapture: the key settings window's source of keystrokes while a capture or recording runs.
//
// Installs the keystroke hook with the window as the receiver of its key events (posted to it as
// DeviceNoticeEvents). When the hook grabs the keyboard devices itself, that is all. When it
// cannot (no access to /dev/input), the window captures keys itself: it grabs the keyboard of the
// display (on X11 an exclusive grab, so no other program gets a key), takes every key event that
// reaches the window before any of its widgets sees it, and hands it through one KeyEventTranslator
// to keyboardProc, so the window receives the same events as from the device grab. Under Wayland,
// which has no global grab, the grab fails and the focused window still captures its own keys. A grab
// refused because another program holds one for a moment (a menu, a screenshot tool) is tried again
// for a short while.
//
// Destroying it ends everything it started: the hook is removed, the grab released and the display
// synced, so the next window gets keys at once. One exists at a time.
#pragma once

#include "hwi/keystroke_hook.h"

#include <QObject>
#include <memory>
#include <optional>

class QKeyEvent;
class QTimer;
class QWidget;

namespace zelvik {

template <class Notice>
class NoticeRelay;

class KeyCapture final : public QObject {
    Q_OBJECT

public:
    // `window` receives the key events and, without a system-wide source, the keyboard grab; it must
    // be shown and outlive the capture.
    explicit KeyCapture(QWidget* window);
    ~KeyCapture() override;
    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;

    // The key of `event` went down before the capture started (Enter or Space pressing Record): its
    // repeats are repeats, and its release is the release of a key held before.
    void keyAlreadyDown(const QKeyEvent& event);

    // The hook grabs the keyboard devices (no window grab was needed).
    bool systemWide() const { return systemWide_; }
    // The display granted the window's keyboard grab.
    bool keyboardGrabbed() const { return grabbed_; }

    // The Linux (evdev) key code of a key event. On X11 and Wayland, and on every other Linux
    // platform of Qt, the native scan code is the xkb key code, the evdev code + 8. Nothing for an
    // event without one (synthesised events, or systems whose hook always captures system-wide).
    static std::optional<int> evdevCode(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void feed(const QKeyEvent& event);
    void tryGrab();
    void release();

    QWidget* window_;
    std::unique_ptr<NoticeRelay<DeviceNotice>> relay_;
    KeyEventTranslator translator_;
    QObject* filtered_ = nullptr; // the window whose key events are taken
    QTimer* retry_ = nullptr;
    int attemptsLeft_ = 0;
    bool systemWide_ = false;
    bool grabbed_ = false;
};

} // namespace zelvik
