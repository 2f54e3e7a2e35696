// ProgressDialog: the small modal window every device job runs under. It starts the job when
// it opens, grows its bar with the job's progress and closes when the job has finished.
// A write that verifies fills the bar's first half while writing and its second half while reading
// the keyboard back.
// Cancel and the close button close it at once; the job then runs to its end unseen and its
// result is dropped (a cancelled read changes nothing).
// When another program holds the keyboard the job does not start and the window does not show:
// runJob and runAndReport say who holds it and offer to try again.
#pragma once

#include "jobs/device_session.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/device_progress_window.h"

#include <optional>
#include <string_view>

namespace zelvik {

class ProgressDialog : public DeviceProgressWindow {
    Q_OBJECT

public:
    // The dialog's result.
    enum Outcome : int { Succeeded = 1, Cancelled = 2, Failed = 3 };

    // Runs a job on `configuration`, which a successful read replaces and which must outlive the
    // dialog.
    ProgressDialog(Configuration& configuration, DeviceSession& session, std::string language,
                   QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void setJob(DeviceJob job) { job_ = job; }

    // Opening: names the window in its language, fills the elements, sets the progress to
    // 1 and starts the job. False, with the outcome Cancelled, when the job is no job that moves the
    // configuration (a device task) or the session did not start it (keyboardBusy() then says whether
    // another program held the keyboard).
    bool begin();
    // begin(), then the modal loop; the outcome.
    int run();

    Outcome outcome() const { return outcome_; }
    // After begin() found the keyboard held by another program: who holds it.
    const std::optional<KeyboardBusy>& keyboardBusy() const { return busy_; }

    // Runs the job under the window over `parent`; while another program holds the keyboard, says so
    // and offers to try again (offerToTryAgain). The outcome: Cancelled also when the user gave up
    // on a busy keyboard.
    static Outcome runJob(DeviceJob job, Configuration& configuration, DeviceSession& session,
                          const DialogServices& services, std::string_view language, QWidget* parent);

    // Runs the job as runJob does, then reports through `services` how it ended: when
    // the keyboard took or gave all of the data (and, after a write, holds what was written), an
    // information titled with what was done: "OK!" and what ("OK! 24 keys written and verified.");
    // when it failed, a warning titled with the command's problem: the keys the keyboard cannot hold if
    // that was why nothing was written, what was sent and what the keyboard holds if the read-back
    // differed, that the write is not verified if the read-back failed, else that the transfer failed;
    // nothing when the user cancelled. `successDetail`, when given, is a further line of the success
    // report. The outcome.
    static Outcome runAndReport(DeviceJob job, Configuration& configuration, DeviceSession& session,
                                const DialogServices& services, std::string_view language, QWidget* parent,
                                const QString& successDetail = {});

public slots:
    // Escape and closing the window cancel, as the Cancel button does.
    void reject() override;

protected:
    void onCommand(int id) override;
    void jobProgress(const JobProgress& progress) override;
    void jobFinished(const JobFinished& finished) override;

private:
    void end(Outcome outcome);

    Configuration& configuration_;
    DeviceSession& session_;
    DeviceJob job_ = DeviceJob::WriteKeys;
    bool running_ = false; // the job started and has not finished
    Outcome outcome_ = Cancelled;
    std::optional<KeyboardBusy> busy_;
};

} // namespace zelvik
