// Firmware download: an Intel HEX text sent to the keyboard one record per report.
//
// Each line is ":" followed by hexadecimal digit pairs: count, address high, address low, type, count
// data bytes, checksum (all bytes sum to 0 modulo 256). A line ends at CR LF, CR or LF. The text ends
// at its first zero byte, at its given length, or at its first empty line, whichever comes first.
// The whole text is checked before the first record goes out, so a damaged file never leaves the
// keyboard with half an image.
#pragma once

#include "hwi/export.h"
#include "hwi/protocol/keyboard_transport.h"
#include "hwi/notify_target.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvik {

// Progress is posted on this scale: steps 1..150 of 150.
inline constexpr int kFirmwareProgressScale = 150;
// Lines must be shorter than this (characters, the ":" included, the line end not).
inline constexpr int kMaxFirmwareLineLength = 1000;

enum class FirmwareProblem {
    None,
    Empty,         // no text, or it starts with its end
    NoColon,       // a line does not start with ":"
    OddDigits,     // an odd number of characters after ":"
    NotHex,        // a character after ":" is no hexadecimal digit
    CountMismatch, // the byte count does not match the line's length (or the line is too short)
    BadChecksum,   // the bytes do not sum to 0 modulo 256
    LineTooLong,   // 1000 characters or more
    RecordTooLong, // more than 62 bytes: it would not fit one report (more than 57 data bytes)
};

struct FirmwareCheck {
    FirmwareProblem problem = FirmwareProblem::None;
    int line = 0;    // 1-based line of the problem; 0 when there is none
    int records = 0; // records that would be sent (lines before the end)
    bool ok() const { return problem == FirmwareProblem::None; }
};

// Checks a firmware text without sending anything. `text` may be nullptr (Empty).
ZELVIK_HWI_EXPORT FirmwareCheck checkFirmwareText(const char* text, std::size_t length);

// The bytes a line's hexadecimal digits spell (the text after ":"). Digits that are not hexadecimal
// count as 0, and a trailing single digit is dropped; checkFirmwareText refuses such lines anyway.
ZELVIK_HWI_EXPORT std::vector<std::uint8_t> decodeFirmwareLine(const char* afterColon, std::size_t length);

// Checks the text, drops input still waiting from an earlier exchange, then sends one report per
// record: payload 00 3A followed by the record's bytes and zeros. After each record, progress
// V = 150 * records sent / line ends in the text (capped at 150) is posted when it grew. Returns false, having sent nothing, when the check fails; false at once when a
// write fails (the records before it stay sent); true when every record went out.
ZELVIK_HWI_EXPORT bool downloadFirmware(KeyboardTransport& transport, const char* text, std::size_t length,
                                        NotifyTarget* progress);

} // namespace zelvik
