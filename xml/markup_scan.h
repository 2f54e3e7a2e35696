// Character-level scanning shared by the parser, the attribute reader and encoding detection.
// Internal to xml/.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelvik::markup {

// Character classes of the ASCII range, one table lookup per character in the scanning loops.
enum : uint8_t { kSpace = 1, kEndsElementName = 2, kEndsAttributeName = 4 };

struct ClassTable {
    uint8_t bits[128] = {};
    constexpr ClassTable() {
        for (const char c : {' ', '\t', '\r', '\n'}) bits[static_cast<int>(c)] = kSpace | kEndsElementName | kEndsAttributeName;
        for (const char c : {'/', '>'}) bits[static_cast<int>(c)] = kEndsElementName | kEndsAttributeName;
        for (const char c : {'=', '?'}) bits[static_cast<int>(c)] = kEndsAttributeName;
    }
};
inline constexpr ClassTable kClasses;

inline bool hasClass(char16_t c, uint8_t bits) { return c < 128 && (kClasses.bits[c] & bits) != 0; }

inline bool isSpace(char16_t c) { return hasClass(c, kSpace); }

// Equality of two texts; names are compared often enough for the byte comparison to matter.
inline bool sameText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A "<" followed by one of these starts a start tag: a letter, ":", "_" or anything above "z".
inline bool startsTagName(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u':' || c == u'_' || c > u'z';
}

// Element names end at white space, "/" or ">".
inline bool endsElementName(char16_t c) { return hasClass(c, kEndsElementName); }

// Attribute names end at white space, "/", "=", ">" or "?".
inline bool endsAttributeName(char16_t c) { return hasClass(c, kEndsAttributeName); }

// Attribute names are scanned eight characters at a time where SSE2 is there (every x86-64):
// reading a settings file spends much of its time there.
#if defined(__SSE2__)
inline __m128i load8Units(const char16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline int firstSet(int mask) { return __builtin_ctz(static_cast<unsigned>(mask)) / 2; }
#endif

// Position of the first `c` at or after `from`, or -1. (Searches here mostly end within a few
// characters, where eight-at-a-time blocks measured slower than this loop.)
inline int32_t find(const char16_t* t, int32_t from, int32_t n, char16_t c) {
    for (int32_t i = from; i < n; ++i)
        if (t[i] == c) return i;
    return -1;
}

// End of an attribute name starting at `from`: the first character that ends it, or `end`.
inline int32_t attributeNameEnd(const char16_t* t, int32_t from, int32_t end) {
    int32_t i = from;
#if defined(__SSE2__)
    // Every character that ends a name is below "@"; letters are above it. A block without any
    // character below "@" (read as signed, so units from 8000 hex count as below) is skipped
    // whole; otherwise the candidate is checked and the scan goes on after it.
    const __m128i limit = _mm_set1_epi16(0x40);
    while (i + 8 <= end) {
        const int mask = _mm_movemask_epi8(_mm_cmplt_epi16(load8Units(t + i), limit));
        if (mask == 0) {
            i += 8;
            continue;
        }
        i += firstSet(mask);
        if (endsAttributeName(t[i])) return i;
        ++i;
    }
#endif
    while (i < end && !endsAttributeName(t[i])) ++i;
    return i;
}

// Position of the first `a` directly followed by `b`, or -1.
inline int32_t findPair(const char16_t* t, int32_t from, int32_t n, char16_t a, char16_t b) {
    for (int32_t i = from; i + 1 < n; ++i)
        if (t[i] == a && t[i + 1] == b) return i;
    return -1;
}

// Position of the first `a` `b` `c` sequence, or -1.
inline int32_t findTriple(const char16_t* t, int32_t from, int32_t n, char16_t a, char16_t b, char16_t c) {
    for (int32_t i = from; i + 2 < n; ++i)
        if (t[i] == a && t[i + 1] == b && t[i + 2] == c) return i;
    return -1;
}

// One attribute as found in a tag: name [nameBegin, nameEnd); value [valueBegin, valueEnd)
// without quotes. Without "=" the value is empty at nameEnd.
struct AttributeSpan {
    int32_t nameBegin = 0;
    int32_t nameEnd = 0;
    int32_t valueBegin = 0;
    int32_t valueEnd = 0;
    int32_t end = 0;     // just after the attribute as written (after a closing quote)
    char16_t quote = 0;  // '"' or '\'' for a quoted value, 0 otherwise
    bool hasEquals = false;
};

// The one reading of a tag's inside that the parser (where does the tag end?) and the attribute
// reader and writer (where is each attribute?) share, so that they can never disagree about
// what is quoted. From `begin`: white space; a name up to white space, "/", "=", ">" or "?";
// optionally "=" with white space around it and a value, double-quoted, single-quoted, or
// unquoted up to the next white space or ">". A "=" without a name still takes its value; other
// characters that start no name are skipped. Calls visit(span) for each named attribute until it
// returns true.
//
// Returns where the walk stopped: the first ">" outside a value, `end` when there is none (or
// when visit stopped it), or -1 when a quoted value is still open at `end`.
template <typename Visit>
int32_t walkTag(const char16_t* t, int32_t begin, int32_t end, Visit&& visit) {
    int32_t i = begin;
    for (;;) {
        while (i < end && isSpace(t[i])) ++i;
        if (i >= end) return end;
        const char16_t c = t[i];
        if (c == u'>') return i;
        AttributeSpan a;
        a.nameBegin = i;
        i = attributeNameEnd(t, i, end);
        a.nameEnd = i;
        if (a.nameEnd == a.nameBegin && c != u'=') {
            ++i; // a stray "/" or "?"
            continue;
        }
        a.valueBegin = a.valueEnd = a.end = a.nameEnd;
        int32_t j = i;
        while (j < end && isSpace(t[j])) ++j;
        if (j < end && t[j] == u'=') {
            a.hasEquals = true;
            ++j;
            while (j < end && isSpace(t[j])) ++j;
            if (j < end && (t[j] == u'"' || t[j] == u'\'')) {
                a.quote = t[j];
                a.valueBegin = j + 1;
                const int32_t k = find(t, a.valueBegin, end, a.quote);
                if (k < 0) return -1;
                a.valueEnd = k;
                a.end = k + 1;
            } else {
                a.valueBegin = j;
                int32_t k = j;
                while (k < end && !isSpace(t[k]) && t[k] != u'>') ++k;
                a.valueEnd = a.end = k;
            }
            i = a.end;
        }
        if (a.nameEnd > a.nameBegin && visit(a)) return end;
    }
}

// Position of the ">" that ends a start tag whose inside begins at `from` (after the name), or
// -1 when the text ends first.
inline int32_t findStartTagEnd(const char16_t* t, int32_t from, int32_t n) {
    const int32_t stop = walkTag(t, from, n, [](const AttributeSpan&) { return false; });
    return stop < n ? stop : -1;
}

// Calls visit(span) for every attribute in [begin, end), in order, until it returns true.
template <typename Visit>
void scanAttributes(const char16_t* t, int32_t begin, int32_t end, Visit&& visit) {
    walkTag(t, begin, end, visit);
}

} // namespace zelvik::markup
