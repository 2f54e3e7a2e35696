// Where the library's progress and key events go: the program's stand-in for a window that receives
// posted messages. The library never waits for a receiver and never calls one synchronously back
// into itself; it only posts.
#pragma once

#include "hwi/export.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace zelvik {

// Private message numbers shared by the library and the program (WM_USER + 101..104).
inline constexpr std::uint32_t WM_USER_BASE = 0x400;
inline constexpr std::uint32_t WM_NOTIFY_ICON_CALLBACK = WM_USER_BASE + 101; // 0x465, tray icon
inline constexpr std::uint32_t WM_KEYHOOK_EVENT = WM_USER_BASE + 102;        // 0x466, keystroke hook
inline constexpr std::uint32_t WM_DEVICE_PROGRESS = WM_USER_BASE + 103;      // 0x467, transfer progress
inline constexpr std::uint32_t WM_DEVICE_JOB_DONE = WM_USER_BASE + 104;      // 0x468, job finished

// A receiver of posted messages.
//
// post() is called from worker threads (device transfers, firmware download) and from the keystroke
// capture thread. An implementation must be thread-safe and must return promptly: it queues the
// message and never waits for the receiver to handle it. Everywhere the library takes a
// NotifyTarget*, nullptr means "post nothing"; the target is borrowed and must outlive the call (for
// installHook: until uninstallHook has returned).
class ZELVIK_HWI_EXPORT NotifyTarget {
public:
    virtual ~NotifyTarget();
    virtual void post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// Posts when a target is given; the usual way the library talks to one.
inline void notify(NotifyTarget* target, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (target != nullptr) target->post(message, wParam, lParam);
}

// Adapts a callable. The callable inherits post()'s duties: thread-safe and never blocking.
class ZELVIK_HWI_EXPORT FunctionTarget final : public NotifyTarget {
public:
    using Function = std::function<void(std::uint32_t, std::uintptr_t, std::intptr_t)>;
    explicit FunctionTarget(Function function) : function_(std::move(function)) {}
    void post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (function_) function_(message, wParam, lParam);
    }

private:
    Function function_;
};

} // namespace zelvik
