/*
 * Runs one device job under a modal window. begin() prepares the window and starts the job with
 * relay() as its receiver; jobProgress() then moves the bar, and jobFinished() hands the result to
 * the session and closes through end(), where a cancel arrives too. running_ ties this together:
 * it makes late messages ignored and keeps a job from being abandoned twice. runJob() wraps this
 * in a loop with a new dialog for each try, and runAndReport() adds the closing message.
 */
#include "ui/dialogs/progress_dialog.h"

#include "forms/window_tables.h"
#include "model/texts.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <string>

namespace zelvik {

ProgressDialog::ProgressDialog(Configuration& configuration, DeviceSession& session, std::string language,
                               QWidget* parent)
    : DeviceProgressWindow(std::move(language), tables::kProgressElementCount, parent),
      configuration_(configuration), session_(session) {}

// Covers a dialog destroyed in the middle of a job. After end() running_ is false, so nothing is
// abandoned a second time.
ProgressDialog::~ProgressDialog() {
    stopReceiving();
    if (running_) session_.abandonJob();
}

bool ProgressDialog::begin() {
    setWindowTitle(text(texts::progress::kTitle));
    using tables::Look;
    using tables::picture::progress;
    setSkin({progress(Look::Normal), progress(Look::Hover), progress(Look::Selected)}, toQRgb(tables::kShapeRed));
    fillElements(tables::progressElements());
    setProgress(1);
    // Reset before the first return, so a failed begin() reads as Cancelled and carries no busy
    // keyboard over from an earlier start.
    outcome_ = Cancelled;
    busy_.reset();
    if (!isConfigurationJob(job_)) return false;
    running_ = session_.startJob(job_, configuration_, relay());
    // Stays empty when the session refused for another reason, which runJob() takes as a sign not
    // to offer another try.
    if (!running_) busy_ = session_.keyboardBusy();
    return running_;
}

int ProgressDialog::run() {
    // Returning before exec() is what keeps the window from showing when nothing started.
    if (!begin()) return Cancelled;
    return exec();
}

ProgressDialog::Outcome ProgressDialog::runJob(DeviceJob job, Configuration& configuration, DeviceSession& session,
                                               const DialogServices& services, std::string_view language,
                                               QWidget* parent) {
    // Each pass is one try. It ends with the job's outcome, or with Cancelled when the user
    // declines; a start refused for a reason other than a busy keyboard also returns Cancelled at
    // once.
    for (;;) {
        std::optional<KeyboardBusy> busy;
        {
            ProgressDialog progress(configuration, session, std::string(language), parent);
            progress.setJob(job);
            // The cast holds because end() passes an Outcome to done(), and exec() returns that
            // number.
            const auto outcome = static_cast<Outcome>(progress.run());
            // Copied out, because keyboardBusy() refers into the dialog, which is destroyed at the
            // end of this block.
            busy = progress.keyboardBusy();
            if (!busy) return outcome;
        } // no window of a job that did not start stays behind the question
        if (!offerToTryAgain(*busy, services, language, parent)) return Cancelled;
    }
}

ProgressDialog::Outcome ProgressDialog::runAndReport(DeviceJob job, Configuration& configuration, DeviceSession& session,
                                                     const DialogServices& services, std::string_view language,
                                                     QWidget* parent, const QString& successDetail) {
    const Outcome outcome = runJob(job, configuration, session, services, language, parent);
    if (!services.report) return outcome;
    using namespace texts::outcome;
    // Jobs other than these two are reported under the titles for keys.
    const bool read = job == DeviceJob::ReadAll;
    const bool backlight = job == DeviceJob::WriteBacklight;
    if (outcome == Succeeded) {
        services.report(parent, MessageKind::Information,
                        uiText(read ? kReadTitle : backlight ? kBacklightWrittenTitle : kKeysWrittenTitle, language),
                        toQString(session.jobSuccessText(language)) +
                            (successDetail.isEmpty() ? QString() : "\r\n" + successDetail));
    }
    if (outcome == Failed) {
        // A write refused for keys the keyboard cannot hold names them, one the keyboard did not take as
        // sent names what differs; anything else was the keyboard.
        const std::string reason = session.jobFailureReason(language);
        services.report(parent, MessageKind::Warning,
                        uiText(read ? kReadProblemTitle : backlight ? kBacklightProblemTitle : kKeysProblemTitle, language),
                        reason.empty() ? uiText(texts::device::kTransferFailed, language) : toQString(reason));
    }
    return outcome;
}

// Receiving stops before the window closes, so no message reaches a dialog that is done. done()
// ends the modal loop with the outcome as its result.
void ProgressDialog::end(Outcome outcome) {
    outcome_ = outcome;
    stopReceiving();
    if (running_ && outcome == Cancelled) session_.abandonJob(); // a cancelled read changes nothing
    running_ = false;
    done(outcome);
}

void ProgressDialog::onCommand(int id) {
    if (id == tables::progressid::Close || id == tables::progressid::Cancel) reject();
}

// Does not call QDialog::reject(), which would end the loop with 0, a value Outcome does not have.
void ProgressDialog::reject() {
    setProgress(0);
    end(Cancelled);
}

void ProgressDialog::jobProgress(const JobProgress& progress) {
    if (!running_) return;
    // A job in a single phase maps its transfer straight to the bar; the phases of a verified
    // write share the bar between them.
    if (progress.phase == ProgressPhase::Whole) {
        setProgressFromTransfer(progress.transfer);
    } else {
        setProgress(verifiedJobPercent(progress));
    }
}

void ProgressDialog::jobFinished(const JobFinished& finished) {
    if (!running_) return;
    // Cleared before end(), so a finished job is not taken for one still to abandon.
    running_ = false;
    // finishJob() gets the configuration along with the job's outcome, and its answer decides
    // between success and failure.
    end(session_.finishJob(configuration_, finished.outcome) ? Succeeded : Failed);
}

} // namespace zelvik
