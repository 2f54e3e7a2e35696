// What the device worker tells the window (or zelvikctl) that started a job: its progress, marked
// with the part of the job it belongs to, and at the end which job finished and how. Posted from the
// worker thread through a JobTarget, under the library's posting rules (hwi/notify_target.h):
// thread-safe, never blocking, nullptr posts nothing.
#pragma once

#include "hwi/notify_target.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace zelvik {

// What the device worker runs. The first three are the jobs that move the configuration
// (DeviceSession::startJob); the others are device tasks (DeviceSession::startTask).
enum class DeviceJob : std::uint8_t {
    WriteKeys,      // every key assignment to the keyboard
    ReadAll,        // keys and backlight colours from the keyboard
    WriteBacklight, // the three areas' colours
    ReadVersion,    // the keyboard's version text
    UpdateFirmware, // the firmware update: backup, download, return, comparison (firmware_update.h)
    RestoreBackup,  // the backup written back after an update
    Verify,         // the keyboard read and compared with a configuration, nothing written
};

// Whether `job` is one of the jobs that move the configuration, which startJob runs.
constexpr bool isConfigurationJob(DeviceJob job) {
    return job == DeviceJob::WriteKeys || job == DeviceJob::ReadAll || job == DeviceJob::WriteBacklight;
}

// The word a job's holder writes into the keyboard's lock file (hwi/keyboard_lock.h), the same in
// every program and language, so that another program can say what it does.
inline constexpr std::pair<DeviceJob, std::string_view> kJobWords[] = {
    {DeviceJob::WriteKeys, "write-keys"}, {DeviceJob::ReadAll, "read"},      {DeviceJob::WriteBacklight, "backlight"},
    {DeviceJob::ReadVersion, "version"},  {DeviceJob::UpdateFirmware, "flash"}, {DeviceJob::RestoreBackup, "restore"},
    {DeviceJob::Verify, "verify"},
};
constexpr std::string_view jobWord(DeviceJob job) {
    for (const auto& [j, word] : kJobWords) {
        if (j == job) return word;
    }
    return "job";
}
// The job a word names; nothing for a word this program does not know (a later version's job).
constexpr std::optional<DeviceJob> jobOfWord(std::string_view word) {
    for (const auto& [job, w] : kJobWords) {
        if (w == word) return job;
    }
    return std::nullopt;
}

// How a job or task ended.
enum class JobOutcome : std::uint8_t {
    Failed,      // the transfer failed (or the task could not do what it was for)
    Succeeded,   // everything went, and a write that verifies found the keyboard holding it
    Refused,     // the configuration holds keys the keyboard cannot hold: nothing was sent
    Differs,     // everything went out, but the keyboard read back holds something else
    NotVerified, // everything went out, but reading the keyboard back failed
};

// The part of a job a transfer's progress belongs to. A job that verifies reports its write as
// Writing and its read-back as Verifying, each with the progress the transfer has alone (a key
// table's slots; the backlight record's one step, 150 of 150). Every other job reports Whole. A
// firmware update also reports the step it begins as UpdateStep, the transfer then counting its
// steps (firmware_update.h: UpdateStep, of kUpdateSteps).
enum class ProgressPhase : std::uint8_t { Whole, Writing, Verifying, UpdateStep };

struct JobProgress {
    ProgressPhase phase = ProgressPhase::Whole;
    TransferProgress transfer;

    friend bool operator==(const JobProgress&, const JobProgress&) = default;
};

// The last notice of every job and task.
struct JobFinished {
    DeviceJob job = DeviceJob::WriteKeys;
    JobOutcome outcome = JobOutcome::Failed;

    friend bool operator==(const JobFinished&, const JobFinished&) = default;
};

using JobNotice = std::variant<JobProgress, JobFinished>;
using JobTarget = NoticeTarget<JobNotice>;

// Passes the library's transfer progress on to a job's target as the job's progress in one phase
// (key events it drops: no job asks for them).
class PhaseTarget final : public NotifyTarget {
public:
    PhaseTarget(JobTarget* target, ProgressPhase phase) : target_(target), phase_(phase) {}
    void post(const DeviceNotice& notice) override {
        if (const auto* transfer = std::get_if<TransferProgress>(&notice)) target_->post(JobProgress{phase_, *transfer});
    }
    // What to hand the library: nullptr when there is no job target, so that it posts nothing.
    NotifyTarget* get() { return target_ != nullptr ? this : nullptr; }

private:
    JobTarget* target_;
    ProgressPhase phase_;
};

} // namespace zelvik
