/*
 * Plays the keyboard's side of the protocol in memory, so that the library can run without
 * hardware. Transports pass reports to receive(), which lets handlePayload() update the stored
 * state or queue answers, and answer() hands those out one per read. Fault settings make chosen
 * transfers fail, come late or arrive altered. One mutex guards the shared state; helpers such as
 * persist(), unplugLocked() and releaseLateAnswers() expect the caller to hold it. With a state
 * file attached, changes are saved there, and programs sharing the file take turns through a lock
 * file beside it.
 */
#include "hwi/simulated/simulated_keyboard.h"

#include "base/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

namespace zelvik {

// What the state file holds. A slot keeps its raw 64-byte records exactly as received, and an
// empty vector means an empty slot. Tables still being received and late answers live outside it
// and are not saved.
struct SimulatedKeyboard::State {
    std::array<std::vector<std::uint8_t>, kSlotCount> slots;
    LightRecord light{};
    std::array<std::uint8_t, kVersionTextLength> version{};
    // Answers sent and not read yet, oldest first.
    std::deque<Payload> unread;
};

namespace {

constexpr int kMacroLengthOffset = 7;
// (255 + 55) / 56 = 5 records for the longest macro.
constexpr int kMaxRecordsPerSlot = (MacroKeyDefinition::kMaxDataBytes + MacroKeyDefinition::kDataPerRecord - 1) /
                                   MacroKeyDefinition::kDataPerRecord;
constexpr std::string_view kStateHeader = "zelvik-simulated-keyboard 1";
constexpr std::uintmax_t kMaxStateFileSize = 1 << 20;

// Records the keyboard expects for a slot, from the first one's header.
int recordsExpected(const std::uint8_t* record) {
    if (record[kRecordKindOffset] != DefineMacro) return 1;
    const int length = record[kMacroLengthOffset];
    // A macro header announcing no data still counts as the one record that carried it; without
    // the lower bound the division would give 0. A length of 57 gives 2.
    return std::max(1, (length + MacroKeyDefinition::kDataPerRecord - 1) / MacroKeyDefinition::kDataPerRecord);
}

Payload emptySlotRecord(int index) {
    Payload record{};
    record[kCommandOffset] = command::KeyRecord;
    record[kRecordLayerOffset] = static_cast<std::uint8_t>(index / kKeysPerLayer + 1);
    record[kRecordKeyOffset] = static_cast<std::uint8_t>(index % kKeysPerLayer + 1);
    return record;
}

std::string toHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

bool fromHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // An odd number of digits is refused up front, which also keeps text[i + 1] below within the
    // text. After a later failure `bytes` holds the part decoded so far, so callers must not use
    // it.
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

// The byte corruptKeyRecord alters in a record, the `recordInSlot`-th (from 0) of its slot: the last byte of
// its data, or its count when it carries no codes. Meaningful bytes only, so that the slot's
// definition really changes.
int corruptedByte(const std::uint8_t* record, int recordInSlot) {
    constexpr int kPlainCount = 5, kContinuousCount = 7, kMacroCycles = 5, kDataStart = 8;
    switch (record[kRecordKindOffset]) {
    case DefinePlain: {
        const int count = record[kPlainCount];
        // Codes follow the count byte, so with 3 codes the last one is byte 5 + 3 = 8. A count out
        // of range could point past the record; then the count byte itself is chosen.
        return count > 0 && count <= PlainKeyDefinition::kMaxCodes ? kPlainCount + count : kPlainCount;
    }
    case DefineContinuous: {
        const int count = record[kContinuousCount];
        return count > 0 && count <= ContinuousKeyDefinition::kMaxCodes ? kContinuousCount + count : kContinuousCount;
    }
    case DefineMacro: {
        // Data bytes this record holds. With a macro length of 100, record 0 holds 56 and yields
        // byte 63, while record 1 holds 44 and yields byte 8 + 43 = 51.
        const int inRecord = std::min<int>(MacroKeyDefinition::kDataPerRecord,
                                           record[kMacroLengthOffset] - recordInSlot * MacroKeyDefinition::kDataPerRecord);
        return inRecord > 0 ? kDataStart + inRecord - 1 : kMacroCycles;
    }
    default: return kRecordKindOffset;
    }
}

// A slot's stored records are sound when they are whole records for that slot, as many as the first
// one's header announces.
bool soundSlot(int index, const std::vector<std::uint8_t>& records) {
    if (records.empty()) return true;
    // The checks build on each other: a non-empty whole number of records guarantees at least 64
    // bytes, so reading the first header below stays in bounds.
    if (records.size() % kRecordSize != 0) return false;
    const int count = static_cast<int>(records.size() / kRecordSize);
    if (count != recordsExpected(records.data())) return false;
    for (int r = 0; r < count; ++r) {
        const std::uint8_t* record = records.data() + r * kRecordSize;
        // Continuation records are held to the same rule as the first: each must name this very
        // slot in its own header.
        if (record[kCommandOffset] != command::KeyRecord ||
            tableIndex(record[kRecordLayerOffset], record[kRecordKeyOffset]) != index) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- transport ---------------------------------------------------------------------------------

class SimulatedTransport final : public KeyboardTransport {
public:
    // The handle is the keyboard's generation at the time of opening. Once the keyboard has been
    // unplugged the numbers differ, and this transport keeps failing even after the keyboard is
    // back; a new one has to be opened.
    SimulatedTransport(std::shared_ptr<SimulatedKeyboard> keyboard, unsigned handle)
        : keyboard_(std::move(keyboard)), handle_(handle) {}
    ~SimulatedTransport() override { keyboard_->closed(handle_); }

    int storePauseMs(int /*keyboardPauseMs*/) const override { return keyboard_->storePauseMs(); }

protected:
    bool sendReport(const std::uint8_t* report) override { return keyboard_->receive(report, handle_); }
    int receivePayload(std::uint8_t* payload, int timeoutMs) override {
        return keyboard_->answer(payload, handle_, timeoutMs);
    }

private:
    std::shared_ptr<SimulatedKeyboard> keyboard_;
    unsigned handle_;
};

namespace {

// Offers the simulated keyboard through the same interface as a real one. It shares ownership of
// the keyboard with its transports and claims, so they may outlive the connector.
class SimulatedConnector final : public DeviceConnector {
public:
    explicit SimulatedConnector(std::shared_ptr<SimulatedKeyboard> keyboard) : keyboard_(std::move(keyboard)) {}
    bool detect() override { return keyboard_->isPlugged(); }
    Opened open() override {
        Opened result;
        if (!keyboard_->isPlugged()) return result;
        result.transport = SimulatedKeyboard::openTransport(keyboard_);
        result.access = DeviceAccess::Opened;
        return result;
    }
    KeyboardClaim claim(const KeyboardHolder& me, std::chrono::milliseconds wait) override {
        const std::filesystem::path lock = keyboard_->lockFile();
        // Without a state file no other program can reach this keyboard, so the claim needs no
        // lock.
        if (lock.empty()) return {};
        KeyboardClaim claim = KeyboardClaim::acquire(lock, me, wait);
        if (claim.claimed()) {
            // Only after the lock is held may the state file be reloaded; before that another
            // program could still be changing it. The release callback holds its own reference,
            // which keeps the keyboard alive as long as the claim.
            keyboard_->jobBegins();
            claim.onRelease([keyboard = keyboard_] { keyboard->jobEnds(); });
        }
        return claim;
    }

private:
    std::shared_ptr<SimulatedKeyboard> keyboard_;
};

} // namespace

// ---- construction and settings -----------------------------------------------------------------

SimulatedKeyboard::SimulatedKeyboard() : state_(std::make_unique<State>()) { setVersionText(kDefaultVersion); }

SimulatedKeyboard::~SimulatedKeyboard() = default;

std::unique_ptr<DeviceConnector> SimulatedKeyboard::connector(std::shared_ptr<SimulatedKeyboard> keyboard) {
    if (!keyboard) return nullptr;
    return std::make_unique<SimulatedConnector>(std::move(keyboard));
}

std::unique_ptr<KeyboardTransport> SimulatedKeyboard::openTransport(std::shared_ptr<SimulatedKeyboard> keyboard) {
    if (!keyboard) return nullptr;
    // Read before the next statement moves `keyboard` away.
    const unsigned handle = keyboard->currentHandle();
    return std::make_unique<SimulatedTransport>(std::move(keyboard), handle);
}

unsigned SimulatedKeyboard::currentHandle() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void SimulatedKeyboard::setReportLatency(std::chrono::microseconds latency) {
    std::lock_guard lock(mutex_);
    // Zero switches the pacing off, and negative values count as zero.
    latency_ = std::max(latency, std::chrono::microseconds(0));
}

void SimulatedKeyboard::setStorePauseMs(int milliseconds) {
    std::lock_guard lock(mutex_);
    storePauseMs_ = std::max(milliseconds, 0);
}

int SimulatedKeyboard::storePauseMs() const {
    std::lock_guard lock(mutex_);
    return storePauseMs_;
}

void SimulatedKeyboard::setVersionText(std::string_view text) {
    std::lock_guard lock(mutex_);
    // Cleared first so that a shorter text leaves no tail of a longer one. Text beyond the 62-byte
    // field is cut.
    state_->version.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), state_->version.size()), state_->version.begin());
}

std::string SimulatedKeyboard::versionText() const {
    std::lock_guard lock(mutex_);
    const auto& v = state_->version;
    // Stops at the first zero byte, or takes the whole field when the text fills it.
    return std::string(v.begin(), std::find(v.begin(), v.end(), 0));
}

// ---- faults ------------------------------------------------------------------------------------

void SimulatedKeyboard::failWrite(int n) {
    std::lock_guard lock(mutex_);
    // With n = 3 the next two writes pass and the third fails, after which the counter rests at 0.
    // Passing 0 cancels a pending failure.
    writeCountdown_ = std::max(n, 0);
}

void SimulatedKeyboard::failRead(int n) {
    std::lock_guard lock(mutex_);
    // Only reads that wait are counted, so draining the input does not use the counter up.
    readCountdown_ = std::max(n, 0);
}

void SimulatedKeyboard::answerLate(int n) {
    std::lock_guard lock(mutex_);
    // Counts answered requests, not reports: a whole key table is one answer and becomes late as a
    // unit.
    lateCountdown_ = std::max(n, 0);
}

void SimulatedKeyboard::corruptKeyRecord(int n) {
    std::lock_guard lock(mutex_);
    // Counts key records accepted into an open table transfer, continuation records included.
    corruptCountdown_ = std::max(n, 0);
}

void SimulatedKeyboard::corruptLightRecord(bool corrupt) {
    std::lock_guard lock(mutex_);
    // Works once: the next backlight data record taken in is altered and the flag is cleared.
    corruptLight_ = corrupt;
}

void SimulatedKeyboard::setSilent(bool silent) {
    std::lock_guard lock(mutex_);
    // Reports are still accepted and acted on; only the answers are dropped.
    silent_ = silent;
}

void SimulatedKeyboard::setGarbage(bool garbage, std::uint32_t seed) {
    std::lock_guard lock(mutex_);
    garbage_ = garbage;
    // A xorshift generator started at 0 would stay at 0 for ever, so seed 0 is replaced by 1.
    garbageState_ = seed != 0 ? seed : 1;
}

void SimulatedKeyboard::setRestartMs(int milliseconds) {
    std::lock_guard lock(mutex_);
    restartMs_ = std::max(milliseconds, 0);
}

void SimulatedKeyboard::wipeOnFlash(bool wipe) {
    std::lock_guard lock(mutex_);
    wipeOnFlash_ = wipe;
}

void SimulatedKeyboard::noReturnAfterFlash(bool noReturn) {
    std::lock_guard lock(mutex_);
    noReturn_ = noReturn;
}

bool SimulatedKeyboard::pluggedNow() const {
    // No timer brings the keyboard back after a restart; the clock is compared whenever somebody
    // asks. plugged_ itself stays false meanwhile, so callers must use this method rather than the
    // field.
    return plugged_ || (backAt_ && std::chrono::steady_clock::now() >= *backAt_);
}

void SimulatedKeyboard::unplug() {
    std::lock_guard lock(mutex_);
    // Must be evaluated before backAt_ is reset, because a keyboard that returned from a restart
    // counts as plugged only through backAt_. Unplugging during a restart cancels the return.
    const bool wasPlugged = pluggedNow();
    backAt_.reset();
    if (wasPlugged) unplugLocked();
}

void SimulatedKeyboard::unplugLocked() {
    plugged_ = false;
    // Invalidates every transport opened so far. Half-received tables and backlight records are
    // dropped with the queued answers, while the stored slots and backlight survive.
    ++generation_;
    state_->unread.clear();
    late_.clear();
    unreadChanged_ = true;
    tableOpen_ = false;
    staged_.reset();
    lightOpen_ = false;
}

void SimulatedKeyboard::plugIn() {
    std::lock_guard lock(mutex_);
    // Ends a pending restart at once. The generation was already advanced on unplugging, so older
    // transports stay unusable.
    plugged_ = true;
    backAt_.reset();
}

bool SimulatedKeyboard::isPlugged() const {
    std::lock_guard lock(mutex_);
    return pluggedNow();
}

void SimulatedKeyboard::clearFaults() {
    std::lock_guard lock(mutex_);
    writeCountdown_ = 0;
    readCountdown_ = 0;
    lateCountdown_ = 0;
    corruptCountdown_ = 0;
    corruptLight_ = false;
    silent_ = false;
    garbage_ = false;
    // Answers held back are delivered rather than lost. The restart time and the flash settings
    // are not faults in this sense and keep their values.
    releaseLateAnswers();
}

// ---- the keyboard's side of the exchanges ------------------------------------------------------

void SimulatedKeyboard::latency() const {
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameEnd;
    {
        std::lock_guard lock(mutex_);
        if (latency_.count() <= 0) return;
        // The report takes the frame that follows the last one used, or, when the bus has been idle,
        // the frame that follows now. Frames count from the last one used, so lateness in waking up
        // does not add up from report to report.
        const Clock::time_point now = Clock::now();
        // With a latency of 1000 us and the last frame at 10000, a report at 10300 ends at 11000.
        // One at 12400 finds the bus idle and ends at 10000 + (2 + 1) * 1000 = 13000.
        frameEnd = lastFrame_ + latency_;
        if (now >= frameEnd) frameEnd = lastFrame_ + ((now - lastFrame_) / latency_ + 1) * latency_;
        lastFrame_ = frameEnd;
    }
    // Sleeps with the mutex released, so other threads can reach the keyboard meanwhile.
    std::this_thread::sleep_until(frameEnd);
}

bool SimulatedKeyboard::transferAllowed(unsigned handle) const { return pluggedNow() && handle == generation_; }

bool SimulatedKeyboard::receive(const std::uint8_t* report, unsigned handle) {
    // latency() takes the mutex itself, so it comes before the lock. The handle is checked after
    // the wait and thus notices an unplugging that happened during it.
    latency();
    std::lock_guard lock(mutex_);
    if (!transferAllowed(handle)) return false;
    // A failed write is lost entirely: it is neither counted nor acted on.
    if (writeCountdown_ > 0 && --writeCountdown_ == 0) return false;
    ++reportsReceived_;
    handlePayload(report + 1);
    return true;
}

int SimulatedKeyboard::answer(std::uint8_t* payload, unsigned handle, int timeoutMs) {
    // Taking a report that is already waiting costs no bus time; a read that waits does.
    const bool waits = timeoutMs > 0;
    if (waits) latency();
    std::lock_guard lock(mutex_);
    if (!transferAllowed(handle)) return -1;
    // The injected failure leaves the queue alone, so the answer is still there for a later read
    // or drain.
    if (waits && readCountdown_ > 0 && --readCountdown_ == 0) return -1;
    std::deque<Payload>& unread = state_->unread;
    if (garbage_) {
        // What was on its way arrives mangled.
        if (!unread.empty()) {
            unread.pop_front();
            unreadChanged_ = true;
        }
        auto next = [this] {
            // xorshift32: cheap, deterministic, good enough to scramble answers.
            garbageState_ ^= garbageState_ << 13;
            garbageState_ ^= garbageState_ >> 17;
            garbageState_ ^= garbageState_ << 5;
            return garbageState_;
        };
        // Any length from 0 to 64. readReport accepts only the full 64, so most garbage shows up
        // as failed reads and the rest as payloads with random content.
        const int length = static_cast<int>(next() % (kPayloadSize + 1));
        for (int i = 0; i < length; ++i) payload[i] = static_cast<std::uint8_t>(next());
        ++answersRead_;
        return length;
    }
    if (unread.empty()) {
        // Nothing came in time. A late answer arrives now, just after the host gave up waiting.
        if (waits) releaseLateAnswers();
        // Returned without sitting out the time-out; timeoutMs only tells a waiting read from a
        // draining one. The late answers released above are thus what the next drain or read
        // finds.
        return 0;
    }
    std::memcpy(payload, unread.front().data(), kPayloadSize);
    unread.pop_front();
    unreadChanged_ = true;
    ++answersRead_;
    return kPayloadSize;
}

// Called once per request, before its reports are queued, so that all reports of one answer go the
// same way. With answerLate(2) the first answer is on time and the second late. While late answers
// are pending the countdown stands still.
void SimulatedKeyboard::beginAnswer() {
    // Behind a late answer still on its way, the next one is late as well.
    answeringLate_ = !late_.empty() || (lateCountdown_ > 0 && --lateCountdown_ == 0);
}

void SimulatedKeyboard::queueAnswer(const Payload& answer) {
    if (silent_) return;
    // The capacity applies to each queue separately.
    std::deque<Payload>& queue = answeringLate_ ? late_ : state_->unread;
    if (queue.size() >= kMaxUnreadAnswers) return; // a full input buffer drops what comes
    queue.push_back(answer);
    unreadChanged_ = true;
}

void SimulatedKeyboard::releaseLateAnswers() {
    std::deque<Payload>& unread = state_->unread;
    while (!late_.empty()) {
        // Answers that no longer fit are discarded, so late_ is empty afterwards in either case.
        if (unread.size() < kMaxUnreadAnswers) unread.push_back(late_.front());
        late_.pop_front();
        unreadChanged_ = true;
    }
}

void SimulatedKeyboard::closed(unsigned handle) {
    std::lock_guard lock(mutex_);
    // Closing does not advance the generation, so answers left unread pass to the next transport
    // opened.
    if (handle != generation_) return; // unplugged since: nothing of it is left
    // The keyboard still sends what it owes; it waits for whoever opens it next.
    releaseLateAnswers();
    // Between jobs another program may hold the keyboard: what this one knows may be old by now.
    if (unreadChanged_ && (jobs_ > 0 || !sharedByJobs_)) persist();
}

void SimulatedKeyboard::handlePayload(const std::uint8_t* payload) {
    const std::uint8_t commandByte = payload[kCommandOffset];
    switch (commandByte) {
    case command::BeginKeyTable:
        // Records are collected in a fresh, empty table and replace the stored one only at the end
        // marker. An interrupted transfer therefore leaves the old table intact, and a slot for
        // which nothing was sent ends up empty.
        tableOpen_ = true;
        staged_ = std::make_unique<std::array<std::vector<std::uint8_t>, kSlotCount>>();
        lastStagedIndex_ = -1;
        break;
    case command::KeyRecord: {
        if (!tableOpen_) break;
        const int index = tableIndex(payload[kRecordLayerOffset], payload[kRecordKeyOffset]);
        if (index < 0) break;
        auto& slot = (*staged_)[static_cast<std::size_t>(index)];
        // A record extends its slot only when it directly follows one for the same slot and that
        // slot still lacks announced records. For a macro of 150 bytes records 2 and 3 are
        // appended; a fourth would start the slot afresh.
        const bool continues = index == lastStagedIndex_ && !slot.empty() &&
                               static_cast<int>(slot.size() / kRecordSize) < recordsExpected(slot.data());
        if (!continues) slot.clear();
        // Position of this record within the slot, needed after the insert. Divided by 64 it gives
        // the record number that corruptedByte expects.
        const std::size_t start = slot.size();
        slot.insert(slot.end(), payload, payload + kPayloadSize);
        if (corruptCountdown_ > 0 && --corruptCountdown_ == 0) {
            slot[start + static_cast<std::size_t>(corruptedByte(payload, static_cast<int>(start / kRecordSize)))] ^= 0x01;
        }
        lastStagedIndex_ = index;
        break;
    }
    case command::EndKeyTable:
        if (!tableOpen_) break;
        // A macro cut short is not kept: its slot reads back empty.
        for (int i = 0; i < kSlotCount; ++i) {
            auto& slot = (*staged_)[static_cast<std::size_t>(i)];
            if (!soundSlot(i, slot)) slot.clear();
        }
        // The staged table moves in as a whole, and only after unsound slots have been emptied, so
        // stored slots always pass soundSlot().
        state_->slots = std::move(*staged_);
        staged_.reset();
        tableOpen_ = false;
        persist();
        break;
    case command::RequestKeyTable:
        beginAnswer();
        queueKeyTable();
        break;
    case command::BeginLight:
        lightOpen_ = true;
        lightStaged_ = false;
        break;
    case command::LightData:
        if (!lightOpen_) break;
        // Staged like the key table: several data records overwrite each other and the last one
        // counts.
        std::copy_n(payload + kLightDataOffset, kLightRecordSize, stagedLight_.begin());
        if (corruptLight_) {
            stagedLight_[0] ^= 0x01;
            corruptLight_ = false;
        }
        lightStaged_ = true;
        break;
    case command::EndLight:
        // An end marker without a begin or without data leaves the stored backlight unchanged.
        if (lightOpen_ && lightStaged_) {
            state_->light = stagedLight_;
            persist();
        }
        lightOpen_ = false;
        break;
    case command::RequestLight: {
        // Decides whether the data record and its end marker are on time or late, so the pair
        // stays together.
        beginAnswer();
        Payload record{};
        record[kCommandOffset] = command::LightData;
        std::copy(state_->light.begin(), state_->light.end(), record.begin() + kLightDataOffset);
        queueAnswer(record);
        Payload end{};
        end[kCommandOffset] = command::EndLight;
        queueAnswer(end);
        break;
    }
    case command::RequestVersion: {
        beginAnswer();
        Payload text{};
        text[kCommandOffset] = command::RequestVersion;
        std::copy(state_->version.begin(), state_->version.end(), text.begin() + kVersionTextOffset);
        queueAnswer(text);
        break;
    }
    case command::FirmwareLine:
        storeFirmwareRecord(payload);
        break;
    default:
        break; // the keyboard ignores what it does not know
    }
}

void SimulatedKeyboard::queueKeyTable() {
    for (int index = 0; index < kSlotCount; ++index) {
        const auto& records = state_->slots[static_cast<std::size_t>(index)];
        if (records.empty()) {
            queueAnswer(emptySlotRecord(index));
            continue;
        }
        // A slot's records go out exactly as they were received, so the host gets back the bytes
        // it wrote unless a corruption was set.
        for (std::size_t offset = 0; offset < records.size(); offset += kRecordSize) {
            Payload record{};
            std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(offset), kRecordSize, record.begin());
            queueAnswer(record);
        }
    }
    Payload end{};
    // Filling all 64 bytes covers byte 0, the one by which the reader recognises the end.
    end.fill(command::EndKeyTable);
    queueAnswer(end);
}

void SimulatedKeyboard::storeFirmwareRecord(const std::uint8_t* payload) {
    const std::uint8_t* record = payload + kFirmwareDataOffset;
    // A record with 16 data bytes measures 21. The size must be checked before the sum, which
    // would otherwise read past the payload.
    const int size = record[0] + 5; // count, address (2), type, data, checksum
    if (size > kFirmwareDataCapacity) {
        ++firmware_.badRecords;
        return;
    }
    unsigned sum = 0;
    for (int i = 0; i < size; ++i) sum += record[i];
    firmware_.records.emplace_back(record, record + size);
    // The checksum makes all bytes add up to a multiple of 256: the end record 00 00 00 01 FF sums
    // to 0x100. A record with a wrong sum is kept and also counted as bad, and it cannot trigger
    // the restart.
    if ((sum & 0xFF) != 0) {
        ++firmware_.badRecords;
        return;
    }
    constexpr std::uint8_t kEndOfFileType = 0x01;
    if (record[3] == kEndOfFileType) {
        firmware_.endSeen = true;
        restartAfterFirmware();
    }
}

void SimulatedKeyboard::restartAfterFirmware() {
    // The new version: the last data record's bytes when they are text, else a counted-up number.
    constexpr std::uint8_t kDataType = 0x00;
    std::string version;
    for (auto it = firmware_.records.rbegin(); it != firmware_.records.rend(); ++it) {
        if ((*it)[3] != kDataType) continue;
        // Skips the four header bytes and the trailing checksum. A stored record has at least 5
        // bytes, so the range is valid, and empty for a record without data.
        version.assign(it->begin() + 4, it->end() - 1);
        break;
    }
    const bool text = !version.empty() && std::all_of(version.begin(), version.end(), [](char c) {
        return c >= 0x20 && c < 0x7F;
    });
    if (!text) {
        char number[8];
        // Two digits, wrapping after 99: the seventh such flash gives 07, the hundredth 00.
        std::snprintf(number, sizeof number, "%02d", (++flashes_) % 100);
        version = std::string(kDefaultVersion);
        // Relies on kDefaultVersion containing "00"; without it find() returns npos and replace()
        // throws.
        version.replace(version.find("00"), 2, number);
    }
    state_->version.fill(0);
    std::copy_n(version.begin(), std::min(version.size(), state_->version.size()), state_->version.begin());
    if (wipeOnFlash_) {
        for (auto& slot : state_->slots) slot.clear();
        state_->light.fill(0);
    }
    // Before persist(), so that the file is saved without the dropped answers.
    unplugLocked();
    persist();
    if (!noReturn_) backAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(restartMs_);
}

// ---- inspection --------------------------------------------------------------------------------

std::vector<std::uint8_t> SimulatedKeyboard::slotRecords(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= kSlotCount) return {};
    // Returns a copy, which stays valid after the mutex is released. An index out of range looks
    // the same as an empty slot.
    return state_->slots[static_cast<std::size_t>(index)];
}

LightRecord SimulatedKeyboard::lightRecord() const {
    std::lock_guard lock(mutex_);
    return state_->light;
}

SimulatedKeyboard::Firmware SimulatedKeyboard::firmware() const {
    std::lock_guard lock(mutex_);
    return firmware_;
}

void SimulatedKeyboard::clearFirmware() {
    std::lock_guard lock(mutex_);
    firmware_ = Firmware{};
}

int SimulatedKeyboard::reportsReceived() const {
    std::lock_guard lock(mutex_);
    return reportsReceived_;
}

int SimulatedKeyboard::answersRead() const {
    std::lock_guard lock(mutex_);
    return answersRead_;
}

int SimulatedKeyboard::unreadAnswers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(state_->unread.size());
}

// ---- state file --------------------------------------------------------------------------------
//
//   zelvik-simulated-keyboard 1
//   version <62 bytes in hex>
//   light <9 bytes in hex>
//   slot <index> <the slot's records in hex>     (one line per slot that holds records)
//   answer <64 bytes in hex>                     (one line per answer not read yet, oldest first)

namespace {

// Reads the state without locking, so the caller must hold the mutex. Empty slots are left out,
// and parseState() restores them as empty.
std::string serialise(const SimulatedKeyboard::State& state) {
    std::ostringstream out;
    out << kStateHeader << '\n';
    out << "version " << toHex(state.version.data(), state.version.size()) << '\n';
    out << "light " << toHex(state.light.data(), state.light.size()) << '\n';
    for (int i = 0; i < kSlotCount; ++i) {
        const auto& records = state.slots[static_cast<std::size_t>(i)];
        if (!records.empty()) out << "slot " << i << ' ' << toHex(records.data(), records.size()) << '\n';
    }
    for (const Payload& answer : state.unread) out << "answer " << toHex(answer.data(), answer.size()) << '\n';
    return out.str();
}

// Fills a fresh state and gives it out only when the whole text is valid, so a damaged file never
// half-replaces the current memory. A repeated version, light or slot line overrides the earlier
// one, whereas answer lines add up.
std::optional<std::unique_ptr<SimulatedKeyboard::State>> parseState(std::istream& in) {
    auto state = std::make_unique<SimulatedKeyboard::State>();
    std::string line;
    // The comparison is exact; a carriage return at the end of the line would already make it
    // fail.
    if (!std::getline(in, line) || line != kStateHeader) return std::nullopt;
    bool haveVersion = false;
    bool haveLight = false;
    std::vector<std::uint8_t> bytes;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "version" || key == "light") {
            std::string hex;
            if (!(fields >> hex) || !fromHex(hex, bytes)) return std::nullopt;
            if (key == "version") {
                if (bytes.size() != state->version.size()) return std::nullopt;
                std::copy(bytes.begin(), bytes.end(), state->version.begin());
                haveVersion = true;
            } else {
                if (bytes.size() != state->light.size()) return std::nullopt;
                std::copy(bytes.begin(), bytes.end(), state->light.begin());
                haveLight = true;
            }
        } else if (key == "slot") {
            int index = -1;
            std::string hex;
            if (!(fields >> index >> hex) || index < 0 || index >= kSlotCount || !fromHex(hex, bytes)) {
                return std::nullopt;
            }
            // At most 5 * 64 = 320 bytes, and the records must also be sound for the index named
            // on the line, as they would be after a transfer.
            if (bytes.empty() || bytes.size() > static_cast<std::size_t>(kMaxRecordsPerSlot * kRecordSize) ||
                !soundSlot(index, bytes)) {
                return std::nullopt;
            }
            state->slots[static_cast<std::size_t>(index)] = bytes;
        } else if (key == "answer") {
            std::string hex;
            if (!(fields >> hex) || !fromHex(hex, bytes) || bytes.size() != kPayloadSize ||
                state->unread.size() >= SimulatedKeyboard::kMaxUnreadAnswers) {
                return std::nullopt;
            }
            Payload answer{};
            std::copy(bytes.begin(), bytes.end(), answer.begin());
            state->unread.push_back(answer);
        } else {
            return std::nullopt;
        }
    }
    // Slots and answers are optional, but both of these lines are required.
    if (!haveVersion || !haveLight) return std::nullopt;
    return state;
}

std::optional<std::unique_ptr<SimulatedKeyboard::State>> readStateFile(const std::filesystem::path& path) {
    std::error_code error;
    // A missing file is reported through `error` and ends here as well. The size is checked before
    // any content is read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxStateFileSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return parseState(in);
}

} // namespace

bool SimulatedKeyboard::saveState(const std::filesystem::path& path) const {
    std::string content;
    {
        std::lock_guard lock(mutex_);
        // Only the snapshot is taken under the mutex; the file is written after its release.
        content = serialise(*state_);
    }
    return writeFileAtomically(path, content).ok;
}

bool SimulatedKeyboard::loadState(const std::filesystem::path& path) {
    auto loaded = readStateFile(path);
    if (!loaded) return false;
    std::lock_guard lock(mutex_);
    // Parsed before locking and swapped in as a whole, so a failed load leaves the memory as it
    // was.
    state_ = std::move(*loaded);
    return true;
}

bool SimulatedKeyboard::attachStateFile(const std::filesystem::path& path) {
    std::error_code error;
    // An existing file takes precedence over the memory. When there is none the current memory is
    // kept, and the next persist() creates the file. A file that does not load is not attached, so
    // it is not overwritten.
    if (std::filesystem::exists(path, error) && !loadState(path)) return false;
    std::lock_guard lock(mutex_);
    stateFile_ = path;
    return true;
}

std::filesystem::path SimulatedKeyboard::lockFile() const {
    std::lock_guard lock(mutex_);
    if (stateFile_.empty()) return {};
    std::filesystem::path file = stateFile_;
    // Appended to the full name: kb.txt gives kb.txt.lock.
    file += ".lock";
    return file;
}

void SimulatedKeyboard::jobBegins() {
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        ++jobs_;
        // Stays set once a job has run; from then on closed() saves only while a job is active.
        sharedByJobs_ = true;
        file = stateFile_;
    }
    if (file.empty()) return;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return; // nothing saved yet: this memory is the keyboard's
    auto loaded = readStateFile(file);
    // An unreadable file leaves the memory in use as it stands.
    if (!loaded) return;
    std::lock_guard lock(mutex_);
    state_ = std::move(*loaded);
    // Memory and file agree at this point, so there is nothing to save yet.
    unreadChanged_ = false;
}

void SimulatedKeyboard::jobEnds() {
    std::lock_guard lock(mutex_);
    // Moved to the unread queue before saving, because late answers are not part of the file; the
    // next job then finds them there.
    releaseLateAnswers();
    if (unreadChanged_) persist();
    if (jobs_ > 0) --jobs_;
}

// Runs with the mutex held and therefore serialises the state directly; saveState() would take the
// mutex a second time. Without an attached file it only clears the change flag.
void SimulatedKeyboard::persist() {
    // The keyboard keeps its memory when unplugged; a failed save loses only this session's change,
    // and the exchange itself went through, so it is not reported as a transfer failure.
    if (!stateFile_.empty()) writeFileAtomically(stateFile_, serialise(*state_));
    unreadChanged_ = false;
}

} // namespace zelvik
