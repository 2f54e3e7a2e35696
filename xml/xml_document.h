// XmlDocument: an XML document kept as one UTF-16 text plus an index of its elements, with a
// cursor-like position for building and reading it element by element. The settings file is
// written and read through it.
//
// The engine never rejects a document. It does not validate, does not process document type
// declarations and resolves no external entities. Problems are written to a result log (a small
// XML text of empty elements, at most about 1,000 characters) and as much of the document as can
// be indexed stays navigable. No operation throws because of content; each reports false or an
// empty value instead. Element and attribute names are compared exactly, letter case included.
//
// Position. The position is (parent, current element, remembered child). "Parent" none means the
// top level; "current" none means no element of the level is selected yet.
//   resetPosition  top level, no current element, no remembered child.
//   findElement    searches the siblings after the current element (all elements of the level
//                  when there is none); the first with the name becomes current and its remembered
//                  child is cleared. False and no change when none is found.
//   enterElement   the current element becomes the parent and the remembered child (often none)
//                  the current element. False and no change without a current element.
//   leaveElement   the current element becomes the parent's remembered child and the parent the
//                  current element. False and no change at the top level.
//
// Building. addElement inserts "<name/>" and CR LF after the current element (after the line end
// that follows it, when only white space separates it from the next "<" or from the end of the
// text), or at the end of the parent's content when there is no current element, splitting a
// parent written as an empty-element tag into start tag, child line and end tag. setAttribute
// adds ` name="value"` after the last attribute, or replaces an existing value in place, always
// in double quotes and escaped (& < > " '). Nothing is ever indented. These rules alone give the
// settings file its layout. Edits never change how the rest of a tag reads: in a damaged
// document an element without end tag is built after (new sibling) or at the end of (new child)
// its descendants, a tag ending in "//>" is split with " >", and an attribute written as `x=`
// gets its empty value quoted before a new attribute follows it.
//
// Cost. Parsing is one pass over the text. An edit moves the text behind the edit point once and
// adjusts only the elements that stand behind the point (found through the tree, never by
// scanning the whole index) and the ones that enclose it (the open ancestors, whose growth is
// kept as one pending amount while building goes on inside them). Building in document order, as
// the settings writer does, has only the end tags of the open ancestors behind the point, so
// building a document element by element takes time linear in its size.
//
// Threads: one document is used by one thread at a time; documents share only constant tables.
#pragma once

#include "xml/element_index.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

class XmlDocument {
public:
    // File options. Reading a file with a byte order mark turns the matching option on (and the
    // others off).
    enum Option : uint32_t {
        WriteUtf8Bom = 1u << 0, // save UTF-8 with a byte order mark
        WriteUtf16Le = 1u << 1, // save the UTF-16 units, little-endian, with a mark
        WriteUtf16Be = 1u << 2, // save the UTF-16 units, big-endian, with a mark
    };

    // An attribute of a start tag as written: the value still escaped and without its quotes.
    struct Attribute {
        std::u16string_view name;
        std::u16string_view rawValue;
    };

    // A new document: empty text, no elements, all options off, empty result log.
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the text, clears the result log, parses and resets the position. True when the
    // text is well formed. A text of 2^31 characters or more is refused: the document becomes
    // empty and the result is false.
    bool setText(std::u16string_view text);
    bool setText(std::u16string&& text);
    bool setText(const char16_t* text) { return setText(std::u16string_view(text)); }
    // Makes room for a text of `characters` characters, so that building a document of about
    // that size copies its text no more. A hint only: the text grows as needed either way.
    void reserveText(size_t characters);
    std::u16string_view text() const { return text_; }
    // The outcome of the last parse (setText, loadFile, loadBytes); building does not change it.
    bool isWellFormed() const;

    // Reads the file (byte order mark, declared or detected encoding, NULs removed; see
    // loadBytes) and parses it. True when the file could be read, whether or not it is well
    // formed; false with a "file_error" entry when it could not be opened or read, leaving the
    // document empty.
    bool loadFile(const std::filesystem::path& path);
    // The same for bytes already in memory; false only when the text would reach 2^31
    // characters. Encoding: a byte order mark (EF BB BF, FF FE, FE FF) wins and sets the
    // matching option (the other file options are cleared); else the encoding declared in the
    // first 1,024 bytes (XML declaration, or an HTML meta Content-Type charset); else UTF-8 when
    // the first byte is "<"; else UTF-8 when the bytes are valid UTF-8 and windows-1252 when not.
    // A declaration of UTF-16 or UTF-32 in a file without a mark is read as UTF-8 (the
    // declaration itself was readable as 8-bit text). NULs are removed.
    bool loadBytes(std::string_view bytes);

    // Writes fileBytes() to the file, creating or truncating it. False with a "file_error" entry
    // when it cannot be opened, written or closed. This writes in place; callers that must keep
    // the old file on failure write the bytes to a temporary file themselves.
    bool saveFile(const std::filesystem::path& path);
    // The file form of the text: a byte order mark and UTF-16 when an option asks for it,
    // otherwise the encoding the text declares (UTF-8 when none), converted from UTF-16.
    std::string fileBytes();

    uint32_t options() const { return options_; }
    void setOptions(uint32_t options) { options_ = options; }

    void resetPosition();
    bool findElement(std::u16string_view name);
    // findElement for any name: the next element of the level (the first when none is current).
    bool nextElement();
    bool enterElement();
    bool leaveElement();

    // False (and no change) for a name that could not be read back as this element's name: an
    // empty name, one starting with a character that starts no tag, or one containing white
    // space, control characters or any of / < > = " ' & ? !; also when the text would reach 2^31
    // characters.
    bool addElement(std::u16string_view name);
    // False without a current element, for a name as refused by addElement (any first character
    // allowed), or when the text would reach 2^31 characters.
    bool setAttribute(std::u16string_view name, std::u16string_view value);

    // The unescaped value of the current element's first attribute of that name; empty when
    // there is no current element or no such attribute.
    std::u16string attribute(std::u16string_view name) const;
    // The same into `value` (replaced), for readers that reuse one buffer; false when missing.
    bool attribute(std::u16string_view name, std::u16string& value) const;

    // The current element's attributes in the order written (all of them, repeated names
    // included); empty without a current element. Views stay valid until the next edit.
    void attributes(std::vector<Attribute>& out) const;
    // Appends the unescaped form of an attribute value to `out`: character references
    // (decimal, x + hexadecimal, beyond FFFF as a surrogate pair) and the named references of
    // HTML 4 plus "apos"; anything else, including an "&" that starts no complete reference,
    // stays as written.
    static void unescape(std::u16string_view raw, std::u16string& out);

    bool hasCurrentElement() const { return current_ != 0; }
    // The current element's name, and its whole text from "<" through its end tag (through its
    // start tag when it has none); empty without a current element.
    std::u16string_view elementName() const;
    std::u16string_view elementText() const;
    // Number of elements in the index (the virtual document element not counted).
    size_t elementCount() const;

    // The result log of the last setText, loadFile or loadBytes, and of the saves since.
    const std::u16string& resultLog() const { return log_; }

private:
    class Parser; // the steps of parse() over its state
    bool parse();
    void clearDocument();
    void log(std::string_view entry, std::initializer_list<std::pair<std::string_view, std::u16string>> attributes = {});
    void logFileError(int error);
    std::string encodeForFile(std::u16string& encodingName);

    std::u16string_view nameOf(ElementHandle h) const;
    bool nameIs(ElementHandle h, std::u16string_view name) const;
    bool isEmptyElementTag(ElementHandle h) const;
    int32_t subtreeEnd(ElementHandle h) const;
    template <typename F>
    void scanAttributes(ElementHandle h, F&& visit) const;
    void linkLastChild(ElementHandle parent, ElementHandle child);
    void linkAfter(ElementHandle sibling, ElementHandle child);
    bool replaceText(int32_t pos, int32_t removeCount, std::u16string_view insertion);
    void shiftIndex(ElementHandle anchor, bool anchorChildrenBehind, int32_t pos, int32_t removeCount,
                    int32_t delta);
    void shiftSubtree(ElementHandle root, int32_t delta);
    int32_t endOf(ElementHandle h) const;
    void settlePending(ElementHandle keep);
    int32_t attributeRegion(ElementHandle h, int32_t& end) const;

    std::u16string text_;
    ElementIndex index_;
    ElementHandle parent_ = 0;
    ElementHandle current_ = 0;
    ElementHandle remembered_ = 0;
    uint32_t options_ = 0;
    std::u16string log_;
    // Building in document order edits inside the same open ancestors again and again. Their
    // lengths are kept short by pendingDelta_ instead of being updated one by one: the chain runs
    // from pendingBottom_ up through its parents to a top-level element, none of them has a
    // next sibling, and every one encloses every edit made below it (see shiftIndex).
    ElementHandle pendingBottom_ = 0;
    int32_t pendingDelta_ = 0;
    std::u16string edit_; // scratch text of the edit being made
    // Where the next attribute of the element built last goes, with one bit per name it was
    // given, while no other edit has happened: spares setAttribute rescanning the tag for every
    // attribute a writer adds to a new element.
    struct AppendPoint {
        ElementHandle element = 0;
        int32_t attributesEnd = 0;
        uint64_t names = 0;
    };
    AppendPoint append_;
};

} // namespace zelvik
