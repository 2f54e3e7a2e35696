// The firmware update as both programs run it, so that an update never costs the user their layout:
//
//  1. the image is read and checked whole (nothing happens to a keyboard for a damaged file);
//  2. the keyboard's key table, backlight colours and version are read, as Read All reads them, and
//     kept as a backup settings file in the backups folder, written atomically and named by date, time
//     and version. When the keyboard cannot be read or the file cannot be written, nothing is sent;
//  3. the image is downloaded; the keyboard then restarts (it goes away and comes back);
//  4. the keyboard is waited for, up to a time limit, polling whether it is attached again;
//  5. its version is read and its keys and colours compared with the backup, by the rules of verified
//     writes (verification.h).
// What differs can be written back from the backup (restoreBackup), verified as every write.
//
// Everything here runs on the calling thread (the device worker in both programs) and uses no Qt.
#pragma once

#include "base/atomic_file.h"
#include "hwi/keyboard.h"
#include "jobs/device_jobs.h"
#include "jobs/firmware_job.h"
#include "model/configuration.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

// How long the keyboard may take to come back after a download. It starts the new image and is
// enumerated afresh by the system: a few seconds as a rule. 30 s leaves room for a slow hub and for
// the system's device handling, and is still short enough that the user is told soon when something
// went wrong.
inline constexpr std::chrono::milliseconds kReturnTimeLimit{30'000};
// How often it is looked for meanwhile: often enough that the wait ends soon after it is back.
inline constexpr std::chrono::milliseconds kReturnPollInterval{250};
// Backups kept: the newest 20, and every one made within the last day however many there are.
inline constexpr std::size_t kKeptBackups = 20;
inline constexpr std::chrono::hours kBackupGracePeriod{24};

// The backups folder: $XDG_DATA_HOME/zelvik/backups, or ~/.local/share/zelvik/backups when that is not
// set (an absolute path only; a relative $XDG_DATA_HOME is ignored as the XDG rules say).
std::filesystem::path defaultBackupFolder();

// "2026-12-16_054612_ZELVIK-K108-V1.00-simulated.pro": local date and time, then the version with
// every run of characters other than letters, digits, "." and "-" made one "-" ("unknown" when empty).
std::string backupFileName(std::chrono::system_clock::time_point when, std::string_view version);

// Removes the backup files (*.pro) of the folder beyond the newest `keep` (by modification time),
// except those modified within `grace` before `now`. Returns the files removed.
std::vector<std::filesystem::path> pruneBackups(const std::filesystem::path& folder,
                                                std::chrono::system_clock::time_point now,
                                                std::size_t keep = kKeptBackups,
                                                std::chrono::hours grace = kBackupGracePeriod);

// The version text the keyboard gives (wide characters of its windows-1252 bytes) as UTF-8.
std::string versionToUtf8(const wchar_t* text, std::size_t capacity);

// The steps of an update, each posted when it begins as JobProgress in phase UpdateStep, the transfer
// counting the steps (the step of kUpdateSteps); the download's own progress comes between in phase
// Whole (1..150 of 150).
enum UpdateStep : int { StepBackup = 1, StepDownload = 2, StepWaiting = 3, StepComparing = 4 };
inline constexpr int kUpdateSteps = 4;

// Saves a backup as a settings file (settings_file.h, a layer above this one: the programs pass
// writeSettingsFile). Returns why not, in both languages; empty when it was saved.
using BackupWriter = std::function<TextByLanguage(const Configuration& backup, const std::filesystem::path& path)>;

struct FirmwareUpdatePlan {
    std::filesystem::path image;
    BackupWriter saveBackup;
    std::filesystem::path backupFolder = defaultBackupFolder();
    std::chrono::milliseconds returnTimeLimit = kReturnTimeLimit;
    std::chrono::milliseconds pollInterval = kReturnPollInterval;
};

enum class UpdateOutcome {
    ImageRefused,     // the image could not be read or is damaged: FirmwareUpdateResult::image says why
    BackupNotRead,    // the keyboard could not be read: nothing was sent, no backup made
    BackupNotWritten, // the backup file could not be written (backupError): nothing was sent
    DownloadFailed,   // a record was not taken: the keyboard may hold part of the image
    NotBack,          // the keyboard did not come back within the time limit
    NotCompared,      // it came back, but reading it for the comparison failed
    Unchanged,        // it came back holding the backup's keys and colours
    Differs,          // it came back holding something else (differences)
};

struct FirmwareUpdateResult {
    UpdateOutcome outcome = UpdateOutcome::ImageRefused;
    FirmwareResult image;              // the image's reading and check (and the download's outcome)
    std::filesystem::path backupPath;  // the backup written; empty before it was
    TextByLanguage backupError;        // BackupNotWritten: the reason
    Configuration backup;              // the keys and colours the keyboard held before
    std::string oldVersion;            // before the download
    std::string newVersion;            // after it; empty when it could not be read
    Differences differences;           // Differs: what the keyboard holds instead
};

// Runs steps 1 to 5 on `device` (open), posting progress to `progress` (may be null). The keyboard is
// left open when it came back.
FirmwareUpdateResult runFirmwareUpdate(const FirmwareUpdatePlan& plan, Keyboard& device, JobTarget* progress);

// The update's outcome as a device task's (its JobFinished): Succeeded when the keyboard came back
// holding the backup's keys and colours, Differs when it holds something else, Failed otherwise.
JobOutcome taskOutcome(UpdateOutcome outcome);

// Writes the backup's keys and then its colours back, each read back and compared: Succeeded when
// the keyboard holds the backup again; otherwise the first failing write's result.
JobResult restoreBackup(const Configuration& backup, Keyboard& device, JobTarget* progress);

// The message for the outcome, in `language`: what happened, the new version, what differs (keys and
// areas in words), where the backup is and what to do next. `timeLimit` names the wait for NotBack.
std::string describeUpdate(const FirmwareUpdateResult& result, std::string_view language,
                           std::chrono::milliseconds timeLimit = kReturnTimeLimit);

// After a restore (restoreBackup's outcome): restored, or why not and where the backup stays.
std::string describeRestore(const JobResult& restore, const std::filesystem::path& backupPath,
                            std::string_view language);

} // namespace zelvik
