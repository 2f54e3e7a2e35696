/*
 * Posts worker messages as Qt events to one receiver; post() and detach() share a mutex, so once
 * detach() returns no further event is queued.
 */
#include "ui/skin/device_message.h"

#include <QCoreApplication>

namespace zelvik {

const QEvent::Type DeviceMessageEvent::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

void MessageRelay::post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard lock(mutex_);
    if (receiver_) QCoreApplication::postEvent(receiver_, new DeviceMessageEvent(message, wParam, lParam));
}

void MessageRelay::detach() {
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
}

} // namespace zelvik
