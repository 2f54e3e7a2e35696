// DeviceSession: what the windows need from the keyboard. Opening and checking it, the device
// jobs that move the configuration, and the device-change notifications.
//
// Everything is called on the interface thread. A job runs on a worker thread and reports through
// the poster it is given (thread-safe, never blocking); one job at a time: starting a job waits
// for the previous one to end, also when its window was closed early.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CJX58HWI;

namespace zelvik {

class ConfigurationModel;
class NotifyTarget;

// The private messages of the device jobs (the message numbers of the keyboard library).
inline constexpr int kMsgDeviceProgress = 0x467; // wParam: progress, 150 = complete
inline constexpr int kMsgDeviceJobDone = 0x468;  // the job has ended

// Device job codes (the values of jobs/device_jobs.h's DeviceJob).
enum JobCode : int { JobNone = 0, JobWriteKeys = 1, JobReadAll = 3, JobWriteBacklight = 4 };

// Delivers a message to a window from any thread.
using MessagePoster = std::function<void(int message, uintptr_t wParam, intptr_t lParam)>;

// Device work other than the jobs (reading the version, the firmware download), run on the worker
// thread with the keyboard and a progress target; its return value is the wParam of the done message.
using DeviceTask = std::function<uintptr_t(CJX58HWI& device, NotifyTarget* progress)>;

class DeviceSession {
public:
    enum class Presence {
        Present,  // found and usable
        Absent,   // not attached
        NoAccess, // attached, but this user may not open it (device permissions)
    };

    virtual ~DeviceSession() = default;

    // Opens the keyboard (again). Present when it is open afterwards.
    virtual Presence open() = 0;
    // After a device change: is the keyboard still (or again) attached?
    virtual Presence detect() = 0;
    // Closes the keyboard; a later open() may reopen it.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Starts the job on a worker thread after waiting for any previous one. It works on a copy of
    // the model's configuration; progress and the end are posted through post. False, starting
    // nothing, for a code that names no job.
    virtual bool startJob(int job, const ConfigurationModel& model, MessagePoster post) = 0;
    // After the job's done message: whether it succeeded, and, for a successful read, the
    // configuration read back is copied into the model. A job whose window was closed before its
    // done message is never finished: what it read is dropped.
    virtual bool finishJob(ConfigurationModel& model) = 0;
    // Waits until no job runs (before the program ends).
    virtual void waitForJob() = 0;

    // Starts a task under the same rules as a job (after waiting for any previous job or task); its
    // done message carries the task's own result. False, starting nothing, where tasks cannot run.
    virtual bool startTask(DeviceTask /*task*/, MessagePoster /*post*/) { return false; }
    // Whether a job or task is still running, also one whose window was closed.
    virtual bool busy() const { return false; }

    // A file descriptor that becomes readable on device arrival or removal; -1 when there is none.
    virtual int changeNotifier() { return -1; }
    // Consumes the pending notifications; true when one of them concerns a keyboard.
    virtual bool takeChange() { return true; }

    // The name of the rule file that grants access to the keyboard, for the no-access message.
    virtual std::string accessRuleName() const { return "60-zelvik.rules"; }
};

} // namespace zelvik
