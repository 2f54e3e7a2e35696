// Reading and writing files: byte order marks, declared and detected encodings, NUL removal,
// file errors and the result log.
#include "xml/text_encoding.h"
#include "xml/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zelvik {
namespace {

using namespace std::string_literals;

std::string u8(std::u16string_view s) { return utf16ToUtf8(s); }

// Low byte first: U+4E2D becomes 2D 4E. It works on code units, so both halves of a surrogate pair
// pass through, and it adds no byte order mark; callers put FF FE in front themselves.
std::string utf16le(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// High byte first: U+4E2D becomes 4E 2D. Callers put FE FF in front.
std::string utf16be(std::u16string_view s) {
    std::string out;
    for (const char16_t c : s) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

// Owns a fresh folder for the life of one test. The destructor removes it with its content, also
// when a failed ASSERT leaves the test early. The process id in the name keeps test programs
// running at the same time apart.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("zelvik-xml-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    // Shared by all instances, so a second folder in the same process gets another name.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// Binary mode keeps the bytes exactly as written. A file that cannot be opened gives an empty
// string.
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LoadCase {
    const char* name;
    // A std::string rather than a C string, because some cases contain NUL bytes.
    std::string bytes;
    const char* value; // attribute t of element a, as UTF-8
    const char* log;   // the result log up to the first parse entry
    // Expected options after loading: a byte order mark sets the matching write flag, and a file
    // without one leaves 0.
    uint32_t options;
};

TEST(XmlFile, EncodingsOnLoading) {
    const std::u16string latinDeclared = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\u00E9\"/>";
    // The read length counts bytes after the mark and before NUL removal; the converted length
    // counts UTF-16 units. In the first case 11 bytes become 10 units, as the two-byte character
    // turns into one unit. The UTF-16LE text of 53 units is read as 106 bytes. With NULs, 12 bytes
    // are read, 2 removed and 10 units remain.
    const LoadCase cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF<a t=\"\xC3\xA9\"/>", "\xC3\xA9",
         "<bom/><read encoding=\"UTF-8\" length=\"11\"/><converted_to encoding=\"UTF-16\" length=\"10\"/>",
         XmlDocument::WriteUtf8Bom},
        {"UTF-16LE mark wins over the declaration", "\xFF\xFE" + utf16le(latinDeclared), "\xC3\xA9",
         "<bom/><read encoding=\"UTF-16LE\" length=\"106\"/>", XmlDocument::WriteUtf16Le},
        {"UTF-16BE mark", "\xFE\xFF" + utf16be(u"<a t=\"\u4E2D\"/>"), "\xE4\xB8\xAD",
         "<bom/><read encoding=\"UTF-16BE\" length=\"20\"/><endian_swap/>", XmlDocument::WriteUtf16Be},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\xE9\"/>", "\xC3\xA9",
         "<read encoding=\"ISO-8859-1\" length=\"53\"/><converted_to encoding=\"UTF-16\" length=\"53\"/>", 0},
        {"declared gb2312, through iconv", "<?xml version='1.0' encoding='gb2312'?><a t='\xD6\xD0'/>",
         "\xE4\xB8\xAD",
         "<read encoding=\"gb2312\" length=\"50\"/><converted_to encoding=\"UTF-16\" length=\"49\"/>", 0},
        {"declared UTF-16 in an 8-bit file", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a t=\"\xC3\xA9\"/>",
         "\xC3\xA9", "<read encoding=\"UTF-16\" length=\"50\"/><converted_to encoding=\"UTF-16\" length=\"49\"/>",
         0},
        {"no declaration, starts with <", "<a t=\"\xE9\"/>", "\xEF\xBF\xBD",
         "<read encoding=\"UTF-8\" length=\"10\"/><converted_to encoding=\"UTF-16\" length=\"10\"/>", 0},
        {"detected UTF-8", " <a t=\"\xC3\xA9\"/>", "\xC3\xA9",
         "<read encoding=\"UTF-8\" length=\"12\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"11\"/>",
         0},
        {"not UTF-8: windows-1252", " <a t=\"\x80\xE9\"/>", "\xE2\x82\xAC\xC3\xA9",
         "<read encoding=\"\" length=\"12\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"12\"/>", 0},
        {"NUL bytes removed", "<a\0 t=\"1\"/>\0"s, "1",
         "<read encoding=\"UTF-8\" length=\"12\"/><nulls_removed count=\"2\"/>"
         "<converted_to encoding=\"UTF-16\" length=\"10\"/>",
         0},
        {"NUL units removed", "\xFF\xFE" + utf16le(u"<a t=\"1\u0000\"/>\u0000"s), "1",
         "<bom/><read encoding=\"UTF-16LE\" length=\"24\"/><nulls_removed count=\"2\"/>", XmlDocument::WriteUtf16Le},
    };
    for (const LoadCase& c : cases) {
        XmlDocument doc;
        // A flag left over from before the load would show up in the cases that expect 0.
        doc.setOptions(XmlDocument::WriteUtf16Be); // replaced by what the file says
        ASSERT_TRUE(doc.loadBytes(c.bytes)) << c.name;
        EXPECT_TRUE(doc.isWellFormed()) << c.name << ": " << u8(doc.resultLog());
        // Attributes are read from the current element, so the element must be found first.
        ASSERT_TRUE(doc.findElement(u"a")) << c.name;
        EXPECT_EQ(u8(doc.attribute(u"t")), c.value) << c.name;
        EXPECT_EQ(u8(doc.resultLog()), c.log) << c.name;
        EXPECT_EQ(doc.options(), c.options) << c.name;
    }
}

TEST(XmlFile, HtmlMetaCharsetNamesTheEncoding) {
    XmlDocument doc;
    // The meta element has no end tag, so the log can also hold parse problems; the test therefore
    // searches it instead of comparing it whole. Byte C0 is U+0410 in windows-1251 but U+00C0 in
    // windows-1252, which shows that the charset was used.
    doc.loadBytes("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                  "</head><body><p>\xC0</p></body></html>");
    EXPECT_NE(u8(doc.resultLog()).find("<read encoding=\"windows-1251\""), std::string::npos);
    EXPECT_NE(doc.text().find(u"<p>\u0410</p>"), std::u16string_view::npos);
}

struct SaveCase {
    const char* name;
    std::u16string text;
    uint32_t options;
    // Empty means that the written bytes are not compared and only the log is checked.
    std::string bytes;
    const char* log;
};

TEST(XmlFile, EncodingsOnSaving) {
    const std::u16string plain = u"<a t=\"\u00E9\u20AC\"/>";
    const std::u16string latin = u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + plain;
    // Unlike the read length, the write length includes the mark: the 11 units of the plain text
    // become 14 bytes of UTF-8, or 17 with the mark, and 24 bytes of UTF-16, 22 plus 2. In the
    // UTF-32 case the surrogate pair counts as two of the 50 units but as one character, so 49
    // characters of 4 bytes give 196.
    const SaveCase cases[] = {
        {"no declaration: UTF-8", plain, 0, "<a t=\"\xC3\xA9\xE2\x82\xAC\"/>",
         "<converted_from encoding=\"UTF-16\" length=\"11\"/><write encoding=\"UTF-8\" length=\"14\"/>"},
        {"UTF-8 mark", plain, XmlDocument::WriteUtf8Bom, "\xEF\xBB\xBF<a t=\"\xC3\xA9\xE2\x82\xAC\"/>",
         "<bom/><converted_from encoding=\"UTF-16\" length=\"11\"/><write encoding=\"UTF-8\" length=\"17\"/>"},
        {"UTF-16LE", plain, XmlDocument::WriteUtf16Le, "\xFF\xFE" + utf16le(plain),
         "<bom/><write encoding=\"UTF-16LE\" length=\"24\"/>"},
        {"UTF-16BE", plain, XmlDocument::WriteUtf16Be, "\xFE\xFF" + utf16be(plain),
         "<bom/><endian_swap/><write encoding=\"UTF-16BE\" length=\"24\"/>"},
        {"declared Latin-1 loses the euro sign", latin, 0,
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a t=\"\xE9?\"/>",
         "<converted_from encoding=\"UTF-16\" length=\"54\"/><conversion_loss/>"
         "<write encoding=\"iso-8859-1\" length=\"54\"/>"},
        {"declared UTF-32", u"<?xml version=\"1.0\" encoding=\"UTF-32\"?><a t=\"\U0001F600\"/>", 0, "",
         "<converted_from encoding=\"UTF-16\" length=\"50\"/><write encoding=\"UTF-32\" length=\"196\"/>"},
    };
    // One folder serves all cases, and each save must fully replace the out.xml of the case
    // before.
    TempDir dir;
    for (const SaveCase& c : cases) {
        XmlDocument doc;
        doc.setText(c.text);
        doc.setOptions(c.options);
        const auto path = dir.path() / "out.xml";
        ASSERT_TRUE(doc.saveFile(path)) << c.name;
        EXPECT_EQ(u8(doc.resultLog()), c.log) << c.name;
        const std::string written = readBytes(path);
        if (!c.bytes.empty()) {
            EXPECT_EQ(written, c.bytes) << c.name;
        }
        // What the engine wrote with a mark, it reads back to the same text.
        if (c.options != 0) {
            // Cases without a mark are left out; one of them has already lost its euro sign and
            // could not give the same text back. Here both the text and the write flag must
            // survive.
            XmlDocument back;
            ASSERT_TRUE(back.loadFile(path));
            EXPECT_EQ(u8(back.text()), u8(c.text)) << c.name;
            EXPECT_EQ(back.options(), c.options) << c.name;
        }
    }
}

TEST(XmlFile, UnopenableFilesFailWithTheSystemsReason) {
    TempDir dir;
    XmlDocument doc;
    doc.setText(u"<a/>");
    // A failed load also drops the earlier document: the text is empty afterwards and the old
    // element can no longer be found. In the log, n is the system's error number.
    EXPECT_FALSE(doc.loadFile(dir.path() / "missing.xml"));
    EXPECT_EQ(u8(doc.resultLog()), "<file_error msg=\"No such file or directory\" n=\"2\"/>");
    EXPECT_TRUE(doc.text().empty());
    EXPECT_FALSE(doc.findElement(u"a"));

    EXPECT_FALSE(doc.loadFile(dir.path())); // a folder opens but cannot be read
    EXPECT_EQ(u8(doc.resultLog()), "<file_error msg=\"Is a directory\" n=\"21\"/>");

    // The failed loads left no document, so there must be a new one to save.
    doc.setText(u"<a/>");
    // Saving does not create missing parent folders.
    EXPECT_FALSE(doc.saveFile(dir.path() / "no" / "such" / "folder.xml"));
    EXPECT_EQ(u8(doc.resultLog()), "<file_error msg=\"No such file or directory\" n=\"2\"/>");
    // This Linux device opens normally but refuses every write for lack of space. A document this
    // small may sit in a buffer, in which case the error appears only on flushing or closing.
    // Systems without the device skip the check.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(doc.saveFile("/dev/full"));
        EXPECT_NE(u8(doc.resultLog()).find("<file_error msg=\"No space left on device\" n=\"28\"/>"),
                  std::string::npos);
    }
}

TEST(XmlFile, ResultLogStopsAtAThousandCharacters) {
    std::u16string text = u"<a>";
    // Each "<" followed by a space is a syntax problem with its own log entry of at least 30
    // characters, so 200 of them would go far beyond the cap.
    for (int i = 0; i < 200; ++i) text += u"< ";
    text += u"</a>";
    XmlDocument doc;
    EXPECT_FALSE(doc.setText(text));
    const std::u16string& log = doc.resultLog();
    // An entry contains a single "<", so the last one in the log marks where the final entry
    // begins.
    const size_t lastEntry = log.rfind(u'<');
    EXPECT_LT(lastEntry, 1000u); // the last entry began below the cap
    // The cap stops new entries but never cuts one short. Entries take 30 characters with a
    // one-digit offset and 31 with two digits, so 32 of them end at 988; the 33rd still begins
    // below 1000 and ends at 1019.
    EXPECT_GE(log.size(), 1000u);
    EXPECT_EQ(log.substr(log.size() - 2), u"/>");
    EXPECT_EQ(log.find(u"<first_tag_syntax offset=\"3\"/>"), 0u);
}

} // namespace
} // namespace zelvik
