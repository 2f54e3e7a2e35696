/*
 * Carries out the request and answer exchanges that move the key table and the backlight record
 * over the transport. Writing encodes the slots in index order into one reused report, and reading
 * passes each payload to a KeyTableReader, which puts decoded definitions straight into the
 * protocol object's own table. The reader keeps state between payloads, because a long macro
 * arrives in several reports and is decoded only when the last one is in. Each exchange drains
 * stale input before its first report.
 */
#include "hwi/protocol/keyboard_protocol.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zelvik {

namespace {

constexpr int kMacroLengthOffset = 7;

// Number of reports a record occupies: a macro with more than 56 data bytes spans several.
int reportsOfRecord(const std::uint8_t* payload) {
    if (payload[kRecordKindOffset] != DefineMacro) return 1;
    const int length = payload[kMacroLengthOffset];
    if (length <= MacroKeyDefinition::kDataPerRecord) return 1;
    // Rounds up: 150 data bytes give (150 + 55) / 56 = 3 reports, and the largest length a byte
    // holds, 255, gives 5.
    return (length + MacroKeyDefinition::kDataPerRecord - 1) / MacroKeyDefinition::kDataPerRecord;
}

} // namespace

KeyTableReader::Outcome KeyTableReader::feed(const std::uint8_t* payload) {
    if (continuationLeft_ > 0) {
        // Taken unexamined: a continuation may hold any bytes, the end marker's included.
        if (pendingIndex_ >= 0) collected_.insert(collected_.end(), payload, payload + kPayloadSize);
        // The last continuation closes the macro. If decoding fails the slot stays empty, since it
        // was already emptied when the first report arrived.
        if (--continuationLeft_ == 0) {
            if (pendingIndex_ >= 0 &&
                pending_->fromDeviceBytes(collected_.data(), kRecordSize, static_cast<int>(collected_.size()))) {
                table_[static_cast<std::size_t>(pendingIndex_)] = std::move(pending_);
                notify(progress_, TransferProgress::slot(pendingIndex_, kSlotCount));
            }
            pending_.reset();
            pendingIndex_ = -1;
            collected_.clear();
        }
        return Outcome::NeedMore;
    }

    // Records carry 00 in byte 0, so this test cannot take one for the end marker. It must stay
    // below the continuation branch, whose payloads may start with any byte.
    if (payload[0] == command::EndKeyTable) return Outcome::Finished;
    if (payload[kCommandOffset] != command::KeyRecord) return Outcome::NeedMore;

    const int layer = payload[kRecordLayerOffset];
    const int key = payload[kRecordKeyOffset];
    const int kind = payload[kRecordKindOffset];
    const int index = tableIndex(layer, key);
    const int reports = reportsOfRecord(payload);

    if (index < 0) {
        // No slot for it; its continuation reports still belong to it.
        continuationLeft_ = reports - 1;
        pendingIndex_ = -1;
        return Outcome::NeedMore;
    }

    auto& slot = table_[static_cast<std::size_t>(index)];
    slot.reset();
    // A kind other than DefineMacro counts as one report, so returning early for an unknown kind
    // leaves no continuation unaccounted for.
    std::unique_ptr<KeyDefinition> definition = makeKeyDefinition(kind, key, layer);
    if (!definition) return Outcome::NeedMore; // unknown kind: the slot stays empty

    if (reports > 1) {
        pending_ = std::move(definition);
        pendingIndex_ = index;
        continuationLeft_ = reports - 1;
        // The whole first payload is kept, header included. Three reports therefore give 192
        // bytes, the whole number of records that fromDeviceBytes expects.
        collected_.assign(payload, payload + kPayloadSize);
        return Outcome::NeedMore;
    }
    if (definition->fromDeviceBytes(payload, kRecordSize, kRecordSize)) {
        slot = std::move(definition);
        notify(progress_, TransferProgress::slot(index, kSlotCount));
    }
    return Outcome::NeedMore;
}

const KeyDefinition* KeyboardProtocol::definition(int index) const {
    if (index < 0 || index >= kSlotCount) return nullptr;
    // The table keeps ownership; the pointer is good only until the slot is stored to, cleared or
    // read from the keyboard again.
    return table_[static_cast<std::size_t>(index)].get();
}

bool KeyboardProtocol::store(int index, std::unique_ptr<KeyDefinition> definition) {
    if (index < 0 || index >= kSlotCount) return false;
    table_[static_cast<std::size_t>(index)] = std::move(definition);
    return true;
}

void KeyboardProtocol::clear() {
    for (auto& slot : table_) slot.reset();
    light_.fill(0);
}

bool KeyboardProtocol::writeKeyTable(NotifyTarget* progress) {
    // One report buffer for the whole exchange. The end marker covers payload bytes 0..62 only, so its
    // byte 63 still holds what the previous report carried there.
    transport_.drainInput();
    DeviceReport report = makeRequest(command::BeginKeyTable);
    if (!send(report)) return false;

    std::vector<std::uint8_t> records;
    for (int index = 0; index < kSlotCount; ++index) {
        const KeyDefinition* definition = table_[static_cast<std::size_t>(index)].get();
        if (definition != nullptr) {
            // The first call only measures, the second encodes into a zeroed buffer of that size.
            // A size of 0 (a macro without data) sends no report, yet progress is still posted for
            // the slot.
            const int size = definition->toDeviceBytes(nullptr, 0);
            if (size < 0) return false;
            records.assign(static_cast<std::size_t>(size), 0);
            if (size > 0 && definition->toDeviceBytes(records.data(), records.size()) != size) return false;
            for (int offset = 0; offset < size; offset += kRecordSize) {
                report[0] = 0;
                std::memcpy(report.data() + 1, records.data() + offset, kRecordSize);
                if (!send(report)) return false;
            }
        } else {
            report.fill(0);
            report[1 + kCommandOffset] = command::KeyRecord;
            // Inverse of tableIndex: index 107 becomes layer 1 key 108, index 108 becomes layer 2
            // key 1.
            report[1 + kRecordLayerOffset] = static_cast<std::uint8_t>(index / kKeysPerLayer + 1);
            report[1 + kRecordKeyOffset] = static_cast<std::uint8_t>(index % kKeysPerLayer + 1);
            if (!send(report)) return false;
        }
        notify(progress, TransferProgress::slot(index, kSlotCount));
    }

    report[0] = 0;
    std::fill_n(report.begin() + 1, kKeyTableEndMarkerLength, command::EndKeyTable);
    return send(report);
}

bool KeyboardProtocol::readKeyTable(NotifyTarget* progress) {
    transport_.drainInput();
    if (!send(makeRequest(command::RequestKeyTable))) return false;
    // The reader works on the live table, not on a copy, so a read that fails midway leaves a mix
    // of new and earlier slots.
    KeyTableReader reader(table_, progress);
    for (int i = 0; i < kMaxKeyTableAnswers; ++i) {
        Payload payload{};
        // Set anew each round because readReport uses it both as the wanted and as the returned
        // length.
        int length = kPayloadSize;
        if (!transport_.readReport(payload.data(), length, kProtocolTimeLimit)) return false;
        if (reader.feed(payload.data()) == KeyTableReader::Outcome::Finished) return true;
    }
    return false;
}

bool KeyboardProtocol::writeLightRecord() {
    transport_.drainInput();
    if (!send(makeRequest(command::BeginLight))) return false;
    DeviceReport record = makeRequest(command::LightData);
    std::copy(light_.begin(), light_.end(), record.begin() + 1 + kLightDataOffset);
    if (!send(record)) return false;
    DeviceReport end{};
    std::fill_n(end.begin() + 1, kLightEndMarkerLength, command::EndLight);
    return send(end);
}

bool KeyboardProtocol::readLightRecord() {
    transport_.drainInput();
    if (!send(makeRequest(command::RequestLight))) return false;
    // Payloads that are neither data nor end marker are ignored, but they count towards the limit.
    for (int i = 0; i < kMaxLightAnswers; ++i) {
        Payload payload{};
        int length = kPayloadSize;
        if (!transport_.readReport(payload.data(), length, kProtocolTimeLimit)) return false;
        if (payload[kCommandOffset] == command::EndLight) return true;
        if (payload[kCommandOffset] == command::LightData) {
            std::copy_n(payload.begin() + kLightDataOffset, kLightRecordSize, light_.begin());
        }
    }
    return false;
}

} // namespace zelvik
