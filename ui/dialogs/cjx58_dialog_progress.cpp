/*
 * Runs one device job under a modal progress window and turns its end into an Outcome. begin()
 * starts the job, deviceMessage() follows it, and end() closes the window with the outcome as its
 * dialog result. running_ is true only while a started job still has to be finished or abandoned,
 * and it decides whether the session must be told to abandon it. setJob() has to come before
 * run(), as runAndReport() does.
 */
#include "ui/dialogs/cjx58_dialog_progress.h"

#include "forms/window_tables.h"
#include "model/texts.h"
#include "ui/skin/cjx58_app.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <string>

namespace zelvik {

CJX58DialogProgress::CJX58DialogProgress(ConfigurationModel& model, DeviceSession& session, QWidget* parent)
    : ProgressWindow(model, tables::kProgressElementCount, parent), session_(session) {}

CJX58DialogProgress::~CJX58DialogProgress() {
    // Messages are cut off first, then a job still under way is abandoned, so that it does not
    // outlive its window unnoticed.
    stopReceiving();
    if (running_) session_.abandonJob();
}

bool CJX58DialogProgress::begin() {
    setWindowTitle(text(texts::progress::kTitle));
    using namespace tables::picture;
    setSkin({ProgressNormal, ProgressHover, ProgressSelected}, toQRgb(tables::kShapeRed));
    fillElements(tables::progressElements());
    setProgress(1);
    outcome_ = Cancelled;
    // Receiving starts before the job, so that a message posted right at its start is not missed.
    receiveDeviceMessages();
    if (!isDeviceJob(job_)) return false;
    running_ = session_.startJob(job_, model_, relay());
    return running_;
}

int CJX58DialogProgress::run() {
    // When no job started, the window is never shown and the result is Cancelled, which
    // runAndReport() passes on without a message.
    if (!begin()) return Cancelled;
    return exec();
}

CJX58DialogProgress::Outcome CJX58DialogProgress::runAndReport(int job, ConfigurationModel& model,
                                                               DeviceSession& session,
                                                               const DialogServices& services,
                                                               QWidget* parent) {
    CJX58DialogProgress progress(model, session, parent);
    progress.setJob(job);
    const auto outcome = static_cast<Outcome>(progress.run());
    if (!services.message) return outcome;
    if (outcome == Succeeded) services.message(parent, uiText(texts::device::kDone, model.language));
    if (outcome == Failed) {
        // A write refused for keys the keyboard cannot hold names them; anything else was the keyboard.
        const std::string reason = session.jobFailureReason(model.language);
        services.message(parent, reason.empty() ? uiText(texts::device::kTransferFailed, model.language)
                                                : toQString(reason));
    }
    return outcome;
}

void CJX58DialogProgress::end(Outcome outcome) {
    outcome_ = outcome;
    stopReceiving();
    if (running_ && outcome == Cancelled) session_.abandonJob(); // a cancelled read changes nothing
    running_ = false;
    // Ends exec() with the outcome as its result, which runAndReport() casts back to Outcome.
    done(outcome);
}

void CJX58DialogProgress::onCommand(int id) {
    if (id == tables::progressid::Close || id == tables::progressid::Cancel) reject();
}

// Replaces the base's reject(), so Escape and the window's close button also go through end() and
// abandon the job.
void CJX58DialogProgress::reject() {
    setProgress(0);
    end(Cancelled);
}

void CJX58DialogProgress::deviceMessage(std::uint32_t message, std::uintptr_t wParam) {
    // Drops messages that arrive before a job has started or after it has ended.
    if (!running_) return;
    if (message == WM_DEVICE_PROGRESS) {
        setProgressFromReport(wParam);
    } else if (message == WM_DEVICE_JOB_DONE) {
        // Cleared before end(), because the job is already over and there is nothing left to
        // abandon.
        running_ = false;
        end(session_.finishJob(model_, wParam) ? Succeeded : Failed);
    }
}

} // namespace zelvik
