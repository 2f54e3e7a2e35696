#include "jobs/key_words.h"

#include "model/function_catalogue.h"
#include "model/texts.h"

namespace zelvik {

std::string describeKeyPlace(int slot, int layer, std::string_view language) {
    std::string_view label = KeyLayout::label(slot);
    if (label.empty()) label = "-"; // the slots without a key in the picture
    const BilingualText& layerName = layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
    return withTexts(texts::device::kKeyOverLimitPlace.in(language),
                      {std::to_string(slot), label, layerName.in(language)});
}

std::string describeKeyDetails(const Configuration& configuration, int slot, int layer, std::string_view language) {
    using namespace texts::keyWords;
    if (slot < 0 || slot >= KeyLayout::rowCount || layer < 0 || layer >= kLayerCount) return {};
    const ItemList& sequence = configuration.keySequence[slot][layer];
    std::string details;
    switch (configuration.keyKind[slot][layer]) {
    case KindMacro:
        details = withNumbers(kLoopCount.in(language), {sequence.cycles()});
        details += kDetailSeparator.in(language);
        details += (sequence.autoInterval() ? kAutomaticInterval : kRecordedDelays).in(language);
        break;
    case KindEmulation: details = withNumbers(kEmulationDelay.in(language), {sequence.delay()}); break;
    default: return {};
    }
    return std::string(kDetailsOpen.in(language)) + details + std::string(kDetailsClose.in(language));
}

std::string describeKeyInFull(const Configuration& configuration, int slot, int layer, std::string_view language) {
    return describeAssignment(configuration, slot, layer, language) +
           describeKeyDetails(configuration, slot, layer, language);
}

std::string describeKindAndKey(const Configuration& configuration, int slot, int layer, std::string_view language) {
    if (slot < 0 || slot >= KeyLayout::rowCount || layer < 0 || layer >= kLayerCount) return {};
    std::string text = describeKindAndAssignment(configuration, slot, layer, language);
    if (text.empty()) text = std::to_string(configuration.keyKind[slot][layer]); // a kind no name is known for
    return text + describeKeyDetails(configuration, slot, layer, language);
}

std::string describeAreaName(int area, std::string_view language) {
    if (area < 1 || area > kAreaCount) return {};
    return std::string(texts::cli::kArea.in(language)) + " " + std::to_string(area) + " (" +
           std::string(texts::cli::kAreaNames[area - 1].in(language)) + ")";
}

std::string describeColour(const std::array<int32_t, 3>& rgb) {
    return std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " + std::to_string(rgb[2]);
}

std::string describeArea(int area, const std::array<int32_t, 3>& rgb, std::string_view language) {
    if (area < 1 || area > kAreaCount) return {};
    return describeAreaName(area, language) + ": " + describeColour(rgb);
}

} // namespace zelvik
