// Posted messages from worker threads to windows: a QEvent carrying the message number and its
// two parameters, and a NotifyTarget that posts them to one receiver until it is detached.
#pragma once

#include "hwi/notify_target.h"

#include <QEvent>

#include <cstdint>
#include <mutex>

class QObject;

namespace zelvik {

class DeviceMessageEvent : public QEvent {
public:
    static const QEvent::Type kType;
    DeviceMessageEvent(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
        : QEvent(kType), message(message), wParam(wParam), lParam(lParam) {}
    const std::uint32_t message;
    const std::uintptr_t wParam;
    const std::intptr_t lParam;
};

// Posts DeviceMessageEvents to one receiver from any thread, until detach(). A worker may keep
// the relay longer than the window lives: its messages after detach() are dropped.
class MessageRelay final : public NotifyTarget {
public:
    explicit MessageRelay(QObject* receiver) : receiver_(receiver) {}
    void post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void detach();

private:
    std::mutex mutex_;
    QObject* receiver_;
};

} // namespace zelvik
