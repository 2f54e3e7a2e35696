#include "ui/skin/held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#if defined(ZELVIK_WITH_XCB_XKB)
#include <xcb/xcb.h>
#endif

namespace zelvik {
namespace {

// The holds kept for each key: the one under way and those just before it, whose presses and
// releases Qt may still be delivering.
constexpr size_t kHoldsKept = 4;

QPointer<HeldKeys>& watcher() {
    static QPointer<HeldKeys> instance;
    return instance;
}

} // namespace

HeldKeys::HeldKeys(QObject* parent) : QObject(parent) {}

void HeldKeys::watch() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watcher()) return;
    watcher() = new HeldKeys(app); // the application owns it
    app->installEventFilter(watcher());
    app->installNativeEventFilter(watcher());
}

quint64 HeldKeys::keyOf(const QKeyEvent& event) { return (quint64{1} << 32) | static_cast<quint32>(event.key()); }

bool HeldKeys::noteDisplayKey(bool press, quint32 keyCode, ulong time) {
    HeldKeys* keys = watcher();
    if (!keys) return false;
    keys->displayKey(press, keyCode, time);
    return true;
}

void HeldKeys::displayKey(bool press, quint32 keyCode, ulong time) {
    fromDisplay_ = true;
    std::vector<Hold>& holds = holds_[keyCode];
    if (press) {
        // A press of a key still down is a repeat: detectable auto-repeat sends no release between.
        if (!holds.empty() && holds.back().held) return;
        holds.push_back(Hold{++presses_, time, 0, true});
        if (holds.size() > kHoldsKept) holds.erase(holds.begin());
    } else if (!holds.empty() && holds.back().held) {
        holds.back().released = time;
        holds.back().held = false;
    }
}

bool HeldKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if defined(ZELVIK_WITH_XCB_XKB)
    // Every key the X server sends, before Qt drops those of a window a dialog blocks.
    if (eventType != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        displayKey(type == XCB_KEY_PRESS, key->detail, key->time);
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

HeldKeys::Verdict HeldKeys::verdictOn(const QKeyEvent& press) const {
    if (fromDisplay_ && press.nativeScanCode() != 0) {
        // The hold the press fell in, by the server's times: Qt may deliver it after the display
        // has already told of the release.
        const auto it = holds_.constFind(press.nativeScanCode());
        if (it == holds_.cend()) return {};
        const ulong time = press.timestamp();
        for (auto hold = it->crbegin(); hold != it->crend(); ++hold) {
            if (hold->pressed <= time && (hold->held || time < hold->released))
                return {&*hold, time == hold->pressed && !press.isAutoRepeat()};
        }
        return {};
    }
    const auto it = holds_.constFind(keyOf(press));
    if (it == holds_.cend() || it->empty() || !it->back().held) return {};
    return {&it->back(), !press.isAutoRepeat()};
}

bool HeldKeys::isRepeat(const QKeyEvent& press) {
    if (press.isAutoRepeat()) return true;
    const HeldKeys* keys = watcher();
    return keys && !keys->verdictOn(press).first;
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // A window opens: the keys down now do nothing in it, nor anywhere, until they are let go.
        if (watched->isWidgetType()) {
            const auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window->windowType() != Qt::ToolTip) openedAfter_ = presses_;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default: return false;
    }
    // Where the display delivers a key event: to a window, once. Qt hands the same event on to the
    // focused widget and its parents, which this does not count again.
    if (!watched->isWindowType()) return false;
    const auto& key = *static_cast<const QKeyEvent*>(event);
    if (!fromDisplay_ || key.nativeScanCode() == 0) {
        // No word from the display: the platform marks its repeats (and the releases between them),
        // so every other press begins a hold.
        std::vector<Hold>& holds = holds_[keyOf(key)];
        if (event->type() == QEvent::KeyRelease) {
            if (!key.isAutoRepeat() && !holds.empty()) holds.back().held = false;
            return false;
        }
        if (!key.isAutoRepeat() || holds.empty() || !holds.back().held) {
            // A repeat of a key this never saw go down went down before anything here.
            holds.push_back(Hold{key.isAutoRepeat() ? 0 : ++presses_, 0, 0, true});
            if (holds.size() > kHoldsKept) holds.erase(holds.begin());
        }
    }
    if (event->type() != QEvent::KeyPress) return false;
    // Held since before the latest window opened: dropped before any window sees it.
    const Verdict verdict = verdictOn(key);
    return verdict.hold && verdict.hold->order <= openedAfter_;
}

} // namespace zelvik
