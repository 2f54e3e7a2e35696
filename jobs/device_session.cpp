/*
 * Runs one keyboard's jobs and tasks for a caller and puts their outcome into words. Starting work
 * follows a fixed order: wait for the worker to be idle, claim the keyboard, replace the notice
 * target, then hand the claim and a raw target pointer to the worker. The caller then passes the
 * outcome to finishJob, which moves read data into its configuration on its own thread. The
 * success and failure texts are built from what the worker keeps until its next task starts,
 * together with the kind of job remembered here.
 */
#include "jobs/device_session.h"

#include "hwi/device_monitor.h"
#include "hwi/keyboard.h"
#include "model/configuration.h"
#include "model/texts.h"

#include <algorithm>

namespace zelvik {

KeyboardSession::KeyboardSession(std::shared_ptr<Keyboard> device, std::unique_ptr<DeviceMonitor> monitor)
    : device_(std::move(device)), monitor_(std::move(monitor)) {}

// Waits before any member is destroyed, because a running job uses the keyboard by reference and
// the target through a raw pointer.
KeyboardSession::~KeyboardSession() { worker_.wait(); }

// A keyboard that is there but cannot be used is closed again before its state is reported, so
// only Present leaves it open.
DeviceSession::Presence KeyboardSession::open() {
    device_->open();
    switch (device_->deviceAccess()) {
    case DeviceAccess::Opened: return Presence::Present;
    case DeviceAccess::PermissionDenied: device_->close(); return Presence::NoAccess;
    case DeviceAccess::OpenFailed: device_->close(); return Presence::OpenFailed;
    case DeviceAccess::NotFound: return Presence::Absent;
    }
    return Presence::Absent;
}

bool KeyboardSession::detect() { return device_->detect(); }

void KeyboardSession::close() { device_->close(); }

bool KeyboardSession::isOpen() const { return device_->isOpen(); }

// A negative wait counts as 0, with which claimFor tries once and never calls the notice.
void KeyboardSession::setClaimWait(std::chrono::milliseconds wait, WaitNotice waiting) {
    claimWait_ = std::max(wait, std::chrono::milliseconds(0));
    waiting_ = std::move(waiting);
}

// Returns null when another holder keeps the keyboard, with that holder left in busy_. The first
// try does not wait, so the notice is given only when there is something to wait for, and before
// the caller's thread blocks.
std::shared_ptr<KeyboardClaim> KeyboardSession::claimFor(DeviceJob job) {
    const KeyboardHolder me{programName_, currentProcessId(), std::string(jobWord(job))};
    KeyboardClaim claim = device_->claim(me);
    if (claim.busy() && claimWait_.count() > 0) {
        if (waiting_) waiting_(KeyboardBusy{claim.holder()});
        claim = device_->claim(me, claimWait_);
    }
    if (claim.busy()) {
        // Asked again after the wait, since the holder may have changed since the notice.
        busy_ = KeyboardBusy{claim.holder()};
        return nullptr;
    }
    busy_.reset();
    return std::make_shared<KeyboardClaim>(std::move(claim));
}

// False either for a job that is not a configuration job, with busy_ empty, or for a keyboard in
// use, with busy_ set.
bool KeyboardSession::startJob(DeviceJob job, const Configuration& configuration, std::shared_ptr<JobTarget> target) {
    busy_.reset();
    if (!isConfigurationJob(job)) return false;
    worker_.wait(); // the previous job's target may be dropped only once it can post no more
    std::shared_ptr<KeyboardClaim> claim = claimFor(job);
    if (!claim) return false;
    // Replaced only once the claim is held: after a refused start the previous job and its texts
    // still stand.
    target_ = std::move(target);
    job_ = job;
    // Kept per job, so that changing verify_ later does not alter what the success text says about
    // this one.
    jobVerifies_ = verify_;
    worker_.start(job, configuration, *device_, target_.get(), verify_, std::move(claim));
    return true;
}

// A read result can be taken only once: a second call for the same read, or one after abandonJob,
// returns false and leaves the configuration alone.
bool KeyboardSession::finishJob(Configuration& configuration, JobOutcome outcome) {
    if (outcome != JobOutcome::Succeeded) return false;
    if (job_ == DeviceJob::ReadAll) {
        std::optional<ReadAllResult> result = worker_.takeReadResult();
        if (!result) return false;
        result->applyTo(configuration);
    }
    return true;
}

// Empty for a plain Failed, which is also what the worker reports while a job still runs.
std::string KeyboardSession::jobFailureReason(std::string_view language) const {
    if (!job_ || !isConfigurationJob(*job_)) return {}; // a task keeps no reasons here
    switch (worker_.lastOutcome()) {
    case JobOutcome::Refused: return describeKeysOverLimit(worker_.keysOverLimit(), language);
    case JobOutcome::Differs: return describeDifferences(worker_.differences(), language);
    case JobOutcome::NotVerified: return std::string(texts::device::kNotVerified.in(language));
    default: return {};
    }
}

std::string DeviceSession::jobSuccessText(std::string_view language) const {
    return std::string(texts::device::kDone.in(language));
}

// The worker's key count picks the wording: a verified write of 1 key gives kOneKeyWritten
// followed by kAndVerified, an unverified one of 5 gives kKeysWritten followed by kNotVerifiedEnd.
std::string KeyboardSession::jobSuccessText(std::string_view language) const {
    using namespace texts::outcome;
    const std::string done(texts::device::kDone.in(language));
    const std::string keys = std::to_string(worker_.keys());
    const auto say = [&](const BilingualText& text) { return withTexts(text.in(language), {done, keys}); };
    const auto written = [&](const BilingualText& text) {
        return say(text) + std::string((jobVerifies_ ? kAndVerified : kNotVerifiedEnd).in(language));
    };
    const int count = worker_.keys();
    if (!job_) return done;
    switch (*job_) {
    case DeviceJob::WriteKeys:
        return written(count == 0 ? kNoKeyWritten : count == 1 ? kOneKeyWritten : kKeysWritten);
    case DeviceJob::WriteBacklight: return written(kBacklightWritten);
    case DeviceJob::ReadAll: return say(count == 0 ? kNoKeyRead : count == 1 ? kOneKeyRead : kKeysRead);
    default: return done;
    }
}

void KeyboardSession::abandonJob() { worker_.abandon(); }

void KeyboardSession::waitForJob() { worker_.wait(); }

bool KeyboardSession::startTask(DeviceJob job, KeyboardTask task, std::shared_ptr<JobTarget> target) {
    busy_.reset();
    // An empty function would throw when called on the worker's thread, so it is turned away
    // before the keyboard is claimed.
    if (!task) return false;
    worker_.wait(); // as for a job: the previous target may be dropped only once it can post no more
    std::shared_ptr<KeyboardClaim> claim = claimFor(job);
    if (!claim) return false;
    target_ = std::move(target);
    job_ = job;
    // The task holds its own share of the keyboard, which therefore lives at least as long as the
    // task.
    worker_.startTask(
        job, [task = std::move(task), device = device_](JobTarget* progress) { return task(*device, progress); },
        target_.get(), std::move(claim));
    return true;
}

namespace {

// What a holder does, by its job, in words.
struct JobDoing {
    DeviceJob job;
    const BilingualText& text;
};
constexpr JobDoing kJobsDoing[] = {
    {DeviceJob::WriteKeys, texts::busy::kWritingKeys},       {DeviceJob::ReadAll, texts::busy::kReading},
    {DeviceJob::WriteBacklight, texts::busy::kWritingLight}, {DeviceJob::ReadVersion, texts::busy::kReadingVersion},
    {DeviceJob::UpdateFirmware, texts::busy::kUpdating},     {DeviceJob::RestoreBackup, texts::busy::kRestoring},
    {DeviceJob::Verify, texts::busy::kComparing},
};

} // namespace

// A job word that jobOfWord does not know gives an empty optional, which equals no table entry, so
// the general kUsingIt stays.
std::string describeBusy(const KeyboardBusy& busy, std::string_view language) {
    using namespace texts::busy;
    if (!busy.holder) return std::string(kAnotherProgram.in(language));
    const KeyboardHolder& holder = *busy.holder;
    const std::optional<DeviceJob> job = jobOfWord(holder.job);
    const BilingualText* doing = &kUsingIt; // a job of another version
    for (const JobDoing& j : kJobsDoing) {
        if (job == j.job) doing = &j.text;
    }
    return withTexts(kHeldBy.in(language), {holder.program, std::to_string(holder.process), doing->in(language)});
}

// Returns -1 when there is no monitor and so no descriptor to watch.
int KeyboardSession::changeNotifier() { return monitor_ ? monitor_->descriptor() : -1; }

// Without a monitor the caller learnt of a change some other way: take it as one.
bool KeyboardSession::takeChange() { return !monitor_ || !monitor_->takeChanges().empty(); }

} // namespace zelvik
