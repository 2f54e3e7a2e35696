/*
 * Converts between the bytes of a file and UTF-16 text, in both directions. decodeText and
 * encodeText switch on the encoding's kind: UTF-8, UTF-16 and little-endian UTF-32 have their own
 * loops, windows-1252 uses a table, and the rest goes to iconv, or to windows-1252 when iconv has
 * no such converter. Errors do not stop a conversion; replacement characters take the place of
 * what cannot be converted. The `lossy` flag is set here but never cleared, so a caller must start
 * it at false, and the Unicode kinds with their own loops leave it alone.
 */
#include "xml/text_encoding.h"

#include "base/windows1252.h"

#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace zelvik {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Eight bytes at a time while they are all ASCII: settings files are almost entirely ASCII, so
// this loop carries most of the conversion work.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The pointer may have any alignment, so the bytes are copied rather than read through a cast
// pointer. Byte order does not matter to the ASCII test, as kHighBits is the same in each byte.
inline uint64_t load8(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}


// Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
inline bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Each byte yields exactly one UTF-16 unit, so the result can be sized up front.
std::u16string decodeCp1252(std::string_view bytes) {
    std::u16string out;
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = fromWindows1252(b);
    }
    return out;
}

std::string encodeCp1252(std::u16string_view text, bool& lossy) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // In these two ranges the byte equals the code point. U+0080 to U+009F are left out
        // because windows-1252 puts other characters at those bytes; they go through the table
        // search like everything else.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char mapped = '?';
        bool found = false;
        for (size_t k = 0; k < kWindows1252High.size() && !found; ++k) {
            if (kWindows1252High[k] == c) {
                // The table starts at byte 0x80, so an entry at index 5 is written as 0x85.
                mapped = static_cast<char>(0x80 + k);
                found = true;
            }
        }
        if (!found) {
            lossy = true;
            // A surrogate pair is one character: one "?" for both halves.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000)
                ++i;
        }
        out.push_back(mapped);
    }
    return out;
}

// Units are taken as they stand: unpaired surrogates are kept, and a byte order mark comes out as
// U+FEFF. An odd last byte is dropped by the division. The bytes 41 00 give U+0041 in
// little-endian order and U+4100 in big-endian order.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.resize(bytes.size() / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned lo = p[2 * i + (bigEndian ? 1 : 0)];
        const unsigned hi = p[2 * i + (bigEndian ? 0 : 1)];
        out[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    return out;
}

// The inverse of decodeUtf16; it adds no byte order mark. encodeWithIconv also uses it to prepare
// its input.
std::string encodeUtf16(std::u16string_view text, bool bigEndian) {
    std::string out;
    out.resize(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char lo = static_cast<char>(text[i] & 0xFF);
        const char hi = static_cast<char>(text[i] >> 8);
        out[2 * i] = bigEndian ? hi : lo;
        out[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

std::u16string decodeUtf32Le(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // One to three bytes left over at the end are ignored.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const char32_t cp = char32_t{p[i]} | char32_t{p[i + 1]} << 8 | char32_t{p[i + 2]} << 16 |
                            char32_t{p[i + 3]} << 24;
        // Surrogate values are not characters in UTF-32. Passed on, two of them could join into a
        // pair that the input never contained.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
            out.push_back(kReplacement);
        else
            appendCodePoint(cp, out);
    }
    return out;
}

std::string encodeUtf32Le(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 4);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Each half carries ten bits. For D83D DE00: 0x3D << 10 is 0xF400, plus 0x10000 is
            // 0x1F400, plus 0x200 is U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // Only a surrogate without its partner gets here.
            cp = kReplacement;
        }
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((cp >> shift) & 0xFF));
    }
    return out;
}

// iconv handles every other code page. UTF-16LE on our side keeps the byte order explicit.
class IconvHandle {
public:
    // Owns the conversion descriptor. iconv_open reports failure as -1 cast to iconv_t, so ok()
    // must be checked before get() is used, and copying is forbidden because two owners would
    // close the same descriptor twice.
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (ok()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Returns false only when iconv does not know `name`, and then leaves `out` untouched so that
// decodeText can fall back. Bad input still returns true, with replacement characters in the text.
bool decodeWithIconv(std::string_view bytes, const char* name, std::u16string& out) {
    IconvHandle cd("UTF-16LE", name);
    if (!cd.ok()) return false;
    std::string buffer;
    // All output goes into this one buffer: 10 input bytes get 56 bytes of room.
    buffer.resize(bytes.size() * 4 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    auto emitReplacement = [&] {
        if (outLeft < 2) return;
        // U+FFFD in little-endian order, matching the converter's output.
        outPtr[0] = static_cast<char>(0xFD);
        outPtr[1] = static_cast<char>(0xFF);
        outPtr += 2;
        outLeft -= 2;
    };
    while (inLeft > 0) {
        // iconv advances both pointers and both counts itself. After an error they stand at the
        // offending input, with everything before it already written, so the loop can resume from
        // there.
        const size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Undecodable or truncated input: one replacement character per byte skipped.
            emitReplacement();
            ++in;
            --inLeft;
        } else {
            break; // E2BIG cannot happen with four output bytes per input byte and a margin
        }
    }
    // A call without input makes the converter write what it still holds back, as some do with a
    // character that might combine with the next. Without it the end of the text could be lost.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    buffer.resize(buffer.size() - outLeft);
    out = decodeUtf16(buffer, false);
    return true;
}

// Unlike the decoder, this one works through a fixed chunk, so a full output buffer is a normal
// event here. It returns false only when there is no converter, before `out` or `lossy` is
// changed.
bool encodeWithIconv(std::u16string_view text, const char* name, std::string& out, bool& lossy) {
    IconvHandle cd(name, "UTF-16LE");
    if (!cd.ok()) return false;
    const std::string in16 = encodeUtf16(text, false);
    char* in = const_cast<char*>(in16.data());
    size_t inLeft = in16.size();
    out.clear();
    std::string chunk(65536, '\0');
    // One iconv call into an empty chunk. Whatever was produced is appended even when the call
    // fails, since the characters before the failure are good. errno is saved first because append
    // may change it.
    auto run = [&](char** inPtr, size_t* inCount) {
        char* outPtr = chunk.data();
        size_t outLeft = chunk.size();
        const size_t r = iconv(cd.get(), inPtr, inCount, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk.data(), chunk.size() - outLeft);
        return r == static_cast<size_t>(-1) ? error : 0;
    };
    while (inLeft > 0) {
        const int error = run(&in, &inLeft);
        // E2BIG means that the chunk was full; it has been emptied, so the next call carries on
        // with the remaining input.
        if (error == 0 || error == E2BIG) continue;
        if (error != EILSEQ && error != EINVAL) break;
        // A character the target cannot represent: "?" stands for it (a surrogate pair is one
        // character), as the Windows conversion's default character does.
        lossy = true;
        out.push_back('?');
        // Counted in bytes: one UTF-16 unit, or two units for a complete pair.
        size_t skip = 2;
        if (inLeft >= 4) {
            // The casts to unsigned char matter where char is signed; a negative low byte would
            // otherwise fill the upper bits with ones.
            const unsigned unit = static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(in[1]) << 8;
            const unsigned next = static_cast<unsigned char>(in[2]) | static_cast<unsigned char>(in[3]) << 8;
            if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) skip = 4;
        }
        skip = skip < inLeft ? skip : inLeft;
        in += skip;
        inLeft -= skip;
    }
    run(nullptr, nullptr); // back to the initial shift state (stateful encodings)
    return true;
}

} // namespace

namespace {

// Decodes from bytes[i] on until at least `stop` bytes are consumed (a sequence may run past it)
// or the input ends, writing to dst; returns the new position and advances dst.
size_t decodeUtf8(const unsigned char* p, size_t n, size_t i, size_t stop, char16_t*& dst) {
    // Room is checked against n, not stop, so a character that straddles a block border is decoded
    // whole. No branch writes more units than it consumes bytes, so dst needs at most one unit per
    // byte consumed.
    while (i < stop) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time, widened with zeros.
        if (i + 16 <= n) {
            const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            // The mask gathers the top bit of each byte; zero means all sixteen are ASCII.
            if (_mm_movemask_epi8(bytes16) == 0) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(bytes16, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(bytes16, zero));
                dst += 16;
                i += 16;
                continue;
            }
        }
#endif
        // Serves the short stretches that the sixteen-byte step cannot take, and builds without
        // SSE2.
        if (i + 8 <= n && (load8(p + i) & kHighBits) == 0) {
            for (int k = 0; k < 8; ++k) dst[k] = p[i + k];
            dst += 8;
            i += 8;
            continue;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *dst++ = b;
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t len = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, so they keep len at 0 and count as
        // invalid, as do stray continuation bytes and 0xF5 upward.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        }
        bool valid = len != 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            valid = isContinuation(p[i + k]);
            // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29
            // is 0xE9, "é".
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (valid) {
            // Overlong forms, surrogates and values past U+10FFFF.
            if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                (cp >= 0xD800 && cp < 0xE000))
                valid = false;
        }
        if (!valid) {
            *dst++ = kReplacement;
            // Only one byte is skipped, so the bytes after it are judged afresh and valid text is
            // not swallowed: E2 82 41 gives two replacement characters and then "A".
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            *dst++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += len;
    }
    return i;
}

} // namespace

// Appends after whatever `out` already holds.
void appendUtf8ToUtf16(std::string_view bytes, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // At most one unit per byte. Large texts go through a small buffer, which spares clearing
    // the whole result before it is written.
    constexpr size_t kBlock = 8192;
    if (n <= kBlock) {
        const size_t base = out.size();
        out.resize(base + n);
        char16_t* dst = out.data() + base;
        decodeUtf8(p, n, 0, n, dst);
        // Cuts off the units that multi-byte characters did not need; the difference includes the
        // earlier content.
        out.resize(static_cast<size_t>(dst - out.data()));
        return;
    }
    out.reserve(out.size() + n);
    char16_t buffer[kBlock + 32]; // the wide steps may run up to 16 bytes past a block
    for (size_t i = 0; i < n;) {
        char16_t* dst = buffer;
        // The next block starts where decoding really stopped. With 8,191 bytes consumed, a wide
        // step may still add 16, making 8,207 units, which fits the 8,224 of the buffer.
        i = decodeUtf8(p, n, i, std::min(n, i + kBlock), dst);
        out.append(buffer, static_cast<size_t>(dst - buffer));
    }
}

std::u16string utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    appendUtf8ToUtf16(bytes, out);
    return out;
}

void appendUtf16ToUtf8(std::u16string_view text, std::string& out) {
    const size_t n = text.size();
    const size_t base = out.size();
    // Exact size first: it spares clearing three bytes per character that are mostly not used.
    size_t length = 0;
    // Each half of a surrogate pair counts as three bytes, though the pair is written as four. The
    // sum is therefore an upper limit, exact for text without pairs, and the last resize trims the
    // rest. A lone surrogate does take three, as U+FFFD.
    for (const char16_t c : text) length += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
    out.resize(base + length);
    char* dst = out.data() + base;
    const char16_t* s = text.data();
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Eight ASCII units at a time, narrowed to bytes.
        if (i + 8 <= n) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // A unit is ASCII when no bit of 0xFF80 is set; the mask is 0xFFFF only if that holds
            // for all eight.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                                  _mm_setzero_si128())) == 0xFFFF) {
                // Stores just eight bytes, so it stays within the computed length.
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(units, units));
                dst += 8;
                i += 8;
                continue;
            }
        }
#endif
        const char16_t c = s[i];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = c;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            i += 2;
        } else {
            if (c >= 0xD800 && c < 0xE000) cp = kReplacement;
            ++i;
        }
        // The size of the code point decides the number of bytes. U+20AC takes three: 0x20AC >> 12
        // is 2, giving E2, then the next two groups of six bits give 82 and AC.
        if (cp < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (cp >> 6));
            *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *dst++ = static_cast<char>(0xE0 | (cp >> 12));
            *dst++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *dst++ = static_cast<char>(0xF0 | (cp >> 18));
            *dst++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *dst++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(dst - out.data()));
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    appendUtf16ToUtf8(text, out);
    return out;
}

// A check of the byte pattern, looser than decodeUtf8: overlong forms and encoded surrogates pass.
// Empty and pure ASCII input count as UTF-8. A windows-1252 "é", byte E9, followed by a plain
// letter fails, because the letter is no continuation byte.
bool looksLikeUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        // A zero byte ends the check with a yes; nothing after it is examined.
        if (b == 0) return true;
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        if (b >= 0xC0 && b <= 0xDF)
            len = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            len = 3;
        else if (b >= 0xF0 && b <= 0xF7)
            len = 4;
        else
            return false;
        // A sequence cut off by the end of the input counts as a no, so a sample should not end
        // inside a character.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k)
            if (!isContinuation(p[i + k])) return false;
        i += len;
    }
    return true;
}

std::u16string decodeText(std::string_view bytes, const Encoding& encoding) {
    switch (encoding.kind) {
    case EncodingKind::Utf8:
        return utf8ToUtf16(bytes);
    case EncodingKind::Utf16Le:
        return decodeUtf16(bytes, false);
    case EncodingKind::Utf16Be:
        return decodeUtf16(bytes, true);
    case EncodingKind::Utf32Le:
        return decodeUtf32Le(bytes);
    case EncodingKind::Iconv: {
        std::u16string out;
        if (decodeWithIconv(bytes, encoding.iconvName, out)) return out;
        break; // no converter for this code page here: the ANSI stand-in
    }
    case EncodingKind::Ansi:
        break;
    }
    // Reached for Ansi and for an iconv name without a converter.
    return decodeCp1252(bytes);
}

std::string encodeText(std::u16string_view text, const Encoding& encoding, bool& lossy) {
    switch (encoding.kind) {
    case EncodingKind::Utf8:
        return utf16ToUtf8(text);
    case EncodingKind::Utf16Le:
        return encodeUtf16(text, false);
    case EncodingKind::Utf16Be:
        return encodeUtf16(text, true);
    case EncodingKind::Utf32Le:
        return encodeUtf32Le(text);
    case EncodingKind::Iconv: {
        std::string out;
        // When this fails, `lossy` is still as the caller passed it, and the windows-1252 encoder
        // below decides whether anything was lost.
        if (encodeWithIconv(text, encoding.iconvName, out, lossy)) return out;
        break;
    }
    case EncodingKind::Ansi:
        break;
    }
    return encodeCp1252(text, lossy);
}

} // namespace zelvik
