// Character-level helpers for the configuration's UTF-8 texts: lengths and cuts count characters (code
// points), never split one, and accept any bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelvik::utf8 {

inline bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline size_t length(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += !isContinuation(c);
    return n;
}

// s without its first n characters.
inline std::string_view dropFirst(std::string_view s, size_t n) {
    size_t i = 0;
    while (n > 0 && i < s.size()) {
        ++i;
        while (i < s.size() && isContinuation(s[i])) ++i;
        --n;
    }
    return s.substr(i);
}

// s without its last n characters.
inline std::string_view dropLast(std::string_view s, size_t n) {
    size_t end = s.size();
    while (n > 0 && end > 0) {
        --end;
        while (end > 0 && isContinuation(s[end])) --end;
        --n;
    }
    return s.substr(0, end);
}

} // namespace zelvik::utf8
