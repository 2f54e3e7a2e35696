// DeviceProgressWindow: what the progress window and the firmware window share. Both receive the device
// worker's posted notices through a relay for as long as they are open, and both show a bar that
// follows a transfer's progress on the 150 scale, drawn from the selected picture over the bar's
// place in the table (tables::kProgressBar).
#pragma once

#include "jobs/device_session.h"
#include "jobs/job_notice.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/skin/skin_window.h"

#include <memory>
#include <optional>

namespace zelvik {

template <class Notice>
class NoticeRelay;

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

    // Drops every notice still to come.
    void stopReceiving();
    // Where a device job or task started by this window posts its notices.
    std::shared_ptr<JobTarget> relay() const;

    // Sets the progress (percent); repaints the bar.
    void setProgress(int percent);
    // Sets the progress from a transfer's position on the 150 scale, position x 100 / 150: a download
    // counts on that scale, and the backlight's one step is 150. A key table's slot index is taken as it
    // is, so a read fills the bar from slot 150 on.
    void setProgressFromTransfer(const TransferProgress& transfer);

    // The device worker's notices, on the interface thread: the job's progress, then its end.
    virtual void jobProgress(const JobProgress& progress) = 0;
    virtual void jobFinished(const JobFinished& finished) = 0;

    void paintExtras(QPainter& painter) override;
    void customEvent(QEvent* event) override;

private:
    int progress_ = 0;
    std::shared_ptr<NoticeRelay<JobNotice>> relay_;
};

// Another program held the keyboard when a job or task was to start, so it did not: says who holds
// it and doing what, that nothing was started, and offers to try again (services.askTryAgain; without
// it, a warning through services.report). True when the user asks to try again.
bool offerToTryAgain(const KeyboardBusy& busy, const DialogServices& services, std::string_view language,
                     QWidget* parent);

} // namespace zelvik
