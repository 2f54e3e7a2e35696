/*
 * Runs the dialog that reads the keyboard's firmware version, downloads a firmware image and, when
 * the keyboard afterwards differs from its backup, offers to restore that backup. Commands arrive
 * in onCommand; the long ones go through startTask, which hands the device session a task to run
 * on its worker. A task touches only what it captured and leaves its answer in a shared,
 * mutex-guarded TaskResult, which the window reads once jobFinished is called. activity_ records
 * which task is under way: it routes progress and completion to the right handler and keeps the
 * window open while the keyboard is being written. What the main window needs is collected in the
 * window and read after its event loop has ended.
 */
#include "ui/dialogs/firmware_window.h"

#include "forms/window_tables.h"
#include "jobs/device_jobs.h"
#include "jobs/firmware_job.h"
#include "jobs/firmware_update.h"
#include "jobs/key_vectors.h"
#include "model/texts.h"
#include "res/qt_rect.h"
#include "settings/settings_file.h"
#include "ui/skin/skin_accessible.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/device_message.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <QFile>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <string>

namespace zelvik {
namespace {

namespace id = tables::firmwareid;

// What a line edit keeps free left and right of its text inside its contents.
constexpr int kLineEditMargin = 2;
// The smallest type the version is drawn in to fit the field whole.
constexpr int kSmallestVersionFont = 10;

// Makes a line edit a mere display at the rectangle r: flat, without frame, padding or context
// menu, and closed to typing, so that its text changes only from code.
void placeDisplay(QLineEdit* field, const KeyRect& r) {
    field->setGeometry(toQRect(r));
    styleDisplay(field, "QLineEdit", " border: none; padding: 0px;");
    field->setReadOnly(true);
    field->setFrame(false);
    field->setContextMenuPolicy(Qt::NoContextMenu);
}

// Whether the file holds an image the download would send; read here only to decide whether the
// question about saving is worth asking.
bool soundImage(const QString& path) {
    // False for an empty path or an unreadable file too. That only skips the question in
    // offerToSave; the download still starts, and its own check of the image reports the trouble
    // in downloadEnded.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = file.readAll();
    return checkFirmwareText(text.constData(), static_cast<size_t>(text.size())).ok();
}

// Going through char8_t tells the path that the bytes are UTF-8. Built from a plain std::string,
// Windows would read them in the active code page, and a name with letters outside ASCII could
// miss its file.
std::filesystem::path toPath(const QString& text) {
    const std::string utf8 = text.toStdString();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace

// What a task brings back besides its outcome; written on the worker before its done message.
struct FirmwareWindow::TaskResult {
    // Guards the three fields below, which the worker writes and the window's thread reads. A
    // version read and a download each start with a fresh TaskResult; a restore goes on using the
    // one of its download, whose backup it needs.
    std::mutex mutex;
    FirmwareUpdateResult update;
    JobResult restore;
    QString version;
};

FirmwareWindow::FirmwareWindow(const Configuration& configuration, const ConfigurationViews& views,
                               DeviceSession& session, DialogServices services, std::string language, QWidget* parent)
    : DeviceProgressWindow(std::move(language), tables::kFirmwareElementCount, parent), configuration_(configuration),
      views_(views), session_(session), services_(std::move(services)) {
    // Both fields have the window as parent, so Qt deletes them with it. Their place, style and
    // accessible names come later, in begin.
    versionField_ = new QLineEdit(this);
    pathField_ = new QLineEdit(this);
}

FirmwareWindow::~FirmwareWindow() = default;

// Dresses the window before it is shown; run calls it ahead of exec. The progress bar starts at 0.
void FirmwareWindow::begin() {
    setWindowTitle(text(texts::firmware::kTitle));
    using tables::Look;
    using tables::picture::firmware;
    setSkin({firmware(Look::Normal), firmware(Look::Hover), firmware(Look::Selected)}, toQRgb(tables::kShapeRed));
    fillElements(tables::firmwareElements());
    setProgress(0);
    placeDisplay(versionField_, tables::kFirmwareVersionField);
    placeDisplay(pathField_, tables::kFirmwarePathField);
    // A line edit has no label of its own for a screen reader to speak, so each field is given a
    // name.
    versionField_->setAccessibleName(text(texts::kFirmwareVersion));
    pathField_->setAccessibleName(text(texts::kFirmwareFile));
}

int FirmwareWindow::run() {
    begin();
    return exec();
}

// The whole version, even where the field had to shorten it; shownVersionText gives what the field
// displays, possibly ending in "…".
QString FirmwareWindow::versionText() const { return version_; }

QString FirmwareWindow::shownVersionText() const { return versionField_->text(); }

void FirmwareWindow::showVersion(const QString& version) {
    version_ = version;
    // The field shows the whole text in the text font, or in a smaller one down to
    // kSmallestVersionFont where that makes it fit; only a text too long even then is cut with "…".
    // Screen readers read the whole text in the field's description and in Get Version's, which Tab
    // reaches.
    const QMargins margins = versionField_->textMargins();
    // The width left for text: with contents 100 pixels wide and no text margins, 100 - 0 - 0 - 2
    // * 2 = 96.
    const int room = versionField_->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin;
    const SkinResources* app = SkinResources::instance();
    QFont font = app ? app->font(SkinResources::kTextFont) : versionField_->font();
    // Tries sizes from the text font downwards and stops at the first that fits. If a version
    // needs 99 pixels at size 11 and 91 at size 10, a room of 96 takes size 10 and shows it whole.
    // When none fits, the font stays at the smallest size and elidedText cuts the text. Without
    // SkinResources the field's own font is kept and only the cutting applies.
    for (int size = SkinResources::kTextFont; size >= kSmallestVersionFont && app; --size) {
        font = app->font(size);
        if (QFontMetrics(font).horizontalAdvance(version) <= room) break;
    }
    versionField_->setFont(font);
    versionField_->setText(QFontMetrics(font).elidedText(version, Qt::ElideRight, room));
    // Keeps the beginning of the version in view.
    versionField_->setCursorPosition(0);
    versionField_->setAccessibleDescription(version);
    // Get Version's description is built in accessOf from version_, so it changed along with the
    // field; the announcements come after version_ is set.
    announceElementChanges();
    announceAccessibleNames(this);
}

SkinWindow::ElementAccess FirmwareWindow::accessOf(const SkinElement& e) const {
    ElementAccess access = DeviceProgressWindow::accessOf(e);
    // Get Version says what it read: the whole version, where Tab reaches it.
    if (e.id == id::GetVersion && !version_.isEmpty())
        access.description = toQString(withTexts(texts::firmware::kVersionRead.in(language()), {version_.toStdString()}));
    return access;
}

void FirmwareWindow::report(MessageKind kind, const BilingualText& title, const QString& text) {
    // The parameter text hides the method of the same name, hence this->text for the title.
    if (!text.isEmpty() && services_.report) services_.report(this, kind, this->text(title), text);
}

void FirmwareWindow::warn(const QString& text) {
    report(MessageKind::Warning, texts::outcome::kFirmwareProblemTitle, text);
}

// True when the command must be dropped, the user having been told why. A restore counts like a
// download, as both write to the keyboard; reading the version does not, so the window may be
// closed during it.
bool FirmwareWindow::refuseWhileDownloading() {
    if (activity_ != Activity::Downloading && activity_ != Activity::Restoring) return false;
    report(MessageKind::Information, texts::outcome::kFirmwareRunningTitle, text(texts::firmware::kRunning));
    return true;
}

void FirmwareWindow::onCommand(int elementId) {
    switch (elementId) {
    case id::GetVersion:
        if (refuseWhileDownloading() || activity_ != Activity::Idle) break; // a read is under way already
        readVersion();
        break;
    // Not refused during a download: the running task holds its own copy of the path, so a new
    // choice counts for the next Update only.
    case id::Open: chooseFile(); break;
    case id::OpenBackup: chooseBackup(); break;
    case id::Update: startDownload(); break;
    case id::Close:
    case id::Cancel: reject(); break;
    default: break;
    }
}

void FirmwareWindow::reject() {
    // Escape, the window manager's close and the two buttons all come here.
    if (refuseWhileDownloading()) return;
    setProgress(0);
    DeviceProgressWindow::reject();
}

// Cancelling the dialog keeps the file chosen before. startDownload relies on path_ staying empty
// when nothing was ever chosen.
void FirmwareWindow::chooseFile() {
    const QString chosen = services_.chooseFirmwareFile ? services_.chooseFirmwareFile(this, language()) : QString();
    if (!chosen.isEmpty()) path_ = chosen;
    pathField_->setText(path_);
    pathField_->setToolTip(path_);
    pathField_->setCursorPosition(static_cast<int>(path_.size())); // the file name, at the end, stays in view
}

void FirmwareWindow::chooseBackup() {
    // Closing the window: not under a download.
    if (refuseWhileDownloading()) return;
    const QString chosen =
        services_.chooseBackupFile ? services_.chooseBackupFile(this, services_.backupFolder) : QString();
    if (chosen.isEmpty()) return;
    // Stored before closing, because runFirmwareUpdate hands it to the main window after the
    // dialog has ended.
    backupToOpen_ = chosen;
    reject();
}

// True when the download may go ahead, false when the user backed out or the configuration was not
// saved. saveOffered_ is set only after Don't save or a completed save, so after a Cancel or a
// failed save the next Update asks again.
bool FirmwareWindow::offerToSave() {
    // Asked once per window; a file that cannot be read or holds a damaged image is refused at
    // once, before the keyboard is touched, and is not worth the question.
    if (saveOffered_ || !services_.offerSave || !soundImage(path_)) return true;
    switch (services_.offerSave(this, text(texts::firmware::kSaveFirst), language())) {
    case SaveOffer::Cancel: return false;
    case SaveOffer::DontSave: break;
    case SaveOffer::Save: {
        const QString file =
            services_.chooseSettingsFile ? services_.chooseSettingsFile(this, true) : QString();
        // Cancelling the file dialog also stops the download: the user asked for a saved file
        // first and has none.
        if (file.isEmpty() || !services_.saveSettings) return false;
        if (const SettingsFileResult saved = services_.saveSettings(configuration_, views_, file.toStdString()); !saved.ok()) {
            warn(text(texts::device::kSaveFailed) + QString::fromStdString(saved.reason.in(language())));
            return false;
        }
        savedSettings_ = true;
        break;
    }
    }
    saveOffered_ = true;
    return true;
}

void FirmwareWindow::startDownload() {
    // While a version is being read, Update does nothing and shows no message; only a running
    // download or restore is explained to the user.
    if (refuseWhileDownloading() || activity_ != Activity::Idle) return;
    // Without a file there is nothing to send: ask for one, as Open does.
    if (path_.isEmpty()) chooseFile();
    if (path_.isEmpty()) return;
    if (!offerToSave()) return;
    // A fresh result, so nothing of an earlier task can be taken for this one's. The task shares
    // ownership through its capture and can still write its answer if the window lets go of it.
    result_ = std::make_shared<TaskResult>();
    std::shared_ptr<TaskResult> result = result_;
    FirmwareUpdatePlan plan;
    plan.image = toPath(path_);
    plan.returnTimeLimit = services_.firmwareReturnLimit;
    plan.backupFolder = services_.backupFolder;
    if (services_.saveSettings) {
        // Runs within the task, so it captures a copy of the save function and not the window. The
        // reason it returns is the settings writer's account of a failure.
        plan.saveBackup = [save = services_.saveSettings](const Configuration& backup, const std::filesystem::path& path) {
            // The backup's sequences shown as Read All shows them.
            ConfigurationViews views;
            showReadBack(backup, views);
            return save(backup, views, path.string()).reason;
        };
    }
    const Start started = startTask(DeviceJob::UpdateFirmware, [result, plan](Keyboard& keyboard, JobTarget* progress) {
        FirmwareUpdateResult outcome = runFirmwareUpdate(plan, keyboard, progress);
        // Taken before outcome is moved into the shared result.
        const JobOutcome ended = taskOutcome(outcome.outcome);
        std::lock_guard lock(result->mutex);
        result->update = std::move(outcome);
        return ended;
    });
    if (started == Start::GaveUp) return; // busy: nothing was sent, and the user said so
    if (started == Start::Failed) {
        warn(text(texts::device::kFirmwareFailed));
        return;
    }
    activity_ = Activity::Downloading;
    // Empties the field: a line edit shows its placeholder only while it has no text, and
    // jobProgress puts the name of the current step there.
    showVersion(QString());
    setProgress(1);
}

void FirmwareWindow::readVersion() {
    result_ = std::make_shared<TaskResult>();
    std::shared_ptr<TaskResult> result = result_;
    // Set before startTask, which may open the Try Again box and handle events meanwhile; a second
    // Get Version is then ignored. Both ways of not starting bring it back to Idle below.
    activity_ = Activity::ReadingVersion;
    const Start started = startTask(DeviceJob::ReadVersion, [result](Keyboard& keyboard, JobTarget*) {
        std::array<wchar_t, Keyboard::kVersionBufferLength> buffer{};
        const bool ok = keyboard.readVersion(buffer.data());
        // On failure the version stays empty, and versionEnded then warns without touching the
        // version shown.
        if (ok) {
            const size_t length = std::wcslen(buffer.data()); // the buffer ends in zeros
            std::lock_guard lock(result->mutex);
            result->version = QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
        }
        return ok ? JobOutcome::Succeeded : JobOutcome::Failed;
    });
    if (started == Start::GaveUp) activity_ = Activity::Idle;
    // Takes the same path as a read that started and failed: back to Idle, with the same warning.
    if (started == Start::Failed) versionEnded(false);
}

// Repeats until the session takes the task, the user gives up, or the refusal has another cause
// than a busy keyboard. Refused twice as busy with Try Again chosen both times, then accepted, it
// returns Started. The callers stay silent on GaveUp, since the user made that choice, and report
// Failed themselves.
FirmwareWindow::Start FirmwareWindow::startTask(DeviceJob job, DeviceSession::KeyboardTask task) {
    for (;;) {
        // The task is passed without std::move because a later round may have to hand it over
        // again.
        if (session_.startTask(job, task, relay())) return Start::Started;
        const std::optional<KeyboardBusy> busy = session_.keyboardBusy();
        if (!busy) return Start::Failed;
        if (!offerToTryAgain(*busy, services_, language(), this)) return Start::GaveUp;
    }
}

void FirmwareWindow::jobProgress(const JobProgress& progress) {
    // The bar and the step text belong to a download; progress of a version read or a restore is
    // dropped here.
    if (activity_ != Activity::Downloading) return;
    // In this phase transfer.position carries the number of the step, not an amount sent, so it
    // must not reach the bar. An unknown step clears the placeholder.
    if (progress.phase == ProgressPhase::UpdateStep) {
        // The step under way, where the version will be shown.
        const int s = progress.transfer.position;
        const BilingualText* step = s == StepBackup      ? &texts::firmwareUpdate::kBackingUp
                                    : s == StepDownload  ? &texts::firmwareUpdate::kDownloading
                                    : s == StepWaiting   ? &texts::firmwareUpdate::kWaiting
                                    : s == StepComparing ? &texts::firmwareUpdate::kComparing
                                                         : nullptr;
        versionField_->setPlaceholderText(step != nullptr ? text(*step) : QString());
    } else {
        setProgressFromTransfer(progress.transfer);
    }
}

// The handler is chosen by activity_, not by the job's own data; with activity_ at Idle the
// message is ignored. Only the version read uses the outcome given here, as the other two find a
// fuller one in their TaskResult.
void FirmwareWindow::jobFinished(const JobFinished& finished) {
    if (activity_ == Activity::Downloading) {
        downloadEnded();
    } else if (activity_ == Activity::Restoring) {
        restoreEnded();
    } else if (activity_ == Activity::ReadingVersion) {
        versionEnded(finished.outcome == JobOutcome::Succeeded);
    }
}

void FirmwareWindow::downloadEnded() {
    activity_ = Activity::Idle; // the bar keeps its state
    versionField_->setPlaceholderText(QString());
    FirmwareUpdateResult result;
    {
        std::lock_guard lock(result_->mutex);
        result = result_->update;
    }
    backupPath_ = QString::fromStdString(result.backupPath.string());
    // An empty newVersion leaves the field blank, as startDownload cleared it.
    if (!result.newVersion.empty()) showVersion(QString::fromStdString(result.newVersion));
    const QString message = QString::fromStdString(describeUpdate(result, language(), services_.firmwareReturnLimit));
    switch (result.outcome) {
    case UpdateOutcome::ImageRefused: {
        // A file that could not be opened has its own text. Otherwise the general failure is
        // shown, with the image check's finding on a second line when that check found a problem.
        if (result.image.outcome == FirmwareOutcome::OpenFailed) {
            warn(text(texts::device::kFirmwareOpenFailed));
            break;
        }
        // Refused or too big to hold: never left unreported.
        QString failed = text(texts::device::kFirmwareFailed);
        if (!result.image.check.ok()) {
            failed += "\r\n" + QString::fromStdString(describeFirmwareProblem(result.image.check, language()));
        }
        warn(failed);
        break;
    }
    case UpdateOutcome::Unchanged:
        report(MessageKind::Information, texts::outcome::kFirmwareDownloadedTitle, message);
        break;
    // The keyboard holds something else than its backup. Restore starts a second task; Keep,
    // closing the box or a missing askRestore leaves the keyboard as it is and tells the user
    // where the backup lies.
    case UpdateOutcome::Differs: {
        const QString question = message + "\n\n" + text(texts::firmwareUpdate::kRestoreOrKeep);
        const bool restore = services_.askRestore &&
                             services_.askRestore(this, text(texts::outcome::kFirmwareProblemTitle), question, language());
        if (restore) {
            result_->update = std::move(result);
            startRestore();
        } else {
            report(MessageKind::Information, texts::outcome::kFirmwareDownloadedTitle,
                   QString::fromStdString(withTexts(texts::firmwareUpdate::kKept.in(language()), {result.backupPath.string()})));
        }
        break;
    }
    default: warn(message); break;
    }
}

void FirmwareWindow::startRestore() {
    std::shared_ptr<TaskResult> result = result_;
    Configuration backup;
    {
        std::lock_guard lock(result->mutex);
        // Copied out under the lock, and then into the task, so the restore works on its own
        // configuration.
        backup = result->update.backup;
    }
    const Start started = startTask(DeviceJob::RestoreBackup, [result, backup](Keyboard& keyboard, JobTarget* progress) {
        JobResult restored = restoreBackup(backup, keyboard, progress);
        const JobOutcome ended = restored.outcome;
        std::lock_guard lock(result->mutex);
        result->restore = std::move(restored);
        return ended;
    });
    // GaveUp and Failed are treated alike: even a user who gave up must learn that the restore did
    // not happen. activity_ is still Idle, so the window can be used and closed.
    if (started != Start::Started) {
        // Not restored: where the backup stays, to restore later.
        warn(QString::fromStdString(describeRestore({}, backupPath_.toStdString(), language())));
        return;
    }
    activity_ = Activity::Restoring;
}

void FirmwareWindow::restoreEnded() {
    activity_ = Activity::Idle;
    JobResult restored;
    {
        std::lock_guard lock(result_->mutex);
        restored = result_->restore;
    }
    // backupPath_ was kept by downloadEnded, so the text can name the backup whether or not the
    // restore succeeded.
    const QString message = QString::fromStdString(describeRestore(restored, backupPath_.toStdString(), language()));
    if (restored.outcome == JobOutcome::Succeeded) {
        report(MessageKind::Information, texts::outcome::kFirmwareDownloadedTitle, message);
    } else {
        warn(message);
    }
}

void FirmwareWindow::versionEnded(bool ok) {
    activity_ = Activity::Idle;
    QString version;
    if (result_) {
        std::lock_guard lock(result_->mutex);
        version = result_->version;
    }
    if (ok) {
        showVersion(version);
        return;
    }
    warn(text(texts::device::kVersionFailed));
}

// Returns only when the window has closed, since run executes a modal event loop. The results are
// read while the dialog object still exists; savedSettings stays true even if the download after
// the save failed.
FirmwareWindowResult runFirmwareUpdate(QWidget* parent, const Configuration& configuration,
                                       const ConfigurationViews& views, DeviceSession& session,
                                       std::string_view language, DialogServices services) {
    FirmwareWindow dialog(configuration, views, session, std::move(services), std::string(language), parent);
    dialog.run();
    return {dialog.savedSettings(), dialog.backupToOpen()};
}

} // namespace zelvik
