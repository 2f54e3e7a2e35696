/*
 * Tests the conversions between byte strings and UTF-16 text, the UTF-8 check and the lookup of
 * encoding names. The tests share no state; most walk a table of inputs with the exact result
 * expected. The last one joins the parts: a name goes through lookupEncoding, and the encoding it
 * returns drives encodeText and then decodeText.
 */
#include "xml/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvik {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, Utf8DecodingReplacesEachOffendingByte) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    // The number of U+FFFD is part of the contract: F4 90 80 80 gives four, one per byte, and the
    // z after a stray 80 is kept. The last case needs the s suffix, or its text would end at the
    // NUL.
    const Case cases[] = {
        {"plain ascii, longer than eight", u"plain ascii, longer than eight"},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\U0001F600"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"}, // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"a\x80z", u"a\uFFFDz"},
        {"\xE4\xB8", u"\uFFFD\uFFFD"}, // cut short at the end
        {"ab\0c"s, u"ab\0c"s},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << c.bytes;
    // Long texts are decoded in blocks: sequences that straddle a block boundary stay whole.
    std::string longBytes;
    std::u16string longText;
    // Each round adds 27 bytes that decode to 22 units. As 27 is odd, the sequences drift through
    // every offset of any block whose size is a power of two.
    for (int i = 0; i < 5000; ++i) {
        longBytes += "abcdefghijklmnopq\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\x80";
        longText += u"abcdefghijklmnopq\u00E9\u4E2D\U0001F600\uFFFD";
    }
    // Compared with == so that a failure does not print two texts of 110,000 units.
    EXPECT_TRUE(utf8ToUtf16(longBytes) == longText);
    std::string valid;
    // Only valid sequences here: a replaced byte would come back as EF BF BD and break the round
    // trip.
    for (int i = 0; i < 1000; ++i) valid += "0123456789abc\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(valid)), valid);
    EXPECT_EQ(utf16ToUtf8(u"\u00E9\u4E2D\U0001F600"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16ToUtf8(u"a\xD800z\xDC00"), "a\xEF\xBF\xBDz\xEF\xBF\xBD"); // lone surrogates
}

TEST(TextEncoding, Utf8DetectionIsStructural) {
    EXPECT_TRUE(looksLikeUtf8("plain"));
    EXPECT_TRUE(looksLikeUtf8("\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_TRUE(looksLikeUtf8("ok\0\x80"s)); // only up to the first NUL
    EXPECT_FALSE(looksLikeUtf8("\x80"));
    EXPECT_FALSE(looksLikeUtf8("\xC3"));
    EXPECT_FALSE(looksLikeUtf8("\xC3z"));
    EXPECT_FALSE(looksLikeUtf8("\xF8\x80\x80\x80\x80"));
}

TEST(TextEncoding, EncodingNamesIgnoreLetterCase) {
    struct Case {
        std::string name;
        EncodingKind kind;
        int codePage;
    };
    // An empty, unknown or overlong name is no error: it gives the same result as windows-1252.
    const Case cases[] = {
        {"UTF-8", EncodingKind::Utf8, 65001},      {"utf8", EncodingKind::Utf8, 65001},
        {"Unicode-1-1-UTF-8", EncodingKind::Utf8, 65001},
        {"UTF-16", EncodingKind::Utf16Le, 1200},   {"ucs-2", EncodingKind::Utf16Le, 1200},
        {"unicodeFFFE", EncodingKind::Utf16Be, 1201}, {"UTF-32", EncodingKind::Utf32Le, 12000},
        {"US-ASCII", EncodingKind::Iconv, 20127},  {"Latin1", EncodingKind::Iconv, 28591},
        {"windows-1252", EncodingKind::Ansi, 1252}, {"GBK", EncodingKind::Iconv, 936},
        {"chinese", EncodingKind::Iconv, 936},     {"GB18030", EncodingKind::Iconv, 54936},
        {"Big5", EncodingKind::Iconv, 950},        {"Shift_JIS", EncodingKind::Iconv, 932},
        {"EUC-KR", EncodingKind::Iconv, 51949},    {"koi8-r", EncodingKind::Iconv, 20866},
        {"", EncodingKind::Ansi, 1252},            {"no-such-encoding", EncodingKind::Ansi, 1252},
        {std::string(100, 'a'), EncodingKind::Ansi, 1252},
    };
    for (const Case& c : cases) {
        const Encoding e = lookupEncoding(c.name);
        EXPECT_EQ(e.kind, c.kind) << c.name;
        EXPECT_EQ(e.codePage, c.codePage) << c.name;
    }
}

TEST(TextEncoding, CodePagesConvertBothWaysAndReportLoss) {
    // The accented e exists in both single-byte code pages, the euro sign only in windows-1252 and
    // the Chinese character in neither, so windows-1252 loses one character and ISO-8859-1 two.
    const std::u16string text = u"A\u00E9\u20AC\u4E2D";
    struct Case {
        const char* name;
        std::string bytes; // of `text`
        bool lossy;
    };
    const Case cases[] = {
        {"windows-1252", "A\xE9\x80?", true},
        {"gbk", "A\xA8\xA6\x80\xD6\xD0", false},
        {"iso-8859-1", "A\xE9??", true},
        {"utf-16be", "\0A\0\xE9\x20\xAC\x4E\x2D"s, false},
        {"utf-32", "A\0\0\0\xE9\0\0\0\xAC\x20\0\0\x2D\x4E\0\0"s, false},
    };
    for (const Case& c : cases) {
        const Encoding e = lookupEncoding(c.name);
        bool lossy = false;
        EXPECT_EQ(encodeText(text, e, lossy), c.bytes) << c.name;
        EXPECT_EQ(lossy, c.lossy) << c.name;
        // A lossy result holds "?" where a character was, so it cannot decode to the original
        // text.
        if (!c.lossy) {
            EXPECT_EQ(decodeText(c.bytes, e), text) << c.name;
        }
    }
    // Every byte of windows-1252 survives a round trip, the five undefined ones included.
    std::string all;
    // Starts at 1, so the 255 bytes leave out NUL.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    bool lossy = false;
    EXPECT_EQ(encodeText(decodeText(all, Encoding{}), Encoding{}, lossy), all);
    EXPECT_FALSE(lossy);
}

} // namespace
} // namespace zelvik
