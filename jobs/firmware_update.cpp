/*
 * Replaces the keyboard's firmware with a saved copy of its settings as the safety net. One result
 * object is filled step by step, and the first step that fails sets the outcome and returns, so
 * later fields keep their defaults. The order matters: the image is checked before the keyboard is
 * read, and the backup is on disk before the first byte is sent. The same in-memory backup is then
 * compared with what the keyboard holds after its restart. The describing functions only read the
 * finished result and turn it into text.
 */
#include "jobs/firmware_update.h"

#include "jobs/key_words.h"
#include "jobs/verification.h"
#include "model/file_fault.h"
#include "model/texts.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>

namespace zelvik {
namespace {

namespace fs = std::filesystem;
using namespace texts::firmwareUpdate;

void step(JobTarget* progress, UpdateStep s) {
    notify(progress, JobProgress{ProgressPhase::UpdateStep, TransferProgress::step(s, kUpdateSteps)});
}

// An empty string means the version could not be read. The buffer starts as zeros and its size is
// passed on, so the conversion stays inside it even if no terminator was written.
std::string readVersion(Keyboard& device) {
    std::vector<wchar_t> buffer(Keyboard::kVersionBufferLength, 0);
    if (!device.readVersion(buffer.data())) return {};
    return versionToUtf8(buffer.data(), buffer.size());
}

// Waits until the keyboard is attached and opens again, or the time limit has passed.
bool waitForReturn(Keyboard& device, const FirmwareUpdatePlan& plan) {
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the limit true when the system time is changed during the wait. The
    // limit is tested after an attempt, so the keyboard is tried at least once even with a limit
    // of zero, and the last attempt may come up to one poll interval late.
    const Clock::time_point deadline = Clock::now() + plan.returnTimeLimit;
    device.close(); // the handle that sent the image died with the restart
    for (;;) {
        if (device.detect() && device.open() && device.deviceAccess() == DeviceAccess::Opened) return true;
        // An open that did not end in Opened is closed again, so the next round starts from a
        // closed device.
        device.close();
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(plan.pollInterval);
    }
}

// Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2, while 30000 ms stays 30. A short
// limit is thus not reported as 0 seconds.
std::string seconds(std::chrono::milliseconds time) {
    return std::to_string((time.count() + 999) / 1000);
}

} // namespace

fs::path defaultBackupFolder() {
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        data = fs::path(home) / ".local" / "share";
    } else {
        // With neither variable usable, the backup still gets a folder, though the system may
        // empty this one.
        data = fs::temp_directory_path();
    }
    return data / "zelvik" / "backups";
}

std::string backupFileName(std::chrono::system_clock::time_point when, std::string_view version) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // The stamp takes 17 characters and its terminator, so 32 is ample.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    std::string name;
    for (char c : version) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (kept) {
            // Only these characters reach the file name, so a version holding a slash cannot point
            // into another folder. "V1.00 (beta)" becomes "V1.00-beta-" in this loop, and the
            // trailing "-" is cut after it.
            name += c;
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
    }
    while (!name.empty() && (name.back() == '-' || name.back() == '.')) name.pop_back();
    if (name.empty()) name = "unknown";
    return std::string(stamp) + "_" + name + ".pro";
}

std::vector<fs::path> pruneBackups(const fs::path& folder, std::chrono::system_clock::time_point now,
                                   std::size_t keep, std::chrono::hours grace) {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
    };
    std::vector<Entry> backups;
    std::error_code error;
    // A folder that cannot be opened yields no entries, so nothing is removed. A file whose time
    // cannot be read is left out of the list: it neither counts towards `keep` nor gets deleted.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code e;
        if (!entry.is_regular_file(e) || entry.path().extension() != ".pro") continue;
        const fs::file_time_type time = entry.last_write_time(e);
        if (!e) backups.push_back({entry.path(), time});
    }
    std::sort(backups.begin(), backups.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    // File times run on their own clock, which may count from another epoch. `now` is therefore
    // carried over as its distance from the current system time.
    const auto fileNow = fs::file_time_type::clock::now() + (now - std::chrono::system_clock::now());
    std::vector<fs::path> removed;
    // The list is newest first, so with 25 backups and `keep` 20 only indexes 20 to 24 are
    // considered, and those younger than `grace` stay. A file dated in the future has a negative
    // age and stays too.
    for (std::size_t i = keep; i < backups.size(); ++i) {
        if (fileNow - backups[i].time < grace) continue;
        std::error_code e;
        if (fs::remove(backups[i].path, e)) removed.push_back(backups[i].path);
    }
    return removed;
}

// Takes each element as one code point and stops at a zero or at `capacity`. U+00E9 becomes the
// bytes C3 A9, and U+20AC becomes E2 82 AC.
std::string versionToUtf8(const wchar_t* text, std::size_t capacity) {
    std::string out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

FirmwareUpdateResult runFirmwareUpdate(const FirmwareUpdatePlan& plan, Keyboard& device, JobTarget* progress) {
    FirmwareUpdateResult result;
    std::string image;
    result.image = loadFirmwareImage(plan.image, image);
    if (result.image.outcome != FirmwareOutcome::Downloaded) return result; // ImageRefused: nothing touched

    // The backup: what Read All reads, and the version.
    step(progress, StepBackup);
    ReadAllResult read;
    // No progress target is passed, so the reading posts nothing between the step notices.
    if (!runReadAll(Configuration{}, device, nullptr, read)) {
        result.outcome = UpdateOutcome::BackupNotRead;
        return result;
    }
    read.applyTo(result.backup);
    result.oldVersion = readVersion(device);
    // A missing version stops the update as well: a keyboard that does not answer this is not sent
    // an image.
    if (result.oldVersion.empty()) {
        result.outcome = UpdateOutcome::BackupNotRead;
        return result;
    }
    const auto now = std::chrono::system_clock::now();
    std::error_code error;
    fs::create_directories(plan.backupFolder, error);
    if (error) {
        result.outcome = UpdateOutcome::BackupNotWritten;
        result.backupError = folderFault(plan.backupFolder, error.value());
        return result;
    }
    fs::path path = plan.backupFolder / backupFileName(now, result.oldVersion);
    // Two updates within a second: the second backup gets a number rather than replacing the first.
    for (int n = 2; fs::exists(path, error); ++n) {
        // The name is built from the first one each time, giving "-2" and then "-3", not "-2-3".
        // Taking the stem drops only ".pro", so the dots in a version such as "V1.00" survive.
        path = plan.backupFolder / (fs::path(backupFileName(now, result.oldVersion)).stem().string() + "-" +
                                    std::to_string(n) + ".pro");
    }
    result.backupError =
        plan.saveBackup ? plan.saveBackup(result.backup, path) : ownedText(texts::firmwareUpdate::kNoBackupWriter);
    // The English text alone decides: a writer that fails must fill it, or the update goes on as
    // if the backup were saved.
    if (!result.backupError.english.empty()) {
        result.outcome = UpdateOutcome::BackupNotWritten;
        return result;
    }
    result.backupPath = path;
    // Pruning comes after saving, so a failed save costs no older backup. The file just written is
    // within the grace period and stays.
    pruneBackups(plan.backupFolder, now);

    step(progress, StepDownload);
    PhaseTarget download(progress, ProgressPhase::Whole);
    if (!device.writeFirmware(image.data(), static_cast<int>(image.size()), download.get())) {
        result.image.outcome = FirmwareOutcome::Failed;
        result.outcome = UpdateOutcome::DownloadFailed;
        return result;
    }

    step(progress, StepWaiting);
    if (!waitForReturn(device, plan)) {
        result.outcome = UpdateOutcome::NotBack;
        return result;
    }

    step(progress, StepComparing);
    // An unreadable version does not end the update. The field stays empty, the message leaves
    // that line out, and the comparison still decides the outcome.
    result.newVersion = readVersion(device);
    const JobResult compared = runVerify(result.backup, device, nullptr);
    switch (compared.outcome) {
    case JobOutcome::Succeeded: result.outcome = UpdateOutcome::Unchanged; break;
    case JobOutcome::Differs:
        result.outcome = UpdateOutcome::Differs;
        result.differences = compared.differences;
        break;
    default: result.outcome = UpdateOutcome::NotCompared; break;
    }
    return result;
}

// NotBack and NotCompared count as Failed although the image was sent; the update's own outcome
// tells them apart.
JobOutcome taskOutcome(UpdateOutcome outcome) {
    switch (outcome) {
    case UpdateOutcome::Unchanged: return JobOutcome::Succeeded;
    case UpdateOutcome::Differs: return JobOutcome::Differs;
    default: return JobOutcome::Failed;
    }
}

JobResult restoreBackup(const Configuration& backup, Keyboard& device, JobTarget* progress) {
    JobResult keys = runWriteKeys(backup, device, progress, true);
    // A failed or differing key write ends the restore here, so the colours are not written and
    // the result speaks of the keys only.
    if (keys.outcome != JobOutcome::Succeeded) return keys;
    return runWriteBacklight(backup, device, progress, true);
}

std::string describeUpdate(const FirmwareUpdateResult& result, std::string_view language,
                           std::chrono::milliseconds timeLimit) {
    const std::string backup = result.backupPath.string();
    const auto fill = [&](const BilingualText& text, std::initializer_list<std::string_view> values) {
        return withTexts(text.in(language), values);
    };
    // Used for the outcomes in which the keyboard came back, as only those can have a new version.
    const auto withVersion = [&](std::string text) {
        if (!result.newVersion.empty()) text += "\n" + fill(kNewVersion, {result.newVersion});
        return text;
    };
    switch (result.outcome) {
    case UpdateOutcome::ImageRefused: {
        std::string text(result.image.outcome == FirmwareOutcome::OpenFailed
                             ? texts::device::kFirmwareOpenFailed.in(language)
                             : texts::device::kFirmwareFailed.in(language));
        // An unreadable file brings a system reason, a damaged one a line and a problem. Either
        // part is added only when it has text.
        if (const std::string& why = result.image.fileError.in(language); !why.empty())
            text += std::string(texts::firmwareUpdate::kReasonSeparator.in(language)) + why;
        const std::string problem = describeFirmwareProblem(result.image.check, language);
        if (!problem.empty()) text += "\n" + problem;
        return text;
    }
    case UpdateOutcome::BackupNotRead: return std::string(kBackupNotRead.in(language));
    case UpdateOutcome::BackupNotWritten: return fill(kBackupNotWritten, {result.backupError.in(language)});
    case UpdateOutcome::DownloadFailed: return fill(kDownloadFailed, {backup});
    case UpdateOutcome::NotBack: return fill(kNotBack, {seconds(timeLimit), backup});
    case UpdateOutcome::NotCompared: return withVersion(fill(kNotCompared, {backup}));
    case UpdateOutcome::Unchanged:
        return withVersion(std::string(kUnchanged.in(language))) + "\n" + fill(kBackupMade, {backup});
    case UpdateOutcome::Differs:
        return withVersion(describeDifferences(result.differences, language, kDiffers)) + "\n" +
               fill(kBackupMade, {backup});
    }
    return {};
}

std::string describeRestore(const JobResult& restore, const fs::path& backupPath, std::string_view language) {
    if (restore.outcome == JobOutcome::Succeeded) return std::string(kRestored.in(language));
    std::string text = withTexts(kRestoreFailed.in(language), {backupPath.string()});
    // Only a write that was read back has differences to list; after any other failure the message
    // just says where the backup is.
    if (restore.outcome == JobOutcome::Differs) {
        text += "\n" + describeDifferences(restore.differences, language);
    }
    return text;
}

} // namespace zelvik
