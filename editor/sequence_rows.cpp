/*
 * Converts between the editor's numbers and the row texts of a macro, and works out which rows an
 * edit adds or keeps. The delay functions depend on one format: what delayText writes,
 * isEditableDelay accepts and delayDigits takes apart again. clampedValue reads the digits, both
 * typed ones and those boundMacro finds in stored rows. A menu command passes through mouseCommand
 * first, and its result decides what mouseInsertion returns. Nothing is kept between calls;
 * changes go to the lists and views passed in.
 */
#include "editor/sequence_rows.h"

#include "model/language.h"

#include <algorithm>
#include <cctype>

namespace zelvik::sequence {

namespace {

constexpr std::string_view kDelaySuffix = " ms>";
// Has to stay the text delayText(0) gives, so that inserted delays can be edited like the others.
constexpr std::string_view kZeroDelay = "<0 ms>";

} // namespace

std::string delayText(int32_t milliseconds) {
    std::string text = "<";
    text += std::to_string(milliseconds);
    text += kDelaySuffix;
    return text;
}

bool isEditableDelay(std::string_view row) {
    return row.size() >= 1 + kDelaySuffix.size() && row.front() == '<' && row.find('>') == row.size() - 1;
}

std::string delayDigits(std::string_view row) {
    if (!isEditableDelay(row)) return {};
    // "<120 ms>" has 8 characters; less the "<" and the 4 of the suffix, 3 remain from position 1:
    // "120".
    return std::string(row.substr(1, row.size() - 1 - kDelaySuffix.size()));
}

// Reads " +12a" as 12, and "-5" within 0..6000 as 0. `empty` is returned as it is, without
// clamping, so a caller may choose a value outside the range to recognise missing digits. The
// minimum must not exceed the maximum.
int32_t clampedValue(std::string_view text, int32_t minimum, int32_t maximum, int32_t empty) {
    size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for negative char values, which
    // non-ASCII text can hold.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return empty;
    // Past the maximum's magnitude further digits cannot bring the value back into range.
    int64_t magnitude = 0;
    // Far above any int32_t bound, yet small enough that ten times it plus a digit still fits in
    // 64 bits.
    constexpr int64_t kCeiling = int64_t{1} << 40;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = std::min(kCeiling, magnitude * 10 + (text[i] - '0'));
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, minimum, maximum));
}

bool boundMacro(ItemList& macro) {
    bool changed = false;
    const int32_t cycles = std::clamp(macro.cycles(), kMinCycles, kMaxCycles);
    if (cycles != macro.cycles()) {
        macro.setCycles(cycles);
        changed = true;
    }
    for (int32_t i = 0; i < macro.count(); ++i) {
        const std::string digits = delayDigits(macro.item(i));
        // Key rows give no digits and are passed over. The bound one above the limit tells a
        // larger delay from one that is exactly at it.
        if (digits.empty() || clampedValue(digits, 0, kMaxTypedDelayMs + 1, 0) <= kMaxTypedDelayMs) continue;
        macro.setItem(i, delayText(kMaxTypedDelayMs));
        changed = true;
    }
    return changed;
}

bool boundEmulation(ItemList& emulation) {
    const int32_t delay = std::clamp(emulation.delay(), 0, kMaxDelayMs);
    if (delay == emulation.delay()) return false;
    emulation.setDelay(delay);
    return true;
}

bool editorSpeaks(std::string_view language) {
    return language == kLanguageChinese || language == kLanguageEnglish;
}

std::string proposedName(const BilingualText& pattern, std::string_view language, const ItemList& list) {
    if (!editorSpeaks(language)) return {};
    const std::string_view text = pattern.in(language);
    // At most count + 1 candidates can be taken, so the loop ends.
    for (int32_t n = 1;; ++n) {
        std::string name = withNumbers(text, {n});
        if (list.indexOf(name) < 0) return name;
    }
}

ItemList rebuildForAutoInterval(const ItemList& record, ListViewTree& views, bool autoInterval) {
    ItemList rebuilt;
    views.clear();
    rebuilt.setCycles(record.cycles());
    rebuilt.setAutoInterval(autoInterval);
    const std::string zero(kZeroDelay);
    for (int32_t i = 0; i < record.count(); ++i) {
        if (autoInterval) {
            // Counts on events standing at even indices: A, <50 ms>, B, <70 ms>, C becomes A, B,
            // C. The other way, n rows become 2n - 1, with no delay before the first.
            if (i % 2 == 0) rebuilt.setItemAt(views, rebuilt.count(), record.item(i));
        } else {
            if (i > 0) rebuilt.setItemAt(views, rebuilt.count(), zero);
            rebuilt.setItemAt(views, rebuilt.count(), record.item(i));
        }
    }
    return rebuilt;
}

// Each button owns three commands, the third being the click. For 1140 the offset is 5: 5 / 3 = 1
// and 5 % 3 = 2, so it is a click with code 131. Numbers without a meaning, such as 1146, give
// None.
MouseCommand mouseCommand(int command) {
    constexpr int kFirst = 1135;
    if (command >= kFirst && command < kFirst + 9) {
        const int button = (command - kFirst) / 3; // left, right, middle
        const bool click = (command - kFirst) % 3 == 2;
        return {click ? MouseCommandKind::Click : MouseCommandKind::Single, 130 + button};
    }
    if (command == 1144) return {MouseCommandKind::Single, 133};
    if (command == 1145) return {MouseCommandKind::Single, 134};
    if (command == 1147) return {MouseCommandKind::Delete, 0};
    return {};
}

// For a click without automatic interval, before an event: action, <0 ms>, action, <0 ms>; before
// a delay: <0 ms>, action, <0 ms>, action. With automatic interval it is just the action twice.
std::vector<std::string> mouseInsertion(const MouseCommand& command, const std::string& actionName,
                                        bool autoInterval, bool beforeDelay) {
    const std::string zero(kZeroDelay);
    std::vector<std::string> rows;
    const int actions = command.kind == MouseCommandKind::Click    ? 2
                        : command.kind == MouseCommandKind::Single ? 1
                                                                   : 0;
    for (int a = 0; a < actions; ++a) {
        // Without automatic interval events and delays alternate: an action lands beside a delay of
        // 0 ms on the side that keeps the alternation with the item it precedes.
        if (!autoInterval && beforeDelay) rows.push_back(zero);
        rows.push_back(actionName);
        if (!autoInterval && !beforeDelay) rows.push_back(zero);
    }
    return rows;
}

} // namespace zelvik::sequence
