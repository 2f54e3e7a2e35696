/*
 * Puts keys and backlight areas into words by filling language-dependent patterns and joining the
 * pieces. The longer descriptions are built from the shorter ones, so a change to
 * describeKeyDetails or describeAreaName shows in every text made from them. The functions keep no
 * state and return strings of their own.
 */
#include "jobs/key_words.h"

#include "model/function_catalogue.h"
#include "model/texts.h"

namespace zelvik {

std::string filledText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text(pattern);
    int n = 1;
    for (std::string_view value : values) {
        const std::string mark = "%" + std::to_string(n++);
        // The search goes on behind the inserted value, so a value that contains its own mark,
        // such as "x%1" for %1, is not replaced again and cannot keep the loop running.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

std::string describeKeyPlace(KeyOnLayer key, std::string_view language) {
    std::string_view label = KeyLayout::label(key.slot);
    if (label.empty()) label = "-"; // the slots without a key in the picture
    const BilingualText& layerName = key.layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
    // The number's temporary string lives until the call is finished, which is enough because
    // filledText returns a string of its own.
    return filledText(texts::device::kKeyOverLimitPlace.in(language),
                      {std::to_string(key.slot), label, layerName.in(language)});
}

std::string describeKeyDetails(const KeyAssignment& key, std::string_view language) {
    using namespace texts::keyWords;
    const ItemList& sequence = key.sequence;
    std::string details;
    switch (key.kind) {
    case KindMacro:
        details = withNumbers(kLoopCount.in(language), {sequence.cycles()});
        details += kDetailSeparator.in(language);
        details += (sequence.autoInterval() ? kAutomaticInterval : kRecordedDelays).in(language);
        break;
    case KindEmulation: details = withNumbers(kEmulationDelay.in(language), {sequence.delay()}); break;
    // Returns before the brackets are added, so a kind without details gets no empty pair.
    default: return {};
    }
    return std::string(kDetailsOpen.in(language)) + details + std::string(kDetailsClose.in(language));
}

std::string describeKeyInFull(const KeyAssignment& key, std::string_view language) {
    return describeAssignment(key, language) + describeKeyDetails(key, language);
}

std::string describeKindAndKey(const KeyAssignment& key, std::string_view language) {
    std::string text = describeKindAndAssignment(key, language);
    if (text.empty()) text = std::to_string(key.kind); // a kind no name is known for
    return text + describeKeyDetails(key, language);
}

std::string describeAreaName(int area, std::string_view language) {
    if (area < 1 || area > kAreaCount) return {};
    // Area names are stored from index 0 while areas count from 1; the range check above keeps the
    // index inside the table.
    return std::string(texts::cli::kArea.in(language)) + " " + std::to_string(area) + " (" +
           std::string(texts::cli::kAreaNames[area - 1].in(language)) + ")";
}

std::string describeColour(const std::array<int32_t, 3>& rgb) {
    return std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " + std::to_string(rgb[2]);
}

std::string describeArea(int area, const std::array<int32_t, 3>& rgb, std::string_view language) {
    // Checked here as well, because an empty name would otherwise still be followed by ": " and
    // the colour.
    if (area < 1 || area > kAreaCount) return {};
    return describeAreaName(area, language) + ": " + describeColour(rgb);
}

} // namespace zelvik
