#include "settings/settings_file.h"

#include "model/file_fault.h"
#include "model/texts.h"
#include "xml/text_encoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvik {
namespace {

constexpr std::u16string_view kDeclarationLine = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::u16string_view kRoot = u"Zelvik";

// The root's sections in file order (SettingsSection), their elements and, for the three
// predefined lists, the configuration member each holds and the member holding its views.
struct Section {
    std::u16string_view element;
    ItemList Configuration::*list;      // nullptr: not a list section
    ListViewTree ConfigurationViews::*views; // nullptr: not a list section
};
constexpr std::array<Section, kSettingsSectionCount> kSections = {{
    {u"PredefinedCombo", &Configuration::predefinedCombos, &ConfigurationViews::predefinedCombos},
    {u"PredefinedMacro", &Configuration::predefinedMacros, &ConfigurationViews::predefinedMacros},
    {u"PredefinedEmu", &Configuration::predefinedEmulations, &ConfigurationViews::predefinedEmulations},
    {u"BackgroundLightSettings", nullptr, nullptr},
    {u"CurrentSettings", nullptr, nullptr},
}};
constexpr std::array<std::string_view, kSettingsSectionCount> kSectionNames = {
    "PredefinedCombo", "PredefinedMacro", "PredefinedEmu", "BackgroundLightSettings", "CurrentSettings"};
constexpr int kFirstListSection = static_cast<int>(SettingsSection::PredefinedCombos);
constexpr int kListSectionCount = 3;

// The attributes of a "List", in writing order.
constexpr std::array<std::u16string_view, 6> kListAttributes = {
    u"SizeOfView", u"ViewStartAt", u"CursorPos", u"Cycles", u"IsAutoInterval", u"Delay"};

class Writer {
public:
    explicit Writer(XmlDocument& document) : doc_(document) {}

    void number(std::u16string_view name, int32_t value) {
        buffer_.clear();
        appendDecimal(value, buffer_);
        doc_.setAttribute(name, buffer_);
    }

    // A list with its view; an item without a view of its child list (a tree shorter than the
    // list) writes the view a new child gets.
    void list(const ItemList& list, const ListViewTree& views) {
        doc_.addElement(u"List");
        const ListView& view = views.view;
        const int32_t values[] = {view.size,     view.start, view.cursor, list.cycles(), list.autoInterval() ? 1 : 0,
                                  list.delay()};
        for (size_t i = 0; i < kListAttributes.size(); ++i) number(kListAttributes[i], values[i]);
        doc_.enterElement();
        const ListViewTree newChild = views.newChild();
        for (int32_t i = 0; i < list.count(); ++i) {
            doc_.addElement(u"x");
            number(u"ID", i);
            buffer_.clear();
            appendUtf8ToUtf16(list.item(i), buffer_);
            doc_.setAttribute(u"t1", buffer_);
            doc_.enterElement();
            const size_t c = static_cast<size_t>(i);
            this->list(list.child(i), c < views.children.size() ? views.children[c] : newChild);
            doc_.leaveElement();
        }
        doc_.leaveElement();
    }

private:
    XmlDocument& doc_;
    std::u16string buffer_;
};

bool isCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// White space, an optional sign and the digits up to the first other character; anything else
// reads as 0. Values beyond int32 saturate instead of wrapping.
int32_t readNumber(std::u16string_view s) {
    // Nearly every number in a file is a few plain digits.
    if (!s.empty() && s.size() <= 9) {
        int32_t v = 0;
        size_t k = 0;
        for (; k < s.size() && s[k] >= u'0' && s[k] <= u'9'; ++k) v = v * 10 + (s[k] - u'0');
        if (k == s.size()) return v;
    }
    size_t i = 0;
    while (i < s.size() && isCSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - u'0'), int64_t{1} << 32);
    if (negative) v = -v;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

class Reader {
public:
    explicit Reader(XmlDocument& document) : doc_(document) {}

    // Reads the current element's attributes named in `names` (the first of each name counts;
    // a missing one stays empty) as raw, still escaped values.
    template <size_t N>
    void attributes(const std::array<std::u16string_view, N>& names, std::array<std::u16string_view, N>& raw) {
        raw.fill({});
        std::array<bool, N> seen{};
        doc_.attributes(attributes_);
        for (size_t j = 0; j < attributes_.size(); ++j) {
            const XmlDocument::Attribute& a = attributes_[j];
            // Files written by us have the attributes in the expected order: try that place first.
            if (j < N && !seen[j] && sameName(a.name, names[j])) {
                seen[j] = true;
                raw[j] = a.rawValue;
                continue;
            }
            for (size_t i = 0; i < N; ++i) {
                if (!seen[i] && sameName(a.name, names[i])) {
                    seen[i] = true;
                    raw[i] = a.rawValue;
                }
            }
        }
    }

    int32_t number(std::u16string_view raw) {
        if (raw.find(u'&') == std::u16string_view::npos) return readNumber(raw);
        scratch_.clear();
        XmlDocument::unescape(raw, scratch_);
        return readNumber(scratch_);
    }

    void text(std::u16string_view raw, std::string& out) {
        out.clear();
        if (raw.find(u'&') == std::u16string_view::npos) {
            appendUtf16ToUtf8(raw, out);
            return;
        }
        scratch_.clear();
        XmlDocument::unescape(raw, scratch_);
        appendUtf16ToUtf8(scratch_, out);
    }

    // Reads the next "List" of the current level into `list` and its views, which are cleared first
    // (the view size stays). Returns with the position where it started, the List current when found.
    void list(ItemList& list, ListViewTree& views, int depth) {
        list.clear();
        views.clear();
        if (!doc_.findElement(u"List")) return;
        std::array<std::u16string_view, 6> raw;
        attributes(kListAttributes, raw);
        std::array<int32_t, 6> values{};
        for (size_t i = 0; i < raw.size(); ++i) values[i] = number(raw[i]);
        const int32_t viewSize = values[0];

        // Items are placed while the list's view start is still 0, so that position and item
        // number coincide for setItemAt; the view is set once all items are in. Every item gets its
        // child's view with it, so the views mirror the list.
        doc_.enterElement();
        static constexpr std::array<std::u16string_view, 2> kItemAttributes = {u"ID", u"t1"};
        std::array<std::u16string_view, 2> item;
        while (doc_.findElement(u"x")) {
            attributes(kItemAttributes, item);
            const int32_t n = number(item[0]);
            if (n < 0 || n >= kMaxItemNumber) continue; // no place for it: skipped, child list and all
            const bool replaces = n < list.count();
            if (!replaces) {
                // Items between the last one and n have no element of their own: they are what a
                // small file could use to ask for a lot of memory.
                const int64_t gap = int64_t{n} - list.count();
                if (gap > gapItemsLeft_) continue;
                gapItemsLeft_ -= gap;
                while (list.count() < n) {
                    list.appendRaw(std::string(), ItemList());
                    views.children.emplace_back(viewSize);
                }
            }
            std::string itemText;
            text(item[1], itemText);
            ItemList child;
            ListViewTree childViews(viewSize);
            if (depth < kMaxListDepth && doc_.enterElement()) {
                this->list(child, childViews, depth + 1);
                doc_.leaveElement();
            }
            if (replaces) {
                list.setItemAt(views, n, itemText);
                list.child(n).swap(child);
                views.children[static_cast<size_t>(n)] = std::move(childViews);
            } else {
                list.appendRaw(std::move(itemText), std::move(child));
                views.children.push_back(std::move(childViews));
            }
        }
        doc_.leaveElement();

        views.view = {values[0], values[1], values[2]};
        list.setCycles(values[3]);
        list.setAutoInterval(values[4] != 0);
        list.setDelay(values[5]);
    }

private:
    XmlDocument& doc_;
    std::vector<XmlDocument::Attribute> attributes_;
    std::u16string scratch_;
    int64_t gapItemsLeft_ = kMaxGapItemsPerFile;
};

// Items in a list and all lists below it.
size_t itemsBelow(const ItemList& list) {
    size_t n = static_cast<size_t>(list.count());
    for (int32_t i = 0; i < list.count(); ++i) n += itemsBelow(list.child(i));
    return n;
}

SettingsFileResult failure(SettingsFileStatus status, TextByLanguage reason) {
    SettingsFileResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// A little more than the file's length in characters, so that the text is never copied while the
// document grows: an item takes about 130 characters with its child list, a key about 200.
size_t estimatedLength(const Configuration& model) {
    size_t items = itemsBelow(model.predefinedCombos) + itemsBelow(model.predefinedMacros) +
                   itemsBelow(model.predefinedEmulations);
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot)
        for (const KeyAssignment& key : model.keys[slot]) items += itemsBelow(key.sequence);
    return items * 160 + 216 * 240 + 4096;
}

} // namespace

void buildSettingsDocument(const Configuration& model, const ConfigurationViews& views, XmlDocument& doc) {
    doc.setText(kDeclarationLine);
    doc.setOptions(0);
    doc.reserveText(estimatedLength(model));
    Writer writer(doc);
    doc.addElement(kRoot);
    doc.enterElement();
    for (int i = kFirstListSection; i < kFirstListSection + kListSectionCount; ++i) {
        doc.addElement(kSections[i].element);
        doc.enterElement();
        writer.list(model.*kSections[i].list, views.*kSections[i].views);
        doc.leaveElement();
    }
    doc.addElement(u"BackgroundLightSettings");
    doc.enterElement();
    for (int area = 1; area <= kAreaCount; ++area) {
        doc.addElement(u"AREA");
        writer.number(u"ID", area);
        writer.number(u"Red", model.areaColour[area][0]);
        writer.number(u"Green", model.areaColour[area][1]);
        writer.number(u"Blue", model.areaColour[area][2]);
    }
    doc.leaveElement();
    doc.addElement(u"CurrentSettings");
    doc.enterElement();
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const KeyAssignment& key = model.keys[slot][layer];
            doc.addElement(u"KEY");
            writer.number(u"ID", slot);
            writer.number(u"Level", layer);
            writer.number(u"Light", key.light);
            writer.number(u"Mode", key.kind);
            writer.number(u"HWCode", key.code);
            doc.enterElement();
            doc.addElement(u"ComboKey");
            doc.enterElement();
            writer.list(key.sequence, views.sequences[slot][layer]);
            doc.leaveElement();
            doc.leaveElement();
        }
    }
    doc.leaveElement();
    doc.leaveElement();
}

SettingsFileResult writeSettingsFile(const Configuration& model, const ConfigurationViews& views,
                                     const std::filesystem::path& path, WriteFunction write) {
    XmlDocument doc;
    buildSettingsDocument(model, views, doc);
    const std::string bytes = doc.fileBytes();
    FileWriteResult written = writeFileAtomically(path, bytes, write);
    if (!written.ok) return failure(SettingsFileStatus::CannotWrite, fileWriteFault(written));
    return {};
}

namespace {

// The position on the root's level with no current element: a find then searches all sections.
void enterRoot(XmlDocument& doc) {
    doc.resetPosition();
    doc.findElement(kRoot);
    doc.enterElement();
}

} // namespace

std::string_view settingsSectionElement(SettingsSection section) { return kSectionNames[static_cast<size_t>(section)]; }

std::string describeSettingsSections(const SettingsFileResult& result, std::string_view language) {
    auto names = [&](const std::vector<SettingsSection>& sections) {
        std::string list;
        for (SettingsSection section : sections) {
            if (!list.empty()) list += texts::settingsFile::kSectionSeparator.in(language);
            list += texts::settingsFile::kSections[static_cast<size_t>(section)].in(language);
        }
        return list;
    };
    if (result.status == SettingsFileStatus::NoSections)
        return withTexts(texts::settingsFile::kNoSections.in(language), {names(result.missing)});
    if (!result.ok()) return {};
    std::string told;
    if (!result.missing.empty()) told = withTexts(texts::settingsFile::kIncomplete.in(language), {names(result.missing)});
    if (!result.repeated.empty()) {
        if (!told.empty()) told += "\n";
        told += withTexts(texts::settingsFile::kRepeated.in(language), {names(result.repeated)});
    }
    return told;
}

// Each section is looked for among all of the root's children, so that one missing or standing
// out of order derails no other; a section given more than once is read from its first.
SettingsFileResult readSettingsDocument(Configuration& model, ConfigurationViews& views, XmlDocument& doc) {
    doc.resetPosition();
    if (!doc.nextElement())
        return failure(SettingsFileStatus::NotSettingsFile, ownedText(texts::settingsFile::kNoElement));
    if (doc.elementName() != kRoot) {
        const std::string root = utf16ToUtf8(doc.elementName().substr(0, 40)); // a name, not a whole crafted tag
        return failure(SettingsFileStatus::NotSettingsFile,
                       withTextsInBoth(texts::settingsFile::kOtherRoot, {inBoth(root)}));
    }

    SettingsFileResult result;
    std::array<int, kSettingsSectionCount> found{};
    enterRoot(doc);
    while (doc.nextElement()) {
        for (size_t i = 0; i < kSections.size(); ++i)
            if (doc.elementName() == kSections[i].element) ++found[i];
    }
    for (size_t i = 0; i < kSections.size(); ++i) {
        if (found[i] == 0) result.missing.push_back(static_cast<SettingsSection>(i));
        if (found[i] > 1) result.repeated.push_back(static_cast<SettingsSection>(i));
    }
    if (result.missing.size() == kSections.size()) {
        result.status = SettingsFileStatus::NoSections;
        result.reason = ownedText(texts::settingsFile::kNoSectionsReason);
        return result;
    }
    // Enters the first element of a section that is there.
    auto enterSection = [&](SettingsSection section) {
        const size_t i = static_cast<size_t>(section);
        if (found[i] == 0) return false;
        enterRoot(doc);
        doc.findElement(kSections[i].element);
        doc.enterElement();
        return true;
    };

    // Everything the file does not supply is as the cleared configuration has it.
    Configuration read;
    read.resetToDefaults();
    ConfigurationViews readViews;
    Reader reader(doc);

    for (int i = kFirstListSection; i < kFirstListSection + kListSectionCount; ++i) {
        const Section& section = kSections[static_cast<size_t>(i)];
        if (enterSection(static_cast<SettingsSection>(i))) reader.list(read.*section.list, readViews.*section.views, 1);
    }

    if (enterSection(SettingsSection::Backlight)) {
        static constexpr std::array<std::u16string_view, 4> kAreaAttributes = {u"ID", u"Red", u"Green", u"Blue"};
        std::array<std::u16string_view, 4> area;
        while (doc.findElement(u"AREA")) {
            reader.attributes(kAreaAttributes, area);
            const int32_t n = reader.number(area[0]);
            if (n < 0 || n > kAreaCount) continue;
            for (int c = 0; c < 3; ++c) read.areaColour[n][c] = reader.number(area[c + 1]);
        }
    }

    if (enterSection(SettingsSection::Keys)) {
        static constexpr std::array<std::u16string_view, 5> kKeyAttributes = {u"ID", u"Level", u"Light", u"Mode",
                                                                             u"HWCode"};
        std::array<std::u16string_view, 5> key;
        while (doc.findElement(u"KEY")) {
            reader.attributes(kKeyAttributes, key);
            const KeyOnLayer place{reader.number(key[0]), reader.number(key[1])};
            const bool inRange = place.inTables();
            if (inRange) {
                KeyAssignment& assignment = read.assignment(place);
                assignment.light = reader.number(key[2]);
                assignment.kind = static_cast<AssignmentKind>(reader.number(key[3]));
                assignment.code = reader.number(key[4]);
            }
            // As the file format's reader steps: enter the KEY, find its ComboKey and enter it
            // whether found or not, read its List, and leave twice. A KEY without ComboKey so
            // leaves the keys' level, and no further KEY is found.
            doc.enterElement();
            doc.findElement(u"ComboKey");
            doc.enterElement();
            // Reading a list always returns to the level it started at, so skipping one for a key
            // without a place leaves the position exactly as reading it would.
            if (inRange) reader.list(read.assignment(place).sequence, readViews.sequence(place), 1);
            doc.leaveElement();
            doc.leaveElement();
        }
    }

    for (int i = kFirstListSection; i < kFirstListSection + kListSectionCount; ++i) {
        ItemList Configuration::*list = kSections[static_cast<size_t>(i)].list;
        (model.*list).swap(read.*list);
    }
    model.keys.swap(read.keys);
    model.areaColour = read.areaColour;
    views = std::move(readViews);
    return result;
}

SettingsFileResult readSettingsFile(Configuration& model, ConfigurationViews& views, const std::filesystem::path& path) {
    XmlDocument doc;
    if (!doc.loadFile(path)) {
        // The engine's result log is XML itself: its file_error entry carries the error number.
        XmlDocument log;
        log.setText(doc.resultLog());
        log.findElement(u"file_error");
        const std::string number = utf16ToUtf8(log.attribute(u"n"));
        int error = 0;
        std::from_chars(number.data(), number.data() + number.size(), error);
        return failure(SettingsFileStatus::CannotRead, fileReadFault(path, error));
    }
    SettingsFileResult result = readSettingsDocument(model, views, doc);
    if (!result.ok())
        result.reason = withTextsInBoth(texts::settingsFile::kNotSettingsFile, {inBoth(path.string()), result.reason});
    return result;
}

} // namespace zelvik
