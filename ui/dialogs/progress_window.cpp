/*
 * Shows a transfer's progress as a bar on a skinned window. A relay, registered in the model as
 * its notify target, stands in for the window; device messages arrive as custom events, and a
 * progress report becomes a percentage that sets the painted width.
 */
#include "ui/dialogs/progress_window.h"

#include "forms/window_tables.h"
#include "ui/skin/device_message.h"

#include <QPainter>

#include <algorithm>

namespace zelvik {
namespace {

constexpr int kProgressScale = 150; // WM_DEVICE_PROGRESS of a whole transfer

QRect barRect(int width) {
    const KeyRect& bar = tables::kProgressBar;
    return QRect(bar.left, bar.top, width, bar.height());
}

} // namespace

ProgressWindow::ProgressWindow(ConfigurationModel& model, size_t elementCount, QWidget* parent)
    : SkinWindow(model, elementCount, parent), relay_(std::make_shared<MessageRelay>(this)) {}

ProgressWindow::~ProgressWindow() { stopReceiving(); }

void ProgressWindow::receiveDeviceMessages() { model_.notifyWindow = relay_.get(); }

void ProgressWindow::stopReceiving() {
    // Clears only this window's own registration; another target set since then stays in place.
    if (model_.notifyWindow == relay_.get()) model_.notifyWindow = nullptr;
    relay_->detach();
}

std::shared_ptr<NotifyTarget> ProgressWindow::relay() const { return relay_; }

int ProgressWindow::barWidth() const {
    return std::clamp(progress_, 0, 100) * tables::kProgressBar.width() / 100;
}

void ProgressWindow::setProgress(int percent) {
    progress_ = percent;
    // Repaints the full bar area, not just the filled part, so a lower percentage also erases.
    update(barRect(tables::kProgressBar.width()));
}

void ProgressWindow::setProgressFromReport(std::uintptr_t wParam) {
    // Capped before multiplying so the result fits an int; a report of 75 gives 75 * 100 / 150 =
    // 50 percent.
    setProgress(static_cast<int>(std::min<std::uintptr_t>(wParam, 1u << 20) * 100 / kProgressScale));
}

void ProgressWindow::customEvent(QEvent* event) {
    if (event->type() != DeviceMessageEvent::kType) return SkinWindow::customEvent(event);
    const auto* m = static_cast<const DeviceMessageEvent*>(event);
    deviceMessage(m->message, m->wParam);
}

void ProgressWindow::paintExtras(QPainter& painter) {
    const QRect r = barRect(barWidth());
    if (r.width() <= 0) return;
    paintLook(painter, Look::Selected, r);
}

} // namespace zelvik
