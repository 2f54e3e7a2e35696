// Text encodings of the XML engine: the document text is UTF-16; files and callers use bytes.
//
// UTF-8, UTF-16 and UTF-32 are converted by this module's own code. Other encodings are named
// through a table of encoding names (compared without regard to letter case) and converted with
// iconv. windows-1252 stands in for the Windows "ANSI code page": it is used for files that name
// no encoding (or an unknown one) and is converted by our own table, so it works even where iconv
// has no code page modules. Conversions never fail: input that cannot be decoded becomes U+FFFD,
// characters that the target cannot represent become "?" and are reported through `lossy`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvik {

// Appends one code point as UTF-16 (a surrogate pair above U+FFFF).
inline void appendCodePoint(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Appends the decimal digits of `value`, after a "-" when it is negative.
inline void appendDecimal(int64_t value, std::u16string& out) {
    char16_t digits[20];
    int n = 0;
    uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) out.push_back(u'-');
    while (n > 0) out.push_back(digits[--n]);
}

// The decimal digits of `value` as a new text.
inline std::u16string decimalText(int64_t value) {
    std::u16string out;
    appendDecimal(value, out);
    return out;
}

// How a named encoding is converted.
enum class EncodingKind : uint8_t {
    Ansi,    // windows-1252, our table (empty, unknown or over-long names end up here too)
    Utf8,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Iconv,   // any other code page of the table, through iconv
};

struct Encoding {
    EncodingKind kind = EncodingKind::Ansi;
    int codePage = 1252;         // the platform's number for the code page, for the record
    const char* iconvName = "";  // set for EncodingKind::Iconv
};

// Looks a name up in the encoding table (letter case ignored). An empty name, a name of 100
// characters or more, and a name not in the table give the ANSI stand-in.
Encoding lookupEncoding(std::string_view name);
Encoding lookupEncoding(std::u16string_view name);

// UTF-8 <-> UTF-16. Malformed UTF-8 (bad lead or continuation bytes, overlong forms, surrogates,
// values above U+10FFFF) decodes to one U+FFFD per offending byte; a lone surrogate encodes as
// U+FFFD. The appending forms add to `out` and let hot paths reuse one buffer.
std::u16string utf8ToUtf16(std::string_view bytes);
void appendUtf8ToUtf16(std::string_view bytes, std::u16string& out);
std::string utf16ToUtf8(std::u16string_view text);
void appendUtf16ToUtf8(std::u16string_view text, std::string& out);

// True when every byte of 80 hex or above starts a complete sequence of 2, 3 or 4 bytes (lead
// byte C0-F7 followed by the matching number of continuation bytes 80-BF), up to the first NUL
// byte or the end. This is the structural test used to detect UTF-8 in files without a declared
// encoding; it accepts some sequences that decoding later replaces.
bool looksLikeUtf8(std::string_view bytes);

// Converts bytes in `encoding` to UTF-16 (UTF-16 kinds take pairs of bytes, an odd last byte is
// dropped). Unconvertible input becomes U+FFFD.
std::u16string decodeText(std::string_view bytes, const Encoding& encoding);

// Converts UTF-16 text to bytes in `encoding`. Sets `lossy` when a character had no
// representation (never for the Unicode encodings, where a lone surrogate becomes U+FFFD).
std::string encodeText(std::u16string_view text, const Encoding& encoding, bool& lossy);

} // namespace zelvik
