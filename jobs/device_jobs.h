// The device jobs: writing every key assignment to the keyboard, reading keys and backlight back,
// and writing the backlight colours; and the one worker that runs them, and the firmware download,
// one at a time.
//
// A job never touches the configuration the user edits. It works on a copy taken when it starts; what a read job
// brings back is kept in the worker and applied by the caller, on the caller's thread, once the job
// has reported success. Progress goes to a NotifyTarget as WM_DEVICE_PROGRESS; at the end the worker
// posts WM_DEVICE_JOB_DONE with wParam kJobSucceeded, kJobFailed, kJobRefused, kJobDiffers or
// kJobNotVerified (a task's own outcome code for other device tasks such as the firmware download).
//
// The writing jobs verify what they wrote unless told not to: after the key table or the backlight
// record has gone out, the keyboard is read back and compared with it (verification.h). A write
// succeeds only when the keyboard holds what was sent.
#pragma once

#include "hwi/keyboard.h"
#include "jobs/key_vectors.h"
#include "jobs/verification.h"
#include "model/configuration.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zelvik {

enum class DeviceJob : int32_t { WriteKeys = 1, ReadAll = 3, WriteBacklight = 4 };

// Whether a code names one of the jobs above.
bool isDeviceJob(int32_t code);

// wParam of WM_DEVICE_JOB_DONE after a job.
inline constexpr std::uintptr_t kJobFailed = 0;
inline constexpr std::uintptr_t kJobSucceeded = 1;
// The configuration holds keys the keyboard cannot hold: nothing was sent (DeviceWorker::keysOverLimit).
inline constexpr std::uintptr_t kJobRefused = 2;
// Everything went out, but the keyboard read back holds something else (DeviceWorker::differences).
inline constexpr std::uintptr_t kJobDiffers = 3;
// Everything went out, but reading the keyboard back failed: the write is not verified.
inline constexpr std::uintptr_t kJobNotVerified = 4;

// lParam of WM_DEVICE_PROGRESS: the phase of the job a progress message belongs to. A job that
// verifies reports its write as ProgressWriting and its read-back as ProgressVerifying, each with the
// wParam the phase has alone (a table index 0..215 after each slot; 150 once the backlight record has
// gone or come). Every other job reports ProgressWhole.
// A firmware update (firmware_update.h) also posts ProgressUpdateStep with the step it begins as wParam.
enum ProgressPhase : std::intptr_t { ProgressWhole = 0, ProgressWriting = 1, ProgressVerifying = 2, ProgressUpdateStep = 3 };

// The bar of a job that verifies, in percent: the write fills the first half and the read-back the
// second; `done` of `steps` of the given phase are done. 0 for ProgressWhole.
int verifiedJobPercent(std::uintptr_t done, std::uintptr_t steps, std::intptr_t phase);

// Pauses the real keyboard needs: after receiving the key table it stores it before it answers again,
// and it takes a moment to show new backlight colours.
inline constexpr int kKeyTablePauseMs = 2000;
inline constexpr int kBacklightPauseMs = 1000;

// What a read job brought back from the keyboard.
struct ReadAllResult {
    // Every key as read; a key the keyboard holds nothing for keeps its code and sequence. The keyboard
    // keeps no key lights: applyTo leaves the configuration's.
    SlotTable<KeyAssignment> keys{};
    std::array<int32_t, 9> backlight{};

    // Stores each key's kind, code and sequence and the area colours; nothing else of the
    // configuration changes (the key lights neither).
    void applyTo(Configuration& configuration) const;
    // The keys of both layers the keyboard holds an assignment for.
    int assignedKeys() const;
};

// How a writing job or a comparison ended.
struct JobResult {
    std::uintptr_t outcome = kJobFailed;  // the wParam of its done message
    std::vector<KeyOverLimit> overLimit; // with kJobRefused: the keys the keyboard cannot hold
    Differences differences;             // with kJobDiffers: what the keyboard holds instead
    int keys = 0;                        // the keys of both layers sent with an assignment (not as empty slots)
};

// The jobs themselves, run on the calling thread. They post progress but not the done message.
// runWriteKeys checks every key before the first report: when any does not fit the keyboard's
// records it sends nothing and is refused. With `verify` the writing jobs then read the keyboard back:
// kJobSucceeded only when it holds what was sent, kJobDiffers when it holds something else,
// kJobNotVerified when the read-back failed; kJobFailed when the write itself failed.
JobResult runWriteKeys(const Configuration& snapshot, Keyboard& device, NotifyTarget* target, bool verify = true);
JobResult runWriteBacklight(const Configuration& snapshot, Keyboard& device, NotifyTarget* target, bool verify = true);
// Whether the keyboard gave all of the data.
bool runReadAll(const Configuration& snapshot, Keyboard& device, NotifyTarget* target, ReadAllResult& result);
// Reads the key table and the backlight record and compares them with the configuration's, writing
// nothing: kJobSucceeded when the keyboard holds exactly its keys and colours, kJobDiffers when not,
// kJobRefused (reading nothing) when the configuration holds keys the keyboard cannot hold, kJobFailed
// when a read failed. Progress as runReadAll's.
JobResult runVerify(const Configuration& configuration, Keyboard& device, NotifyTarget* target);

// Runs device work on one worker thread, one task at a time.
class DeviceWorker {
public:
    // A device task other than the jobs (the firmware download): returns the wParam of its done message.
    using Task = std::function<std::uintptr_t(NotifyTarget* progress)>;

    DeviceWorker() = default;
    // Waits for the running task: the program never ends under a transfer.
    ~DeviceWorker();
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Starts a job on a copy of `configuration`, first waiting for a task still running. Messages go to
    // `target` (may be null) until the job ends or abandon() is called. `device` must outlive the job.
    // The writing jobs read back what they wrote unless `verify` is false.
    void start(DeviceJob job, const Configuration& configuration, Keyboard& device, NotifyTarget* target,
               bool verify = true);
    // Starts another kind of device task, under the same rules.
    void startTask(Task task, NotifyTarget* target);

    // Stops delivering the running task's messages and drops what it reads; the task itself runs to its
    // end (a transfer cannot be stopped half-way).
    void abandon();
    // Whether a task is running.
    bool busy() const;
    // Waits until no task runs.
    void wait();

    // After a read job has succeeded (and was not abandoned): what it read, once.
    std::optional<ReadAllResult> takeReadResult();
    // After a write job was refused (kJobRefused): the keys the keyboard cannot hold. Empty otherwise;
    // kept until the next task starts.
    std::vector<KeyOverLimit> keysOverLimit() const;
    // After a write job whose read-back differed (kJobDiffers): what the keyboard holds instead. Empty
    // otherwise; kept until the next task starts.
    Differences differences() const;
    // After a job that went through: the keys of both layers a write sent with an assignment, or a read
    // found assigned. 0 otherwise; kept until the next task starts.
    int keys() const;
    // The wParam of the last task's done message; kJobFailed before the first and while one runs.
    std::uintptr_t lastOutcome() const;

    // Makes the worker's threads: runs the given function on a new thread; the default is std::thread.
    // A factory may throw (as std::thread does when the system has no thread to give): the task is then
    // reported as failed (done with kJobFailed, posted from the caller's thread) and the worker stays
    // usable. Waits for a running task first.
    using ThreadFactory = std::function<std::thread(std::function<void()>)>;
    void setThreadFactory(ThreadFactory factory);

private:
    class Forwarder;
    void launch(std::function<std::uintptr_t(NotifyTarget*)> body, NotifyTarget* target);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool running_ = false;
    std::thread thread_;
    std::shared_ptr<Forwarder> forwarder_;
    std::optional<ReadAllResult> readResult_;
    std::vector<KeyOverLimit> overLimit_;
    Differences differences_;
    int keys_ = 0;
    std::uintptr_t lastOutcome_ = kJobFailed;
    ThreadFactory threadFactory_;
};

} // namespace zelvik
