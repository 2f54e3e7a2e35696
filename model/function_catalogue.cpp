/*
 * Fills fixed tables once from the catalogue's constant data, then answers every question about a
 * name or code by looking it up there. One table turns a virtual-key index into a hardware code,
 * and a second, derived from the first, leads back. A hardware code is named by going back to its
 * index and then to the index's name, unless a function button has its own words for the code. The
 * lookups check that a code lies in the table before they index with it, so a stray code gives a
 * fallback text, -1 or nullptr.
 */
#include "model/function_catalogue.h"

#include "model/catalogue_tables.h"
#include "model/texts.h"

#include <iterator>
#include <span>

namespace zelvik {

// The steps depend on each other: the way back from hardware codes is read from hwCodeByVk, so
// that table must be filled first. Indices and codes from the constant tables are used unchecked
// and must lie in 0..kCatalogueSize-1.
FunctionCatalogue::FunctionCatalogue() {
    for (const catalogue::VkName& entry : catalogue::vkNames()) {
        keyNameByVk.insert_or_assign(entry.vk, std::string(entry.name));
    }
    for (const catalogue::HwCodeOfVk& entry : catalogue::hwCodes()) {
        hwCodeByVk[static_cast<size_t>(entry.vk)] = entry.hwCode;
    }
    // Runs upwards so that the highest index sharing a hardware code is written last and stays.
    // Indices without a code all write to entry 0, which is why code 0 names no key.
    for (int32_t vk = 0; vk < kCatalogueSize; ++vk) {
        const int32_t hw = hwCodeByVk[static_cast<size_t>(vk)];
        vkByHwCode[static_cast<size_t>(hw)] = vk;
    }
    // The function buttons, page by page, with the words their pages give them.
    static_assert(std::size(catalogue::kMediaButtonCodes) == std::size(texts::keySettings::kMedia));
    static_assert(std::size(catalogue::kMouseButtonCodes) == std::size(texts::keySettings::kMouse));
    static_assert(std::size(catalogue::kFunctionButtonCodes) == std::size(texts::keySettings::kFunctions));
    static_assert(std::size(catalogue::kPowerButtonCodes) == std::size(texts::keySettings::kPowerCaptions));
    // Pairs codes and words by their place in the two lists, so both need the same order; the
    // assertions above only prove equal length. It stores pointers to the words, which must
    // therefore outlive the catalogue.
    const auto addButtons = [this](std::span<const int32_t> codes, std::span<const BilingualText> words) {
        for (size_t k = 0; k < codes.size(); ++k) buttonWords_[static_cast<size_t>(codes[k])] = &words[k];
    };
    addButtons(catalogue::kMediaButtonCodes, texts::keySettings::kMedia);
    addButtons(catalogue::kMouseButtonCodes, texts::keySettings::kMouse);
    addButtons(catalogue::kFunctionButtonCodes, texts::keySettings::kFunctions);
    addButtons(catalogue::kPowerButtonCodes, texts::keySettings::kPowerCaptions);
    static_assert(std::size(texts::kKindNames) == kKindCount);
    for (size_t kind = 0; kind < std::size(texts::kKindNames); ++kind) {
        kindNames[kind] = ownedText(texts::kKindNames[kind]);
    }
}

const FunctionCatalogue& functionCatalogue() {
    // The language runs this initialisation once, even when several threads make the first call
    // together.
    static const FunctionCatalogue built;
    return built;
}

std::string FunctionCatalogue::eventName(int32_t eventCode, bool withDirection) const {
    // The mask drops the release flag: 577 is 512 + 65, so it finds the name of index 65 and, with
    // direction, gets " UP".
    const auto it = keyNameByVk.find(eventCode & 511);
    if (it == keyNameByVk.end()) return std::string(kMissingName);
    std::string name = it->second;
    if (withDirection) name += eventCode < kKeyReleaseFlag ? " Down" : " UP";
    return name;
}

std::string FunctionCatalogue::kindName(int32_t kind, std::string_view language) const {
    if (kind < 0 || kind >= kKindCount) return {};
    return kindNames[static_cast<size_t>(kind)].in(language);
}

int32_t FunctionCatalogue::vkOfCode(int32_t code) const {
    if (code < 0 || code >= kCatalogueSize) return -1;
    // A code inside the table that no index uses gives 0 here, not -1; codeWords tells this apart
    // by translating the index back.
    return vkByHwCode[static_cast<size_t>(code)];
}

std::string FunctionCatalogue::codeDisplayName(int32_t code) const {
    const int32_t vk = vkOfCode(code);
    if (vk < 0) return std::string(kMissingName);
    return eventName(vk, false);
}

const BilingualText* FunctionCatalogue::buttonWords(int32_t code) const {
    if (code < 0 || code >= kCatalogueSize) return nullptr;
    return buttonWords_[static_cast<size_t>(code)];
}

std::string FunctionCatalogue::codeWords(int32_t code, std::string_view language) const {
    // Button words win over the key name, so a function reads the same here as on the button that
    // assigns it.
    if (const BilingualText* words = buttonWords(code)) return std::string(words->in(language));
    const int32_t vk = vkOfCode(code);
    // Code 0 and codes beyond the table belong to no key, whatever index the table gives them.
    if (vk < 0 || code == 0 || hwCodeByVk[static_cast<size_t>(vk)] != code || !keyNameByVk.contains(vk)) {
        return withNumbers(texts::keyWords::kUnnamedCode.in(language), {code});
    }
    return eventName(vk, false);
}

FunctionGroup functionGroupOf(int32_t hardwareCode) {
    if (hardwareCode >= 75 && hardwareCode <= 77) return FunctionGroup::Power;
    if (hardwareCode >= 108 && hardwareCode <= 125) return FunctionGroup::Multimedia;
    if ((hardwareCode >= 126 && hardwareCode <= 134) || hardwareCode == kHwCodeLeftDoubleClick) {
        return FunctionGroup::Mouse;
    }
    if (hardwareCode >= 135 && hardwareCode <= 159) return FunctionGroup::Keyboard;
    return FunctionGroup::None;
}

} // namespace zelvik
