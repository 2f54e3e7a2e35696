// Where the library's progress and key events go: the program's stand-in for a window that receives
// posted messages. The library never waits for a receiver and never calls one synchronously back
// into itself; it only posts.
//
// What is posted is a typed value, a notice: how far a transfer has come (TransferProgress) or one
// key event of the keystroke hook (KeyEvent). The layers above post their own notices through the
// same kind of target (NoticeTarget<Notice>): the device jobs add the finished job
// (jobs/job_notice.h), which the library knows nothing of.
#pragma once

#include "hwi/export.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace zelvik {

// How far a transfer has come. A key table counts its slots: `position` is the table index of the
// slot just handled (0..215 of `total` 216; while reading, in the order the keyboard sends them, so
// slots may be missing or come twice). Every other transfer counts steps: `position` is the step
// reached, 1..`total` (a firmware download: 1..150 of 150).
struct TransferProgress {
    enum class Unit : std::uint8_t { Slot, Step };

    Unit unit = Unit::Step;
    int position = 0;
    int total = 0;

    static constexpr TransferProgress slot(int index, int slots) { return {Unit::Slot, index, slots}; }
    static constexpr TransferProgress step(int reached, int steps) { return {Unit::Step, reached, steps}; }
    // The steps done: the slots up to and including the one just handled, or the step reached.
    constexpr int done() const { return unit == Unit::Slot ? position + 1 : position; }

    friend bool operator==(const TransferProgress&, const TransferProgress&) = default;
};

// One key event of the keystroke hook, as a low-level keyboard hook sees it: every key of the system
// by its virtual-key code, left and right modifiers apart, a held key repeating as further downs.
struct KeyEvent {
    std::uint32_t virtualKey = 0; // the key's virtual-key code (0x41 A, 0xA0 left Shift, 0x0D Enter)
    std::uint32_t scanCode = 0;   // the key's Linux (evdev) code, for information; 0 when unknown
    bool down = true;             // pressed (or repeating); false: released
    bool system = false;          // a system key: Alt held without Ctrl, or F10
    bool extended = false;        // an extended key: keypad Enter, right Ctrl and Alt, arrows, ...
    bool repeat = false;          // a repeat of a key held down (only when down)
    std::uint32_t time = 0;       // milliseconds, for information; 0 when the source gives none

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// What the library posts.
using DeviceNotice = std::variant<TransferProgress, KeyEvent>;

// A receiver of posted notices.
//
// post() is called from worker threads (device transfers, firmware download) and from the keystroke
// capture thread. An implementation must be thread-safe and must return promptly: it queues the
// notice and never waits for the receiver to handle it. Everywhere the library takes a target
// pointer, nullptr means "post nothing"; the target is borrowed and must outlive the call (for
// installHook: until uninstallHook has returned).
template <class Notice>
class NoticeTarget {
public:
    virtual ~NoticeTarget() = default;
    virtual void post(const Notice& notice) = 0;
};

// The library's receiver.
using NotifyTarget = NoticeTarget<DeviceNotice>;
extern template class ZELVIK_HWI_EXPORT NoticeTarget<DeviceNotice>;

// Posts when a target is given; the usual way to talk to one.
template <class Notice>
void notify(NoticeTarget<Notice>* target, const std::type_identity_t<Notice>& notice) {
    if (target != nullptr) target->post(notice);
}

// Adapts a callable. The callable inherits post()'s duties: thread-safe and never blocking.
template <class Notice>
class FunctionTarget final : public NoticeTarget<Notice> {
public:
    using Function = std::function<void(const Notice&)>;
    explicit FunctionTarget(Function function) : function_(std::move(function)) {}
    void post(const Notice& notice) override {
        if (function_) function_(notice);
    }

private:
    Function function_;
};

} // namespace zelvik
