/*
 * Turns a key's assignment into the words drawn on its cap and the longer texts of its legend. The
 * work starts in keyWords, which looks up the assignment, chooses the words by its kind and then
 * fills whatever is still empty with more general wording. Sequences are read back from their item
 * texts: suffixes tell presses from releases, and angle brackets mark delays. Key names pass
 * through one table of short forms, so cap and legend name a key alike. layerWords repeats this
 * for each drawn key of a layer.
 */
#include "model/layout_words.h"

#include "model/catalogue_tables.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "model/utf8_text.h"

#include <iterator>

namespace zelvik {
namespace {

namespace words = texts::layoutPicture;

// functionShortWords finds a code in one table and uses its index in the other, so the two must
// also keep the same order.
static_assert(std::size(catalogue::kFunctionButtonCodes) == std::size(texts::layoutPicture::kFunctionShortWords),
              "one short word for each function button");

// Catalogue names that need less room on a key cap.
struct ShortName {
    std::string_view name;
    std::string_view shortName;
};
// Names are compared exactly, including case, so each spelling needs its own row, as with "Left
// ALT" and "Left Alt". The first match counts.
constexpr ShortName kShortNames[] = {
    {"Left CTRL", "Ctrl"},         {"Left CONTROL", "Ctrl"},      {"Right CONTROL", "RCtrl"},
    {"SHIFT", "Shift"},            {"Left SHIFT", "Shift"},       {"Right SHIFT", "RShift"},
    {"Left ALT", "Alt"},           {"Left Alt", "Alt"},           {"Right Alt", "RAlt"},
    {"Left Windows", "Win"},       {"Right Windows", "RWin"},     {"Applications", "Menu"},
    {"BACKSPACE", "Bksp"},         {"TAB", "Tab"},                {"ENTER", "Enter"},
    {"PAUSE", "Pause"},            {"CAPS LOCK", "Caps"},         {"ESC", "Esc"},
    {"SPACEBAR", "Space"},         {"PAGE UP", "PgUp"},           {"PAGE DOWN", "PgDn"},
    {"END", "End"},                {"HOME", "Home"},              {"LEFT ARROW", "←"},
    {"UP ARROW", "↑"},             {"RIGHT ARROW", "→"},          {"DOWN ARROW", "↓"},
    {"PRINT SCREEN", "PrtSc"},     {"INS", "Ins"},                {"DEL", "Del"},
    {"NUM LOCK", "NumLk"},         {"SCROLL LOCK", "ScrLk"},      {"(0)", "KP0"},
    {"(1)", "KP1"},                {"(2)", "KP2"},                {"(3)", "KP3"},
    {"(4)", "KP4"},                {"(5)", "KP5"},                {"(6)", "KP6"},
    {"(7)", "KP7"},                {"(8)", "KP8"},                {"(9)", "KP9"},
    {"(*)", "KP*"},                {"(+)", "KP+"},                {"(-)", "KP-"},
    {"(.)", "KP."},                {"(/)", "KP/"},                {"(Enter)", "KPEnter"},
};

// These must stay equal to the suffixes FunctionCatalogue::eventName appends, or the steps of a
// macro would no longer be recognised as presses and releases.
constexpr std::string_view kPressSuffix = " Down";
constexpr std::string_view kReleaseSuffix = " UP";
// How many characters a key cap gives the first keys of a macro or emulation without an entry name.
constexpr size_t kFirstKeysLength = 12;
constexpr std::string_view kMore = "…";

// What the configuration holds for a key, or nothing for a place without a key; the one place the
// picture's words read the configuration's keys.
const KeyAssignment* assignmentOf(const Configuration& configuration, KeyOnLayer key) {
    // inTables alone would let slot 0 through, the table row that belongs to no key.
    if (!KeyLayout::isValidSlot(key.slot) || !key.inTables()) return nullptr;
    return &configuration.assignment(key);
}

bool endsWith(std::string_view s, std::string_view suffix) {
    // The text must be longer than the suffix, so cutting the suffix off always leaves a name; "
    // Down" by itself is no press.
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// "<20 ms>": a delay between two steps of a macro; its milliseconds, or empty for any other item.
std::string delayOf(std::string_view item) {
    if (item.size() < 3 || item.front() != '<' || !endsWith(item, "ms>")) return {};
    std::string digits;
    for (char c : item.substr(1)) {
        if (c < '0' || c > '9') break;
        digits += c;
    }
    // An item in the form of a delay but without leading digits, such as "<ms>", gives "0",
    // because an empty result tells the caller that the item is no delay.
    return digits.empty() ? std::string("0") : digits;
}

// The items as keys a key cap can name: a macro's presses (its releases and delays say nothing more),
// an emulation's or combination's keys.
std::vector<std::string> keysOf(const ItemList& sequence, int32_t kind) {
    std::vector<std::string> keys;
    for (const std::string& item : sequence.items()) {
        if (kind == KindMacro) {
            // Presses alone are enough to name the keys: "Left CONTROL Down", "C Down", "C UP",
            // "Left CONTROL UP" gives "Ctrl" and "C".
            if (!endsWith(item, kPressSuffix)) continue;
            keys.push_back(shortKeyName(std::string_view(item).substr(0, item.size() - kPressSuffix.size())));
        } else {
            keys.push_back(shortKeyName(item));
        }
    }
    return keys;
}

// "HELLO" for single characters typed one after the other, "Ctrl C" where a name is longer; "…" after
// the first few, at most `count` of them and as many as take `length` characters.
std::string joinedKeys(const std::vector<std::string>& keys, size_t count, size_t length, size_t* used = nullptr) {
    // Builds each longer text in next and accepts it only when it stays within the limits, so a
    // key is never cut in the middle. With a length of 12, "Ctrl", "Shift" and "Esc" give "Ctrl
    // Shift…": two keys take 10 characters, the third would make 14. The ellipsis itself is not
    // counted.
    std::string text;
    bool lastWasCharacter = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool character = utf8::length(keys[i]) == 1;
        std::string next = text;
        // The space is left out only between two single characters, so "H" and "I" join to "HI"
        // but "Ctrl" and "C" stay apart.
        if (i > 0 && !(character && lastWasCharacter)) next += ' ';
        next += keys[i];
        // The first key is exempt from the length limit, so a long name still appears instead of a
        // lone ellipsis.
        if (i == count || (i > 0 && utf8::length(next) > length)) {
            // Reports how many keys were accepted, from which keyWords works out the shorter
            // variants.
            if (used != nullptr) *used = i;
            return text + std::string(kMore);
        }
        text = std::move(next);
        lastWasCharacter = character;
    }
    if (used != nullptr) *used = keys.size();
    return text;
}

// The name of the predefined entry whose sequence has the key's items, or empty.
std::string entryNameOf(const Configuration& configuration, const ItemList& sequence, int32_t kind) {
    const ItemList& entries = kind == KindMacro ? configuration.predefinedMacros : configuration.predefinedEmulations;
    // Without this an empty sequence would match the first predefined entry that has no items.
    if (sequence.empty()) return {};
    for (int32_t i = 0; i < entries.count(); ++i) {
        // Only the items are compared, not cycles, interval or delay, so a key keeps its entry's
        // name when its playback settings differ. With equal sequences the first entry gives the
        // name.
        if (entries.child(i).items() == sequence.items()) return entries.item(i);
    }
    return {};
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

// A macro's steps in words: "Ctrl down, 20 ms, C down, C up, Ctrl up".
std::string macroSteps(const ItemList& sequence, std::string_view language) {
    std::vector<std::string> steps;
    for (const std::string& item : sequence.items()) {
        // An empty delay means that the item is not a delay, so the item goes on to the press and
        // release tests.
        if (const std::string delay = delayOf(item); !delay.empty()) {
            steps.push_back(withTexts(words::kStepDelay.in(language), {delay}));
        } else if (endsWith(item, kPressSuffix)) {
            const std::string key = shortKeyName(std::string_view(item).substr(0, item.size() - kPressSuffix.size()));
            steps.push_back(withTexts(words::kStepPress.in(language), {key}));
        } else if (endsWith(item, kReleaseSuffix)) {
            const std::string key = shortKeyName(std::string_view(item).substr(0, item.size() - kReleaseSuffix.size()));
            steps.push_back(withTexts(words::kStepRelease.in(language), {key}));
        } else {
            // An item of no known form is shown as it is, so the legend leaves out no step.
            steps.push_back(item);
        }
    }
    return joined(steps, words::kStepSeparator.in(language));
}

std::string functionShortWords(int32_t code, std::string_view language) {
    for (size_t i = 0; i < std::size(catalogue::kFunctionButtonCodes); ++i) {
        if (catalogue::kFunctionButtonCodes[i] == code) return std::string(words::kFunctionShortWords[i].in(language));
    }
    // A code without a short word gets the wording of the catalogue, which may be longer.
    return functionCatalogue().codeWords(code, language);
}

} // namespace

// A name without a short form comes back unchanged, so callers can pass any text through here.
std::string shortKeyName(std::string_view name) {
    for (const ShortName& entry : kShortNames) {
        if (entry.name == name) return std::string(entry.shortName);
    }
    return std::string(name);
}

KeyWords keyWords(const Configuration& configuration, KeyOnLayer place, std::string_view language, const KeyCaps& caps) {
    KeyWords key;
    key.key = place;
    key.label = caps.text(place.slot);
    // The label is set first so that a place without a key, or a key without an assignment, can
    // return early with its printed label as its words. The legend texts are not filled in these
    // cases.
    key.words = key.label;
    const KeyAssignment* found = assignmentOf(configuration, place);
    if (found == nullptr) return key;
    const KeyAssignment& assignment = *found;
    key.kind = assignment.kind;
    if (!key.assigned()) return key;

    const ItemList& sequence = assignment.sequence;
    const FunctionCatalogue& catalogue = functionCatalogue();
    std::string kindName = catalogue.kindName(assignment.kind, language);
    if (kindName.empty()) kindName = std::to_string(assignment.kind); // a kind no name is known for
    std::string entry;
    switch (assignment.kind) {
    // The catalogue's wording is shortened afterwards, so a code named "Left CONTROL" is drawn as
    // "Ctrl".
    case KindSingle: key.words = shortKeyName(catalogue.codeWords(assignment.code, language)); break;
    case KindCombo:
        key.words = joined(keysOf(sequence, KindCombo), "+");
        // Legend text set inside the switch is kept; the kinds that leave it empty get theirs from
        // describeAssignment below.
        key.legendText = key.words;
        break;
    case KindMacro:
    case KindEmulation:
        key.hasSteps = true;
        entry = entryNameOf(configuration, sequence, assignment.kind);
        if (entry.empty()) {
            const std::vector<std::string> keys = keysOf(sequence, assignment.kind);
            size_t used = 0;
            // Passing the full number of keys leaves the length as the only limit, and used then
            // tells how many keys fitted.
            key.words = joinedKeys(keys, keys.size(), kFirstKeysLength, &used);
            // Adds variants with one key fewer each time, down to a single key. With used at 4 the
            // body runs for 3, 2 and 1; with used at 0 or 1 it does not run, since the test is
            // made before count is lowered.
            for (size_t count = used; count-- > 1;) key.shorterWords.push_back(joinedKeys(keys, count, kFirstKeysLength));
        } else {
            // An entry's name is taken whole, whatever its length, and gets no shorter variants.
            key.words = entry;
        }
        if (assignment.kind == KindMacro) {
            // The legend lists every step with its delays and releases, while the cap above names
            // just the pressed keys or the entry.
            key.legendText = macroSteps(sequence, language);
            key.legendDetails = withNumbers(texts::keyWords::kLoopCount.in(language), {sequence.cycles()});
            key.legendDetails += texts::keyWords::kDetailSeparator.in(language);
            key.legendDetails +=
                (sequence.autoInterval() ? texts::keyWords::kAutomaticInterval : texts::keyWords::kRecordedDelays)
                    .in(language);
        } else {
            key.legendText = joined(keysOf(sequence, KindEmulation), words::kStepSeparator.in(language));
            key.legendDetails = withNumbers(texts::keyWords::kEmulationDelay.in(language), {sequence.delay()});
        }
        break;
    case KindFunction: key.words = functionShortWords(assignment.code, language); break;
    case KindMultimedia:
    case KindMouse:
    case KindPower: key.words = catalogue.codeWords(assignment.code, language); break;
    // A kind without a case of its own is drawn with its name, or with its number where the
    // catalogue has no name for it.
    default: key.words = kindName; break;
    }
    // The fallbacks go from specific to general: the description of the assignment first, then the
    // name of its kind.
    if (key.legendText.empty()) key.legendText = describeAssignment(assignment, language);
    if (key.legendText.empty()) key.legendText = kindName;
    // Reached with empty words when, for example, a macro holds only delays and so has no pressed
    // key to name.
    if (key.words.empty()) key.words = kindName;

    const BilingualText& layerName = place.layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
    key.legendPlace = withTexts(words::kLegendPlace.in(language), {key.label, layerName.in(language)});
    key.legendKind = kindName;
    // The entry's name is added before the heading is put together, so that the heading contains
    // it too.
    if (!entry.empty()) key.legendKind += withTexts(words::kEntryName.in(language), {entry});
    key.legendHeading = key.legendPlace + std::string(words::kLegendHeadingSeparator.in(language)) + key.legendKind;
    return key;
}

std::vector<KeyWords> layerWords(const Configuration& configuration, int layer, std::string_view language,
                                 const KeyCaps& caps) {
    std::vector<KeyWords> keys;
    for (KeySlot slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        // Undrawn slots are left out, so a place in the result is not a slot number; the slot is
        // found in each element's key.
        if (KeyLayout::isDrawn(slot)) keys.push_back(keyWords(configuration, {slot, layer}, language, caps));
    }
    return keys;
}

} // namespace zelvik
