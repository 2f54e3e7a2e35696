// Posted messages from worker threads to windows: a QEvent carrying the message number and its
// two parameters, and a relay that can be cut when its window goes away.
#pragma once

#include <QEvent>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <mutex>

class QObject;

namespace zelvik {

class DeviceMessageEvent : public QEvent {
public:
    static const QEvent::Type kType;
    DeviceMessageEvent(int message, uintptr_t wParam, intptr_t lParam)
        : QEvent(kType), message(message), wParam(wParam), lParam(lParam) {}
    const int message;
    const uintptr_t wParam;
    const intptr_t lParam;
};

// Posts DeviceMessageEvents to one receiver from any thread, until detach(). A worker may keep
// the relay longer than the window lives: its messages after detach() are dropped.
class MessageRelay {
public:
    explicit MessageRelay(QObject* receiver) : receiver_(receiver) {}
    void post(int message, uintptr_t wParam, intptr_t lParam);
    void detach();

private:
    std::mutex mutex_;
    QObject* receiver_;
};

} // namespace zelvik
