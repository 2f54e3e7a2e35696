// HeldKeys: the keys that are down, as the program saw them, so that a held key presses once.
//
// A held key repeats. Under X11 with detectable auto-repeat (ui/skin/key_repeat.h) the repeats are
// presses of a key still down that Qt does not mark as repeats; Wayland and other platforms mark
// them. Held on while a window opens (the Enter that pressed WriteKeys, still down when the progress
// window shows), the repeats would press that window's focused button (its Cancel) and, once it
// has closed, the button that opened it again.
//
// HeldKeys watches every key event the application receives, where the display delivers it (to a
// window, before any widget sees it): a key that went down before the latest window opened (a
// dialog, a message box, a menu; tooltips are no windows here) does nothing, in any window, until
// it is let go; a fresh press after that acts as usual. For the windows' own buttons it tells a
// repeat from a fresh press. A press that comes longer after the key's last press than any repeat
// does (its release went to another program while the window was hidden) is a fresh press.
#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;

namespace zelvik {

class HeldKeys final : public QObject {
    Q_OBJECT

public:
    // Starts watching the application's key events; later calls do nothing. Call once the
    // application object exists (the first skinned window does).
    static void watch();
    // Whether a key press repeats a key that is down: marked as a repeat by the platform, or a further
    // press of a key whose release has not come since its first. False for a fresh press, and for
    // every press while nothing watches.
    static bool isRepeat(const QKeyEvent& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeys(QObject* parent);

    struct Down {
        quint64 order = 0;        // when it went down, in the order of the presses seen
        int presses = 0;          // its first press and the repeats since
        ulong lastTimestamp = 0;  // the display's time of its last press (0: none given)
    };
    // A key by its scan code, or by Qt's key where the event has none (a synthesised event).
    static quint64 keyOf(const QKeyEvent& event);

    QHash<quint64, Down> down_;
    quint64 presses_ = 0;     // presses seen
    quint64 openedAfter_ = 0; // keys that went down at or before this press do nothing
};

} // namespace zelvik
