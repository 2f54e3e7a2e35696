// The table of encoding names that a file may declare, with the code page each stands for and how
// we convert it. Names are stored in lower case and compared without regard to letter case. The
// code page numbers are the Windows ones, kept so that files declaring them behave alike on every
// platform; the iconv names are those glibc and GNU libiconv both know.
#include "xml/text_encoding.h"

#include <array>
#include <string_view>

namespace zelvik {
namespace {

// One accepted spelling of an encoding name. Rows are compile-time constants and their strings are
// literals, so a pointer taken from a row stays valid for the whole run.
struct NameRow {
    // Must be lower case ASCII: lookup folds only the caller's name, so a capital letter here
    // would make the row unreachable.
    std::string_view name;
    // Passed through to the result. The conversions in xml/text_encoding.cpp choose their way by
    // kind and iconvName, not by this number.
    int codePage;
    // Selects the branch taken in decodeText and encodeText.
    EncodingKind kind;
    // Handed to iconv_open for K::Iconv rows; the other kinds have their own conversion and leave
    // it empty.
    const char* iconvName;
};

using K = EncodingKind;

// Searched from the top, and the first match wins, so a second row with the same name would have
// no effect. The code page does not determine the converter: "tis-620" shares 874 with
// "windows-874" but names a different iconv converter. Some names get a wider character set than
// they say, such as "gb2312", which is read as GBK. "iso-8859-1" and "windows-1252" are kept
// apart: the first goes through iconv, the second is K::Ansi.
constexpr NameRow kNames[] = {
    // Unicode
    {"utf-8", 65001, K::Utf8, ""},
    {"utf8", 65001, K::Utf8, ""},
    {"unicode-1-1-utf-8", 65001, K::Utf8, ""},
    {"unicode-2-0-utf-8", 65001, K::Utf8, ""},
    {"x-unicode11utf8", 65001, K::Utf8, ""},
    {"x-unicode20utf8", 65001, K::Utf8, ""},
    {"utf-16", 1200, K::Utf16Le, ""},
    {"utf-16le", 1200, K::Utf16Le, ""},
    {"unicode", 1200, K::Utf16Le, ""},
    {"ucs-2", 1200, K::Utf16Le, ""},
    {"iso-10646-ucs-2", 1200, K::Utf16Le, ""},
    {"csunicode", 1200, K::Utf16Le, ""},
    {"utf-16be", 1201, K::Utf16Be, ""},
    {"unicodefffe", 1201, K::Utf16Be, ""},
    {"utf-32", 12000, K::Utf32Le, ""},
    {"utf-32le", 12000, K::Utf32Le, ""},
    {"utf-32be", 12001, K::Iconv, "UTF-32BE"},
    {"utf-7", 65000, K::Iconv, "UTF-7"},
    {"unicode-1-1-utf-7", 65000, K::Iconv, "UTF-7"},
    {"unicode-2-0-utf-7", 65000, K::Iconv, "UTF-7"},
    {"csunicode11utf7", 65000, K::Iconv, "UTF-7"},
    // ASCII and ISO 8859
    {"us-ascii", 20127, K::Iconv, "ASCII"},
    {"ascii", 20127, K::Iconv, "ASCII"},
    {"us", 20127, K::Iconv, "ASCII"},
    {"ansi_x3.4-1968", 20127, K::Iconv, "ASCII"},
    {"ansi_x3.4-1986", 20127, K::Iconv, "ASCII"},
    {"cp367", 20127, K::Iconv, "ASCII"},
    {"csascii", 20127, K::Iconv, "ASCII"},
    {"ibm367", 20127, K::Iconv, "ASCII"},
    {"iso-ir-6", 20127, K::Iconv, "ASCII"},
    {"iso646-us", 20127, K::Iconv, "ASCII"},
    {"iso_646.irv:1991", 20127, K::Iconv, "ASCII"},
    {"iso-8859-1", 28591, K::Iconv, "ISO-8859-1"},
    {"iso8859-1", 28591, K::Iconv, "ISO-8859-1"},
    {"iso_8859-1", 28591, K::Iconv, "ISO-8859-1"},
    {"iso_8859-1:1987", 28591, K::Iconv, "ISO-8859-1"},
    {"iso-ir-100", 28591, K::Iconv, "ISO-8859-1"},
    {"latin1", 28591, K::Iconv, "ISO-8859-1"},
    {"l1", 28591, K::Iconv, "ISO-8859-1"},
    {"ibm819", 28591, K::Iconv, "ISO-8859-1"},
    {"cp819", 28591, K::Iconv, "ISO-8859-1"},
    {"csisolatin1", 28591, K::Iconv, "ISO-8859-1"},
    {"iso-8859-2", 28592, K::Iconv, "ISO-8859-2"},
    {"iso_8859-2", 28592, K::Iconv, "ISO-8859-2"},
    {"iso-ir-101", 28592, K::Iconv, "ISO-8859-2"},
    {"latin2", 28592, K::Iconv, "ISO-8859-2"},
    {"l2", 28592, K::Iconv, "ISO-8859-2"},
    {"csisolatin2", 28592, K::Iconv, "ISO-8859-2"},
    {"iso-8859-3", 28593, K::Iconv, "ISO-8859-3"},
    {"latin3", 28593, K::Iconv, "ISO-8859-3"},
    {"iso-8859-4", 28594, K::Iconv, "ISO-8859-4"},
    {"latin4", 28594, K::Iconv, "ISO-8859-4"},
    {"iso-8859-5", 28595, K::Iconv, "ISO-8859-5"},
    {"cyrillic", 28595, K::Iconv, "ISO-8859-5"},
    {"csisolatincyrillic", 28595, K::Iconv, "ISO-8859-5"},
    {"iso-8859-6", 28596, K::Iconv, "ISO-8859-6"},
    {"arabic", 28596, K::Iconv, "ISO-8859-6"},
    {"iso-8859-7", 28597, K::Iconv, "ISO-8859-7"},
    {"greek", 28597, K::Iconv, "ISO-8859-7"},
    {"iso-8859-8", 28598, K::Iconv, "ISO-8859-8"},
    {"hebrew", 28598, K::Iconv, "ISO-8859-8"},
    {"iso-8859-9", 28599, K::Iconv, "ISO-8859-9"},
    {"latin5", 28599, K::Iconv, "ISO-8859-9"},
    {"iso-8859-13", 28603, K::Iconv, "ISO-8859-13"},
    {"iso-8859-15", 28605, K::Iconv, "ISO-8859-15"},
    {"latin-9", 28605, K::Iconv, "ISO-8859-15"},
    {"latin9", 28605, K::Iconv, "ISO-8859-15"},
    {"l9", 28605, K::Iconv, "ISO-8859-15"},
    // Windows code pages
    {"windows-1250", 1250, K::Iconv, "CP1250"},
    {"x-cp1250", 1250, K::Iconv, "CP1250"},
    {"cp1250", 1250, K::Iconv, "CP1250"},
    {"windows-1251", 1251, K::Iconv, "CP1251"},
    {"x-cp1251", 1251, K::Iconv, "CP1251"},
    {"cp1251", 1251, K::Iconv, "CP1251"},
    {"windows-1252", 1252, K::Ansi, ""},
    {"x-ansi", 1252, K::Ansi, ""},
    {"cp1252", 1252, K::Ansi, ""},
    {"windows-1253", 1253, K::Iconv, "CP1253"},
    {"cp1253", 1253, K::Iconv, "CP1253"},
    {"windows-1254", 1254, K::Iconv, "CP1254"},
    {"cp1254", 1254, K::Iconv, "CP1254"},
    {"windows-1255", 1255, K::Iconv, "CP1255"},
    {"cp1255", 1255, K::Iconv, "CP1255"},
    {"windows-1256", 1256, K::Iconv, "CP1256"},
    {"cp1256", 1256, K::Iconv, "CP1256"},
    {"windows-1257", 1257, K::Iconv, "CP1257"},
    {"cp1257", 1257, K::Iconv, "CP1257"},
    {"windows-1258", 1258, K::Iconv, "CP1258"},
    {"cp1258", 1258, K::Iconv, "CP1258"},
    {"windows-874", 874, K::Iconv, "CP874"},
    {"dos-874", 874, K::Iconv, "CP874"},
    {"tis-620", 874, K::Iconv, "TIS-620"},
    // DOS and Macintosh
    {"ibm437", 437, K::Iconv, "CP437"},
    {"cp437", 437, K::Iconv, "CP437"},
    {"437", 437, K::Iconv, "CP437"},
    {"cspc8codepage437", 437, K::Iconv, "CP437"},
    {"ibm850", 850, K::Iconv, "CP850"},
    {"cp850", 850, K::Iconv, "CP850"},
    {"ibm852", 852, K::Iconv, "CP852"},
    {"cp852", 852, K::Iconv, "CP852"},
    {"ibm866", 866, K::Iconv, "CP866"},
    {"cp866", 866, K::Iconv, "CP866"},
    {"macintosh", 10000, K::Iconv, "MACINTOSH"},
    {"koi8-r", 20866, K::Iconv, "KOI8-R"},
    {"koi8", 20866, K::Iconv, "KOI8-R"},
    {"koi", 20866, K::Iconv, "KOI8-R"},
    {"cskoi8r", 20866, K::Iconv, "KOI8-R"},
    {"koi8-u", 21866, K::Iconv, "KOI8-U"},
    // Chinese
    {"gb2312", 936, K::Iconv, "GBK"},
    {"gbk", 936, K::Iconv, "GBK"},
    {"chinese", 936, K::Iconv, "GBK"},
    {"cp936", 936, K::Iconv, "GBK"},
    {"csgb2312", 936, K::Iconv, "GBK"},
    {"csiso58gb231280", 936, K::Iconv, "GBK"},
    {"gb_2312-80", 936, K::Iconv, "GBK"},
    {"iso-ir-58", 936, K::Iconv, "GBK"},
    {"x-gbk", 936, K::Iconv, "GBK"},
    {"euc-cn", 51936, K::Iconv, "EUC-CN"},
    {"x-euc-cn", 51936, K::Iconv, "EUC-CN"},
    {"gb18030", 54936, K::Iconv, "GB18030"},
    {"big5", 950, K::Iconv, "BIG5"},
    {"cn-big5", 950, K::Iconv, "BIG5"},
    {"csbig5", 950, K::Iconv, "BIG5"},
    {"x-x-big5", 950, K::Iconv, "BIG5"},
    {"big5-hkscs", 951, K::Iconv, "BIG5-HKSCS"},
    // Japanese
    {"shift_jis", 932, K::Iconv, "CP932"},
    {"shift-jis", 932, K::Iconv, "CP932"},
    {"sjis", 932, K::Iconv, "CP932"},
    {"ms_kanji", 932, K::Iconv, "CP932"},
    {"csshiftjis", 932, K::Iconv, "CP932"},
    {"cswindows31j", 932, K::Iconv, "CP932"},
    {"x-sjis", 932, K::Iconv, "CP932"},
    {"euc-jp", 51932, K::Iconv, "EUC-JP"},
    {"x-euc-jp", 51932, K::Iconv, "EUC-JP"},
    {"cseucpkdfmtjapanese", 51932, K::Iconv, "EUC-JP"},
    {"iso-2022-jp", 50220, K::Iconv, "ISO-2022-JP"},
    {"csiso2022jp", 50220, K::Iconv, "ISO-2022-JP"},
    // Korean
    {"euc-kr", 51949, K::Iconv, "EUC-KR"},
    {"cseuckr", 51949, K::Iconv, "EUC-KR"},
    {"ks_c_5601-1987", 949, K::Iconv, "CP949"},
    {"ks_c_5601", 949, K::Iconv, "CP949"},
    {"ks_c_5601_1987", 949, K::Iconv, "CP949"},
    {"ksc5601", 949, K::Iconv, "CP949"},
    {"ksc_5601", 949, K::Iconv, "CP949"},
    {"korean", 949, K::Iconv, "CP949"},
    {"csksc56011987", 949, K::Iconv, "CP949"},
    {"iso-ir-149", 949, K::Iconv, "CP949"},
    {"iso-2022-kr", 50225, K::Iconv, "ISO-2022-KR"},
};

// Folds A to Z without asking the locale, so the result is the same on every system: "Q" is 81,
// and 81 - 65 + 97 gives 113, "q". Callers must pass values below 128, because the cast to char
// cuts off higher bits: U+0161 would come out as 0x61, "a".
char lowerAscii(char32_t c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// One body for byte and UTF-16 names, so both overloads of lookupEncoding give the same answer for
// the same name. The match is exact apart from letter case: nothing is trimmed, so a name with a
// leading space is not found.
template <typename Char>
Encoding lookup(std::basic_string_view<Char> name) {
    // Names of 100 characters or more are turned away before the table is walked. A row with so
    // long a name could never be found.
    constexpr size_t kMaxNameLength = 100;
    // An empty or overlong name gives the same default Encoding as an unknown one, so callers
    // cannot tell these cases apart.
    if (name.empty() || name.size() >= kMaxNameLength) return {};
    for (const NameRow& row : kNames) {
        // Comparing sizes first rejects most rows cheaply and makes row.name[i] below a valid
        // access for every i. For "L1" the first row of the right size is "us", which fails at its
        // first letter; the next is "l1", which yields code page 28591.
        if (row.name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            // Where char is signed, a byte such as 0xE9 is negative and widens to 0xFFFFFFE9. The
            // mask leaves 0x1FFFE9, still above 127, so such a byte is not mistaken for ASCII.
            // UTF-16 units pass through unchanged.
            const char32_t c = static_cast<char32_t>(name[i]) & 0x1FFFFF;
            // The range test has to come first, since it keeps lowerAscii from truncating a larger
            // value into a letter that matches.
            same = c < 128 && lowerAscii(c) == row.name[i];
        }
        if (same) return {row.kind, row.codePage, row.iconvName};
    }
    // No row matched; what to do with an undeclared or unknown encoding is left to the caller.
    return {};
}

} // namespace

// For names held as bytes. A byte of 0x80 or above matches no row, whatever the signedness of
// char.
Encoding lookupEncoding(std::string_view name) { return lookup(name); }
// For names in text that is already UTF-16. Units are compared singly, and a surrogate is above
// 127, so it matches nothing.
Encoding lookupEncoding(std::u16string_view name) { return lookup(name); }

} // namespace zelvik
