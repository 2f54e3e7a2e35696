#include "ui/skin/held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace zelvik {
namespace {

// Longer than a desktop waits before a held key's first repeat, or between two repeats (their
// settings go up to about two seconds): a press of a key seen down that comes later than this after
// its last press is a fresh one.
constexpr ulong kLongestRepeatGap = 2500;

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
}

quint64 HeldKeys::keyOf(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) return event.nativeScanCode();
    return (quint64{1} << 32) | static_cast<quint32>(event.key());
}

bool HeldKeys::isRepeat(const QKeyEvent& press) {
    if (press.isAutoRepeat()) return true;
    const HeldKeys* keys = watcher();
    if (!keys) return false;
    const auto it = keys->down_.constFind(keyOf(press));
    return it != keys->down_.cend() && it->presses > 1;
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
    const quint64 id = keyOf(key);
    if (event->type() == QEvent::KeyRelease) {
        // The releases between a platform's marked repeats are no release of the key.
        if (!key.isAutoRepeat()) down_.remove(id);
        return false;
    }
    auto it = down_.find(id);
    const bool stale = it != down_.end() && key.timestamp() != 0 && it->lastTimestamp != 0 &&
                       key.timestamp() - it->lastTimestamp > kLongestRepeatGap;
    if (it == down_.end() || (stale && !key.isAutoRepeat())) {
        it = down_.insert(id, Down{++presses_, 0, 0});
    }
    ++it->presses;
    it->lastTimestamp = key.timestamp();
    // Held since before the latest window opened: dropped before any window sees it.
    return it->order <= openedAfter_;
}

} // namespace zelvik
