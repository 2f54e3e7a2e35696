// Feeds arbitrary keyboard answers to the key table, backlight and version reads. The input is a run
// of answers, each one length byte (taken modulo 65, so reads can come up short) and that many bytes.
// Checks that every definition decoded from the answers encodes again, and that its records are
// stable: decoding and encoding them once more gives the same bytes. (A decoded definition need not
// give back the very bytes received: a continuous definition without codes, for one, is sent without
// its interval.)
#include "hwi/protocol/key_configuration_vector.h"
#include "hwi/protocol/keyboard_protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace zelvik;

namespace {

class FuzzTransport final : public KeyboardTransport {
public:
    FuzzTransport(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

protected:
    bool sendReport(const std::uint8_t*) override { return true; }
    int receivePayload(std::uint8_t* payload, int timeoutMs) override {
        // Nothing is left over from earlier exchanges: every input is an answer to a request.
        if (timeoutMs == 0) return 0;
        if (position_ >= size_) return 0; // time-out
        const std::size_t wanted = data_[position_] % 65;
        ++position_;
        const std::size_t length = std::min(wanted, size_ - position_);
        std::memcpy(payload, data_ + position_, length);
        position_ += length;
        return static_cast<int>(length);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

std::vector<std::uint8_t> encode(const KeyDefinition& definition) {
    const int size = definition.toDeviceBytes(nullptr, 0);
    if (size < 0) std::abort(); // decoded definitions always fit the records
    std::vector<std::uint8_t> records(static_cast<std::size_t>(size), 0);
    if (size > 0 && definition.toDeviceBytes(records.data(), records.size()) != size) std::abort();
    return records;
}

void checkRoundTrip(const KeyDefinition* definition) {
    if (definition == nullptr) return;
    const std::vector<std::uint8_t> records = encode(*definition);
    if (records.empty()) return;
    auto again = zelvik::makeKeyDefinition(definition->kind(), definition->keyNumber(), definition->layerNumber());
    if (!again || !again->fromDeviceBytes(records.data(), zelvik::kRecordSize, static_cast<int>(records.size()))) {
        std::abort();
    }
    if (encode(*again) != records) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzTransport transport(data, size);
    KeyboardProtocol keyboard(transport);
    keyboard.readKeyTable(nullptr);
    for (int index = 0; index < zelvik::kSlotCount; ++index) checkRoundTrip(keyboard.definition(index));
    keyboard.writeKeyTable(nullptr);
    keyboard.readLightRecord();
    wchar_t version[zelvik::kVersionTextLength];
    transport.readVersion(version);
    return 0;
}
