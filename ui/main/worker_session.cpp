#include "ui/main/worker_session.h"

#include "hwi/device_monitor.h"

#include <atomic>

namespace zelvik {

// Passes the worker's messages to the window's poster and keeps the done message's wParam, which
// finishJob() reads after the window has seen that message.
class WorkerSession::Relay final : public NotifyTarget {
public:
    explicit Relay(MessagePoster post) : post_(std::move(post)) {}
    void post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_DEVICE_JOB_DONE) outcome_ = wParam;
        if (post_) post_(static_cast<int>(message), wParam, lParam);
    }
    std::uintptr_t outcome() const { return outcome_; }

private:
    MessagePoster post_;
    std::atomic<std::uintptr_t> outcome_{kJobFailed};
};

WorkerSession::WorkerSession(std::shared_ptr<CJX58HWI> device, bool watchChanges) : device_(std::move(device)) {
    if (watchChanges) monitor_ = DeviceMonitor::create();
}

WorkerSession::~WorkerSession() { worker_.wait(); }

DeviceSession::Presence WorkerSession::open() {
    if (!device_->__createDev()) return Presence::Absent;
    if (device_->deviceAccess() == DeviceAccess::PermissionDenied) {
        // Found but unusable: stay closed, so that the next command tries again.
        device_->__closeDev();
        return Presence::NoAccess;
    }
    return Presence::Present;
}

DeviceSession::Presence WorkerSession::detect() {
    return device_->DetectDevice() ? Presence::Present : Presence::Absent;
}

void WorkerSession::close() { device_->__closeDev(); }

bool WorkerSession::isOpen() const { return device_->isOpen(); }

std::shared_ptr<WorkerSession::Relay> WorkerSession::newRelay(MessagePoster post) {
    // The previous job may still post to its relay: replace it only once that job has ended.
    worker_.wait();
    relay_ = std::make_shared<Relay>(std::move(post));
    return relay_;
}

bool WorkerSession::startJob(int job, const ConfigurationModel& model, MessagePoster post) {
    if (!isDeviceJob(job)) return false;
    std::shared_ptr<Relay> relay = newRelay(std::move(post));
    worker_.start(static_cast<DeviceJob>(job), model, *device_, relay.get());
    return true;
}

bool WorkerSession::finishJob(ConfigurationModel& model) {
    if (!relay_ || relay_->outcome() != kJobSucceeded) return false;
    if (std::optional<ReadAllResult> read = worker_.takeReadResult()) read->applyTo(model);
    return true;
}

void WorkerSession::waitForJob() { worker_.wait(); }

bool WorkerSession::startTask(DeviceTask task, MessagePoster post) {
    if (!task) return false;
    std::shared_ptr<Relay> relay = newRelay(std::move(post));
    worker_.startTask([task = std::move(task), device = device_](NotifyTarget* progress) { return task(*device, progress); },
                      relay.get());
    return true;
}

bool WorkerSession::busy() const { return worker_.busy(); }

int WorkerSession::changeNotifier() { return monitor_ ? monitor_->descriptor() : -1; }

bool WorkerSession::takeChange() { return monitor_ && !monitor_->takeChanges().empty(); }

} // namespace zelvik
