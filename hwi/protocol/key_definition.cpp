#include "hwi/protocol/key_definition.h"

#include "hwi/protocol/device_report.h"

#include <algorithm>
#include <cstring>

namespace zelvik {

namespace {


// Plain record: count in byte 5, codes from byte 6.
constexpr int kPlainCountOffset = 5;
constexpr int kPlainCodesOffset = 6;
// Continuous record: interval in bytes 5 (high) and 6 (low), count in byte 7, codes from byte 8.
constexpr int kContinuousIntervalOffset = 5;
constexpr int kContinuousCountOffset = 7;
constexpr int kContinuousCodesOffset = 8;
// Macro record: cycles, delay flag and the whole data length in bytes 5..7, data from byte 8.
constexpr int kMacroCyclesOffset = 5;
constexpr int kMacroDelayFlagOffset = 6;
constexpr int kMacroLengthOffset = 7;
constexpr int kMacroDataOffset = 8;

std::uint8_t low8(int value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t high8of16(int value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }

} // namespace

KeyDefinition::~KeyDefinition() = default;

void KeyDefinition::writeHeader(std::uint8_t* record) const {
    record[0] = 0x00;
    record[kCommandOffset] = command::KeyRecord;
    record[kRecordLayerOffset] = low8(layerNumber_);
    record[kRecordKeyOffset] = low8(keyNumber_);
    record[kRecordKindOffset] = low8(kind_);
}

// ---- plain -------------------------------------------------------------------------------------

int PlainKeyDefinition::toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const {
    if (!fitsRecords()) return -1;
    if (destination == nullptr) return kRecordSize;
    if (capacity < static_cast<std::size_t>(kRecordSize)) return -1;
    writeHeader(destination);
    destination[kPlainCountOffset] = low8(codeCount());
    for (int i = 0; i < codeCount(); ++i) destination[kPlainCodesOffset + i] = low8(codes_[i]);
    return kRecordSize;
}

bool PlainKeyDefinition::fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) {
    codes_.clear();
    if (records == nullptr || recordSize != kRecordSize || total < kRecordSize) return false;
    const int count = records[kPlainCountOffset];
    if (count > kMaxCodes) return false;
    codes_.assign(records + kPlainCodesOffset, records + kPlainCodesOffset + count);
    return true;
}

// ---- continuous --------------------------------------------------------------------------------

int ContinuousKeyDefinition::toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const {
    if (!fitsRecords()) return -1;
    if (destination == nullptr) return kRecordSize;
    if (capacity < static_cast<std::size_t>(kRecordSize)) return -1;
    writeHeader(destination);
    // Without codes the keyboard gets zeros for the interval too: nothing would be typed anyway.
    if (codeCount() > 0) {
        destination[kContinuousIntervalOffset] = high8of16(interval_);
        destination[kContinuousIntervalOffset + 1] = low8(interval_);
        destination[kContinuousCountOffset] = low8(codeCount());
        for (int i = 0; i < codeCount(); ++i) destination[kContinuousCodesOffset + i] = low8(codes_[i]);
    }
    return kRecordSize;
}

bool ContinuousKeyDefinition::fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) {
    codes_.clear();
    interval_ = 0;
    if (records == nullptr || recordSize != kRecordSize || total < kRecordSize) return false;
    interval_ = records[kContinuousIntervalOffset] * 256 + records[kContinuousIntervalOffset + 1];
    const int count = records[kContinuousCountOffset];
    if (count > kMaxCodes) return false;
    codes_.assign(records + kContinuousCodesOffset, records + kContinuousCodesOffset + count);
    return true;
}

// ---- macro -------------------------------------------------------------------------------------

MacroKeyDefinition::MacroKeyDefinition(int keyNumber, int layerNumber, int cycles, int delayFlag,
                                 std::vector<int> codes, std::vector<int> delays)
    : KeyDefinition(keyNumber, layerNumber, DefineMacro), cycles_(cycles), delayFlag_(delayFlag),
      codes_(std::move(codes)), delays_(std::move(delays)) {
    delays_.resize(codes_.size(), 0);
}

int MacroKeyDefinition::dataLength() const {
    const int n = stepCount();
    if (n == 0) return 0;
    return delayFlag_ != 0 ? 4 * n - 3 : n;
}

bool MacroKeyDefinition::fitsRecords() const {
    if (dataLength() > kMaxDataBytes || cycles_ < 0 || cycles_ > kMaxCycles) return false;
    if (delayFlag_ == 0) return true;
    for (int j = 0; j + 1 < stepCount(); ++j) {
        if (delays_[static_cast<std::size_t>(j)] < 0 || delays_[static_cast<std::size_t>(j)] > kMaxDelay) return false;
    }
    return true;
}

int MacroKeyDefinition::toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const {
    if (!fitsRecords()) return -1;
    const int length = dataLength();
    const int recordCount = (length + kDataPerRecord - 1) / kDataPerRecord;
    const int needed = recordCount * kRecordSize;
    if (destination == nullptr) return needed;
    if (capacity < static_cast<std::size_t>(needed)) return -1;

    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(length));
    for (int j = 0; j < stepCount(); ++j) {
        data.push_back(low8(codes_[j]));
        if (delayFlag_ != 0 && j + 1 < stepCount()) {
            data.push_back(kDelayMarker);
            data.push_back(high8of16(delays_[j]));
            data.push_back(low8(delays_[j]));
        }
    }

    for (int r = 0; r < recordCount; ++r) {
        std::uint8_t* record = destination + r * kRecordSize;
        writeHeader(record);
        record[kMacroCyclesOffset] = low8(cycles_);
        record[kMacroDelayFlagOffset] = low8(delayFlag_);
        record[kMacroLengthOffset] = low8(length);
        const int start = r * kDataPerRecord;
        const int part = std::min(kDataPerRecord, length - start);
        std::memcpy(record + kMacroDataOffset, data.data() + start, static_cast<std::size_t>(part));
    }
    return needed;
}

bool MacroKeyDefinition::fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) {
    codes_.clear();
    delays_.clear();
    cycles_ = 0;
    delayFlag_ = 0;
    if (records == nullptr || recordSize != kRecordSize || total < kRecordSize) return false;
    cycles_ = records[kMacroCyclesOffset];
    delayFlag_ = records[kMacroDelayFlagOffset];
    const int length = records[kMacroLengthOffset];

    // Data: up to 56 bytes from each record, `length` in all. One record always offers its 56 data
    // bytes (a lone last step with delays reads its code from there even when the length says 0).
    const int recordCount = total / kRecordSize;
    if (length > recordCount * kDataPerRecord) return false;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max(length, kDataPerRecord)), 0);
    if (recordCount == 1) {
        std::memcpy(data.data(), records + kMacroDataOffset, kDataPerRecord);
    } else {
        for (int r = 0, done = 0; done < length; ++r) {
            const int part = std::min(kDataPerRecord, length - done);
            std::memcpy(data.data() + done, records + r * kRecordSize + kMacroDataOffset,
                        static_cast<std::size_t>(part));
            done += part;
        }
    }

    if (delayFlag_ == 0) {
        codes_.assign(data.begin(), data.begin() + length);
        delays_.assign(codes_.size(), 0);
        return true;
    }
    // (L - 1) / 4 + 1 with division toward zero: every step but the last takes four bytes.
    const int steps = (length - 1) / 4 + 1;
    codes_.assign(static_cast<std::size_t>(steps), 0);
    delays_.assign(static_cast<std::size_t>(steps), 0);
    for (int j = 0; j < steps; ++j) {
        codes_[j] = data[static_cast<std::size_t>(4 * j)];
        if (j + 1 < steps) {
            delays_[j] = 256 * data[static_cast<std::size_t>(4 * j + 2)] + data[static_cast<std::size_t>(4 * j + 3)];
        }
    }
    return true;
}

// ---- factory -----------------------------------------------------------------------------------

std::unique_ptr<KeyDefinition> makeKeyDefinition(int kind, int keyNumber, int layerNumber) {
    switch (kind) {
    case DefinePlain: return std::make_unique<PlainKeyDefinition>(keyNumber, layerNumber);
    case DefineContinuous: return std::make_unique<ContinuousKeyDefinition>(keyNumber, layerNumber);
    case DefineMacro: return std::make_unique<MacroKeyDefinition>(keyNumber, layerNumber);
    default: return nullptr;
    }
}

} // namespace zelvik
