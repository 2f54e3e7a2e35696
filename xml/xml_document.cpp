#include "xml/xml_document.h"

#include "xml/markup_scan.h"
#include "xml/named_references.h"
#include "xml/text_encoding.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace zelvik {

using markup::AttributeSpan;
using markup::isSpace;

namespace {

constexpr size_t kLogCap = 1000;
constexpr int64_t kMaxTextLength = INT32_MAX - 1;

void appendEscaped(std::u16string_view value, std::u16string& out) {
    size_t run = 0; // start of the characters not yet appended
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        const char16_t* reference = nullptr;
        switch (c) {
        case u'&': reference = u"&amp;"; break;
        case u'<': reference = u"&lt;"; break;
        case u'>': reference = u"&gt;"; break;
        case u'"': reference = u"&quot;"; break;
        case u'\'': reference = u"&apos;"; break;
        default: continue;
        }
        out.append(value.substr(run, i - run));
        out += reference;
        run = i + 1;
    }
    out.append(value.substr(run));
}

// One bit per attribute name, for telling quickly that a name was not used yet.
uint64_t nameBit(std::u16string_view name) {
    return uint64_t{1} << ((name.size() * 31u + name.front() * 7u + name.back()) & 63u);
}

// A name we can write and read back as the same name.
bool isWritableName(std::u16string_view name, bool element) {
    if (name.empty()) return false;
    if (element && !markup::startsTagName(name[0])) return false;
    for (const char16_t c : name) {
        if (c <= u' ' || c == 0x7F) return false;
        switch (c) {
        case u'/': case u'<': case u'>': case u'=': case u'"': case u'\'': case u'&': case u'?': case u'!':
            return false;
        default: break;
        }
    }
    return true;
}


// The five references every XML text uses, before the search of the whole table.
char16_t xmlReference(std::u16string_view name) {
    if (name == u"lt") return u'<';
    if (name == u"gt") return u'>';
    if (name == u"amp") return u'&';
    if (name == u"quot") return u'"';
    if (name == u"apos") return u'\'';
    return 0;
}

// The code point of a numeric reference body ("#65", "#x41"), or 0 when unreadable.
char32_t numericReference(std::u16string_view body) {
    size_t i = 1;
    unsigned base = 10;
    if (body.size() > 1 && body[1] == u'x') {
        base = 16;
        i = 2;
    }
    if (i >= body.size()) return 0;
    char32_t value = 0;
    for (; i < body.size(); ++i) {
        const char16_t c = body[i];
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return 0;
        value = value * base + digit;
        if (value > 0x10FFFF) return 0; // at most 7 digits follow "#", so no overflow before this
    }
    return value;
}

// Tracks which names are open, so that an end tag matching no open element is told in constant
// time. Switched on at the first end tag that does not close the innermost element: well-formed
// documents never pay for it, and damaged ones cannot make the parser quadratic.
class OpenNames {
public:
    template <typename NameOf, typename Stack>
    int32_t find(const Stack& open, NameOf nameOf, std::u16string_view name) {
        if (!active_) {
            active_ = true;
            for (const auto& o : open) ++counts_[nameOf(o)];
        }
        if (counts_.find(name) == counts_.end()) return -1;
        for (size_t i = open.size(); i-- > 0;)
            if (markup::sameText(nameOf(open[i]), name)) return static_cast<int32_t>(i);
        return -1;
    }
    void push(std::u16string_view name) {
        if (active_) ++counts_[name];
    }
    void pop(std::u16string_view name) {
        if (!active_) return;
        const auto it = counts_.find(name);
        if (it != counts_.end() && --it->second == 0) counts_.erase(it);
    }

private:
    bool active_ = false;
    std::unordered_map<std::u16string_view, int32_t> counts_;
};

// 1 when `literal` stands at t[i], 0 when a character differs, -1 when the text ends first.
int matchLiteral(const char16_t* t, int32_t i, int32_t n, std::u16string_view literal) {
    for (const char16_t c : literal) {
        if (i >= n) return -1;
        if (t[i++] != c) return 0;
    }
    return 1;
}

} // namespace

XmlDocument::XmlDocument() { clearDocument(); }
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

void XmlDocument::clearDocument() {
    append_ = {};
    pendingBottom_ = 0;
    pendingDelta_ = 0;
    text_.clear();
    index_.reset(8);
    index_.add(); // the virtual document element, spanning the (empty) text
    resetPosition();
}

void XmlDocument::log(std::string_view entry,
                      std::initializer_list<std::pair<std::string_view, std::u16string>> attributes) {
    if (log_.size() >= kLogCap) return;
    log_.push_back(u'<');
    for (const char c : entry) log_.push_back(static_cast<char16_t>(c));
    for (const auto& [name, value] : attributes) {
        log_.push_back(u' ');
        for (const char c : name) log_.push_back(static_cast<char16_t>(c));
        log_ += u"=\"";
        appendEscaped(value, log_);
        log_.push_back(u'"');
    }
    log_ += u"/>";
}

bool XmlDocument::setText(std::u16string_view text) { return setText(std::u16string(text)); }

bool XmlDocument::setText(std::u16string&& text) {
    log_.clear();
    if (static_cast<int64_t>(text.size()) > kMaxTextLength) {
        clearDocument();
        return false;
    }
    text_ = std::move(text);
    const bool wellFormed = parse();
    resetPosition();
    return wellFormed;
}

void XmlDocument::reserveText(size_t characters) {
    text_.reserve(std::min<size_t>(characters, static_cast<size_t>(kMaxTextLength)));
}

bool XmlDocument::isWellFormed() const { return (index_[0].flags & ElementRecord::kNotWellFormed) == 0; }

size_t XmlDocument::elementCount() const { return index_.size() - 1; }

// One pass over the text, node by node, with a stack of open elements. Records are created in
// text order and linked as the last child of the innermost open element, so the tree's preorder
// is the order of the elements in the text; building keeps it so.
//
// Each kind of node is one step: it starts at the "<" at p and returns where the scan goes on, or
// kStop when the text ends inside the node (the step has logged it). What the steps share is the
// parse state below.
class XmlDocument::Parser {
public:
    static constexpr int32_t kStop = -1;

    explicit Parser(XmlDocument& doc)
        : doc_(doc), t_(doc.text_.data()), n_(static_cast<int32_t>(doc.text_.size())) {}

    bool run() {
        int32_t pos = 0;
        while (pos != kStop) {
            const int32_t p = markup::find(t_, pos, n_, u'<');
            if (p < 0) break;
            pos = node(p);
        }
        closeAll();
        if (doc_.index_[0].firstChild == 0) {
            doc_.log("no_root_element");
            wellFormed_ = false;
        }
        return wellFormed_;
    }

private:
    struct Open {
        ElementHandle handle;
        int32_t nameLength;
    };

    std::u16string_view nameOf(const Open& o) const {
        return std::u16string_view(t_ + doc_.index_[o.handle].start + 1, static_cast<size_t>(o.nameLength));
    }
    int32_t unterminated(const char16_t* type, int32_t at) {
        doc_.log("unterminated_tag_syntax", {{"type", type}, {"offset", decimalText(at)}});
        wellFormed_ = false;
        return kStop;
    }
    // A "<" that starts no node: logged, and the scan goes on after it.
    int32_t syntax(std::string_view entry, int32_t at) {
        doc_.log(entry, {{"offset", decimalText(at)}});
        wellFormed_ = false;
        return at + 1;
    }

    int32_t node(int32_t p) {
        if (p + 1 >= n_) return unterminated(u"tag", p);
        const char16_t c = t_[p + 1];
        if (markup::startsTagName(c)) return startTag(p);
        if (c == u'/') return endTag(p);
        if (c == u'?') return processingInstruction(p);
        if (c == u'!') return declaration(p);
        return syntax("first_tag_syntax", p);
    }

    int32_t startTag(int32_t p) {
        int32_t q = p + 2;
        while (q < n_ && !markup::endsElementName(t_[q])) ++q;
        const int32_t gt = markup::findStartTagEnd(t_, q, n_);
        if (gt < 0) return unterminated(u"start_tag", p);
        const bool empty = t_[gt - 1] == u'/';
        const ElementHandle parent = open_.empty() ? 0 : open_.back().handle;
        ElementIndex& index = doc_.index_;
        const ElementHandle h = index.add();
        ElementRecord& r = index[h];
        r.start = p;
        r.length = gt + 1 - p;
        index.setStartTagLength(h, gt + 1 - p);
        doc_.linkLastChild(parent, h);
        if (parent == 0) {
            if (rootSeen_) {
                if (!siblingLogged_) doc_.log("root_has_sibling");
                siblingLogged_ = true;
                wellFormed_ = false;
            }
            rootSeen_ = true;
        }
        if (!empty) {
            open_.push_back({h, q - p - 1});
            openNames_.push(nameOf(open_.back()));
        }
        return gt + 1;
    }

    // Closes the innermost open element of the end tag's name and every element opened inside it;
    // an end tag that matches no open element is logged and skipped.
    int32_t endTag(int32_t p) {
        int32_t q = p + 2;
        while (q < n_ && !isSpace(t_[q]) && t_[q] != u'>') ++q;
        const int32_t gt = markup::find(t_, q, n_, u'>');
        if (gt < 0) return unterminated(u"end_tag", p);
        const std::u16string_view name(t_ + p + 2, static_cast<size_t>(q - p - 2));
        int32_t match = -1;
        if (!open_.empty() && markup::sameText(nameOf(open_.back()), name))
            match = static_cast<int32_t>(open_.size()) - 1;
        else
            match = openNames_.find(open_, [this](const Open& o) { return nameOf(o); }, name);
        if (match < 0) {
            doc_.log("lone_end_tag", {{"tagname", std::u16string(name)}, {"offset", decimalText(p)}});
            wellFormed_ = false;
            return gt + 1;
        }
        while (static_cast<int32_t>(open_.size()) > match + 1) unended();
        ElementIndex& index = doc_.index_;
        const ElementHandle h = open_.back().handle;
        index[h].length = gt + 1 - index[h].start;
        index.setEndTagLength(h, gt + 1 - p);
        popOpen();
        return gt + 1;
    }

    int32_t processingInstruction(int32_t p) {
        const int32_t e = markup::findPair(t_, p + 2, n_, u'?', u'>');
        if (e < 0) return unterminated(u"processing_instruction", p);
        return e + 2;
    }

    // "<!": a comment, a CDATA section or the document type.
    int32_t declaration(int32_t p) {
        if (p + 2 >= n_) return unterminated(u"tag", p);
        switch (t_[p + 2]) {
        case u'-': return comment(p);
        case u'[': return cdataSection(p);
        case u'D': return documentType(p);
        default: return syntax("exclamation_tag_syntax", p);
        }
    }

    int32_t comment(int32_t p) { return delimited(p, u"--", u"comment", "comment_tag_syntax", u"-->"); }
    int32_t cdataSection(int32_t p) {
        return delimited(p, u"[CDATA[", u"cdata_section", "cdata_section_syntax", u"]]>");
    }

    // A node that `open` starts (after "<!") and `close` ends; `type` names it in the log.
    int32_t delimited(int32_t p, std::u16string_view open, const char16_t* type, std::string_view syntaxEntry,
                      std::u16string_view close) {
        const int m = matchLiteral(t_, p + 2, n_, open);
        if (m < 0) return unterminated(type, p);
        if (m == 0) return syntax(syntaxEntry, p);
        const int32_t end =
            markup::findTriple(t_, p + 2 + static_cast<int32_t>(open.size()), n_, close[0], close[1], close[2]);
        if (end < 0) return unterminated(type, p);
        return end + 3;
    }

    // Skips to the ">" outside quotes and outside the internal subset in brackets.
    int32_t documentType(int32_t p) {
        const int m = matchLiteral(t_, p + 2, n_, u"DOCTYPE");
        if (m < 0) return unterminated(u"document_type", p);
        if (m == 0 || (p + 9 < n_ && !isSpace(t_[p + 9]) && t_[p + 9] != u'>' && t_[p + 9] != u'['))
            return syntax("doctype_tag_syntax", p);
        int32_t i = p + 9;
        bool inSubset = false;
        while (i < n_) {
            const char16_t d = t_[i];
            if (d == u'"' || d == u'\'') {
                const int32_t q = markup::find(t_, i + 1, n_, d);
                if (q < 0) break;
                i = q + 1;
                continue;
            }
            if (inSubset && d == u'<' && matchLiteral(t_, i, n_, u"<!--") == 1) {
                const int32_t close = markup::findTriple(t_, i + 4, n_, u'-', u'-', u'>');
                if (close < 0) break;
                i = close + 3;
                continue;
            }
            if (d == u'[') inSubset = true;
            else if (d == u']') inSubset = false;
            else if (d == u'>' && !inSubset) return i + 1;
            ++i;
        }
        return unterminated(u"document_type", p);
    }

    // The innermost open element ends without an end tag: closed by an enclosing element's end tag,
    // or still open at the end of the text.
    void unended() {
        const Open& o = open_.back();
        ElementRecord& r = doc_.index_[o.handle];
        r.length = doc_.index_.startTagLength(o.handle);
        r.flags |= ElementRecord::kNoEndTag | ElementRecord::kProblem;
        doc_.log("unended_start_tag",
                 {{"tagname", std::u16string(nameOf(o))}, {"offset", decimalText(r.start)}});
        wellFormed_ = false;
        popOpen();
    }
    void popOpen() {
        openNames_.pop(nameOf(open_.back()));
        open_.pop_back();
    }
    void closeAll() {
        while (!open_.empty()) unended();
    }

    XmlDocument& doc_;
    const char16_t* const t_;
    const int32_t n_;
    bool wellFormed_ = true;
    bool rootSeen_ = false;
    bool siblingLogged_ = false;
    std::vector<Open> open_;
    OpenNames openNames_;
};

bool XmlDocument::parse() {
    pendingBottom_ = 0;
    pendingDelta_ = 0;
    append_ = {};
    index_.reset(text_.size() / 64 + 8);
    index_.add();
    index_[0].length = static_cast<int32_t>(text_.size());
    const bool wellFormed = Parser(*this).run();
    if (!wellFormed) index_[0].flags |= ElementRecord::kNotWellFormed;
    return wellFormed;
}

void XmlDocument::linkLastChild(ElementHandle parent, ElementHandle child) {
    ElementRecord& c = index_[child];
    ElementRecord& p = index_[parent];
    c.parent = parent;
    c.nextSibling = 0;
    if (p.firstChild == 0) {
        p.firstChild = child;
        c.prevSibling = child;
        c.flags |= ElementRecord::kFirstSibling;
    } else {
        ElementRecord& first = index_[p.firstChild];
        const ElementHandle last = first.prevSibling;
        index_[last].nextSibling = child;
        c.prevSibling = last;
        first.prevSibling = child;
    }
}

void XmlDocument::linkAfter(ElementHandle sibling, ElementHandle child) {
    ElementRecord& s = index_[sibling];
    ElementRecord& c = index_[child];
    c.parent = s.parent;
    c.prevSibling = sibling;
    c.nextSibling = s.nextSibling;
    if (s.nextSibling != 0)
        index_[s.nextSibling].prevSibling = child;
    else
        index_[index_[s.parent].firstChild].prevSibling = child;
    s.nextSibling = child;
}

std::u16string_view XmlDocument::nameOf(ElementHandle h) const {
    const ElementRecord& r = index_[h];
    const char16_t* t = text_.data();
    const int32_t tagEnd = r.start + index_.startTagLength(h);
    int32_t i = r.start + 1;
    while (i < tagEnd && !markup::endsElementName(t[i])) ++i;
    return std::u16string_view(t + r.start + 1, static_cast<size_t>(i - r.start - 1));
}

bool XmlDocument::nameIs(ElementHandle h, std::u16string_view name) const {
    const ElementRecord& r = index_[h];
    const auto first = static_cast<size_t>(r.start) + 1;
    const size_t after = first + name.size();
    if (after >= text_.size() || !markup::endsElementName(text_[after])) return false;
    return markup::sameText(std::u16string_view(text_).substr(first, name.size()), name);
}

bool XmlDocument::isEmptyElementTag(ElementHandle h) const {
    if (h == 0) return false;
    const ElementRecord& r = index_[h];
    if (index_.endTagLength(h) != 0 || (r.flags & ElementRecord::kNoEndTag) != 0) return false;
    const int32_t stl = index_.startTagLength(h);
    return stl >= 3 && text_[static_cast<size_t>(r.start + stl - 2)] == u'/';
}

// Where an element's text really ends: after its end tag, or, for an element without one, after
// the last of its descendants (which then stand outside its own span).
int32_t XmlDocument::subtreeEnd(ElementHandle h) const {
    int32_t end = endOf(h);
    while (index_[h].firstChild != 0) {
        h = index_[index_[h].firstChild].prevSibling;
        end = std::max(end, endOf(h));
    }
    return end;
}

int32_t XmlDocument::endOf(ElementHandle h) const {
    const ElementRecord& r = index_[h];
    return r.end() + ((r.flags & ElementRecord::kPendingLength) != 0 ? pendingDelta_ : 0);
}

std::u16string_view XmlDocument::elementName() const {
    return current_ == 0 ? std::u16string_view() : nameOf(current_);
}

std::u16string_view XmlDocument::elementText() const {
    if (current_ == 0) return {};
    const ElementRecord& r = index_[current_];
    return std::u16string_view(text_).substr(static_cast<size_t>(r.start), static_cast<size_t>(endOf(current_) - r.start));
}

void XmlDocument::resetPosition() {
    parent_ = 0;
    current_ = 0;
    remembered_ = 0;
}

bool XmlDocument::findElement(std::u16string_view name) {
    ElementHandle h = current_ != 0 ? index_[current_].nextSibling : index_[parent_].firstChild;
    for (; h != 0; h = index_[h].nextSibling) {
        if (nameIs(h, name)) {
            current_ = h;
            remembered_ = 0;
            return true;
        }
    }
    return false;
}

bool XmlDocument::nextElement() {
    const ElementHandle h = current_ != 0 ? index_[current_].nextSibling : index_[parent_].firstChild;
    if (h == 0) return false;
    current_ = h;
    remembered_ = 0;
    return true;
}

bool XmlDocument::enterElement() {
    if (current_ == 0) return false;
    parent_ = current_;
    current_ = remembered_;
    remembered_ = 0;
    return true;
}

bool XmlDocument::leaveElement() {
    if (parent_ == 0) return false;
    remembered_ = current_;
    current_ = parent_;
    parent_ = index_[parent_].parent;
    return true;
}

// The part of a start tag that holds its attributes: from the end of the name to the closing
// ">" or "/>" (exclusive). Returns the begin, sets `end`.
int32_t XmlDocument::attributeRegion(ElementHandle h, int32_t& end) const {
    const ElementRecord& r = index_[h];
    const int32_t stl = index_.startTagLength(h);
    const int32_t nameEnd = r.start + 1 + static_cast<int32_t>(nameOf(h).size());
    const int32_t closer = isEmptyElementTag(h) ? 2 : 1;
    end = std::max(nameEnd, r.start + stl - closer);
    return nameEnd;
}

template <typename F>
void XmlDocument::scanAttributes(ElementHandle h, F&& visit) const {
    int32_t end = 0;
    const int32_t begin = attributeRegion(h, end);
    markup::scanAttributes(text_.data(), begin, end, visit);
}

void XmlDocument::attributes(std::vector<Attribute>& out) const {
    out.clear();
    if (current_ == 0) return;
    const char16_t* t = text_.data();
    scanAttributes(current_, [&](const AttributeSpan& a) {
        out.push_back({std::u16string_view(t + a.nameBegin, static_cast<size_t>(a.nameEnd - a.nameBegin)),
                       std::u16string_view(t + a.valueBegin, static_cast<size_t>(a.valueEnd - a.valueBegin))});
        return false;
    });
}

bool XmlDocument::attribute(std::u16string_view name, std::u16string& value) const {
    value.clear();
    if (current_ == 0) return false;
    const char16_t* t = text_.data();
    bool found = false;
    scanAttributes(current_, [&](const AttributeSpan& a) {
        if (!markup::sameText(std::u16string_view(t + a.nameBegin, static_cast<size_t>(a.nameEnd - a.nameBegin)), name))
            return false;
        unescape(std::u16string_view(t + a.valueBegin, static_cast<size_t>(a.valueEnd - a.valueBegin)), value);
        found = true;
        return true;
    });
    return found;
}

std::u16string XmlDocument::attribute(std::u16string_view name) const {
    std::u16string value;
    attribute(name, value);
    return value;
}

void XmlDocument::unescape(std::u16string_view raw, std::u16string& out) {
    constexpr size_t kCollect = 9; // characters looked at after "&" for the ";"
    size_t i = 0;
    while (i < raw.size()) {
        const size_t amp = raw.find(u'&', i);
        if (amp == std::u16string_view::npos) {
            out.append(raw.substr(i));
            return;
        }
        out.append(raw.substr(i, amp - i));
        size_t j = amp + 1;
        const size_t limit = std::min(raw.size(), amp + 1 + kCollect);
        bool terminated = false;
        for (; j < limit; ++j) {
            if (raw[j] == u';') {
                terminated = true;
                break;
            }
            if (raw[j] > 127) break;
        }
        char32_t cp = 0;
        if (terminated) {
            const std::u16string_view body = raw.substr(amp + 1, j - amp - 1);
            cp = !body.empty() && body[0] == u'#' ? numericReference(body) : xmlReference(body);
            if (cp == 0) cp = namedReference(body);
        }
        if (cp == 0) {
            out.push_back(u'&');
            i = amp + 1;
            continue;
        }
        appendCodePoint(cp, out);
        i = j + 1;
    }
}

bool XmlDocument::replaceText(int32_t pos, int32_t removeCount, std::u16string_view insertion) {
    const int64_t needed = static_cast<int64_t>(text_.size()) - removeCount + static_cast<int64_t>(insertion.size());
    if (needed > kMaxTextLength) return false;
    if (static_cast<size_t>(needed) > text_.capacity()) {
        // Grow to the needed length plus half of it plus 128, so that a document built element
        // by element is copied only a logarithmic number of times.
        const int64_t grown = std::min<int64_t>(needed + needed / 2 + 128, kMaxTextLength);
        text_.reserve(static_cast<size_t>(grown));
    }
    text_.replace(static_cast<size_t>(pos), static_cast<size_t>(removeCount), insertion);
    return true;
}

void XmlDocument::shiftSubtree(ElementHandle root, int32_t delta) {
    ElementHandle h = root;
    for (;;) {
        index_[h].start += delta;
        if (index_[h].firstChild != 0) {
            h = index_[h].firstChild;
            continue;
        }
        while (h != root && index_[h].nextSibling == 0) h = index_[h].parent;
        if (h == root) return;
        h = index_[h].nextSibling;
    }
}

// Applies the pending amount to the chain members below `keep` (to the whole chain when keep is
// 0) and takes them off the chain; `keep` becomes the chain's bottom.
void XmlDocument::settlePending(ElementHandle keep) {
    for (ElementHandle h = pendingBottom_; h != keep && h != 0; h = index_[h].parent) {
        ElementRecord& r = index_[h];
        r.length += pendingDelta_;
        r.flags &= ~ElementRecord::kPendingLength;
    }
    pendingBottom_ = keep;
    if (keep == 0) pendingDelta_ = 0;
}

// After the text at [pos, pos + removeCount) was replaced, growing it by delta: every element
// behind the edit moves, every element that encloses it grows. `anchor` is the element whose
// start tag was edited (its children stand behind the edit) or the newly linked element.
//
// Because preorder is text order, the elements behind are exactly the later siblings of the
// anchor and of each of its ancestors, with their subtrees; the enclosing ones are among the
// ancestors. Walking up stops at the first ancestor on the pending chain: from there up nothing
// has a later sibling and everything encloses the edit, so adding delta to the pending amount
// does for all of them. The ancestors passed on the way join the chain when they qualify too
// (they enclose the edit, have no later sibling and have an end tag or are an empty-element
// tag). Building in document order thus costs constant time per edit instead of the depth.
void XmlDocument::shiftIndex(ElementHandle anchor, bool anchorChildrenBehind, int32_t pos, int32_t removeCount,
                             int32_t delta) {
    index_[0].length = static_cast<int32_t>(text_.size());
    if (delta == 0) return;
    if (anchorChildrenBehind)
        for (ElementHandle c = index_[anchor].firstChild; c != 0; c = index_[c].nextSibling) shiftSubtree(c, delta);
    ElementHandle joinFrom = 0; // lowest element of the qualifying run that reaches the current x
    ElementHandle x = anchor;
    for (; x != 0; x = index_[x].parent) {
        ElementRecord& r = index_[x];
        if ((r.flags & ElementRecord::kPendingLength) != 0) {
            settlePending(x);
            pendingDelta_ += delta;
            break;
        }
        for (ElementHandle s = r.nextSibling; s != 0; s = index_[s].nextSibling) shiftSubtree(s, delta);
        const bool encloses = r.start < pos && pos + removeCount < r.end();
        if (encloses) r.length += delta;
        const bool qualifies = encloses && r.nextSibling == 0 && (r.flags & ElementRecord::kNoEndTag) == 0;
        if (!qualifies)
            joinFrom = 0;
        else if (joinFrom == 0)
            joinFrom = x;
    }
    if (joinFrom == 0) return;
    if (x == 0) settlePending(0); // a new chain from joinFrom to the top; any other one is settled
    for (ElementHandle y = joinFrom; y != x; y = index_[y].parent) {
        ElementRecord& r = index_[y];
        r.length -= pendingDelta_;
        r.flags |= ElementRecord::kPendingLength;
    }
    pendingBottom_ = joinFrom;
}

bool XmlDocument::addElement(std::u16string_view name) {
    if (!isWritableName(name, true)) return false;
    std::u16string& piece = edit_;
    piece.clear();
    piece += u'<';
    piece += name;
    piece += u"/>\r\n";

    const auto size = static_cast<int32_t>(text_.size());
    int32_t pos = size;
    int32_t removeCount = 0;
    int32_t newStart = 0;
    bool split = false;
    int32_t splitLead = 0; // characters from the replaced "/" to the child: ">" or " >", CR LF
    std::u16string splitText;
    if (current_ != 0) {
        pos = subtreeEnd(current_);
        int32_t q = pos;
        while (q < size && isSpace(text_[static_cast<size_t>(q)])) ++q;
        if (q == size || text_[static_cast<size_t>(q)] == u'<') pos = q;
    } else if (parent_ == 0) {
        pos = size;
    } else if (isEmptyElementTag(parent_)) {
        // "<p/>" becomes "<p>", CR LF, the child's line, "</p>": the "/" turns into the start
        // tag's ">" and the old ">" closes the new end tag.
        // A tag ending in "//>" would still read as empty with one "/" replaced: it gets " >".
        split = true;
        pos = index_[parent_].start + index_.startTagLength(parent_) - 2;
        removeCount = 1;
        splitLead = text_[static_cast<size_t>(pos - 1)] == u'/' ? 4 : 3;
        splitText.reserve(piece.size() + name.size() + 8);
        splitText += splitLead == 4 ? u" >\r\n" : u">\r\n";
        splitText += piece;
        splitText += u"</";
        splitText += nameOf(parent_);
    } else if ((index_[parent_].flags & ElementRecord::kNoEndTag) != 0) {
        pos = subtreeEnd(parent_);
    } else {
        pos = endOf(parent_) - index_.endTagLength(parent_);
    }
    const std::u16string& insertion = split ? splitText : piece;
    newStart = split ? pos + splitLead : pos;
    if (!replaceText(pos, removeCount, insertion)) return false;

    // The new element becomes the next sibling of the element before it, which must then leave
    // the pending chain (whose members have no next sibling), with everything below it.
    const ElementHandle before =
        current_ != 0 ? current_
                      : (index_[parent_].firstChild != 0 ? index_[index_[parent_].firstChild].prevSibling : 0);
    if (before != 0 && (index_[before].flags & ElementRecord::kPendingLength) != 0) {
        const ElementHandle up = index_[before].parent;
        settlePending(up != 0 && (index_[up].flags & ElementRecord::kPendingLength) != 0 ? up : 0);
    }

    const ElementHandle h = index_.add();
    {
        ElementRecord& r = index_[h];
        r.start = newStart;
        r.length = static_cast<int32_t>(name.size()) + 3;
    }
    index_.setStartTagLength(h, static_cast<int32_t>(name.size()) + 3);
    if (current_ != 0)
        linkAfter(current_, h);
    else
        linkLastChild(parent_, h);
    shiftIndex(h, false, pos, removeCount, static_cast<int32_t>(insertion.size()) - removeCount);
    if (split) {
        const ElementHandle p = parent_;
        const auto parentName = static_cast<int32_t>(splitText.size() - piece.size()) - splitLead - 2;
        index_.setStartTagLength(p, pos - index_[p].start + splitLead - 2);
        index_.setEndTagLength(p, parentName + 3);
    }
    current_ = h;
    remembered_ = 0;
    append_ = {h, newStart + 1 + static_cast<int32_t>(name.size()), 0};
    return true;
}

bool XmlDocument::setAttribute(std::u16string_view name, std::u16string_view value) {
    if (current_ == 0 || !isWritableName(name, false)) return false;
    const char16_t* t = text_.data();
    AttributeSpan found;
    bool exists = false;
    const uint64_t bit = nameBit(name);
    const bool appending = append_.element == current_ && (append_.names & bit) == 0;
    bool lastHasEmptyUnquotedValue = false;
    int32_t lastEnd = append_.attributesEnd;
    if (!appending) {
        int32_t regionEnd = 0;
        lastEnd = attributeRegion(current_, regionEnd);
        markup::scanAttributes(t, lastEnd, regionEnd, [&](const AttributeSpan& a) {
            if (markup::sameText(std::u16string_view(t + a.nameBegin, static_cast<size_t>(a.nameEnd - a.nameBegin)), name)) {
                found = a;
                exists = true;
                return true;
            }
            lastEnd = a.end;
            lastHasEmptyUnquotedValue = a.hasEquals && a.quote == 0 && a.valueBegin == a.valueEnd;
            return false;
        });
    }

    std::u16string& insertion = edit_;
    insertion.clear();
    int32_t pos = lastEnd;
    int32_t removeCount = 0;
    if (exists) {
        if (!found.hasEquals) {
            pos = found.nameEnd;
            insertion += u'=';
        } else {
            // Replace the value with its quotes (a closing quote may be missing in a damaged tag).
            pos = found.quote != 0 ? found.valueBegin - 1 : found.valueBegin;
            removeCount = found.end - pos;
        }
    } else {
        // After "x=" the new attribute would be read as x's value: x gets its empty value quoted.
        if (lastHasEmptyUnquotedValue) insertion += u"\"\"";
        insertion += u' ';
        insertion += name;
        insertion += u'=';
    }
    insertion += u'"';
    appendEscaped(value, insertion);
    insertion += u'"';

    if (!replaceText(pos, removeCount, insertion)) return false;
    const int32_t delta = static_cast<int32_t>(insertion.size()) - removeCount;
    index_.setStartTagLength(current_, index_.startTagLength(current_) + delta);
    shiftIndex(current_, true, pos, removeCount, delta);
    if (appending) {
        append_.attributesEnd += delta;
        append_.names |= bit;
    } else {
        append_.element = 0;
    }
    return true;
}

} // namespace zelvik
