#include "jobs/device_jobs.h"

#include "jobs/key_vectors.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <vector>

namespace zelvik {
namespace {

// Room for the longest definition the keyboard can hold, with plenty to spare.
constexpr int kVectorCapacity = 65536;
// Room for the longest definition vector the keyboard sends back: a macro of 255 codes.
constexpr int kHeldVectorCapacity = 4 + MacroKeyDefinition::kMaxDataBytes;
// The backlight's one step, on the scale of its progress: 150 of 150 once its record has gone or come.
constexpr TransferProgress kBacklightDone = TransferProgress::step(150, 150);

void pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Reads the key table back into the device's emptied slots and compares each key with what the
// keyboard should hold. False when the read failed.
bool readBackKeys(Keyboard& device, const ExpectedKeys& expected, JobTarget* target, ProgressPhase phase,
                  std::vector<KeyDifference>& differences) {
    PhaseTarget progress(target, phase);
    // Emptied first, so that a slot the keyboard sends nothing for reads as empty rather than as sent.
    if (!device.prepare() || !device.readKeyConfigurationFromDev(progress.get())) return false;
    std::vector<int32_t> v(kHeldVectorCapacity);
    ExpectedKeys held;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            if (!device.getKeyConfiguration(layer, slot, v.data(), kHeldVectorCapacity)) return false;
            held[static_cast<size_t>(keyTableIndex(slot, layer))].assign(
                v.begin(), v.begin() + static_cast<std::ptrdiff_t>(heldVectorLength(v.data(), v.size())));
        }
    }
    differences = differingKeys(expected, held);
    return true;
}

// Reads the backlight record back and compares it. False when the read failed.
bool readBackLight(Keyboard& device, const std::array<int32_t, 9>& expected, std::vector<AreaDifference>& differences) {
    // Zeroed first, so that an answer without the record does not read as the record sent.
    std::array<int, 9> light{};
    if (!device.prepare() || !device.readKeyLightFromDev() || !device.getKeyboardLightArea(light.data())) return false;
    std::array<int32_t, 9> held{};
    std::copy(light.begin(), light.end(), held.begin());
    differences = differingAreas(expected, held);
    return true;
}

// Whether a definition vector gives its key something to do: an empty combination or emulation and a
// macro without steps leave the slot empty.
bool definesSomething(const std::vector<int32_t>& v) {
    return decodeKeyVector(v).kind > KindNotSet;
}

// The outcome of a write that went out, after its read-back.
JobOutcome verifiedOutcome(bool readBack, const Differences& differences) {
    if (!readBack) return JobOutcome::NotVerified;
    return differences.empty() ? JobOutcome::Succeeded : JobOutcome::Differs;
}

} // namespace

int verifiedJobPercent(const JobProgress& progress) {
    const int steps = progress.transfer.total;
    if ((progress.phase != ProgressPhase::Writing && progress.phase != ProgressPhase::Verifying) || steps <= 0) return 0;
    const int half = std::clamp(progress.transfer.done(), 0, steps) * 50 / steps;
    return progress.phase == ProgressPhase::Verifying ? 50 + half : half;
}

int ReadAllResult::assignedKeys() const {
    int assigned = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            if (keys[slot][layer].kind > KindNotSet) ++assigned;
        }
    }
    return assigned;
}

void ReadAllResult::applyTo(Configuration& model) const {
    for (int slot = 0; slot < KeyLayout::rowCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const KeyAssignment& read = keys[slot][layer];
            KeyAssignment& key = model.keys[slot][layer];
            key.kind = read.kind;
            key.code = read.code;
            key.sequence = read.sequence;
        }
    }
    applyBacklightValues(model, backlight);
}

JobResult runWriteKeys(const Configuration& snapshot, Keyboard& device, JobTarget* target, bool verify) {
    JobResult result;
    // Every key is checked before the first report: a table the keyboard cannot hold whole is not
    // sent at all, so the keyboard keeps its previous one rather than a part of this one.
    result.overLimit = keysOverLimit(snapshot);
    if (!result.overLimit.empty()) {
        result.outcome = JobOutcome::Refused;
        return result;
    }
    bool ok = device.prepare();
    const ItemCodeIndex codes;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            std::vector<int32_t> v = keyVector(snapshot.keys[slot][layer], codes);
            if (v.empty()) continue;
            ok = device.setKeyConfiguration(layer, slot, v.data(), static_cast<int>(v.size())) && ok;
            if (definesSomething(v)) ++result.keys;
        }
    }
    PhaseTarget writing(target, verify ? ProgressPhase::Writing : ProgressPhase::Whole);
    ok = device.writeKeyConfigurationToDev(writing.get()) && ok;
    // What the keyboard should hold, worked out before its pause after the table.
    const ExpectedKeys expected = verify && ok ? expectedKeys(snapshot, codes) : ExpectedKeys{};
    pause(device.storePauseMs(kKeyTablePauseMs));
    if (!ok) return result;
    if (!verify) {
        result.outcome = JobOutcome::Succeeded;
        return result;
    }
    const bool readBack = readBackKeys(device, expected, target, ProgressPhase::Verifying, result.differences.keys);
    result.outcome = verifiedOutcome(readBack, result.differences);
    return result;
}

bool runReadAll(const Configuration& snapshot, Keyboard& device, JobTarget* target, ReadAllResult& result) {
    // Keys read back as not set keep their code and sequence: start from the snapshot's keys.
    result.keys = snapshot.keys;
    result.backlight = backlightValues(snapshot);

    PhaseTarget progress(target, ProgressPhase::Whole);
    if (!device.readKeyConfigurationFromDev(progress.get())) return false;

    std::vector<int32_t> v(kVectorCapacity);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            std::fill(v.begin(), v.end(), 0);
            if (!device.getKeyConfiguration(layer, slot, v.data(), kVectorCapacity)) return false;
            applyDecodedKey(result.keys[slot][layer], decodeKeyVector(v));
        }
    }
    pause(device.storePauseMs(kKeyTablePauseMs));

    std::array<int, 9> light{};
    if (!device.readKeyLightFromDev() || !device.getKeyboardLightArea(light.data())) return false;
    for (size_t i = 0; i < light.size(); ++i) result.backlight[i] = light[i];
    return true;
}

JobResult runWriteBacklight(const Configuration& snapshot, Keyboard& device, JobTarget* target, bool verify) {
    JobResult result;
    const std::array<int32_t, 9> values = backlightValues(snapshot);
    std::array<int, 9> light{};
    for (size_t i = 0; i < light.size(); ++i) light[i] = values[i];
    const bool ok = device.setKeyboardLightArea(light.data());
    if (target != nullptr) {
        target->post(JobProgress{verify ? ProgressPhase::Writing : ProgressPhase::Whole, kBacklightDone});
        pause(device.storePauseMs(kBacklightPauseMs));
    }
    if (!ok) return result;
    if (!verify) {
        result.outcome = JobOutcome::Succeeded;
        return result;
    }
    const bool readBack = readBackLight(device, expectedLight(snapshot), result.differences.areas);
    notify(target, JobProgress{ProgressPhase::Verifying, kBacklightDone});
    result.outcome = verifiedOutcome(readBack, result.differences);
    return result;
}

JobResult runVerify(const Configuration& configuration, Keyboard& device, JobTarget* target) {
    JobResult result;
    result.overLimit = keysOverLimit(configuration);
    if (!result.overLimit.empty()) {
        result.outcome = JobOutcome::Refused;
        return result;
    }
    const ItemCodeIndex codes;
    if (!readBackKeys(device, expectedKeys(configuration, codes), target, ProgressPhase::Whole, result.differences.keys))
        return result;
    pause(device.storePauseMs(kKeyTablePauseMs));
    if (!readBackLight(device, expectedLight(configuration), result.differences.areas)) return result;
    result.outcome = result.differences.empty() ? JobOutcome::Succeeded : JobOutcome::Differs;
    return result;
}

// Passes notices on to the caller's target until the caller abandons the task.
class DeviceWorker::Forwarder final : public JobTarget {
public:
    explicit Forwarder(JobTarget* target) : target_(target) {}
    void post(const JobNotice& notice) override {
        std::lock_guard lock(mutex_);
        if (target_ != nullptr) target_->post(notice);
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
    JobTarget* target_;
};

DeviceWorker::~DeviceWorker() { wait(); }

void DeviceWorker::start(DeviceJob job, const Configuration& configuration, Keyboard& device, JobTarget* target,
                         bool verify, std::shared_ptr<KeyboardClaim> claim) {
    wait();
    auto snapshot = std::make_shared<const Configuration>(configuration);
    const bool hasTarget = target != nullptr;
    launch(
        job,
        [this, job, snapshot, &device, hasTarget, verify](JobTarget* forward) -> JobOutcome {
            JobResult written;
            switch (job) {
            case DeviceJob::WriteKeys: written = runWriteKeys(*snapshot, device, forward, verify); break;
            case DeviceJob::WriteBacklight:
                // Without a receiver there is nobody to wait for: the job ends at once.
                written = runWriteBacklight(*snapshot, device, hasTarget ? forward : nullptr, verify);
                break;
            case DeviceJob::ReadAll: {
                ReadAllResult result;
                const bool ok = runReadAll(*snapshot, device, forward, result);
                std::lock_guard lock(mutex_);
                if (ok) keys_ = result.assignedKeys();
                if (ok && forwarder_->attached()) readResult_ = std::move(result);
                return ok ? JobOutcome::Succeeded : JobOutcome::Failed;
            }
            default: return JobOutcome::Failed; // a task, not a job: startTask runs those
            }
            std::lock_guard lock(mutex_);
            overLimit_ = std::move(written.overLimit);
            differences_ = std::move(written.differences);
            keys_ = written.keys;
            return written.outcome;
        },
        target, std::move(claim));
}

void DeviceWorker::startTask(DeviceJob job, Task task, JobTarget* target, std::shared_ptr<KeyboardClaim> claim) {
    wait();
    launch(job, std::move(task), target, std::move(claim));
}

void DeviceWorker::setThreadFactory(ThreadFactory factory) {
    wait();
    threadFactory_ = std::move(factory);
}

void DeviceWorker::launch(DeviceJob job, Task body, JobTarget* target, std::shared_ptr<KeyboardClaim> claim) {
    if (thread_.joinable()) thread_.join();
    std::shared_ptr<Forwarder> forwarder = std::make_shared<Forwarder>(target);
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        readResult_.reset();
        overLimit_.clear();
        differences_ = {};
        keys_ = 0;
        lastOutcome_ = JobOutcome::Failed;
        forwarder_ = forwarder;
    }
    std::function<void()> run = [this, job, body = std::move(body), forwarder, claim = std::move(claim)]() mutable {
        const JobOutcome outcome = body(forwarder.get());
        // The keyboard is free for others before anyone hears that the job ended.
        claim.reset();
        {
            std::lock_guard lock(mutex_);
            lastOutcome_ = outcome;
        }
        forwarder->post(JobFinished{job, outcome});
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
        forwarder->post(JobFinished{job, JobOutcome::Failed});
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

Differences DeviceWorker::differences() const {
    std::lock_guard lock(mutex_);
    return differences_;
}

int DeviceWorker::keys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

JobOutcome DeviceWorker::lastOutcome() const {
    std::lock_guard lock(mutex_);
    return lastOutcome_;
}

std::optional<ReadAllResult> DeviceWorker::takeReadResult() {
    std::lock_guard lock(mutex_);
    std::optional<ReadAllResult> result = std::move(readResult_);
    readResult_.reset();
    return result;
}

} // namespace zelvik
