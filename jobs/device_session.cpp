#include "jobs/device_session.h"

#include "hwi/device_monitor.h"
#include "hwi/keyboard.h"
#include "model/configuration.h"
#include "model/texts.h"

namespace zelvik {

KeyboardSession::KeyboardSession(std::shared_ptr<Keyboard> device, std::unique_ptr<DeviceMonitor> monitor)
    : device_(std::move(device)), monitor_(std::move(monitor)) {}

KeyboardSession::~KeyboardSession() { worker_.wait(); }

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

bool KeyboardSession::startJob(DeviceJob job, const Configuration& configuration, std::shared_ptr<JobTarget> target) {
    if (!isConfigurationJob(job)) return false;
    worker_.wait(); // the previous job's target may be dropped only once it can post no more
    target_ = std::move(target);
    job_ = job;
    jobVerifies_ = verify_;
    worker_.start(job, configuration, *device_, target_.get(), verify_);
    return true;
}

bool KeyboardSession::finishJob(Configuration& configuration, JobOutcome outcome) {
    if (outcome != JobOutcome::Succeeded) return false;
    if (job_ == DeviceJob::ReadAll) {
        std::optional<ReadAllResult> result = worker_.takeReadResult();
        if (!result) return false;
        result->applyTo(configuration);
    }
    return true;
}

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
    if (!task) return false;
    worker_.wait(); // as for a job: the previous target may be dropped only once it can post no more
    target_ = std::move(target);
    job_ = job;
    worker_.startTask(
        job, [task = std::move(task), device = device_](JobTarget* progress) { return task(*device, progress); },
        target_.get());
    return true;
}

int KeyboardSession::changeNotifier() { return monitor_ ? monitor_->descriptor() : -1; }

// Without a monitor the caller learnt of a change some other way: take it as one.
bool KeyboardSession::takeChange() { return !monitor_ || !monitor_->takeChanges().empty(); }

} // namespace zelvik
