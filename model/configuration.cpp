/*
 * Fills a configuration with its defaults, compares two by value, and words one key's assignment
 * as a line of text. Construction runs resetToDefaults, so a new configuration and a cleared one
 * hold the same values. For the wording, describeKindAndAssignment puts the kind's name before the
 * result of describeAssignment, which joins the sequence's rows or asks the function catalogue
 * about the code, depending on the kind.
 */
#include "model/configuration.h"

#include "model/function_catalogue.h"
#include "model/utf8_text.h"

namespace zelvik {
namespace {

constexpr size_t kDescriptionLimit = 120; // characters, after which a macro description is cut
constexpr std::string_view kCutMark = " ... ...";
// The blank belongs to each suffix, so the 5 and 3 characters that shortenMacroItem drops take it
// along.
constexpr std::string_view kDownSuffix = " Down";
constexpr std::string_view kUpSuffix = " UP";

// Looks at the first match only: "A Down" passes (1 + 5 = 6, its size), while a text with the
// suffix twice fails, since its first match ends too early.
bool endsWithFirstOccurrence(std::string_view s, std::string_view suffix) {
    const size_t at = s.find(suffix);
    return at != std::string_view::npos && at + suffix.size() == s.size();
}

// A macro row as the information box shows it: "<50 ms>" as "50", "A Down" and "A UP" as "A".
std::string_view shortenMacroItem(std::string_view item) {
    const size_t length = utf8::length(item);
    // The length test comes first, so front() is not called on an empty item. "<50 ms>" has 7
    // characters: without the first it is "50 ms>", and without the last 4 it is "50".
    if (length > 4 && item.front() == '<' && item.find('>') == item.size() - 1) {
        return utf8::dropLast(utf8::dropFirst(item, 1), 4);
    }
    if (length > 5 && endsWithFirstOccurrence(item, kDownSuffix)) return utf8::dropLast(item, 5);
    if (length > 3 && endsWithFirstOccurrence(item, kUpSuffix)) return utf8::dropLast(item, 3);
    return item;
}

void setLightOfAllLayers(Configuration& configuration, int slot, int32_t light) {
    for (KeyAssignment& key : configuration.keys[slot]) key.light = light;
}

} // namespace

Configuration::Configuration() { resetToDefaults(); }

bool operator==(const Configuration& a, const Configuration& b) {
    return a.areaColour == b.areaColour && a.predefinedMacros == b.predefinedMacros &&
           a.predefinedCombos == b.predefinedCombos && a.predefinedEmulations == b.predefinedEmulations &&
           a.keys == b.keys;
}

void Configuration::resetToDefaults() {
    predefinedMacros.clear();
    predefinedCombos.clear();
    predefinedEmulations.clear();

    for (int slot = 0; slot < KeyLayout::rowCount; ++slot) {
        for (KeyAssignment& key : keys[slot]) {
            key.light = LightNotSet;
            key.kind = KindNotSet;
            key.code = slot;
            key.sequence.clear();
        }
    }

    // Order matters here: the wide range goes first and later lines overwrite parts of it. Slot 43
    // turns green, then red; slot 44 green, then red-green. Slot 0 is in no range and stays
    // LightNotSet.
    for (int slot = 15; slot <= 108; ++slot) setLightOfAllLayers(*this, slot, LightGreen);
    for (int slot = 1; slot <= 14; ++slot) setLightOfAllLayers(*this, slot, LightRedGreen);
    for (int slot : {29, 42, 43, 55, 56}) setLightOfAllLayers(*this, slot, LightRed);
    for (int slot = 67; slot <= 75; ++slot) setLightOfAllLayers(*this, slot, LightRed);
    for (int slot : {31, 44, 45, 46}) setLightOfAllLayers(*this, slot, LightRedGreen);

    for (int area = 1; area <= kAreaCount; ++area)
        areaColour[area] = kDefaultAreaColours[static_cast<size_t>(area)];
}

std::string describeAssignment(const KeyAssignment& key, std::string_view language) {
    const ItemList& sequence = key.sequence;
    std::string text;
    switch (key.kind) {
    case KindCombo:
    case KindEmulation:
        for (int32_t i = 0; i < sequence.count(); ++i) {
            if (i > 0) text += " | ";
            text += sequence.item(i);
        }
        return text;
    case KindMacro:
        for (int32_t i = 0; i < sequence.count(); ++i) {
            if (i > 0) text += ',';
            text += shortenMacroItem(sequence.item(i));
            // Tested after a row is added, so no row is split: at 119 characters ",A" makes 121
            // and the mark follows; at 118 it makes 120 and the loop goes on.
            if (utf8::length(text) > kDescriptionLimit) {
                text += kCutMark;
                break;
            }
        }
        return text;
    case KindSingle:
    case KindMultimedia:
    case KindMouse:
    case KindFunction:
    case KindPower:
        return functionCatalogue().codeWords(key.code, language);
    // KindNotSet and values outside the enumeration give an empty text.
    default:
        return text;
    }
}

std::string describeKindAndAssignment(const KeyAssignment& key, std::string_view language) {
    const AssignmentKind kind = key.kind;
    std::string text = functionCatalogue().kindName(kind, language);
    const std::string assignment = describeAssignment(key, language);
    // A function button whose words begin the kind's name says the kind once: "Power", not "Power
    // Power"; "电源键", not "电源键 电源". Key names and rows never do ("Single S", "Combo C").
    const bool function = kind >= KindMultimedia && kind <= KindPower &&
                          functionCatalogue().buttonWords(key.code) != nullptr;
    if (assignment.empty() || (function && text.starts_with(assignment))) return text;
    if (text.empty()) return assignment;
    return text + " " + assignment;
}

} // namespace zelvik
