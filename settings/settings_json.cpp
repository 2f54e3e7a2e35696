/*
 * Turns a whole configuration and its list views into JSON text and back. Export builds one
 * ordered tree from the key tables, area colours and predefined lists, with a recursive helper for
 * lists that shortens plain items to bare strings. Import parses the text into a tree, refusing
 * repeated members on the way, then walks that tree, checking every object's members and filling a
 * fresh configuration. The first problem is thrown as a Fault with the JSON path of its place,
 * which the import entry point catches and returns. The caller's objects are assigned only after
 * the whole walk has succeeded, so a refused text leaves them unchanged.
 */
#include "settings/settings_json.h"

#include "model/function_catalogue.h"
#include "model/texts.h"
#include "settings/settings_file.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zelvik {
namespace {

using Json = nlohmann::ordered_json;

// Names of the kinds 0..8 and of the lights 0..3, as the form spells them.
constexpr std::array<std::string_view, kKindCount> kKindNames = {
    "notSet", "single", "combination", "macro", "emulation", "multimedia", "mouse", "function", "power"};
// The position in the array is the stored number, for kinds and lights alike: "green" is light 2.
// Reordering or inserting a name would change the meaning of texts already exported.
constexpr std::array<std::string_view, 4> kLightNames = {"none", "red", "green", "redGreen"};
// The position is the component index in areaColour[area][c]. The entries are string literals and
// so end in a null character, which the importer needs when it passes data() as a C string.
constexpr std::array<std::string_view, 3> kColourNames = {"red", "green", "blue"};

// The list a new item gets: empty, played once without automatic interval, shown with its
// parent's view size at its first row.
bool isNewItemList(const ItemList& list, const ListView& view, int32_t parentViewSize) {
    // Every property of the child list has to match, because an item that passes is exported as
    // its text alone and anything that differed would be lost on import.
    return list.empty() && list.cycles() == ItemList::defaultCycles && !list.autoInterval() &&
           list.delay() == ItemList::defaultDelay && view == ListView{parentViewSize, 0, 0};
}

// ---- export

// A list with its views; an item without a view of its child list (a tree shorter than the list)
// has the view a new child gets, as the settings file writes it.
Json listToJson(const ItemList& list, const ListViewTree& views) {
    const ListView& view = views.view;
    const ListViewTree newChild = views.newChild();
    Json items = Json::array();
    for (int32_t i = 0; i < list.count(); ++i) {
        const size_t c = static_cast<size_t>(i);
        // The children are matched by index. If the view tree has 2 children and the list 5, items
        // 2 to 4 take newChild.
        const ListViewTree& childViews = c < views.children.size() ? views.children[c] : newChild;
        // With a parent view size of 10, an untouched child list whose view is size 10, start 0,
        // cursor 0 lets the item be written as a plain string. A child view size of 12 alone is
        // enough to force the object form with "text" and "list".
        if (isNewItemList(list.child(i), childViews.view, view.size)) {
            items.push_back(list.item(i));
        } else {
            Json item = Json::object();
            item["text"] = list.item(i);
            item["list"] = listToJson(list.child(i), childViews);
            items.push_back(std::move(item));
        }
    }
    Json json = Json::object();
    json["items"] = std::move(items);
    json["loopCount"] = list.cycles();
    json["automaticInterval"] = list.autoInterval();
    json["delay"] = list.delay();
    // nlohmann makes an object of a braced list whose entries are all pairs starting with a
    // string. All three numbers are written, so reading this list back does not depend on the view
    // it would otherwise inherit.
    json["view"] = Json{{"size", view.size}, {"start", view.start}, {"cursor", view.cursor}};
    return json;
}

// Gives the name for an index within the array and the bare number for anything else, so that
// unusual values survive a round trip. For the lights, 2 becomes "green", while 7 and -1 stay
// numbers. The sign is tested first because a negative value cast to size_t would become a huge
// index.
template <size_t N>
Json nameOrNumber(const std::array<std::string_view, N>& names, int32_t value) {
    if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[static_cast<size_t>(value)]);
    return value;
}

// The catalogue answers a code without a name with the text kMissingName. Turning that into
// nullopt keeps the placeholder out of exported files and stops an imported "codeName" from
// matching it.
std::optional<std::string> codeName(int32_t code) {
    std::string name = functionCatalogue().codeDisplayName(code);
    if (name == kMissingName) return std::nullopt;
    return name;
}

// The kinds that send the key's code; the others keep it only as it was.
bool usesCode(AssignmentKind kind) {
    return kind == KindSingle || kind == KindMultimedia || kind == KindMouse || kind == KindFunction ||
           kind == KindPower;
}

// ---- import

struct Fault {
    // JSON path of the offending place, for example "$.keys[3].layer". Indexes count from 0,
    // although slots, layers and areas count from 1 in the text.
    std::string path;
    TextByLanguage problem;
};

namespace words = texts::json;

// Being noreturn, it lets functions with a result end in a call to it without a return statement.
// Fault does not derive from Json::exception, so one thrown inside the parser callback passes the
// catch in parseStrict and reaches configurationFromJson.
[[noreturn]] void fail(const std::string& path, const BilingualText& problem, std::initializer_list<TextByLanguage> values = {}) {
    throw Fault{path, withTextsInBoth(problem, values)};
}

TextByLanguage number(long long n) { return inBoth(std::to_string(n)); }

TextByLanguage inQuotes(std::string_view s) {
    // Enough of the text to recognise it, escaped as JSON so that the message stays one line.
    const std::string shown(s.substr(0, 60));
    // Cutting at 60 bytes can split a multi-byte UTF-8 character. The replace handler substitutes
    // the broken bytes, where the default strict handler would throw. The dots follow the closing
    // quote, so they are not mistaken for part of the text.
    return inBoth(Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace) + (s.size() > 60 ? "..." : ""));
}

// Signed and unsigned integers both reach the default branch; only numbers the parser stored as
// floating point are called fractions.
const BilingualText& typeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return words::kNull;
    case Json::value_t::object: return words::kObject;
    case Json::value_t::array: return words::kArray;
    case Json::value_t::string: return words::kString;
    case Json::value_t::boolean: return words::kBoolean;
    case Json::value_t::number_float: return words::kFraction;
    default: return words::kNumber;
    }
}

// "is an array, not an object".
[[noreturn]] void failType(const std::string& path, const Json& value, const BilingualText& expected) {
    fail(path, words::kWrongType, {ownedText(typeName(value)), ownedText(expected)});
}

// The member names of one object the text gives, checked for repeats while parsing.
struct OpenValue {
    // Parsing keeps a stack of these, one for each object or array not yet closed, with the
    // innermost at the back.
    bool isArray = false;
    int64_t index = -1; // arrays: the element being read
    std::string key;    // objects: the member being read
    std::set<std::string> keys;
};

// Joins the stack from the outermost value inwards: an object at member "keys", an array at
// element 2 and an object at member "slot" give "$.keys[2].slot". A container in which nothing has
// started adds nothing, so the path then names the container itself. Testing `keys` as well as
// `key` makes a member whose name is the empty string still show up as a trailing dot.
std::string pathOf(const std::vector<OpenValue>& open) {
    std::string path = "$";
    for (const OpenValue& v : open) {
        if (v.isArray) {
            if (v.index >= 0) path += "[" + std::to_string(v.index) + "]";
        } else if (!v.key.empty() || !v.keys.empty()) {
            path += "." + v.key;
        }
    }
    return path;
}

// Deeper than any list a settings file holds, with room for the objects around it.
constexpr int kMaxJsonDepth = 2 * kMaxListDepth + 8;

// Repeats have to be caught during parsing, because the finished tree holds each member name only
// once and no longer shows that there were two.
Json parseStrict(std::string_view text) {
    std::vector<OpenValue> open;
    // Advances the index of the enclosing array, from -1 to 0 for its first element; inside an
    // object it does nothing. It must run before a new container is pushed, or the new container's
    // index would move instead of its parent's.
    auto elementStarts = [&] {
        if (!open.empty() && open.back().isArray) ++open.back().index;
    };
    auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            elementStarts();
            if (depth >= kMaxJsonDepth) fail(pathOf(open), words::kNestedTooDeep, {number(kMaxJsonDepth)});
            open.push_back(OpenValue{event == E::array_start, -1, {}, {}});
            break;
        case E::object_end:
        case E::array_end: open.pop_back(); break;
        case E::key: {
            const std::string& key = parsed.get_ref<const std::string&>();
            open.back().key = key;
            // The current key is stored first, so the path of a repeated member ends in that
            // member's name.
            if (!open.back().keys.insert(key).second) fail(pathOf(open), words::kMemberTwice);
            break;
        }
        case E::value: elementStarts(); break;
        }
        // Returning false would make the parser drop the value from the tree.
        return true;
    };
    // `open` lives outside the try block, so after a parse error it still holds the containers
    // that were open, and the message can name the place as well as the parser's line and column.
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& e) {
        // A parse error, or a number too large for a double (out_of_range).
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
        if (const size_t tag = what.find("] "); what.starts_with("[json.exception") && tag != std::string::npos)
            what.erase(0, tag + 2);
        fail(pathOf(open), words::kSyntax, {inBoth(what)});
    }
}

// Has no state of its own: the methods receive the JSON value, its path for messages, and the
// target to fill. A fault can leave the target half filled, so the target must be one the caller
// can throw away.
class Importer {
public:
    void configuration(const Json& json, Configuration& out, ConfigurationViews& views) {
        const std::string root = "$";
        expectObject(json, root, {"$schema", "format", "version", "keys", "backlight", "predefined"});
        // "format" may be absent but must match when present. The contains() test has to come
        // first, since operator[] on a const object requires the member to exist. "$schema" is
        // allowed above and otherwise not read.
        if (json.contains("format") && (!json["format"].is_string() || json["format"].get_ref<const std::string&>() != kJsonFormatName))
            fail(root + ".format", words::kNotFormat, {inQuotes(kJsonFormatName)});
        // The version is compared before any section is read. After it "keys", "backlight" and
        // "predefined" with its three lists are all required, though the arrays may be empty.
        const int32_t version = integer(member(json, root, "version"), root + ".version");
        if (version != kJsonFormatVersion)
            fail(root + ".version", words::kNotVersion, {number(version), number(kJsonFormatVersion)});
        keys(member(json, root, "keys"), root + ".keys", out, views);
        backlight(member(json, root, "backlight"), root + ".backlight", out);

        const std::string p = root + ".predefined";
        const Json& predefined = member(json, root, "predefined");
        expectObject(predefined, p, {"combinations", "macros", "emulations"});
        list(member(predefined, p, "combinations"), p + ".combinations", out.predefinedCombos, views.predefinedCombos, 1);
        list(member(predefined, p, "macros"), p + ".macros", out.predefinedMacros, views.predefinedMacros, 1);
        list(member(predefined, p, "emulations"), p + ".emulations", out.predefinedEmulations,
             views.predefinedEmulations, 1);
    }

private:
    // Unknown members are refused instead of ignored, so a misspelt "loopcount" is reported and
    // does not silently leave the default in place. Required members are not checked here; that is
    // up to member().
    static void expectObject(const Json& json, const std::string& path, std::initializer_list<std::string_view> members) {
        if (!json.is_object()) failType(path, json, words::kObject);
        for (const auto& [key, value] : json.items()) {
            bool known = false;
            for (std::string_view m : members) known = known || key == m;
            if (!known) fail(path, words::kUnknownMember, {inQuotes(key)});
        }
    }

    // The reference points into the parsed tree and is valid only as long as that tree.
    static const Json& member(const Json& json, const std::string& path, const char* name) {
        const auto it = json.find(name);
        if (it == json.end()) fail(path, words::kLacksMember, {inBoth("\"" + std::string(name) + "\"")});
        return *it;
    }

    static void expectArray(const Json& json, const std::string& path) {
        if (!json.is_array()) failType(path, json, words::kArray);
    }

    // An integer the settings file can hold: its numbers are 32-bit.
    static int32_t integer(const Json& json, const std::string& path) {
        // The parser stores non-negative integers as unsigned and negative ones as signed. The
        // unsigned branch compares as uint64_t because a value above the int64_t range would turn
        // negative in a signed read. So 2147483647 and -2147483648 pass, and 2147483648 is
        // refused.
        if (json.is_number_integer()) {
            if (json.is_number_unsigned()) {
                if (json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                    return static_cast<int32_t>(json.get<uint64_t>());
            } else {
                const int64_t v = json.get<int64_t>();
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                    return static_cast<int32_t>(v);
            }
            fail(path, words::kBeyondField, {inBoth(json.dump())});
        }
        // The parser's type decides, not the value: 3.0 and 1e3 are stored as floating point and
        // refused, although they are mathematically whole.
        if (json.is_number_float()) fail(path, words::kNotWhole, {inBoth(json.dump())});
        failType(path, json, words::kWholeNumber);
    }

    static int32_t integerIn(const Json& json, const std::string& path, int32_t least, int32_t most) {
        const int32_t v = integer(json, path);
        if (v < least || v > most)
            fail(path, words::kNotInRange, {number(v), number(least), number(most)});
        return v;
    }

    // A name of `names`, or a number for values a damaged file gave.
    template <size_t N>
    static int32_t nameOrNumber(const Json& json, const std::string& path, const std::array<std::string_view, N>& names,
                                std::string_view what) {
        // Names must match exactly, including case, and a number in quotes is treated as an
        // unknown name. An unquoted number is accepted even outside the array, which is how values
        // that export could not name come back.
        if (json.is_string()) {
            const std::string& s = json.get_ref<const std::string&>();
            for (size_t i = 0; i < N; ++i)
                if (s == names[i]) return static_cast<int32_t>(i);
            std::string known;
            for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
            fail(path, words::kUnknownName, {inBoth(std::string(what)), inQuotes(s), inBoth(known)});
        }
        return integer(json, path);
    }

    void keys(const Json& json, const std::string& path, Configuration& out, ConfigurationViews& views) {
        expectArray(json, path);
        // Holds slot and layer after they are resolved, so an entry giving a label and another
        // giving the slot number of the same key still count as a repeat. Entries may come in any
        // order, and keys not listed keep their defaults.
        std::set<std::pair<int, int>> seen;
        for (size_t i = 0; i < json.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            const Json& key = json[i];
            expectObject(key, p, {"label", "slot", "layer", "kind", "light", "code", "codeName", "sequence"});
            const int slot = slotOf(key, p);
            // The text counts layers from 1 and the tables from 0: "layer" 2 is stored as layer 1,
            // and messages add the 1 back.
            const int layer = integerIn(member(key, p, "layer"), p + ".layer", 1, kLayerCount) - 1;
            if (!seen.insert({slot, layer}).second)
                fail(p, words::kKeyTwice, {number(slot), number(layer + 1)});
            KeyAssignment& a = out.assignment(KeyOnLayer{slot, layer});
            a.kind = static_cast<AssignmentKind>(nameOrNumber(member(key, p, "kind"), p + ".kind", kKindNames, "kind"));
            if (key.contains("light")) a.light = nameOrNumber(key["light"], p + ".light", kLightNames, "light");
            // Passing the present code as the fallback keeps the default when the entry gives
            // neither "code" nor "codeName".
            a.code = codeOf(key, p, a.code);
            if (key.contains("sequence"))
                list(key["sequence"], p + ".sequence", a.sequence, views.sequence(KeyOnLayer{slot, layer}), 1);
        }
    }

    // The slot by "slot" or by "label"; with both, they must name the same key.
    static int slotOf(const Json& key, const std::string& path) {
        std::optional<int> bySlot;
        if (key.contains("slot")) bySlot = integerIn(key["slot"], path + ".slot", 1, KeyLayout::slotCount);
        if (!key.contains("label")) {
            if (!bySlot) fail(path, words::kLacksSlotOrLabel);
            return *bySlot;
        }
        const Json& label = key["label"];
        if (!label.is_string()) failType(path + ".label", label, words::kString);
        const std::string& text = label.get_ref<const std::string&>();
        if (bySlot) {
            if (KeyLayout::label(*bySlot) != text)
                fail(path + ".label", words::kNotLabelOf, {inQuotes(text), number(*bySlot), inQuotes(KeyLayout::label(*bySlot))});
            return *bySlot;
        }
        // All matches are collected, because one label can stand on several slots; such a label is
        // refused with a request for clarity left to the message, never resolved to the first
        // match. Empty text is excluded since slots without a label would all match it.
        std::vector<int> slots;
        for (int s = 1; s <= KeyLayout::slotCount; ++s)
            if (!text.empty() && KeyLayout::label(s) == text) slots.push_back(s);
        if (slots.empty()) fail(path + ".label", words::kNoLabel, {inQuotes(text)});
        if (slots.size() > 1) fail(path + ".label", words::kSeveralLabels, {inQuotes(text)});
        return slots.front();
    }

    // The code by "code" or by "codeName"; with both, the name must be the code's.
    static int32_t codeOf(const Json& key, const std::string& path, int32_t otherwise) {
        std::optional<int32_t> byNumber;
        if (key.contains("code")) byNumber = integer(key["code"], path + ".code");
        if (!key.contains("codeName")) return byNumber.value_or(otherwise);
        const Json& name = key["codeName"];
        if (!name.is_string()) failType(path + ".codeName", name, words::kString);
        const std::string& text = name.get_ref<const std::string&>();
        if (byNumber) {
            // An empty optional differs from every string, so a code without a name also lands
            // here. The inner test then picks the message that can quote the right name or the one
            // that cannot.
            if (const std::optional<std::string> named = codeName(*byNumber); named != text) {
                if (named) fail(path + ".codeName", words::kNotNameOfNamed, {inQuotes(text), number(*byNumber), inQuotes(*named)});
                fail(path + ".codeName", words::kNotNameOf, {inQuotes(text), number(*byNumber)});
            }
            return *byNumber;
        }
        // The search runs upwards, so if two codes shared a name, the lower one would be taken.
        // Export writes the number as well, which avoids the search.
        for (int32_t code = 0; code < kCatalogueSize; ++code)
            if (codeName(code) == text) return code;
        fail(path + ".codeName", words::kNoCodeName, {inQuotes(text)});
    }

    static void backlight(const Json& json, const std::string& path, Configuration& out) {
        expectArray(json, path);
        std::set<int> seen;
        for (size_t i = 0; i < json.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            const Json& area = json[i];
            expectObject(area, p, {"area", "red", "green", "blue"});
            // The number is used directly as the index into areaColour, from 1 on; entry 0 is not
            // touched. An area left out keeps its default, but one that is listed must give all
            // three colours.
            const int n = integerIn(member(area, p, "area"), p + ".area", 1, kAreaCount);
            if (!seen.insert(n).second) fail(p, words::kAreaTwice, {number(n)});
            for (size_t c = 0; c < kColourNames.size(); ++c)
                out.areaColour[n][c] = integer(member(area, p, kColourNames[c].data()), p + "." + std::string(kColourNames[c]));
        }
    }

    // Reads a list at `depth` (a key's sequence or a predefined list is 1) into `list` and its
    // `views`, whose view size until then is what items without their own list take.
    void list(const Json& json, const std::string& path, ItemList& list, ListViewTree& views, int depth) {
        if (depth > kMaxListDepth) fail(path, words::kListsTooDeep, {number(kMaxListDepth)});
        expectObject(json, path, {"items", "loopCount", "automaticInterval", "delay", "view"});
        // Works on a copy, because views.clear() comes before the view is stored at the end.
        // Members missing from "view" keep the inherited value: with an inherited size of 10,
        // {"cursor": 3} changes only the cursor. It is read ahead of the items, wherever it stands
        // in the text, since their child views take its size.
        ListView view = views.view;
        if (json.contains("view")) {
            const std::string p = path + ".view";
            const Json& v = json["view"];
            expectObject(v, p, {"size", "start", "cursor"});
            if (v.contains("size")) view.size = integer(v["size"], p + ".size");
            if (v.contains("start")) view.start = integer(v["start"], p + ".start");
            if (v.contains("cursor")) view.cursor = integer(v["cursor"], p + ".cursor");
        }
        // Whatever the defaults put into this list is dropped, so the given items replace it and
        // are not appended to it. Clearing comes before the setters so that it cannot undo them.
        list.clear();
        views.clear();
        if (json.contains("loopCount")) list.setCycles(integer(json["loopCount"], path + ".loopCount"));
        if (json.contains("automaticInterval")) {
            const Json& a = json["automaticInterval"];
            if (!a.is_boolean()) failType(path + ".automaticInterval", a, words::kTrueOrFalse);
            list.setAutoInterval(a.get<bool>());
        }
        if (json.contains("delay")) list.setDelay(integer(json["delay"], path + ".delay"));
        const std::string itemsPath = path + ".items";
        const Json& items = member(json, path, "items");
        expectArray(items, itemsPath);
        // Exactly 100,000 items are allowed, numbered 0 to 99,999, which are the item numbers the
        // settings file accepts.
        if (items.size() > static_cast<size_t>(kMaxItemNumber))
            fail(itemsPath, words::kTooManyItems, {number(kMaxItemNumber)});
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string p = itemsPath + "[" + std::to_string(i) + "]";
            const Json& item = items[i];
            ItemList child;
            ListViewTree childViews(view.size);
            // The short form export uses: the item gets a fresh child list and a view with this
            // list's size. One entry is added to both the list and the view tree, which keeps
            // their indexes in step.
            if (item.is_string()) {
                list.appendRaw(item.get<std::string>(), std::move(child));
                views.children.push_back(std::move(childViews));
                continue;
            }
            if (!item.is_object()) failType(p, item, words::kStringOrObject);
            expectObject(item, p, {"text", "list"});
            const Json& text = member(item, p, "text");
            if (!text.is_string()) failType(p + ".text", text, words::kString);
            // The parameter `list` hides the method of the same name, hence `this->`. The child is
            // filled completely before it is moved into its parent below.
            if (item.contains("list")) this->list(item["list"], p + ".list", child, childViews, depth + 1);
            list.appendRaw(text.get<std::string>(), std::move(child));
            views.children.push_back(std::move(childViews));
        }
        views.view = view;
    }
};

} // namespace

std::string configurationToJson(const Configuration& configuration, const ConfigurationViews& views) {
    Json keys = Json::array();
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const KeyAssignment& a = configuration.assignment(KeyOnLayer{slot, layer});
            Json key = Json::object();
            // "slot" alone identifies the key; the label helps a human reader. Import checks the
            // two against each other, so whoever moves an entry to another slot by hand must
            // change or remove its label too.
            if (!KeyLayout::label(slot).empty()) key["label"] = std::string(KeyLayout::label(slot));
            key["slot"] = slot;
            key["layer"] = layer + 1;
            key["kind"] = nameOrNumber(kKindNames, a.kind);
            key["light"] = nameOrNumber(kLightNames, a.light);
            key["code"] = a.code;
            // The number above is written for every kind, so an unused code survives as well. The
            // name appears only where the code is sent. Editing "code" by hand means adapting or
            // deleting "codeName", or import refuses the pair.
            if (usesCode(a.kind))
                if (const std::optional<std::string> name = codeName(a.code)) key["codeName"] = *name;
            key["sequence"] = listToJson(a.sequence, views.sequence(KeyOnLayer{slot, layer}));
            keys.push_back(std::move(key));
        }
    }
    Json backlight = Json::array();
    for (int area = 1; area <= kAreaCount; ++area) {
        Json colour = Json::object();
        colour["area"] = area;
        for (size_t c = 0; c < kColourNames.size(); ++c) colour[std::string(kColourNames[c])] = configuration.areaColour[area][c];
        backlight.push_back(std::move(colour));
    }
    // ordered_json keeps the order of insertion, so "format" and "version" stand at the top of the
    // text.
    Json json = Json::object();
    json["format"] = std::string(kJsonFormatName);
    json["version"] = kJsonFormatVersion;
    json["keys"] = std::move(keys);
    json["backlight"] = std::move(backlight);
    json["predefined"] = Json{{"combinations", listToJson(configuration.predefinedCombos, views.predefinedCombos)},
                              {"macros", listToJson(configuration.predefinedMacros, views.predefinedMacros)},
                              {"emulations", listToJson(configuration.predefinedEmulations, views.predefinedEmulations)}};
    // Text that is not UTF-8 cannot come from a settings file, which is read as UTF-16.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Puts the path in front of the problem, as in "$.keys[3].layer: ...". The path is the same in
// each language.
std::string JsonImportResult::message(std::string_view language) const {
    return ok() ? std::string() : path + ": " + problem.in(language);
}

JsonImportResult configurationFromJson(std::string_view text, Configuration& configuration, ConfigurationViews& views) {
    try {
        const Json json = parseStrict(text);
        Configuration read;
        // Anything the text leaves out takes its default, not the value the caller's configuration
        // held before.
        read.resetToDefaults();
        ConfigurationViews readViews;
        Importer().configuration(json, read, readViews);
        // Nothing before this point touches the caller's objects; a Fault from parsing or
        // importing skips both assignments.
        configuration = std::move(read);
        views = std::move(readViews);
        return {};
    } catch (const Fault& fault) {
        return {fault.path, fault.problem};
    }
}

} // namespace zelvik
