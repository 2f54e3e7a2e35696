#include "ui/dialogs/key_capture.h"

#include "ui/skin/device_message.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zelvik {
namespace {

// xkb key codes start at 8 (evdev code 0 is KEY_RESERVED).
constexpr quint32 kXkbOffset = 8;
// A refused grab is tried again this often, for about two seconds.
constexpr int kGrabRetryMs = 100;
constexpr int kGrabAttempts = 20;

} // namespace

KeyCapture::KeyCapture(QWidget* window) : window_(window), relay_(std::make_unique<KeyEventRelay>(window)) {
    installHook(relay_.get());
    systemWide_ = hookCapturesSystemWide();
    if (systemWide_) return;

    // Keys go to the window from now on, never to one of its edits, and never through an input
    // method that an edit would engage.
    if (QWidget* focus = window_->focusWidget()) focus->clearFocus();
    window_->setFocus(Qt::OtherFocusReason);
    // Wayland has no keyboard grab (Qt's wayland windows refuse it at once): the window captures
    // the keys while it has the focus.
    attemptsLeft_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? 0 : kGrabAttempts;
    tryGrab();
    // Every key event of the window passes the application first: the one filter sees it whether
    // the display delivers it to the window or a test sends it to a widget.
    filtered_ = QCoreApplication::instance();
    if (filtered_) filtered_->installEventFilter(this);
}

KeyCapture::~KeyCapture() {
    release();
}

void KeyCapture::tryGrab() {
    QWindow* handle = window_->windowHandle();
    if (!handle || grabbed_ || attemptsLeft_ <= 0) return;
    --attemptsLeft_;
    grabbed_ = handle->setKeyboardGrabEnabled(true);
    if (grabbed_ || attemptsLeft_ <= 0) return;
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        retry_->setInterval(kGrabRetryMs);
        connect(retry_, &QTimer::timeout, this, &KeyCapture::tryGrab);
    }
    retry_->start();
}

void KeyCapture::release() {
    attemptsLeft_ = 0;
    if (retry_) retry_->stop();
    if (filtered_) {
        filtered_->removeEventFilter(this);
        filtered_ = nullptr;
    }
    if (grabbed_) {
        if (QWindow* handle = window_->windowHandle()) handle->setKeyboardGrabEnabled(false);
        grabbed_ = false;
        // Without this the display server still sends the next key to us.
        QGuiApplication::sync();
    }
    uninstallHook();
    relay_->detach();
}

std::optional<int> KeyCapture::evdevCode(const QKeyEvent& event) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // There the hook captures system-wide and the window never needs its own source.
    Q_UNUSED(event);
    return std::nullopt;
#else
    const quint32 native = event.nativeScanCode();
    if (native <= kXkbOffset) return std::nullopt;
    return static_cast<int>(native - kXkbOffset);
#endif
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const bool ours = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() == window_
                                              : watched == window_->windowHandle();
    if (!ours) return false;
    feed(*static_cast<QKeyEvent*>(event));
    return true; // captured: no widget of the window sees it, Return and Escape included
}

void KeyCapture::keyAlreadyDown(const QKeyEvent& event) {
    if (const std::optional<int> code = evdevCode(event)) translator_.translate(*code, 1);
}

void KeyCapture::feed(const QKeyEvent& event) {
    // A display may repeat a held key as release and press pairs; a low-level hook sees the repeats
    // as further key downs only. (The program asks X11 for repeats without the releases, and then
    // they are presses of a key already down, which the translator tells as repeats.)
    if (event.isAutoRepeat() && event.type() == QEvent::KeyRelease) return;
    const std::optional<int> code = evdevCode(event);
    if (!code) return;
    const int value = event.type() == QEvent::KeyRelease ? 0 : event.isAutoRepeat() ? 2 : 1;
    std::optional<KeyEvent> translated = translator_.translate(*code, value);
    if (!translated) return;
    translated->time = static_cast<std::uint32_t>(event.timestamp());
    keyboardProc(*translated);
}

} // namespace zelvik
