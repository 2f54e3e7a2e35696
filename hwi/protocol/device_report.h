// The keyboard's report: 65 bytes on the wire, byte 0 the HID report number (always 0), bytes 1..64
// the payload. All offsets below are payload offsets; payload byte k is report byte k + 1.
#pragma once

#include <array>
#include <cstdint>

namespace zelvik {

inline constexpr int kReportSize = 65;
inline constexpr int kPayloadSize = 64;
inline constexpr int kRecordSize = kPayloadSize; // a key definition record fills one payload

using DeviceReport = std::array<std::uint8_t, kReportSize>;
using Payload = std::array<std::uint8_t, kPayloadSize>;

// Requests carry 0x00 in payload byte 0 and the command in payload byte 1.
inline constexpr int kCommandOffset = 1;

namespace command {
inline constexpr std::uint8_t KeyRecord = 0xF0;       // one key definition record (both directions)
inline constexpr std::uint8_t BeginKeyTable = 0xF1;   // host: a key table follows
inline constexpr std::uint8_t RequestKeyTable = 0xF2; // host: send me your key table
inline constexpr std::uint8_t EndKeyTable = 0xF6;     // marker, see below
inline constexpr std::uint8_t LightData = 0xE0;       // the backlight record (both directions)
inline constexpr std::uint8_t BeginLight = 0xE1;      // host: a backlight record follows
inline constexpr std::uint8_t RequestLight = 0xE2;    // host: send me your backlight record
inline constexpr std::uint8_t EndLight = 0xE6;        // marker, see below
inline constexpr std::uint8_t RequestVersion = 0xF9;  // host: send me your version text
inline constexpr std::uint8_t FirmwareLine = 0x3A;    // one firmware record (":")
} // namespace command

// End markers. The host ends a key table with 0xF6 in payload bytes 0..62 (byte 63 keeps whatever the
// previous report left there) and a backlight record with 0xE6 in all 64 payload bytes. The keyboard
// ends its key table answer with 0xF6 in payload byte 0 and its backlight answer with 0xE6 in byte 1.
inline constexpr int kKeyTableEndMarkerLength = 63;
inline constexpr int kLightEndMarkerLength = 64;

// Key definition record header.
inline constexpr int kRecordLayerOffset = 2;
inline constexpr int kRecordKeyOffset = 3;
inline constexpr int kRecordKindOffset = 4;

// Backlight record: its 9 bytes start at payload byte 2.
inline constexpr int kLightDataOffset = 2;
inline constexpr int kLightRecordSize = 9;

// Version answer: the text occupies payload bytes 2..63.
inline constexpr int kVersionTextOffset = 2;
inline constexpr int kVersionTextLength = 62;

// Firmware report: the decoded record starts at payload byte 2; 62 bytes fit.
inline constexpr int kFirmwareDataOffset = 2;
inline constexpr int kFirmwareDataCapacity = kPayloadSize - kFirmwareDataOffset;

// The time limit every protocol read passes; transports bound their reads themselves.
inline constexpr int kProtocolTimeLimit = 100000;

// A request report: report number 0, payload byte 0 = 0, payload byte 1 = the command.
inline DeviceReport makeRequest(std::uint8_t commandByte) {
    DeviceReport report{};
    report[1 + kCommandOffset] = commandByte;
    return report;
}

} // namespace zelvik
