// windows-1252, the stand-in for the system's ANSI code page: the keyboard's version text and XML
// files that name no encoding are read in it. Bytes 00-7F and A0-FF are the code points of the same
// value; 80-9F are the characters below. The five bytes the code page leaves undefined map to the
// C1 controls of the same value, as the system's converter does, so they survive a round trip.
#pragma once

#include <array>
#include <cstdint>

namespace zelvik {

inline constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The UTF-16 code unit of a windows-1252 byte (every character of the code page is one unit).
constexpr char16_t fromWindows1252(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

} // namespace zelvik
