// DeviceProgressWindow: what the progress window and the firmware window share. Both receive the device
// worker's posted messages through a relay for as long as they are open, and both show a bar that
// follows WM_DEVICE_PROGRESS on the 150 scale, drawn from the selected picture over the bar's
// place in the table (tables::kProgressBar).
#pragma once

#include "hwi/notify_target.h"
#include "ui/skin/skin_window.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zelvik {

class MessageRelay;

class DeviceProgressWindow : public SkinWindow {
    Q_OBJECT

public:
    // The progress in percent (beyond 100 while a transfer reports more than the scale).
    int progress() const { return progress_; }
    // Width of the drawn bar: the progress on the 290-pixel track, never past its end.
    int barWidth() const;
    // The bar to assistive technology: a progress bar named "Progress", 0 to 100 percent.
    std::optional<ValueAccess> accessibleValue() const override;

protected:
    DeviceProgressWindow(std::string language, size_t elementCount, QWidget* parent);
    // Stops receiving: the relay is detached.
    ~DeviceProgressWindow() override;

    // Drops every message still to come.
    void stopReceiving();
    // Where a device job or task started by this window posts its messages.
    std::shared_ptr<NotifyTarget> relay() const;

    // Sets the progress (percent); repaints the bar.
    void setProgress(int percent);
    // Sets the progress from a WM_DEVICE_PROGRESS wParam on the 150 scale.
    void setProgressFromReport(std::uintptr_t wParam);

    // A message from the device worker (WM_DEVICE_PROGRESS, WM_DEVICE_JOB_DONE), on the interface thread.
    virtual void deviceMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;

    void paintExtras(QPainter& painter) override;
    void customEvent(QEvent* event) override;

private:
    int progress_ = 0;
    std::shared_ptr<MessageRelay> relay_;
};

} // namespace zelvik
