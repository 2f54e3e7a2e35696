/*
 * Turns a configuration into the text table that is shown to the user. One pass over layers and
 * slots writes a row per assigned key, putting the header in front of the first row, and the area
 * colours close the text. Columns are padded by terminal width and not by byte count, so
 * translated texts with wide characters still line up. The keys over their limit are worked out
 * once before the pass and looked up for each row.
 */
#include "cli/show.h"

#include "jobs/key_vectors.h"
#include "jobs/key_words.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <string>

namespace zelvik::cli {
namespace {

// Decodes one UTF-8 sequence starting at s[i]; malformed bytes count as one narrow character.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    // Through unsigned char, bytes from 0x80 up stay positive for the comparisons and shifts
    // below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is taken as a single byte, so no read goes past
    // the end.
    if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) extra = 0;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes: C3 A9 gives 3, then 3
    // << 6 | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool isWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Text already at or over the width is returned uncut, so a long label pushes the later columns
// right.
std::string padded(std::string_view text, size_t width) {
    std::string s(text);
    const size_t used = displayWidth(text);
    if (used < width) s.append(width - used, ' ');
    return s;
}

} // namespace

size_t displayWidth(std::string_view text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size();) width += isWide(nextCodePoint(text, i)) ? 2 : 1;
    return width;
}

std::string formatConfiguration(const Configuration& model, std::string_view language) {
    using namespace texts::cli;
    const auto t = [language](const BilingualText& text) { return text.in(language); };
    const BilingualText* const layerNames[] = {&texts::kUpperLayer, &texts::kLowerLayer};
    std::string out;
    bool any = false;
    const std::vector<KeyOverLimit> overLimit = keysOverLimit(model);
    auto overLimitOf = [&](KeyOnLayer key) -> const KeyOverLimit* {
        for (const KeyOverLimit& over : overLimit) {
            if (over.key == key) return &over;
        }
        return nullptr;
    };
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            const KeyAssignment& key = model.keys[slot][layer];
            const AssignmentKind kind = key.kind;
            // Kinds up to and including KindNotSet get no row and do not trigger the header.
            if (kind <= KindNotSet) continue;
            if (!any) {
                out += padded(t(kSlot), 6) + padded(t(kKey), 12) + padded(t(kLayer), 9) + padded(t(kKind), 12);
                out += t(kAssignment);
                out += '\n';
                any = true;
            }
            std::string slotText = std::to_string(slot);
            std::string label(KeyLayout::label(slot));
            if (label.empty()) label = "-";
            std::string kindText = functionCatalogue().kindName(kind, language);
            if (kindText.empty()) kindText = std::to_string(kind);
            const KeyOverLimit* over = overLimitOf({slot, layer});
            // Slots have at most three digits: the first of the four columns is free for the mark.
            std::string slotColumn = std::string(4 - std::min<size_t>(4, slotText.size()), ' ') + slotText;
            if (over != nullptr) slotColumn[0] = '!';
            out += padded(slotColumn, 6) + padded(label, 12) + padded(t(*layerNames[layer]), 9) +
                   padded(kindText, 12) + describeKeyInFull(key, language);
            if (over != nullptr) out += " [" + describeKeyOverLimit(*over, language) + "]";
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
        }
    }
    // The area colours still follow this line when no key is assigned.
    if (!any) out += std::string(t(kNothingAssigned)) + "\n";
    if (!overLimit.empty()) out += std::string(t(kOverLimitNote)) + "\n";
    out += '\n';
    for (int area = 1; area <= kAreaCount; ++area) out += describeArea(area, model.areaColour[area], language) + "\n";
    return out;
}

} // namespace zelvik::cli
