#include "jobs/device_jobs.h"

#include "jobs/key_vectors.h"

#include <chrono>
#include <vector>

namespace zelvik {
namespace {

// Room for the longest definition the keyboard can hold, with plenty to spare.
constexpr int kVectorCapacity = 65536;

void pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

bool isDeviceJob(int32_t code) {
    return code == static_cast<int32_t>(DeviceJob::WriteKeys) || code == static_cast<int32_t>(DeviceJob::ReadAll) ||
           code == static_cast<int32_t>(DeviceJob::WriteBacklight);
}

void ReadAllResult::applyTo(Configuration& model) const {
    model.keyKind = keyKind;
    model.keyCode = keyCode;
    model.keySequence = keySequence;
    applyBacklightValues(model, backlight);
}

bool runWriteKeys(const Configuration& snapshot, Keyboard& device, NotifyTarget* target,
                  std::vector<KeyOverLimit>* overLimit) {
    // Every key is checked before the first report: a table the keyboard cannot hold whole is not
    // sent at all, so the keyboard keeps its previous one rather than a part of this one.
    std::vector<KeyOverLimit> refused = keysOverLimit(snapshot);
    if (!refused.empty()) {
        if (overLimit != nullptr) *overLimit = std::move(refused);
        return false;
    }
    bool ok = device.prepare();
    const ItemCodeIndex codes;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            std::vector<int32_t> v = keyVector(snapshot, codes, slot, layer);
            if (v.empty()) continue;
            ok = device.setKeyConfiguration(layer, slot, v.data(), static_cast<int>(v.size())) && ok;
        }
    }
    ok = device.writeKeyConfigurationToDev(target) && ok;
    pause(device.storePauseMs(kKeyTablePauseMs));
    return ok;
}

bool runReadAll(const Configuration& snapshot, Keyboard& device, NotifyTarget* target, ReadAllResult& result) {
    // Keys read back as not set keep their code and sequence: start from the snapshot's tables.
    result.keyKind = snapshot.keyKind;
    result.keyCode = snapshot.keyCode;
    result.keySequence = snapshot.keySequence;
    result.backlight = backlightValues(snapshot);

    if (!device.readKeyConfigurationFromDev(target)) return false;

    std::vector<int32_t> v(kVectorCapacity);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            std::fill(v.begin(), v.end(), 0);
            if (!device.getKeyConfiguration(layer, slot, v.data(), kVectorCapacity)) return false;
            applyDecodedKey(result, slot, layer, decodeKeyVector(v));
        }
    }
    pause(device.storePauseMs(kKeyTablePauseMs));

    std::array<int, 9> light{};
    if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(light.data())) return false;
    for (size_t i = 0; i < light.size(); ++i) result.backlight[i] = light[i];
    return true;
}

bool runWriteBacklight(const Configuration& snapshot, Keyboard& device, NotifyTarget* target) {
    const std::array<int32_t, 9> values = backlightValues(snapshot);
    std::array<int, 9> light{};
    for (size_t i = 0; i < light.size(); ++i) light[i] = values[i];
    const bool ok = device.setKeyboardLightArea(light.data());
    if (target != nullptr) {
        target->post(WM_DEVICE_PROGRESS, 150, 0);
        pause(device.storePauseMs(kBacklightPauseMs));
    }
    return ok;
}

// Passes messages on to the caller's target until the caller abandons the task.
class DeviceWorker::Forwarder final : public NotifyTarget {
public:
    explicit Forwarder(NotifyTarget* target) : target_(target) {}
    void post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        std::lock_guard lock(mutex_);
        if (target_ != nullptr) target_->post(message, wParam, lParam);
    }
    void detach() {
        std::lock_guard lock(mutex_);
        target_ = nullptr;
    }
    bool attached() {
        std::lock_guard lock(mutex_);
        return target_ != nullptr;
    }

private:
    std::mutex mutex_;
    NotifyTarget* target_;
};

DeviceWorker::~DeviceWorker() { wait(); }

void DeviceWorker::start(DeviceJob job, const Configuration& configuration, Keyboard& device, NotifyTarget* target) {
    wait();
    auto snapshot = std::make_shared<const Configuration>(configuration);
    const bool hasTarget = target != nullptr;
    launch(
        [this, job, snapshot, &device, hasTarget](NotifyTarget* forward) -> std::uintptr_t {
            bool ok = false;
            switch (job) {
            case DeviceJob::WriteKeys: {
                std::vector<KeyOverLimit> overLimit;
                ok = runWriteKeys(*snapshot, device, forward, &overLimit);
                if (!overLimit.empty()) {
                    std::lock_guard lock(mutex_);
                    overLimit_ = std::move(overLimit);
                    return kJobRefused;
                }
                break;
            }
            case DeviceJob::WriteBacklight:
                // Without a receiver there is nobody to wait for: the job ends at once.
                ok = runWriteBacklight(*snapshot, device, hasTarget ? forward : nullptr);
                break;
            case DeviceJob::ReadAll: {
                ReadAllResult result;
                ok = runReadAll(*snapshot, device, forward, result);
                std::lock_guard lock(mutex_);
                if (ok && forwarder_->attached()) readResult_ = std::move(result);
                break;
            }
            }
            return ok ? kJobSucceeded : kJobFailed;
        },
        target);
}

void DeviceWorker::startTask(Task task, NotifyTarget* target) {
    wait();
    launch(std::move(task), target);
}

void DeviceWorker::setThreadFactory(ThreadFactory factory) {
    wait();
    threadFactory_ = std::move(factory);
}

void DeviceWorker::launch(std::function<std::uintptr_t(NotifyTarget*)> body, NotifyTarget* target) {
    if (thread_.joinable()) thread_.join();
    std::shared_ptr<Forwarder> forwarder = std::make_shared<Forwarder>(target);
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        readResult_.reset();
        overLimit_.clear();
        forwarder_ = forwarder;
    }
    std::function<void()> run = [this, body = std::move(body), forwarder] {
        const std::uintptr_t outcome = body(forwarder.get());
        forwarder->post(WM_DEVICE_JOB_DONE, outcome, 0);
        std::lock_guard lock(mutex_);
        running_ = false;
        idle_.notify_all();
    };
    try {
        thread_ = threadFactory_ ? threadFactory_(std::move(run)) : std::thread(std::move(run));
    } catch (...) {
        // No thread: the task never ran. Say so as a task that failed, and be idle again, or every
        // later wait() (the next job, the program's end) would wait for ever.
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            idle_.notify_all();
        }
        forwarder->post(WM_DEVICE_JOB_DONE, kJobFailed, 0);
    }
}

void DeviceWorker::abandon() {
    std::lock_guard lock(mutex_);
    if (forwarder_) forwarder_->detach();
    readResult_.reset();
}

bool DeviceWorker::busy() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void DeviceWorker::wait() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !running_; });
    }
    if (thread_.joinable()) thread_.join();
}

std::vector<KeyOverLimit> DeviceWorker::keysOverLimit() const {
    std::lock_guard lock(mutex_);
    return overLimit_;
}

std::optional<ReadAllResult> DeviceWorker::takeReadResult() {
    std::lock_guard lock(mutex_);
    std::optional<ReadAllResult> result = std::move(readResult_);
    readResult_.reset();
    return result;
}

} // namespace zelvik
