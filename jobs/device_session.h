// DeviceSession: the keyboard session both programs use. Opening and checking the keyboard (with
// the diagnosis of a keyboard this user may not open), the device jobs that move the configuration
// and other device tasks, one at a time, and the device-change notifications.
//
// Everything is called on one thread (the configurator's interface thread, zelvikctl's only one).
// A job runs on a worker thread and reports to its JobTarget: JobProgress, then JobFinished with the
// job and its outcome (job_notice.h). One job at a time: starting a job waits for the previous one to end, also when its
// window was closed early. The writing jobs read back and compare what they wrote (device_jobs.h).
//
// One job at a time on the keyboard across programs too: every job and task claims the keyboard
// (hwi/keyboard_lock.h) before it starts and holds it to its end. A keyboard another program holds
// is busy: the job does not start, and keyboardBusy() says who holds it and doing what.
#pragma once

#include "hwi/device_monitor.h"
#include "hwi/keyboard_lock.h"
#include "jobs/device_jobs.h"
#include "jobs/job_notice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>


namespace zelvik {

class Configuration;
class Keyboard;

// Why a job did not start: another program (or another window's session) holds the keyboard.
struct KeyboardBusy {
    // Who, when its line in the lock file could be read.
    std::optional<KeyboardHolder> holder;
};

// The busy keyboard in words, in `language`: who holds it and doing what ("The keyboard is busy:
// Zelvik (process 1234) is writing keys."), or that another program is using it.
std::string describeBusy(const KeyboardBusy& busy, std::string_view language);

class DeviceSession {
public:
    enum class Presence {
        Present,    // found and opened
        Absent,     // not attached
        NoAccess,   // attached, but this user may not open it (device permissions)
        OpenFailed, // attached, but it could not be opened for another reason
    };

    virtual ~DeviceSession() = default;

    // Opens the keyboard (again). Present when it is open afterwards.
    virtual Presence open() = 0;
    // After a device change: is the keyboard attached? Opens nothing.
    virtual bool detect() = 0;
    // Closes the keyboard; a later open() may reopen it.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Starts the job on a copy of the configuration, after waiting for any previous job; its notices
    // go to target, which the session keeps alive while the job may post. False, starting nothing,
    // for a job that does not move the configuration (isConfigurationJob: the others are tasks), or
    // when another program holds the keyboard (keyboardBusy()).
    virtual bool startJob(DeviceJob job, const Configuration& configuration, std::shared_ptr<JobTarget> target) = 0;
    // After startJob or startTask returned false because the keyboard was busy: who holds it.
    // Nothing after a start that started or failed for another reason.
    virtual std::optional<KeyboardBusy> keyboardBusy() const { return std::nullopt; }
    // On the job's JobFinished (its outcome): whether the job succeeded; a successful read stores
    // what it read in `configuration`. A write whose read-back differs or failed did not succeed.
    virtual bool finishJob(Configuration& configuration, JobOutcome outcome) = 0;
    // After a job failed: why, in `language`, when more is known than that the transfer failed: the
    // keys the keyboard cannot hold, when nothing was sent; what the keyboard holds instead of what
    // was written; that the write went out but could not be verified. Empty otherwise.
    virtual std::string jobFailureReason(std::string_view /*language*/) const { return {}; }
    // After a job succeeded: what it did, in `language`, after "OK!": the keys written and whether they
    // were verified, the backlight written, the keys and colours read ("OK! 24 keys written and
    // verified."). "OK!" alone where the session knows no more.
    virtual std::string jobSuccessText(std::string_view language) const;
    // The job's window went away before JobFinished: drop its notices and what it reads.
    virtual void abandonJob() = 0;
    // Waits until no job runs (before the program ends).
    virtual void waitForJob() = 0;

    // A device task other than the jobs: runs on the worker with the session's keyboard and returns
    // its outcome.
    using KeyboardTask = std::function<JobOutcome(Keyboard& keyboard, JobTarget* progress)>;
    // Starts another device task (reading the version, the firmware download) under the rules of
    // a job: after waiting for any previous job or task, its notices go to target, kept alive while
    // it may post, and its JobFinished names it as `job` with the outcome it returns. False, starting
    // nothing, where the session runs no tasks or the keyboard is busy (keyboardBusy()).
    virtual bool startTask(DeviceJob /*job*/, KeyboardTask /*task*/, std::shared_ptr<JobTarget> /*target*/) {
        return false;
    }

    // A file descriptor that becomes readable on device arrival or removal; -1 when there is none.
    virtual int changeNotifier() { return -1; }
    // Consumes the pending notifications; true when there was one.
    virtual bool takeChange() { return true; }

    // The rule file that grants access to the keyboard, named in the no-access message.
    virtual std::string accessRuleName() const { return "70-zelvik.rules"; }
};

// The session on the keyboard library: the keyboard, one device worker and, when
// udev gives one, a device monitor.
class KeyboardSession : public DeviceSession {
public:
    KeyboardSession(std::shared_ptr<Keyboard> device, std::unique_ptr<DeviceMonitor> monitor);
    ~KeyboardSession() override;

    Presence open() override;
    bool detect() override;
    void close() override;
    bool isOpen() const override;
    bool startJob(DeviceJob job, const Configuration& configuration, std::shared_ptr<JobTarget> target) override;
    bool finishJob(Configuration& configuration, JobOutcome outcome) override;
    std::string jobFailureReason(std::string_view language) const override;
    std::string jobSuccessText(std::string_view language) const override;
    void abandonJob() override;
    void waitForJob() override;
    bool startTask(DeviceJob job, KeyboardTask task, std::shared_ptr<JobTarget> target) override;
    std::optional<KeyboardBusy> keyboardBusy() const override { return busy_; }
    int changeNotifier() override;
    bool takeChange() override;

    // The program's name a job's claim writes into the lock file ("zelvikctl"); the process is this one.
    void setProgramName(std::string name) { programName_ = std::move(name); }
    // How long a start waits while another program holds the keyboard (zelvikctl --wait); none by
    // default: a busy keyboard is said at once. When a start has to wait, `waiting` is told first who
    // holds the keyboard.
    using WaitNotice = std::function<void(const KeyboardBusy& busy)>;
    void setClaimWait(std::chrono::milliseconds wait, WaitNotice waiting = {});

    // The worker that runs the jobs, for other device tasks (the firmware download).
    DeviceWorker& worker() { return worker_; }
    // Whether the writing jobs started from now read back what they wrote (the default).
    void setVerifyWrites(bool verify) { verify_ = verify; }

private:
    // The keyboard claimed for `job`, waiting as set; nullptr, with busy_ set, when another holds it.
    std::shared_ptr<KeyboardClaim> claimFor(DeviceJob job);

    std::shared_ptr<Keyboard> device_;
    std::unique_ptr<DeviceMonitor> monitor_;
    std::shared_ptr<JobTarget> target_;
    std::optional<DeviceJob> job_; // the job or task started last
    bool verify_ = true;
    bool jobVerifies_ = true; // the job started last reads back what it writes
    std::string programName_ = "Zelvik";
    std::chrono::milliseconds claimWait_{0};
    WaitNotice waiting_;
    std::optional<KeyboardBusy> busy_;
    DeviceWorker worker_; // last: destroyed first, after waiting for its job
};

} // namespace zelvik
