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

bool KeyboardSession::startJob(int job, const Configuration& configuration, std::shared_ptr<NotifyTarget> target) {
    if (!isDeviceJob(job)) return false;
    worker_.wait(); // the previous job's target may be dropped only once it can post no more
    target_ = std::move(target);
    job_ = job;
    jobVerifies_ = verify_;
    worker_.start(static_cast<DeviceJob>(job), configuration, *device_, target_.get(), verify_);
    return true;
}

bool KeyboardSession::finishJob(Configuration& configuration, std::uintptr_t doneParam) {
    if (doneParam != kJobSucceeded) return false;
    if (job_ == static_cast<int>(DeviceJob::ReadAll)) {
        std::optional<ReadAllResult> result = worker_.takeReadResult();
        if (!result) return false;
        result->applyTo(configuration);
    }
    return true;
}

std::string KeyboardSession::jobFailureReason(std::string_view language) const {
    if (!isDeviceJob(job_)) return {}; // another task's outcome codes mean other things
    switch (worker_.lastOutcome()) {
    case kJobRefused: return describeKeysOverLimit(worker_.keysOverLimit(), language);
    case kJobDiffers: return describeDifferences(worker_.differences(), language);
    case kJobNotVerified: return std::string(texts::device::kNotVerified.in(language));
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
    switch (job_) {
    case static_cast<int>(DeviceJob::WriteKeys):
        return written(count == 0 ? kNoKeyWritten : count == 1 ? kOneKeyWritten : kKeysWritten);
    case static_cast<int>(DeviceJob::WriteBacklight): return written(kBacklightWritten);
    case static_cast<int>(DeviceJob::ReadAll): return say(count == 0 ? kNoKeyRead : count == 1 ? kOneKeyRead : kKeysRead);
    default: return done;
    }
}

void KeyboardSession::abandonJob() { worker_.abandon(); }

void KeyboardSession::waitForJob() { worker_.wait(); }

bool KeyboardSession::startTask(KeyboardTask task, std::shared_ptr<NotifyTarget> target) {
    if (!task) return false;
    worker_.wait(); // as for a job: the previous target may be dropped only once it can post no more
    target_ = std::move(target);
    job_ = 0;
    worker_.startTask([task = std::move(task), device = device_](NotifyTarget* progress) { return task(*device, progress); },
                      target_.get());
    return true;
}

int KeyboardSession::changeNotifier() { return monitor_ ? monitor_->descriptor() : -1; }

// Without a monitor the caller learnt of a change some other way: take it as one.
bool KeyboardSession::takeChange() { return !monitor_ || !monitor_->takeChanges().empty(); }

} // namespace zelvik
