/*
 * Turns key assignments into the integer vectors of the device interface and back again, and
 * measures them against what the keyboard's records can hold. keyVector translates a sequence's
 * item texts through an ItemCodeIndex; decodeKeyVector goes the other way, and applyDecodedKey
 * puts its result into an assignment. The limit checks on a configuration first build the vector
 * with keyVector and then run vectorOverLimit and vectorOutOfField on it, so they judge the
 * encoded key rather than its texts. The vector layouts are spelled out by position in each of
 * these functions, so a change of layout has to be made in all of them together.
 */
#include "jobs/key_vectors.h"

#include "jobs/key_words.h"

#include "hwi/protocol/key_definition.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "model/utf8_text.h"

#include <algorithm>
#include <limits>

namespace zelvik {
namespace {

constexpr std::string_view kDelayMark = "ms>";

// Has to stay the counterpart of delayOfItem, which cuts one character from the front and four
// from the back: "<50 ms>" leaves "50".
std::string delayItem(int32_t milliseconds) {
    std::string item = "<";
    item += std::to_string(milliseconds);
    item += " ms>";
    return item;
}

// Reads v[i] of an untrusted vector; positions past its end read as 0.
int32_t at(std::span<const int32_t> v, int64_t i) {
    // The index is 64 bits wide so that a position computed from a large count cannot wrap before
    // it is compared with the size.
    return i >= 0 && static_cast<uint64_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0;
}

// How many of `count` entries starting at `first`, `stride` apart, the vector holds.
int32_t boundedCount(std::span<const int32_t> v, int32_t count, int64_t first, int64_t stride) {
    if (count <= 0) return 0;
    const int64_t room = static_cast<int64_t>(v.size()) - first;
    if (room <= 0) return 0;
    // Rounds up, because the last entry needs only its own position and not a whole stride. With 7
    // values, first 4 and stride 2 the room is 3 and (3 + 1) / 2 = 2 entries fit, at positions 4
    // and 6.
    return static_cast<int32_t>(std::min<int64_t>(count, (room + stride - 1) / stride));
}

ItemList newReadBackList(int32_t delay, int32_t cycles, bool autoInterval) {
    ItemList list;
    list.setDelay(delay);
    list.setCycles(cycles);
    list.setAutoInterval(autoInterval);
    return list;
}

void appendItem(ItemList& list, const std::string& text) { list.appendRaw(text, ItemList()); }

AssignmentKind singleCodeKind(int32_t code) {
    switch (functionGroupOf(code)) {
    case FunctionGroup::Power: return KindPower;
    case FunctionGroup::Multimedia: return KindMultimedia;
    case FunctionGroup::Keyboard: return KindFunction;
    case FunctionGroup::Mouse: return code == kHwCodeLeftDoubleClick ? KindSingle : KindMouse;
    case FunctionGroup::None: break;
    }
    // A code that belongs to no group still gets a kind, so a single code read back is not taken
    // for an unset key.
    return KindSingle;
}

} // namespace

ItemCodeIndex::ItemCodeIndex() {
    // Ascending index order: where several names (with their suffixes) are equal, the lowest index wins.
    for (const auto& [vk, name] : functionCatalogue().keyNameByVk) {
        // The index comes from the name table but is used on hwCodeByVk, so one outside the
        // catalogue's size is skipped before the lookup.
        if (vk < 0 || vk >= kCatalogueSize) continue;
        const int32_t hw = functionCatalogue().hwCodeByVk[static_cast<size_t>(vk)];
        // emplace leaves an entry that is already there alone, which is what lets the first name
        // win; assigning with [] would let the last one win.
        codeByText_.emplace(name, hw);
        codeByText_.emplace(name + " UP", hw);
        codeByText_.emplace(name + " Down", hw);
    }
}

int32_t ItemCodeIndex::code(std::string_view item) const {
    // Delays are recognised before the name lookup and give their milliseconds in place of a code,
    // so keyVector can append keys and delays of a macro in one pass.
    if (item.find(kDelayMark) != std::string_view::npos) return delayOfItem(item);
    const auto it = codeByText_.find(std::string(item));
    return it == codeByText_.end() ? 0 : it->second;
}

int32_t delayOfItem(std::string_view item) {
    std::string_view digits = utf8::dropLast(utf8::dropFirst(item, 1), 4);
    size_t i = 0;
    while (i < digits.size() && (digits[i] == ' ' || digits[i] == '\t')) ++i;
    int64_t value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        // Capped at each digit, so value * 10 + 9 stays far inside 64 bits however many digits
        // follow, and the final cast to 32 bits cannot overflow.
        value = std::min<int64_t>(value * 10 + (digits[i] - '0'), std::numeric_limits<int32_t>::max());
    }
    return static_cast<int32_t>(value);
}

std::vector<int32_t> keyVector(const KeyAssignment& key, const ItemCodeIndex& codes) {
    const AssignmentKind kind = key.kind;
    const ItemList& sequence = key.sequence;
    const int32_t m = sequence.count();
    std::vector<int32_t> v;
    // Called after the header has been assigned to v in each case, since that assignment replaces
    // the whole content.
    auto appendCodes = [&] {
        for (int32_t i = 0; i < m; ++i) v.push_back(codes.code(sequence.item(i)));
    };
    if (kind <= KindNotSet) return v;
    switch (kind) {
    case KindCombo:
        v = {kDefinitionPlain, m};
        appendCodes();
        break;
    case KindMacro: {
        const int32_t automatic = sequence.autoInterval() ? 1 : 0;
        // With recorded delays the items alternate between key and delay, so steps are counted as
        // keys: A, 50, B has 3 items and (3 + 1) / 2 = 2 steps, giving [2, cycles, 0, 2, A, 50,
        // B]. A delay after the last key is appended too but is not counted as a step.
        const int32_t steps = automatic ? m : (m + 1) / 2;
        v = {kDefinitionMacro, sequence.cycles(), automatic, steps};
        appendCodes();
        break;
    }
    case KindEmulation:
        v = {kDefinitionContinuous, sequence.delay(), m};
        appendCodes();
        break;
    default: {
        const int32_t code = key.code;
        // The double click has no single-code form in the vector; decodeKeyVector recognises the
        // pair sent here and turns it back into the one code.
        if (code == kHwCodeLeftDoubleClick) {
            v = {kDefinitionPlain, 2, kHwCodeMouseKeyLeft, kHwCodeMouseKeyLeft};
        } else {
            v = {kDefinitionPlain, 1, code};
        }
        break;
    }
    }
    return v;
}

// An empty vector reads as a plain definition with no codes, because positions past the end give
// 0, and so comes out as not set. Each case tests the announced count first and leaves the key
// unset when it is zero or less; only then is the count cut to what the vector holds.
DecodedKey decodeKeyVector(std::span<const int32_t> v) {
    DecodedKey key;
    switch (at(v, 0)) {
    case kDefinitionPlain: {
        const int32_t n = at(v, 1);
        if (n <= 0) break;
        if (n == 1) {
            // The flags tell applyDecodedKey which fields the vector really supplied, so that the
            // assignment's other field is left as it was.
            key.setsCode = true;
            key.code = at(v, 2);
            key.kind = singleCodeKind(key.code);
        } else if (n == 2 && at(v, 2) == kHwCodeMouseKeyLeft && at(v, 3) == kHwCodeMouseKeyLeft) {
            key.kind = KindMouse;
            key.setsCode = true;
            key.code = kHwCodeLeftDoubleClick;
        } else {
            key.kind = KindCombo;
            key.setsSequence = true;
            // A plain vector carries neither interval nor cycles, so the list gets the default
            // delay and one cycle.
            key.sequence = newReadBackList(ItemList::defaultDelay, 1, false);
            const int32_t count = boundedCount(v, n, 2, 1);
            for (int32_t i = 0; i < count; ++i) appendItem(key.sequence, functionCatalogue().codeDisplayName(at(v, 2 + i)));
        }
        break;
    }
    case kDefinitionContinuous: {
        const int32_t n = at(v, 2);
        if (n <= 0) break;
        key.kind = KindEmulation;
        key.setsSequence = true;
        key.sequence = newReadBackList(at(v, 1), 1, false);
        const int32_t count = boundedCount(v, n, 3, 1);
        for (int32_t i = 0; i < count; ++i) appendItem(key.sequence, functionCatalogue().codeDisplayName(at(v, 3 + i)));
        break;
    }
    case kDefinitionMacro: {
        const int32_t n = at(v, 3);
        if (n <= 0) break;
        const bool automatic = at(v, 2) != 0;
        key.kind = KindMacro;
        key.setsSequence = true;
        key.sequence = newReadBackList(ItemList::defaultDelay, at(v, 1), automatic);
        if (automatic) {
            const int32_t count = boundedCount(v, n, 4, 1);
            for (int32_t j = 0; j < count; ++j) appendItem(key.sequence, functionCatalogue().codeDisplayName(at(v, 4 + j)));
        } else {
            const int32_t count = boundedCount(v, n, 4, 2);
            for (int32_t j = 0; j < count; ++j) {
                // The delay recorded after step j - 1 is put in front of step j, so none follows
                // the last key. For [2, 1, 0, 2, A, 50, B], j = 0 adds position 4 (A), and j = 1
                // adds position 5 as "<50 ms>" and then position 6 (B).
                if (j >= 1) appendItem(key.sequence, delayItem(at(v, 5 + 2 * int64_t{j - 1})));
                appendItem(key.sequence, functionCatalogue().codeDisplayName(at(v, 4 + 2 * int64_t{j})));
            }
        }
        break;
    }
    default:
        break;
    }
    return key;
}

ListViewTree readBackViews(AssignmentKind kind, const ItemList& sequence) {
    // Filled row by row as the keyboard sends them: each row appended and scrolled to.
    ListViewTree views(kind == KindCombo ? kReadBackComboRows : kReadBackRows);
    // A scratch list that serves to drive the views: each row is set at the current count, which
    // is one past the last row, so it is appended. Only the views are returned.
    ItemList filled;
    for (const std::string& row : sequence.items()) filled.setItemAt(views, filled.count(), row);
    return views;
}

void showReadBack(const Configuration& read, ConfigurationViews& views) {
    for (int slot = 0; slot < KeyLayout::rowCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const KeyAssignment& key = read.keys[slot][layer];
            if (key.kind == KindCombo || key.kind == KindMacro || key.kind == KindEmulation)
                views.sequences[slot][layer] = readBackViews(key.kind, key.sequence);
        }
    }
}

void applyDecodedKey(KeyAssignment& key, DecodedKey decoded) {
    key.kind = decoded.kind;
    if (decoded.setsCode) key.code = decoded.code;
    // decoded is the function's own copy, so swapping hands over the list without copying it, and
    // the old sequence goes away with the parameter.
    if (decoded.setsSequence) key.sequence.swap(decoded.sequence);
}

std::optional<KeyOverLimit> vectorOverLimit(std::span<const int32_t> v) {
    KeyOverLimit over;
    switch (at(v, 0)) {
    case kDefinitionPlain:
        over.size = at(v, 1);
        over.limit = PlainKeyDefinition::kMaxCodes;
        break;
    case kDefinitionContinuous:
        over.size = at(v, 2);
        over.limit = ContinuousKeyDefinition::kMaxCodes;
        break;
    case kDefinitionMacro: {
        // Without recorded delays one data byte per step; with them four per step but the last.
        const int64_t steps = at(v, 3);
        // 64 steps with delays take 4 * 64 - 3 = 253 bytes and fit into 255, while 65 take 257 and
        // do not. The product is formed in 64 bits and capped afterwards, as a large step count
        // would overflow 32.
        const int64_t bytes = at(v, 2) != 0 ? steps : (steps > 0 ? 4 * steps - 3 : 0);
        over.size = static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
        over.limit = MacroKeyDefinition::kMaxDataBytes;
        break;
    }
    default: return std::nullopt;
    }
    if (over.size <= over.limit) return std::nullopt;
    return over;
}

std::optional<KeyOverLimit> vectorOutOfField(std::span<const int32_t> v) {
    const auto outside = [](int32_t value, int32_t largest, KeyField field) -> std::optional<KeyOverLimit> {
        if (value >= 0 && value <= largest) return std::nullopt;
        KeyOverLimit over;
        over.size = value;
        over.limit = largest;
        over.field = field;
        return over;
    };
    switch (at(v, 0)) {
    case kDefinitionContinuous:
        // Without keys the interval is not sent.
        if (at(v, 2) <= 0) return std::nullopt;
        return outside(at(v, 1), ContinuousKeyDefinition::kMaxInterval, KeyField::EmulationDelay);
    case kDefinitionMacro: {
        // The loop count is checked before the interval mode because it is tested for both kinds
        // of macro; a bad one hides any bad delay, since only the first misfit is returned.
        if (auto over = outside(at(v, 1), MacroKeyDefinition::kMaxCycles, KeyField::LoopCount)) return over;
        if (at(v, 2) != 0) return std::nullopt; // automatic interval: no delays are sent
        // With delays: code, delay, code, ..., code; the delays between the steps are sent.
        const int64_t steps = at(v, 3);
        // Stops before the last step, whose trailing delay is not sent, and at the end of the
        // vector if the step count runs past it. In [2, 1, 0, 2, A, 70000, B] the one delay
        // checked is position 5, reported as 70000 against 65535.
        for (int64_t j = 0; j + 1 < steps && 5 + 2 * j < static_cast<int64_t>(v.size()); ++j) {
            if (auto over = outside(at(v, 5 + 2 * j), MacroKeyDefinition::kMaxDelay, KeyField::Delay)) return over;
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

namespace {

std::vector<KeyOverLimit> keyOverLimit(const Configuration& model, const ItemCodeIndex& codes, KeyOnLayer key) {
    std::vector<KeyOverLimit> found;
    if (!key.inTables()) return found;
    const KeyAssignment& assignment = model.assignment(key);
    const std::vector<int32_t> v = keyVector(assignment, codes);
    // Both checks run, so one key can give two entries, content first. The loop variable is a copy
    // because the elements of an initializer list are const and the key and kind still have to be
    // filled in.
    for (std::optional<KeyOverLimit> over : {vectorOverLimit(v), vectorOutOfField(v)}) {
        if (!over) continue;
        over->key = key;
        over->kind = assignment.kind;
        found.push_back(*over);
    }
    return found;
}

} // namespace

// Builds a whole index for a single key; keysOverLimit shares one over all its keys instead, which
// is the form to use for more than a few.
std::vector<KeyOverLimit> keyOverLimit(const Configuration& model, KeyOnLayer key) {
    return keyOverLimit(model, ItemCodeIndex(), key);
}

std::vector<KeyOverLimit> keysOverLimit(const Configuration& model) {
    std::vector<KeyOverLimit> keys;
    const ItemCodeIndex codes;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            for (const KeyOverLimit& over : keyOverLimit(model, codes, {slot, layer})) keys.push_back(over);
        }
    }
    return keys;
}

std::string describeKeyOverLimit(const KeyOverLimit& key, std::string_view language) {
    const std::string size = std::to_string(key.size);
    const std::string limit = std::to_string(key.limit);
    // A field's message depends on the field alone; the kind decides the wording only when the
    // content is too large.
    switch (key.field) {
    case KeyField::LoopCount: return withTexts(texts::device::kLoopCountOutOfField.in(language), {size, limit});
    case KeyField::Delay: return withTexts(texts::device::kDelayOutOfField.in(language), {size, limit});
    case KeyField::EmulationDelay: return withTexts(texts::device::kEmulationDelayOutOfField.in(language), {size, limit});
    case KeyField::Content: break;
    }
    switch (key.kind) {
    case KindEmulation: return withTexts(texts::device::kEmulationOverLimit.in(language), {size, limit});
    case KindMacro: {
        // The inverse of the 4 * steps - 3 bytes in vectorOverLimit: (255 + 3) / 4 = 64 steps with
        // delays. Without delays a step is one byte, so the limit itself is passed a second time
        // as the number of steps.
        const std::string withDelays = std::to_string((key.limit + 3) / 4);
        return withTexts(texts::device::kMacroOverLimit.in(language), {size, limit, limit, withDelays});
    }
    default: return withTexts(texts::device::kComboOverLimit.in(language), {size, limit});
    }
}

std::string describeKeysOverLimit(const std::vector<KeyOverLimit>& keys, std::string_view language,
                                  const BilingualText& firstLine) {
    if (keys.empty()) return {};
    std::string text(firstLine.in(language));
    for (const KeyOverLimit& key : keys) {
        text += '\n';
        text += describeKeyPlace(key.key, language);
        text += describeKeyOverLimit(key, language);
    }
    return text;
}

std::array<int32_t, 9> backlightValues(const Configuration& model) {
    std::array<int32_t, 9> values{};
    for (int area = 1; area <= kAreaCount; ++area) {
        // Areas count from 1 and the array from 0, so green of area 2 lands at (2 - 1) * 3 + 1 =
        // 4. applyBacklightValues has to use the same formula.
        for (int c = 0; c < 3; ++c) values[static_cast<size_t>((area - 1) * 3 + c)] = model.areaColour[area][c];
    }
    return values;
}

void applyBacklightValues(Configuration& model, const std::array<int32_t, 9>& values) {
    for (int area = 1; area <= kAreaCount; ++area) {
        for (int c = 0; c < 3; ++c) model.areaColour[area][c] = values[static_cast<size_t>((area - 1) * 3 + c)];
    }
}

} // namespace zelvik
