// HeldKeys: the keys that are down, as the program saw them, so that a held key presses once.
//
// A held key repeats. Under X11 with detectable auto-repeat (ui/skin/key_repeat.h) the repeats are
// presses of a key still down that Qt does not mark as repeats; Wayland and other platforms mark
// them. Held on while a window opens (the Enter that pressed WriteKeys, still down when the progress
// window shows), the repeats would press that window's focused button (its Cancel) and, once it
// has closed, the button that opened it again.
//
// HeldKeys follows every key of the application: under X11 from the display's own events, which
// also tell of the releases Qt drops (a key let go over a window a dialog now blocks); elsewhere from
// the key events where the display delivers them (to a window). A key that went down before the
// latest window opened (a dialog, a message box, a menu; tooltips are no windows here) does nothing,
// in any window, until it is let go: its presses are dropped before any window sees them. A fresh
// press after that acts as usual. For the windows' own buttons it tells a repeat from a fresh press.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>

#include <vector>

class QKeyEvent;

namespace zelvik {

class HeldKeys final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Starts watching the application's key events; later calls do nothing. Call once the
    // application object exists (the first skinned window does).
    static void watch();
    // Whether a key press repeats a key that is down (marked as a repeat by the platform, or under
    // X11 a further press of a key whose release has not come since): false for a fresh press, and
    // for every press while nothing watches.
    static bool isRepeat(const QKeyEvent& press);

    // What the X server told of a key (its key code, as Qt's native scan code, and the server's time
    // in milliseconds), as the display's own events do: for tests without an X server. False while
    // nothing watches.
    static bool noteDisplayKey(bool press, quint32 keyCode, ulong time);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit HeldKeys(QObject* parent);

    // One time a key was held: from its press to its release, with the order of its press among all.
    struct Hold {
        quint64 order = 0;
        ulong pressed = 0;  // the display's time of the press (X11)
        ulong released = 0; // and of the release; 0 while it is held
        bool held = true;
    };
    // How a key press stands: the hold it belongs to, and whether it began that hold.
    struct Verdict {
        const Hold* hold = nullptr;
        bool first = true;
    };
    Verdict verdictOn(const QKeyEvent& press) const;
    void displayKey(bool press, quint32 keyCode, ulong time);
    // A key by Qt's key, where the display's own events do not tell of it.
    static quint64 keyOf(const QKeyEvent& event);

    QHash<quint64, std::vector<Hold>> holds_; // by key, the last few holds, oldest first
    bool fromDisplay_ = false;                 // the X server's own events tell of the keys
    quint64 presses_ = 0;                      // holds begun
    quint64 openedAfter_ = 0;                  // holds begun up to this do nothing
};

} // namespace zelvik
