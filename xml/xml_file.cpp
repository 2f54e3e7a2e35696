// Files of an XmlDocument: byte order marks, declared and detected encodings, NUL removal, and
// the result log entries of reading and writing.
#include "xml/markup_scan.h"
#include "xml/text_encoding.h"
#include "xml/xml_document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace zelvik {
namespace {

// Applied to bytes when loading and to UTF-16 units when saving.
constexpr size_t kHeadBytes = 1024;

std::u16string ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Folds only A to Z, so other letters must match exactly, which is enough for the markup names
// compared here.
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Adding to i rather than subtracting the lengths keeps the unsigned bound from wrapping: a
// 3-character text searched for the 8 of "charset=" fails 0 + 8 <= 3 at once and gives npos.
size_t findIgnoreCase(std::u16string_view text, std::u16string_view what, size_t from) {
    for (size_t i = from; i + what.size() <= text.size(); ++i)
        if (equalsIgnoreCase(text.substr(i, what.size()), what)) return i;
    return std::u16string_view::npos;
}

// The value of the first attribute called `name` in [begin, end), raw; ignoring letter case in
// names when asked (HTML).
std::u16string_view attributeIn(std::u16string_view text, int32_t begin, int32_t end, std::u16string_view name,
                                bool ignoreCase) {
    // Stays empty both for a missing attribute and for one written with an empty value; the
    // callers treat the two alike.
    std::u16string_view value;
    markup::scanAttributes(text.data(), begin, end, [&](const markup::AttributeSpan& a) {
        const auto found = text.substr(static_cast<size_t>(a.nameBegin), static_cast<size_t>(a.nameEnd - a.nameBegin));
        if (ignoreCase ? !equalsIgnoreCase(found, name) : found != name) return false;
        value = text.substr(static_cast<size_t>(a.valueBegin), static_cast<size_t>(a.valueEnd - a.valueBegin));
        return true;
    });
    return value;
}

// The encoding a text names at its start: the "encoding" of an XML declaration at the very
// start, or else the charset of an HTML "meta" element of type Content-Type. Empty when none.
std::u16string declaredEncoding(std::u16string_view head) {
    const auto n = static_cast<int32_t>(head.size());
    // The white space test keeps "<?xml-stylesheet" from passing as a declaration, and n > 5
    // guards the read of head[5].
    if (head.substr(0, 5) == u"<?xml" && n > 5 && markup::isSpace(head[5])) {
        int32_t end = markup::findPair(head.data(), 5, n, u'?', u'>');
        if (end < 0) end = n;
        // An XML declaration settles the matter even without an encoding: the result is then empty
        // and no meta element is searched for.
        return std::u16string(attributeIn(head, 5, end, u"encoding", false));
    }
    for (size_t at = findIgnoreCase(head, u"<meta", 0); at != std::u16string_view::npos;
         at = findIgnoreCase(head, u"<meta", at + 5)) {
        const auto begin = static_cast<int32_t>(at + 5);
        // Skips longer names such as "<metadata"; the loop then resumes behind the five characters
        // already matched.
        if (begin >= n || !markup::isSpace(head[static_cast<size_t>(begin)])) continue;
        int32_t end = markup::findStartTagEnd(head.data(), begin, n);
        if (end < 0) end = n;
        if (!equalsIgnoreCase(attributeIn(head, begin, end, u"http-equiv", true), u"content-type")) continue;
        const std::u16string_view content = attributeIn(head, begin, end, u"content", true);
        const size_t charset = findIgnoreCase(content, u"charset=", 0);
        if (charset == std::u16string_view::npos) continue;
        // In "text/html; charset=windows-1252" the match is at 11, so the value starts at 19 and
        // runs to the end at 31. White space, a semicolon or a quote would end it earlier.
        size_t i = charset + 8;
        while (i < content.size() && markup::isSpace(content[i])) ++i;
        size_t j = i;
        while (j < content.size() && !markup::isSpace(content[j]) && content[j] != u';' && content[j] != u'"' &&
               content[j] != u'\'')
            ++j;
        return std::u16string(content.substr(i, j - i));
    }
    return {};
}

// Drops the result of fclose, which does for reading and for error paths; saveFile closes by hand
// because there the result matters.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

// Appends to the log without clearing it, so the loading functions clear it first where the entry
// should stand alone. The message is cut at its first line break, and a negative code is logged as
// 0.
void XmlDocument::logFileError(int error) {
    std::string message = std::error_code(error, std::generic_category()).message();
    message = message.substr(0, message.find_first_of("\r\n"));
    // System messages are ASCII on the platforms we build for; anything else is kept byte-wise.
    log("file_error", {{"msg", ascii(message)}, {"n", decimalText(error < 0 ? 0 : error)}});
}

bool XmlDocument::loadFile(const std::filesystem::path& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        // Copied first because the calls below may change errno.
        const int error = errno;
        clearDocument();
        log_.clear();
        logFileError(error);
        return false;
    }
    // One read of the size the file has now, then whatever it grew by meanwhile (or all of it
    // for files that tell no size).
    std::string bytes;
    // With an error code argument file_size reports failure instead of throwing; the loop below
    // then reads everything.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > static_cast<uintmax_t>(INT32_MAX)) {
        // More than the text can hold: refuse rather than exhaust memory.
        clearDocument();
        log_.clear();
        logFileError(EFBIG);
        return false;
    }
    if (!sizeError) {
        bytes.resize(static_cast<size_t>(size));
        // The second resize drops the tail that was not filled when the file shrank after its size
        // was taken.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    }
    char buffer[65536];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, got);
        // A short count means end of file or a read error; ferror tells them apart after the loop.
        if (got < sizeof buffer) break;
        if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
            // More than the text can hold: refuse rather than exhaust memory.
            clearDocument();
            log_.clear();
            logFileError(EFBIG);
            return false;
        }
    }
    if (std::ferror(file.get())) {
        const int error = errno;
        clearDocument();
        log_.clear();
        logFileError(error);
        return false;
    }
    return loadBytes(bytes);
}

bool XmlDocument::loadBytes(std::string_view bytes) {
    log_.clear();
    // Without this, a file with no mark would be saved with the mark of the file loaded before it.
    options_ &= ~(WriteUtf8Bom | WriteUtf16Le | WriteUtf16Be);

    const std::string_view head = bytes.substr(0, kHeadBytes);
    // Keeps its default value when nothing is declared or detected; encodingName is then empty in
    // the "read" entry too.
    Encoding encoding;
    std::u16string encodingName;
    bool known = true;
    size_t skip = 0;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding = lookupEncoding("utf-8");
        encodingName = u"UTF-8";
        options_ |= WriteUtf8Bom;
        skip = 3;
    } else if (head.substr(0, 2) == "\xFF\xFE") {
        encoding = lookupEncoding("utf-16le");
        encodingName = u"UTF-16LE";
        options_ |= WriteUtf16Le;
        skip = 2;
    } else if (head.substr(0, 2) == "\xFE\xFF") {
        encoding = lookupEncoding("utf-16be");
        encodingName = u"UTF-16BE";
        options_ |= WriteUtf16Be;
        skip = 2;
    }
    if (skip != 0) {
        log("bom");
    } else {
        encodingName = declaredEncoding(utf8ToUtf16(head));
        if (!encodingName.empty()) {
            // Only the encoding is replaced below: encodingName keeps the declared name, so the
            // log shows what the file claimed.
            encoding = lookupEncoding(encodingName);
            // A declaration readable as ASCII proves the file is 8-bit: one that claims UTF-16 or
            // UTF-32 without a byte order mark is wrong, and UTF-8 reads it best.
            if (encoding.kind == EncodingKind::Utf16Le || encoding.kind == EncodingKind::Utf16Be ||
                encoding.kind == EncodingKind::Utf32Le)
                encoding = lookupEncoding("utf-8");
        } else if (!bytes.empty() && bytes[0] == '<') {
            encodingName = u"UTF-8";
            encoding = lookupEncoding("utf-8");
        } else {
            known = false;
        }
    }

    const std::string_view body = bytes.substr(skip);
    // Only the two UTF-16 marks are 2 bytes long; the UTF-8 mark gives 3 and no mark 0.
    const bool sixteenBit = skip == 2;
    std::u16string text;
    size_t nulls = 0;
    if (sixteenBit) {
        text = decodeText(body, encoding);
        const size_t before = text.size();
        // NULs go only after decoding, since each ASCII character has a zero byte in UTF-16 and
        // removing bytes would destroy the text.
        std::erase(text, u'\0');
        nulls = before - text.size();
    } else {
        std::string cleaned;
        std::string_view eightBit = body;
        // Here NULs go before detection and decoding. The bytes 3C 00 61 00 without a mark start
        // with "<", count as UTF-8 and become "<a" with 2 NULs removed. The copy is made only when
        // a NUL exists.
        if (std::memchr(body.data(), 0, body.size()) != nullptr) {
            cleaned.assign(body);
            std::erase(cleaned, '\0');
            nulls = body.size() - cleaned.size();
            eightBit = cleaned;
        }
        if (!known && looksLikeUtf8(eightBit)) {
            encodingName = u"UTF-8";
            encoding = lookupEncoding("utf-8");
        }
        text = decodeText(eightBit, encoding);
    }

    // The length leaves out the mark but still counts the NULs.
    log("read", {{"encoding", encodingName}, {"length", decimalText(static_cast<int64_t>(body.size()))}});
    if (nulls != 0) log("nulls_removed", {{"count", decimalText(static_cast<int64_t>(nulls))}});
    if (encoding.kind == EncodingKind::Utf16Be) log("endian_swap");
    if (!sixteenBit) {
        if (!known) log("utf8_detection");
        log("converted_to",
            {{"encoding", u"UTF-16"}, {"length", decimalText(static_cast<int64_t>(text.size()))}});
    }
    // Positions in the text are int32_t, so its length must fit. The entries logged so far stay in
    // front of the error.
    if (text.size() > static_cast<size_t>(INT32_MAX - 1)) {
        clearDocument();
        logFileError(EFBIG);
        return false;
    }
    text_ = std::move(text);
    // The result is ignored on purpose: true from here means readable, and isWellFormed tells the
    // rest.
    parse();
    resetPosition();
    return true;
}

std::string XmlDocument::fileBytes() {
    std::u16string encodingName;
    return encodeForFile(encodingName);
}

// Adds its entries to the log, so even fileBytes changes the document's log. The UTF-8 mark option
// wins over the UTF-16 ones, and any of them overrides the encoding the text declares, whose
// declaration is left as written.
std::string XmlDocument::encodeForFile(std::u16string& encodingName) {
    std::string out;
    Encoding encoding;
    if ((options_ & WriteUtf8Bom) != 0) {
        out = "\xEF\xBB\xBF";
        encoding = lookupEncoding("utf-8");
        encodingName = u"UTF-8";
        log("bom");
    } else if ((options_ & (WriteUtf16Le | WriteUtf16Be)) != 0) {
        // Little-endian wins when both options are set.
        const bool big = (options_ & WriteUtf16Le) == 0;
        out = big ? "\xFE\xFF" : "\xFF\xFE";
        encodingName = big ? u"UTF-16BE" : u"UTF-16LE";
        log("bom");
        bool lossy = false;
        out += encodeText(text_, lookupEncoding(big ? "utf-16be" : "utf-16le"), lossy);
        if (big) log("endian_swap");
        return out;
    } else {
        encodingName = declaredEncoding(std::u16string_view(text_).substr(0, kHeadBytes));
        if (encodingName.empty()) encodingName = u"UTF-8";
        encoding = lookupEncoding(encodingName);
    }
    bool lossy = false;
    out += encodeText(text_, encoding, lossy);
    log("converted_from",
        {{"encoding", u"UTF-16"}, {"length", decimalText(static_cast<int64_t>(text_.size()))}});
    // Logged only on this path; the UTF-16 branch returned earlier and ignores its flag.
    if (lossy) log("conversion_loss");
    return out;
}

bool XmlDocument::saveFile(const std::filesystem::path& path) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        logFileError(errno);
        return false;
    }
    std::u16string encodingName;
    const std::string bytes = encodeForFile(encodingName);
    // Flushing here brings out errors of buffered data, such as a full disk, before the "write"
    // entry is logged.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fflush(file.get()) != 0) {
        logFileError(errno);
        return false;
    }
    log("write", {{"encoding", encodingName}, {"length", decimalText(static_cast<int64_t>(bytes.size()))}});
    // release() gives up ownership so that the result of closing can be checked and the deleter
    // does not close the file again. If closing fails, the log holds both the "write" and the
    // "file_error" entry.
    if (std::fclose(file.release()) != 0) {
        logFileError(errno);
        return false;
    }
    return true;
}

} // namespace zelvik
