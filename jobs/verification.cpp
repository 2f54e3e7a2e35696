/*
 * Reduces configurations to the records the keyboard would hold, compares them and puts the
 * differences into words. expectedKeys and expectedLight produce the comparable form, and
 * differingKeys and differingAreas compare two such forms, whether the second came from a keyboard
 * or from another configuration. compareConfigurations uses them for two configurations and adds
 * the predefined entries. The describe functions turn the result into text, with the sent side
 * before the held side.
 */
#include "jobs/verification.h"

#include "hwi/protocol/key_configuration_vector.h"
#include "jobs/key_words.h"

#include <algorithm>

namespace zelvik {

// Slots count from 1 and layers from 0 in the configuration, while heldKeyVector is given layers
// from 1. The table index is flat: slot 1 on layer 1 goes to index 108, right after layer 0's 108
// keys.
ExpectedKeys expectedKeys(const Configuration& configuration, const ItemCodeIndex& codes) {
    ExpectedKeys expected;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            std::vector<int32_t> v = keyVector(configuration.keys[slot][layer], codes);
            if (v.empty()) v = {kDefinitionPlain, 0}; // not set: sent as an empty record
            expected[static_cast<size_t>(keyTableIndex(slot, layer))] =
                heldKeyVector(layer + 1, slot, v.data(), static_cast<int>(v.size()));
        }
    }
    return expected;
}

std::array<int32_t, 9> expectedLight(const Configuration& configuration) {
    std::array<int32_t, 9> values = backlightValues(configuration);
    // Keeps the low byte, so that a value out of range compares as it is stored: 300 becomes 44.
    for (int32_t& value : values) value &= 0xFF;
    return values;
}

// The vector is not trusted to be complete or sensible: elements beyond `capacity` read as 0,
// negative counts count as 0, and the sums are made in 64 bits so that a huge count cannot
// overflow before the result is cut to `capacity`.
std::size_t heldVectorLength(const int32_t* v, std::size_t capacity) {
    const auto at = [&](std::size_t i) -> int64_t { return i < capacity ? v[i] : 0; };
    const auto count = [&](std::size_t i) { return std::max<int64_t>(at(i), 0); };
    int64_t length = 0;
    switch (at(0)) {
    case kDefinitionPlain: length = 2 + count(1); break;
    case kDefinitionContinuous: length = 3 + count(2); break;
    // Four elements come before the codes, the count being the fourth. With delays (element 2 is
    // 0), n codes have n - 1 delays between them: 4 + n + (n - 1) = 3 + 2n, so 3 codes give 9.
    // Without any code that formula would give 3 and cut off the count, hence the separate 4.
    case kDefinitionMacro:
        // Codes only: n codes; with delays: code, delay, ..., last code.
        length = at(2) != 0 ? 4 + count(3) : (count(3) > 0 ? 3 + 2 * count(3) : 4);
        break;
    default: length = 1; break;
    }
    return static_cast<std::size_t>(std::min<int64_t>(length, static_cast<int64_t>(capacity)));
}

std::vector<KeyDifference> differingKeys(const ExpectedKeys& expected, const ExpectedKeys& held) {
    std::vector<KeyDifference> keys;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            const auto index = static_cast<size_t>(keyTableIndex(slot, layer));
            // An empty expectation is a key the keyboard cannot hold: it matches nothing.
            if (!expected[index].empty() && held[index] == expected[index]) continue;
            // The member order is key, held, sent, so the held vector goes before the expected
            // one; both are vectors of the same type, and swapping them would still compile.
            keys.push_back({{slot, layer}, held[index], expected[index]});
        }
    }
    return keys;
}

namespace {

const ItemList& predefinedList(const Configuration& configuration, PredefinedList list) {
    switch (list) {
    case PredefinedList::Combos: return configuration.predefinedCombos;
    case PredefinedList::Macros: return configuration.predefinedMacros;
    case PredefinedList::Emulations: break;
    }
    return configuration.predefinedEmulations;
}

// An index past the end gives an entry with `present` false, which differs even from an existing
// entry with no name and no steps.
EntryDifference::Entry entryAt(const ItemList& list, int index) {
    if (index >= list.count()) return {};
    return {true, list.item(index), list.child(index)};
}

} // namespace

Differences compareConfigurations(const Configuration& before, const Configuration& after) {
    const ItemCodeIndex codes;
    Differences differences;
    // `before` takes the place of what was sent and `after` of what is held, which sets the
    // direction of the described change. The areas below follow the same order.
    differences.keys = differingKeys(expectedKeys(before, codes), expectedKeys(after, codes));
    differences.areas = differingAreas(expectedLight(before), expectedLight(after));
    for (PredefinedList list : {PredefinedList::Combos, PredefinedList::Macros, PredefinedList::Emulations}) {
        const ItemList& a = predefinedList(before, list);
        const ItemList& b = predefinedList(after, list);
        // Runs to the end of the longer list, so entries added or removed at the end are found.
        // Entries are paired by position: one inserted at the front also makes the later ones
        // differ wherever neighbours are unlike.
        for (int index = 0; index < std::max(a.count(), b.count()); ++index) {
            EntryDifference entry{list, index, entryAt(a, index), entryAt(b, index)};
            if (!(entry.before == entry.after)) differences.entries.push_back(std::move(entry));
        }
    }
    return differences;
}

std::vector<KeyOnLayer> differingKeyList(const Differences& differences) {
    std::vector<KeyOnLayer> keys;
    for (const KeyDifference& key : differences.keys) keys.push_back(key.key);
    return keys;
}

std::vector<AreaDifference> differingAreas(const std::array<int32_t, 9>& expected, const std::array<int32_t, 9>& held) {
    std::vector<AreaDifference> areas;
    for (int area = 1; area <= kAreaCount; ++area) {
        // Each area has three values in a row: area 2 starts at index 3 and covers 3 to 5. One
        // differing value reports the whole area with all three.
        const auto first = static_cast<size_t>((area - 1) * 3);
        if (std::equal(held.begin() + first, held.begin() + first + 3, expected.begin() + first)) continue;
        areas.push_back({area,
                         {held[first], held[first + 1], held[first + 2]},
                         {expected[first], expected[first + 1], expected[first + 2]}});
    }
    return areas;
}

namespace {

// A definition vector the keyboard sends back, as a read job would bring the key back, worded as show
// words a settings file's key.
std::string describeHeldVector(const std::vector<int32_t>& vector, std::string_view language) {
    KeyAssignment key;
    applyDecodedKey(key, decodeKeyVector(vector));
    // An empty slot decodes to no usable kind, so it is worded here and not passed on to
    // describeKindAndKey.
    if (key.kind <= KindNotSet) return std::string(texts::keyWords::kNotSet.in(language));
    return describeKindAndKey(key, language);
}

} // namespace

std::string describeKeyDifference(const KeyDifference& key, std::string_view language) {
    return describeKeyPlace(key.key, language) + describeHeldVector(key.sent, language) +
           std::string(texts::keyWords::kSentToHeld.in(language)) + describeHeldVector(key.held, language);
}

// describeArea words the place together with the sent colour, so only the colour is added for the
// held side.
std::string describeAreaDifference(const AreaDifference& area, std::string_view language) {
    return describeArea(area.area, area.sent, language) + std::string(texts::keyWords::kSentToHeld.in(language)) +
           describeColour(area.held);
}

namespace {

// An entry as its name and its rows with the list's timing, as show words a key of its kind.
std::string describeEntry(const EntryDifference::Entry& entry, PredefinedList list, std::string_view language) {
    if (!entry.present) return std::string(texts::compare::kNoEntry.in(language));
    KeyAssignment key;
    // An entry carries no kind of its own; it follows from the list, and describeKeyInFull gets a
    // temporary key made from both.
    key.kind = list == PredefinedList::Combos ? KindCombo : list == PredefinedList::Macros ? KindMacro : KindEmulation;
    key.sequence = entry.steps;
    // Without steps the name stands alone, with no empty brackets after it.
    if (entry.steps.empty()) return entry.name;
    return entry.name + " [" + describeKeyInFull(key, language) + "]";
}

} // namespace

std::string describeEntryDifference(const EntryDifference& entry, std::string_view language) {
    // The enum value indexes kLists, so the texts there must stay in the order of PredefinedList.
    // The position is shown counting from 1: index 1 reads as entry 2.
    const std::string place =
        withTexts(texts::compare::kEntryPlace.in(language),
                   {texts::compare::kLists[static_cast<size_t>(entry.list)].in(language), std::to_string(entry.index + 1)});
    return place + describeEntry(entry.before, entry.list, language) +
           std::string(texts::keyWords::kSentToHeld.in(language)) + describeEntry(entry.after, entry.list, language);
}

std::string describeDifferences(const Differences& differences, std::string_view language,
                                const BilingualText& firstLine) {
    // Without this, equal sides would give the first line with nothing under it, and callers could
    // not take an empty text as "no difference".
    if (differences.empty()) return {};
    std::string text(firstLine.in(language));
    for (const KeyDifference& key : differences.keys) text += '\n' + describeKeyDifference(key, language);
    for (const AreaDifference& area : differences.areas) text += '\n' + describeAreaDifference(area, language);
    for (const EntryDifference& entry : differences.entries) text += '\n' + describeEntryDifference(entry, language);
    return text;
}

} // namespace zelvik
