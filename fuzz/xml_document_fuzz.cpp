// Any bytes given to the engine must give a result: load them as a file, walk every element,
// read every attribute. For a well-formed document, then edit it at a place the input chooses
// and check that the index still says what parsing the edited text says.
#include "xml/xml_document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zelvik::XmlDocument;

// Visits every element in document order without recursion (nesting may be deep); returns the
// number visited and a digest of names, texts and attributes.
size_t walk(XmlDocument& doc, std::u16string& digest) {
    std::vector<XmlDocument::Attribute> attributes;
    std::u16string value;
    size_t visited = 0;
    int depth = 0;
    doc.resetPosition();
    for (;;) {
        if (doc.nextElement()) {
            ++visited;
            digest += doc.elementName();
            digest += u'|';
            digest += doc.elementText();
            doc.attributes(attributes);
            for (const XmlDocument::Attribute& a : attributes) {
                value.clear();
                XmlDocument::unescape(a.rawValue, value);
                digest += a.name;
                digest += u'=';
                digest += value;
                if (doc.attribute(a.name).empty() && !value.empty() && a.rawValue.empty()) __builtin_trap();
            }
            doc.enterElement();
            ++depth;
            continue;
        }
        if (depth == 0) break;
        doc.leaveElement();
        --depth;
    }
    return visited;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    XmlDocument doc;
    doc.loadBytes(bytes);
    std::u16string digest;
    const size_t elements = walk(doc, digest);
    if (elements != doc.elementCount()) __builtin_trap();
    (void)doc.fileBytes();
    if (!doc.isWellFormed() || size == 0) return 0;

    // Edit: go down the first children as deep as the first input byte says, then add an element
    // and set attributes, names and values taken from the input.
    doc.resetPosition();
    for (unsigned steps = data[0] % 8; steps > 0 && doc.nextElement(); --steps) doc.enterElement();
    const char16_t names[][4] = {u"a", u"b", u"x", u"Zz"};
    const std::u16string value(bytes.substr(0, 12).begin(), bytes.substr(0, 12).end());
    for (size_t i = 1; i < size && i < 6; ++i) {
        switch (data[i] % 5) {
        case 0: doc.addElement(names[data[i] / 5 % 4]); break;
        case 1: doc.setAttribute(names[data[i] / 5 % 4], value); break;
        case 2: doc.enterElement(); break;
        case 3: doc.leaveElement(); break;
        case 4: doc.nextElement(); break;
        }
    }
    std::u16string built;
    const size_t builtCount = walk(doc, built);
    XmlDocument again;
    again.setText(doc.text());
    std::u16string parsed;
    if (walk(again, parsed) != builtCount || parsed != built) __builtin_trap();
    return 0;
}
