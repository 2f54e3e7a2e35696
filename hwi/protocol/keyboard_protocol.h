// The keyboard's description: its 216-slot key table, its 9-byte backlight record, and the exchanges
// that move both to and from the keyboard over a transport.
//
// Slot numbering: layer 1 keys 1..108 are table indexes 0..107, layer 2 keys 1..108 are 108..215. The
// table goes to the keyboard in index order.
#pragma once

#include "hwi/protocol/device_report.h"
#include "hwi/export.h"
#include "hwi/protocol/key_definition.h"
#include "hwi/protocol/keyboard_transport.h"
#include "hwi/notify_target.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelvik {

inline constexpr int kTableLayers = 2;
inline constexpr int kKeysPerLayer = 108;
inline constexpr int kSlotCount = kTableLayers * kKeysPerLayer;

// Every slot empty or owning one definition.
using KeyTable = std::array<std::unique_ptr<KeyDefinition>, kSlotCount>;
// The keyboard's backlight bytes; to the program red, green, blue of areas 1, 2 and 3.
using LightRecord = std::array<std::uint8_t, kLightRecordSize>;

// Table index of a slot, or -1 when the layer is not 1..2 or the key not 1..108.
constexpr int tableIndex(int layerNumber, int keyNumber) {
    if (layerNumber < 1 || layerNumber > kTableLayers || keyNumber < 1 || keyNumber > kKeysPerLayer) return -1;
    return (layerNumber - 1) * kKeysPerLayer + (keyNumber - 1);
}

// Decodes the keyboard's answer to a key table request, one payload at a time, into a table.
//
// A record replaces its slot's definition (the old one is destroyed as soon as the record arrives). A
// macro whose data length exceeds 56 bytes spans ceil(L / 56) reports; the following ones are taken
// unexamined as its continuation. A record naming no slot (layer not 1..2, key not 1..108) is skipped
// together with its continuation; one of an unknown kind, or whose counts its bytes cannot hold, leaves
// its slot empty. After each definition that reaches a slot, its progress is posted: the slot's table
// index, of kSlotCount. Payloads that are no record are skipped.
class ZELVIK_HWI_EXPORT KeyTableReader {
public:
    enum class Outcome { NeedMore, Finished };

    KeyTableReader(KeyTable& table, NotifyTarget* progress) : table_(table), progress_(progress) {}

    // Takes one 64-byte payload. Finished when it is the end marker (0xF6 in byte 0) outside a
    // continuation.
    Outcome feed(const std::uint8_t* payload);

private:
    KeyTable& table_;
    NotifyTarget* progress_;
    // A definition being collected across reports.
    std::unique_ptr<KeyDefinition> pending_;
    int pendingIndex_ = -1; // -1 while skipping a continuation that names no slot
    int continuationLeft_ = 0;
    std::vector<std::uint8_t> collected_;
};


// This keyboard. Uses (does not own) the transport; owns the key table and its definitions. Every
// exchange first drops input reports still waiting from an earlier one (KeyboardTransport::drainInput),
// so that an answer is only ever taken from what the keyboard sends after the request.
class ZELVIK_HWI_EXPORT KeyboardProtocol final {
public:
    // Upper bounds on answer reports, so that a keyboard that never sends its end marker (or answers
    // garbage for ever) ends the read in failure. A full table is at most 216 * 5 records.
    static constexpr int kMaxKeyTableAnswers = 4096;
    static constexpr int kMaxLightAnswers = 64;

    explicit KeyboardProtocol(KeyboardTransport& transport) : transport_(transport) {}
    KeyboardProtocol(const KeyboardProtocol&) = delete;
    KeyboardProtocol& operator=(const KeyboardProtocol&) = delete;


    // The definition in a slot, or nullptr when the slot is empty or the index is not 0..215.
    const KeyDefinition* definition(int index) const;
    // Replaces a slot's definition (nullptr empties it). Returns false for an index not 0..215.
    bool store(int index, std::unique_ptr<KeyDefinition> definition);
    // Empties every slot and zeroes the backlight record.
    void clear();

    LightRecord& lightRecord() { return light_; }
    const LightRecord& lightRecord() const { return light_; }

    // Sends the key table: request 0xF1, each slot's records (an empty slot as 00 F0 layer key 00 00...;
    // a macro without data sends nothing) and the end marker. Posts the progress after each slot (its table
    // index, of kSlotCount). Stops at the first failed write (no end marker then). Returns whether every
    // report, the end marker included, went out; false also when a stored definition cannot be encoded.
    bool writeKeyTable(NotifyTarget* progress);

    // Requests the key table (0xF2) and decodes answers (KeyTableReader) until the end marker.
    // Returns false when the request or a read fails or no end marker comes within
    // kMaxKeyTableAnswers reports; slots received before that keep their new definitions.
    bool readKeyTable(NotifyTarget* progress);

    // Sends the backlight record: 0xE1, the 0xE0 record, the 0xE6 end marker. Returns whether all
    // three went out; stops at the first failure.
    bool writeLightRecord();

    // Requests the backlight record (0xE2); every 0xE0 answer overwrites the record, 0xE6 ends.
    // Returns false when the request or a read fails or no end comes within kMaxLightAnswers reports.
    bool readLightRecord();

private:
    bool send(const DeviceReport& report) { return transport_.writeReport(report.data(), kReportSize); }

    KeyboardTransport& transport_;
    KeyTable table_;
    LightRecord light_{};
};

} // namespace zelvik
