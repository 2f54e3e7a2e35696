// The device jobs: writing every key assignment to the keyboard, reading keys and backlight back,
// and writing the backlight colours; and the one worker that runs them, and the firmware download,
// one at a time.
//
// A job never touches the configuration the user edits. It works on a copy taken when it starts; what a read job
// brings back is kept in the worker and applied by the caller, on the caller's thread, once the job
// has reported success. Progress goes to a JobTarget (job_notice.h) as JobProgress; at the end the
// worker posts JobFinished with the job and its outcome (a task's own outcome for other device tasks
// such as the firmware download).
//
// The writing jobs verify what they wrote unless told not to: after the key table or the backlight
// record has gone out, the keyboard is read back and compared with it (verification.h). A write
// succeeds only when the keyboard holds what was sent.
#pragma once

#include "hwi/keyboard.h"
#include "jobs/job_notice.h"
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

// The bar of a job that verifies, in percent: the write fills the first half and the read-back the
// second; the transfer's steps done, of its total, are those of the given phase. 0 for any other phase.
int verifiedJobPercent(const JobProgress& progress);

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
    JobOutcome outcome = JobOutcome::Failed;
    std::vector<KeyOverLimit> overLimit; // with Refused: the keys the keyboard cannot hold
    Differences differences;             // with Differs: what the keyboard holds instead
    int keys = 0;                        // the keys of both layers sent with an assignment (not as empty slots)
};

// The jobs themselves, run on the calling thread. They post progress but not JobFinished.
// runWriteKeys checks every key before the first report: when any does not fit the keyboard's
// records it sends nothing and is refused. With `verify` the writing jobs then read the keyboard back:
// Succeeded only when it holds what was sent, Differs when it holds something else, NotVerified when
// the read-back failed; Failed when the write itself failed.
JobResult runWriteKeys(const Configuration& snapshot, Keyboard& device, JobTarget* target, bool verify = true);
JobResult runWriteBacklight(const Configuration& snapshot, Keyboard& device, JobTarget* target, bool verify = true);
// Whether the keyboard gave all of the data.
bool runReadAll(const Configuration& snapshot, Keyboard& device, JobTarget* target, ReadAllResult& result);
// Reads the key table and the backlight record and compares them with the configuration's, writing
// nothing: Succeeded when the keyboard holds exactly its keys and colours, Differs when not, Refused
// (reading nothing) when the configuration holds keys the keyboard cannot hold, Failed when a read
// failed. Progress as runReadAll's.
JobResult runVerify(const Configuration& configuration, Keyboard& device, JobTarget* target);

// Runs device work on one worker thread, one task at a time.
class DeviceWorker {
public:
    // A device task other than the jobs (the firmware download): returns its outcome, which its
    // JobFinished carries.
    using Task = std::function<JobOutcome(JobTarget* progress)>;

    DeviceWorker() = default;
    // Waits for the running task: the program never ends under a transfer.
    ~DeviceWorker();
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Starts a job that moves the configuration (isConfigurationJob) on a copy of `configuration`,
    // first waiting for a task still running. Notices go to `target` (may be null) until the job ends
    // or abandon() is called. `device` must outlive the job. The writing jobs read back what they wrote
    // unless `verify` is false. `claim` (may be null), the keyboard claimed for the job, is released
    // when the job has ended, before its JobFinished is posted.
    void start(DeviceJob job, const Configuration& configuration, Keyboard& device, JobTarget* target,
               bool verify = true, std::shared_ptr<KeyboardClaim> claim = nullptr);
    // Starts another kind of device task, under the same rules; its JobFinished names it as `job`.
    void startTask(DeviceJob job, Task task, JobTarget* target, std::shared_ptr<KeyboardClaim> claim = nullptr);

    // Stops delivering the running task's notices and drops what it reads; the task itself runs to its
    // end (a transfer cannot be stopped half-way).
    void abandon();
    // Whether a task is running.
    bool busy() const;
    // Waits until no task runs.
    void wait();

    // After a read job has succeeded (and was not abandoned): what it read, once.
    std::optional<ReadAllResult> takeReadResult();
    // After a write job was refused (Refused): the keys the keyboard cannot hold. Empty otherwise;
    // kept until the next task starts.
    std::vector<KeyOverLimit> keysOverLimit() const;
    // After a write job whose read-back differed (Differs): what the keyboard holds instead. Empty
    // otherwise; kept until the next task starts.
    Differences differences() const;
    // After a job that went through: the keys of both layers a write sent with an assignment, or a read
    // found assigned. 0 otherwise; kept until the next task starts.
    int keys() const;
    // The outcome of the last task; Failed before the first and while one runs.
    JobOutcome lastOutcome() const;

    // Makes the worker's threads: runs the given function on a new thread; the default is std::thread.
    // A factory may throw (as std::thread does when the system has no thread to give): the task is then
    // reported as failed (JobFinished with Failed, posted from the caller's thread) and the worker stays
    // usable. Waits for a running task first.
    using ThreadFactory = std::function<std::thread(std::function<void()>)>;
    void setThreadFactory(ThreadFactory factory);

private:
    class Forwarder;
    void launch(DeviceJob job, Task body, JobTarget* target, std::shared_ptr<KeyboardClaim> claim);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool running_ = false;
    std::thread thread_;
    std::shared_ptr<Forwarder> forwarder_;
    std::optional<ReadAllResult> readResult_;
    std::vector<KeyOverLimit> overLimit_;
    Differences differences_;
    int keys_ = 0;
    JobOutcome lastOutcome_ = JobOutcome::Failed;
    ThreadFactory threadFactory_;
};

} // namespace zelvik
