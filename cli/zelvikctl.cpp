// zelvikctl: drives the keyboard (or the simulated keyboard) from the command line with the same
// model, jobs, settings file and library as the configurator.
#include "base/version.h"
#include "cli/options.h"
#include "cli/show.h"
#if defined(ZELVIK_WITH_DRAW)
#include "cli/draw/draw_command.h"
#endif
#include "jobs/device_session.h"
#include "jobs/firmware_job.h"
#include "jobs/firmware_update.h"
#include "jobs/key_vectors.h"
#include "jobs/key_words.h"
#include "jobs/verification.h"
#include "keymap/layout_key_caps.h"
#include "model/file_fault.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace zelvik::cli {
namespace {

// Process exit statuses. Scripts can tell a keyboard problem (1) from a bad command line or file
// (2), so a new failure path should pick its status by who has to act on it.
constexpr int kExitOk = 0;
constexpr int kExitDevice = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDiffers = 3; // the keyboard holds something else than was written, or than the file
constexpr int kExitBusy = 4;    // another program holds the keyboard (after --wait's time): nothing was done
// diff, as diff(1) answers: the same, different, or trouble (a file, the keyboard).
constexpr int kDiffSame = 0;
// The numbers overlap with the statuses above but mean something else: 1 is a found difference
// here, not a device failure. diff therefore translates the statuses of the helpers it calls
// instead of passing them on.
constexpr int kDiffDifferent = 1;
constexpr int kDiffTrouble = 2;

// Runs one command from start to exit status. The command methods share the configuration, the
// views and the device session kept here, and report problems through complain and fileError.
// Methods returning int give kExitOk to let the caller go on, or the status the process is to end
// with.
class Session {
public:
    // Keeps a reference to the options, so they must outlive the session; main declares them first
    // for that reason.
    explicit Session(const Options& options) : options_(options) {
        session_.setProgramName("zelvikctl");
        // The callback reports who holds the keyboard and then for how many seconds the program
        // waits, so a run with --wait does not look stuck. It captures this, which ties it to this
        // object's lifetime.
        session_.setClaimWait(std::chrono::seconds(options.waitSeconds), [this](const KeyboardBusy& busy) {
            complain(describeBusy(busy, options_.language));
            complain(withTexts(text(texts::busy::kWaiting), {std::to_string(options_.waitSeconds)}));
        });
    }

    int run();

private:
    std::string_view text(const BilingualText& t) const { return t.in(options_.language); }
    void say(const BilingualText& t, const std::string& detail = {}) const {
        std::cout << text(t) << detail << '\n';
    }
    // Standard output is flushed first because it is buffered and standard error is not: on a
    // shared terminal the lines would otherwise appear out of order.
    void complain(const BilingualText& t, const std::string& detail = {}) const {
        std::cout.flush();
        std::cerr << text(t) << detail << '\n';
    }
    void complain(const std::string& message) const {
        std::cout.flush();
        std::cerr << message << '\n';
    }
    // Returns the usage status, so a caller can report and leave in one statement. Problems of a
    // file count as bad input, never as a device failure.
    int fileError(const std::string& file, const std::string& reason) const {
        std::cerr << "zelvikctl: " << file << ": " << reason << '\n';
        return kExitUsage;
    }
    int fileError(const std::string& file, const TextByLanguage& reason) const {
        return fileError(file, reason.in(options_.language));
    }

    bool setUpDevice();
    int openKeyboard();
    int readSettings(const std::string& file);
    int runJob(DeviceJob job);
    // Runs a device task to its end; false, having said why (status in `status`), when it did not start.
    bool runTask(DeviceJob job, DeviceSession::KeyboardTask task, std::shared_ptr<JobTarget> target, int& status);
    // A job or task that did not start: the keyboard busy, or another failure.
    int notStarted();

    int detect();
    int version();
    int writeFromFile(DeviceJob job);
    int read();
    int flash();
    int show();
    int verify();
    int exportJson();
    int importJson();
    int draw();
    int diff();
    int layouts();

    const Options& options_;
    // Filled either by readSettings or by a ReadAll job, and then the source for what is written,
    // shown, exported or drawn.
    Configuration configuration_;
    ConfigurationViews views_; // where the lists of a file read are scrolled, or of a keyboard read
    std::vector<SettingsSection> missing_; // the sections the file read lacks
    // Must stay declared before session_, whose initialiser below uses it: members are initialised
    // in declaration order.
    std::shared_ptr<Keyboard> keyboard_ = std::make_shared<Keyboard>();
    KeyboardSession session_{keyboard_, nullptr};
};

// Draws a progress bar on a terminal; does nothing when standard error is not one.
class ProgressBar final : public JobTarget {
public:
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}
    ~ProgressBar() override { finish(); }

    // Notices other than progress are ignored here, so a target can forward everything it
    // receives.
    void post(const JobNotice& notice) override {
        const auto* progress = std::get_if<JobProgress>(&notice);
        if (!enabled_ || progress == nullptr) return;
        // The steps done of the transfer's total; a write that verifies fills the first half, its
        // read-back the second.
        const int total = std::max(progress->transfer.total, 1);
        const int done = std::clamp(progress->transfer.done(), 0, total);
        // A transfer reported as a whole maps straight to percent, 3 of 8 steps giving 37; other
        // phases go through verifiedJobPercent so that writing and reading back share one bar.
        const int percent = progress->phase == ProgressPhase::Whole ? done * 100 / total : verifiedJobPercent(*progress);
        std::lock_guard lock(mutex_);
        // Redraws on a changed percentage alone, which keeps many small steps from flooding the
        // terminal.
        if (percent == shown_) return;
        shown_ = percent;
        // Integer division rounds down: 37 percent fills 37 * 40 / 100 = 14 cells and leaves 26
        // dots. The carriage return below makes the new bar overwrite the old one.
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), percent);
        std::fflush(stderr);
    }

    // Ends the bar's line so later output starts on a fresh one. Resetting shown_ to -1 makes a
    // repeated call, such as the destructor's, print nothing, and lets a later post begin a new
    // bar. Shares the mutex with post because notices can arrive from the worker.
    void finish() {
        std::lock_guard lock(mutex_);
        if (enabled_ && shown_ >= 0) std::fputc('\n', stderr);
        shown_ = -1;
    }

private:
    static constexpr int kWidth = 40;
    const bool enabled_;
    std::mutex mutex_;
    int shown_ = -1;
};

// Commands that can do without a keyboard are dispatched before the device is set up, so they work
// when that would fail. diff and draw are among them and set the device up themselves when their
// arguments call for it.
int Session::run() {
    if (options_.command == "show") return show();
    if (options_.command == "export") return exportJson();
    if (options_.command == "import") return importJson();
    if (options_.command == "draw") return draw();
    if (options_.command == "diff") return diff();
    if (options_.command == "layouts") return layouts();
    if (!setUpDevice()) return kExitUsage;
    if (options_.command == "detect") return detect();
    if (options_.command == "version") return version();
    if (options_.command == "write-keys") return writeFromFile(DeviceJob::WriteKeys);
    if (options_.command == "read") return read();
    if (options_.command == "backlight") return writeFromFile(DeviceJob::WriteBacklight);
    if (options_.command == "flash") return flash();
    if (options_.command == "verify") return verify();
    return kExitUsage;
}

bool Session::setUpDevice() {
    // The qualified name reaches the function outside the class; the plain name would call this
    // method again.
    if (zelvik::setUpDevice(*keyboard_, options_)) return true;
    std::cerr << "zelvikctl: " << options_.stateFile << ": " << text(texts::cli::kNoStateFile)
              << options_.stateFile << '\n';
    return false;
}

// Maps the result of opening to a status and reports the failure itself, so callers just pass a
// status other than kExitOk on.
int Session::openKeyboard() {
    switch (session_.open()) {
    case DeviceSession::Presence::Present: return kExitOk;
    case DeviceSession::Presence::Absent: complain(texts::device::kNotConnected); return kExitDevice;
    case DeviceSession::Presence::NoAccess: complain(texts::device::kNoAccess); return kExitDevice;
    case DeviceSession::Presence::OpenFailed: complain(texts::cli::kCannotOpen); return kExitDevice;
    }
    return kExitDevice;
}

// Reads the file into the configuration. What a file lacks or repeats is told as the configurator
// tells it, on standard error; a file without any section the program reads is refused.
int Session::readSettings(const std::string& file) {
    const SettingsFileResult result = readSettingsFile(configuration_, views_, file);
    if (result.status == SettingsFileStatus::NoSections)
        return fileError(file, describeSettingsSections(result, options_.language));
    if (!result.ok()) return fileError(file, result.reason);
    // Missing or repeated sections are a notice, not a failure: reading still succeeds, and
    // missing_ lets writeFromFile decide whether the gap matters.
    if (const std::string told = describeSettingsSections(result, options_.language); !told.empty()) {
        std::cout.flush();
        std::cerr << "zelvikctl: " << file << ": " << told << '\n';
    }
    missing_ = result.missing;
    return kExitOk;
}

// Runs a job on configuration_ to its end and turns the outcome into a status. The steps must keep
// their order: start, wait, close the bar, then finishJob, which needs the outcome the worker left
// behind.
int Session::runJob(DeviceJob job) {
    // The bar is left out when standard error is redirected, and with tracing on, where it would
    // mix with the trace lines.
    auto bar = std::make_shared<ProgressBar>(isatty(STDERR_FILENO) && !options_.trace);
    JobOutcome outcome = JobOutcome::Failed; // written on the worker, read after it has ended
    // Captures outcome by reference, which holds because waitForJob below returns before this
    // function leaves. The outcome is stored before the notice goes on to the bar.
    auto target = std::make_shared<FunctionTarget<JobNotice>>([bar, &outcome](const JobNotice& notice) {
        if (const auto* finished = std::get_if<JobFinished>(&notice)) outcome = finished->outcome;
        bar->post(notice);
    });
    session_.setVerifyWrites(options_.verify);
    if (!session_.startJob(job, configuration_, target)) return notStarted();
    session_.waitForJob();
    bar->finish();
    if (session_.finishJob(configuration_, outcome)) return kExitOk;
    const std::string reason = session_.jobFailureReason(options_.language);
    // Differs gets its own status because the transfer worked but the keyboard holds something
    // else; a write that could not be verified counts as device trouble.
    switch (outcome) {
    case JobOutcome::Refused:
        // Keys the keyboard cannot hold are a problem of the file, not of the keyboard: nothing was sent.
        return fileError(options_.arguments[0], reason);
    case JobOutcome::Differs: complain(reason); return kExitDiffers;
    case JobOutcome::NotVerified: complain(reason); return kExitDevice;
    default: complain(texts::device::kTransferFailed); return kExitDevice;
    }
}

// The task hands its results back through variables the caller captured by reference; that works
// because this function waits for the task before returning. A return of true says the task ran,
// not that it succeeded, and status is then left untouched.
bool Session::runTask(DeviceJob job, DeviceSession::KeyboardTask task, std::shared_ptr<JobTarget> target, int& status) {
    if (!session_.startTask(job, std::move(task), std::move(target))) {
        status = notStarted();
        return false;
    }
    session_.waitForJob();
    return true;
}

int Session::notStarted() {
    // A busy keyboard is told apart from other start failures, so a script can retry on status 4.
    if (const std::optional<KeyboardBusy> busy = session_.keyboardBusy()) {
        complain(describeBusy(*busy, options_.language));
        return kExitBusy;
    }
    complain(texts::device::kTransferFailed);
    return kExitDevice;
}

int Session::detect() {
    // Finding the keyboard is not enough: it is also opened, so one that is present but not
    // accessible ends with a failure status.
    if (!session_.detect()) {
        complain(texts::device::kNotConnected);
        return kExitDevice;
    }
    if (const int status = openKeyboard(); status != kExitOk) return status;
    say(texts::cli::kConnected);
    return kExitOk;
}

int Session::version() {
    if (const int status = openKeyboard(); status != kExitOk) return status;
    // Lives here and not in the task, since the text is printed after the task has ended.
    std::vector<wchar_t> buffer(Keyboard::kVersionBufferLength, 0);
    int status = kExitOk;
    const auto read = [&buffer](Keyboard& keyboard, JobTarget*) {
        return keyboard.readVersion(buffer.data()) ? JobOutcome::Succeeded : JobOutcome::Failed;
    };
    // No target is passed, as there is no progress to show for this request; the outcome is taken
    // from the worker afterwards.
    if (!runTask(DeviceJob::ReadVersion, read, nullptr, status)) return status;
    if (session_.worker().lastOutcome() != JobOutcome::Succeeded) {
        complain(texts::device::kVersionFailed);
        return kExitDevice;
    }
    std::cout << versionToUtf8(buffer.data(), buffer.size()) << '\n';
    return kExitOk;
}

// write-keys and backlight: a settings file's configuration, sent by one job.
int Session::writeFromFile(DeviceJob job) {
    const std::string& file = options_.arguments[0];
    // The file is read and checked for the needed section before the keyboard is opened, so a bad
    // file ends the command with nothing sent.
    if (const int status = readSettings(file); status != kExitOk) return status;
    // A file without the part to be written would write the cleared one over the keyboard's.
    const SettingsSection written = job == DeviceJob::WriteKeys ? SettingsSection::Keys : SettingsSection::Backlight;
    // Only the section this job writes matters: a file without backlight data can still be used
    // for write-keys, with the notice from readSettings.
    if (std::find(missing_.begin(), missing_.end(), written) != missing_.end())
        return fileError(file, withTexts(text(texts::settingsFile::kPartMissing),
                                         {text(texts::settingsFile::kSections[static_cast<size_t>(written)])}));
    if (const int status = openKeyboard(); status != kExitOk) return status;
    if (const int status = runJob(job); status != kExitOk) return status;
    std::cout << session_.jobSuccessText(options_.language) << '\n';
    return kExitOk;
}

int Session::read() {
    const std::string& file = options_.arguments[0];
    if (const int status = openKeyboard(); status != kExitOk) return status;
    // Leaving on failure here means the target file is written solely from a completed read; an
    // existing file is not replaced by partial data.
    if (const int status = runJob(DeviceJob::ReadAll); status != kExitOk) return status;
    // Comes before the save because the views are stored along with the configuration.
    showReadBack(configuration_, views_);
    const SettingsFileResult saved = writeSettingsFile(configuration_, views_, file);
    if (!saved.ok()) return fileError(file, saved.reason);
    std::cout << session_.jobSuccessText(options_.language) << '\n';
    return kExitOk;
}

// The firmware update: backup, download, the wait for the keyboard's return and the comparison with
// the backup (jobs/firmware_update.h); with --restore the backup is written back when they differ.
int Session::flash() {
    const std::string& file = options_.arguments[0];
    if (const int status = openKeyboard(); status != kExitOk) return status;
    // Worked out once for both the update's bar and the restore's.
    const bool tty = isatty(STDERR_FILENO) && !options_.trace;
    auto bar = std::make_shared<ProgressBar>(tty);
    // The steps as lines on standard error, the download's progress as the bar.
    auto target = std::make_shared<FunctionTarget<JobNotice>>([this, bar](const JobNotice& notice) {
        const auto* progress = std::get_if<JobProgress>(&notice);
        // Step changes arrive as progress notices too, with the step's number in
        // transfer.position. They must not reach the bar, which would take that number for an
        // amount done.
        if (progress == nullptr || progress->phase != ProgressPhase::UpdateStep) return bar->post(notice);
        // Closes a bar still open from the previous step, so the next line does not land on it.
        bar->finish();
        const int s = progress->transfer.position;
        // A step not listed here yields a null line and is passed over silently.
        const BilingualText* line = s == StepBackup      ? &texts::firmwareUpdate::kBackingUp
                                    : s == StepDownload  ? &texts::firmwareUpdate::kDownloading
                                    : s == StepWaiting   ? &texts::firmwareUpdate::kWaiting
                                    : s == StepComparing ? &texts::firmwareUpdate::kComparing
                                                         : nullptr;
        if (line != nullptr) complain(*line);
    });
    FirmwareUpdatePlan plan;
    plan.image = file;
    plan.returnTimeLimit = returnTimeLimit(options_, {}, kReturnTimeLimit);
    // Called with the configuration backed up from the keyboard. It uses views of its own, so the
    // session's members stay out of the update, and hands back the reason from the save.
    plan.saveBackup = [](const Configuration& backup, const std::filesystem::path& path) {
        ConfigurationViews views;
        showReadBack(backup, views);
        return writeSettingsFile(backup, views, path).reason;
    };
    FirmwareUpdateResult result;
    int status = kExitOk;
    const bool ran = runTask(
        DeviceJob::UpdateFirmware,
        [&](Keyboard& keyboard, JobTarget* progress) {
            result = runFirmwareUpdate(plan, keyboard, progress);
            return taskOutcome(result.outcome);
        },
        target, status);
    bar->finish();
    if (!ran) return status;

    const std::string message = describeUpdate(result, options_.language, plan.returnTimeLimit);
    switch (result.outcome) {
    // A refused image is a problem of the file, so each path in this case ends with the usage
    // status; they differ in how much detail they give. NoMemory is reported as a file that is too
    // large.
    case UpdateOutcome::ImageRefused:
        if (result.image.outcome == FirmwareOutcome::OpenFailed) {
            complain(texts::device::kFirmwareOpenFailed);
            return fileError(file, result.image.fileError);
        }
        complain(texts::device::kFirmwareFailed);
        if (result.image.outcome == FirmwareOutcome::NoMemory) {
            return fileError(file, std::string(text(texts::cli::kFirmwareTooLarge)));
        }
        complain(texts::cli::kFirmwareRefused, describeFirmwareProblem(result.image.check, options_.language));
        return kExitUsage;
    // These outcomes share the device status, and the message already tells which stage failed.
    case UpdateOutcome::BackupNotRead:
    case UpdateOutcome::BackupNotWritten:
    case UpdateOutcome::DownloadFailed:
    case UpdateOutcome::NotBack:
    case UpdateOutcome::NotCompared: complain(message); return kExitDevice;
    case UpdateOutcome::Unchanged: std::cout << message << '\n'; return kExitOk;
    // The single outcome that goes on past the switch: the update was done, but the keyboard no
    // longer matches its backup.
    case UpdateOutcome::Differs: break;
    }
    std::cout << message << '\n';
    // Without --restore the command names the backup file and how to write it back, and ends with
    // status 3 so a script notices the difference.
    if (!options_.restore) {
        std::cout << withTexts(texts::firmwareUpdate::kRestoreWithOption.in(options_.language),
                                {result.backupPath.string()})
                  << '\n';
        return kExitDiffers;
    }
    // A fresh bar and result for the second task; restoreBackup works from the backup still held
    // in memory in result.
    auto restoreBar = std::make_shared<ProgressBar>(tty);
    JobResult restored;
    const bool restoreRan = runTask(
        DeviceJob::RestoreBackup,
        [&](Keyboard& keyboard, JobTarget* progress) {
            restored = restoreBackup(result.backup, keyboard, progress);
            return restored.outcome;
        },
        restoreBar, status);
    restoreBar->finish();
    if (!restoreRan) return status;
    const std::string after = describeRestore(restored, result.backupPath, options_.language);
    if (restored.outcome == JobOutcome::Succeeded) {
        std::cout << after << '\n';
        return kExitOk;
    }
    complain(after);
    // A restore that ran but left the keyboard different keeps status 3; other failures count as
    // device trouble.
    return restored.outcome == JobOutcome::Differs ? kExitDiffers : kExitDevice;
}

// The keyboard read and compared with the file; nothing is written.
int Session::verify() {
    const std::string& file = options_.arguments[0];
    // Reads the file first, so an unreadable one is reported without opening the keyboard.
    if (const int status = readSettings(file); status != kExitOk) return status;
    if (const int status = openKeyboard(); status != kExitOk) return status;
    auto bar = std::make_shared<ProgressBar>(isatty(STDERR_FILENO) && !options_.trace);
    JobResult result;
    int status = kExitOk;
    const bool ran = runTask(
        DeviceJob::Verify,
        [&](Keyboard& keyboard, JobTarget* progress) {
            result = runVerify(configuration_, keyboard, progress);
            return result.outcome;
        },
        bar, status);
    bar->finish();
    if (!ran) return status;
    switch (result.outcome) {
    case JobOutcome::Succeeded: say(texts::cli::kKeyboardMatches); return kExitOk;
    case JobOutcome::Differs:
        std::cout << describeDifferences(result.differences, options_.language, texts::cli::kKeyboardDiffers) << '\n';
        return kExitDiffers;
    // Keys over their limit are the file's fault, hence the file error and status 2 instead of a
    // device status.
    case JobOutcome::Refused:
        return fileError(file, describeKeysOverLimit(result.overLimit, options_.language,
                                                     texts::cli::kKeysOverLimitNotCompared));
    default: complain(texts::device::kTransferFailed); return kExitDevice;
    }
}

// Two files compared, or a file and what the keyboard holds, by the rules of verify; files also by
// their predefined entries. Any trouble is status 2, as diff's.
int Session::diff() {
    const std::string& first = options_.arguments[0];
    if (readSettings(first) != kExitOk) return kDiffTrouble;
    // A copy, because reading a second file goes into the same configuration_.
    const Configuration before = configuration_;
    std::vector<KeyOverLimit> overLimit = keysOverLimit(before);
    // Returning fileError directly is correct here because its status, 2, equals kDiffTrouble. The
    // check comes early so that a file with keys over the limit is named before the second side is
    // read.
    if (!overLimit.empty())
        return fileError(first, describeKeysOverLimit(overLimit, options_.language, texts::compare::kKeysOverLimitNotCompared));
    Differences differences;
    const BilingualText* firstLine = &texts::compare::kFilesDiffer;
    if (options_.arguments.size() == 2) {
        const std::string& second = options_.arguments[1];
        // Starts from an empty configuration, so a section missing in the second file cannot keep
        // the first file's values and pass as equal.
        configuration_ = Configuration();
        if (readSettings(second) != kExitOk) return kDiffTrouble;
        overLimit = keysOverLimit(configuration_);
        if (!overLimit.empty())
            return fileError(second,
                             describeKeysOverLimit(overLimit, options_.language, texts::compare::kKeysOverLimitNotCompared));
        differences = compareConfigurations(before, configuration_);
    } else {
        // Both helpers have already reported their failure; their own statuses are dropped because
        // 1 would read as "different" here.
        if (!setUpDevice() || openKeyboard() != kExitOk) return kDiffTrouble;
        auto bar = std::make_shared<ProgressBar>(isatty(STDERR_FILENO) && !options_.trace);
        JobResult result;
        int status = kExitOk;
        const bool ran = runTask(
            DeviceJob::Verify,
            [&](Keyboard& keyboard, JobTarget* progress) {
                // Compares against the copy of the first file; the keyboard stands in for the
                // second side.
                result = runVerify(before, keyboard, progress);
                return result.outcome;
            },
            bar, status);
        bar->finish();
        // A busy keyboard has a status of its own; any other trouble is diff's.
        if (!ran) return status == kExitBusy ? kExitBusy : kDiffTrouble;
        // Succeeded and Differs are both completed comparisons, and the list of differences
        // decides between them below.
        if (result.outcome != JobOutcome::Succeeded && result.outcome != JobOutcome::Differs) {
            complain(texts::device::kTransferFailed);
            return kDiffTrouble;
        }
        differences = result.differences;
        firstLine = &texts::cli::kKeyboardDiffers;
    }
    // Equal sides print nothing, as diff does, and the status alone carries the answer.
    if (differences.empty()) return kDiffSame;
    std::cout << describeDifferences(differences, options_.language, *firstLine) << '\n';
    return kDiffDifferent;
}

int Session::show() {
    if (const int status = readSettings(options_.arguments[0]); status != kExitOk) return status;
    std::cout << formatConfiguration(configuration_, options_.language);
    return kExitOk;
}

// The whole configuration of a settings file as JSON, on standard output or into a file.
int Session::exportJson() {
    if (const int status = readSettings(options_.arguments[0]); status != kExitOk) return status;
    const std::string json = configurationToJson(configuration_, views_);
    // With one argument the JSON goes to standard output; a second argument names the file to
    // write.
    if (options_.arguments.size() == 1) {
        std::cout << json << std::flush;
        // The flush comes before the test, so a failed write, for instance to a full disk, shows
        // in the stream's state and ends with status 1.
        return std::cout ? kExitOk : kExitDevice;
    }
    const std::string& out = options_.arguments[1];
    FileWriteResult written = writeFileAtomically(out, json);
    return written.ok ? kExitOk : fileError(out, fileWriteFault(written));
}

// A settings file from JSON; a fault anywhere refuses the whole text and nothing is written.
int Session::importJson() {
    const std::string& in = options_.arguments[0];
    const std::string& out = options_.arguments[1];
    std::ifstream file(in, std::ios::binary);
    std::ostringstream content;
    // An empty input sets the fail bit on content, not on file, so it passes the check below and
    // is left to the JSON parser.
    if (file) content << file.rdbuf();
    // The directory test is needed because opening a directory for reading can succeed on Linux.
    // When errno holds nothing, EISDIR supplies the reason.
    if (!file || file.bad() || std::filesystem::is_directory(in))
        return fileError(in, std::string(text(texts::json::kCannotRead)) + systemErrorText(errno ? errno : EISDIR).in(options_.language));
    // Fills configuration_ and views_ for the save below, which is reached only when the import
    // reports success.
    const JsonImportResult imported = configurationFromJson(content.str(), configuration_, views_);
    if (!imported.ok()) return fileError(in, std::string(text(texts::json::kRefused)) + imported.message(options_.language));
    const SettingsFileResult saved = writeSettingsFile(configuration_, views_, out);
    return saved.ok() ? kExitOk : fileError(out, saved.reason);
}

// The picture of a file's layout, or of what the keyboard holds (read as read does).
int Session::draw() {
    // The picture's name is the last argument, whichever source the layout comes from.
    const std::string& out = options_.arguments.back();
#if defined(ZELVIK_WITH_DRAW)
    // The format is checked before the source is read, so a wrong file ending costs no keyboard
    // transfer.
    if (!drawsFormatOf(out)) return fileError(out, std::string(text(texts::cli::kPictureName)));
    // The layout is known before anything is read: a name the list lacks is bad usage.
    const LayoutCaps labels = capsOfChoice(options_.draw.labels, LayoutList::load());
    if (labels.problem == LayoutCaps::Problem::UnknownLayout) {
        std::cerr << "zelvikctl: --labels: " << withTexts(text(texts::keyboardLayout::kUnknownLayout), {options_.draw.labels})
                  << '\n';
        return kExitUsage;
    }
    // Missing layout data is reported but does not stop the drawing, which goes on with the caps
    // it was given; an unknown name above does stop it.
    if (labels.problem == LayoutCaps::Problem::NoLayoutData) complain(texts::keyboardLayout::kNoLayoutData);
    std::string title;
    // The keyboard branch fills configuration_ through a ReadAll job, the other through the file,
    // so the drawing below is the same for both. The title is a fixed text or the file's name
    // without its folders.
    if (options_.draw.keyboard) {
        if (!setUpDevice()) return kExitUsage;
        if (const int status = openKeyboard(); status != kExitOk) return status;
        if (const int status = runJob(DeviceJob::ReadAll); status != kExitOk) return status;
        title = text(texts::layoutPicture::kKeyboardTitle);
    } else {
        const std::string& file = options_.arguments[0];
        if (const int status = readSettings(file); status != kExitOk) return status;
        title = std::filesystem::path(file).filename().string();
    }
    // An empty string means the picture was written; otherwise it is the reason, already in the
    // user's language.
    if (const std::string why = drawLayout(configuration_, out, options_.draw, options_.language, title, labels.caps);
        !why.empty())
        return fileError(out, why);
    std::cout << withTexts(text(texts::layoutPicture::kDrawn), {out}) << '\n';
    return kExitOk;
#else
    // Built without drawing support, the command still exists but answers with a plain refusal and
    // status 2.
    return fileError(out, std::string(text(texts::cli::kCannotDraw)));
#endif
}

// Every keyboard layout and variant the machine knows, as --labels takes them, with their names.
int Session::layouts() {
    const LayoutList list = LayoutList::load();
    if (list.empty()) {
        complain(texts::keyboardLayout::kNoLayoutData);
        return kExitUsage;
    }
    // Name and description are separated by a tab, so the name can be cut out by a script and
    // passed to --labels.
    for (const LayoutEntry& entry : list.entries())
        std::cout << entry.name.text() << '\t' << list.describe(entry.description, options_.language) << '\n';
    return kExitOk;
}

} // namespace
} // namespace zelvik::cli

int main(int argc, char** argv) {
    using namespace zelvik::cli;
    // Leaves out the program's own name, which the parser does not expect.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<Options> options = parseOptions(args, zelvik::languageFromEnvironment(), error);
    // A bad command line prints the usage on standard error with status 2, the value of
    // kExitUsage; asked-for help goes to standard output with status 0.
    if (!options) {
        std::cerr << "zelvikctl: " << error << "\n\n" << zelvik::texts::kZelvikctlUsage;
        return 2;
    }
    if (options->help) {
        std::cout << zelvik::texts::kZelvikctlUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "zelvikctl " << ZELVIK_VERSION << '\n';
        return 0;
    }
    // Created after the help and version answers, so those never construct a device session.
    Session session(*options);
    return session.run();
}
