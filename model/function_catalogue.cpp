#include "model/function_catalogue.h"

#include "model/catalogue_tables.h"
#include "model/texts.h"

#include <iterator>

namespace zelvik {

void buildCatalogue(ConfigurationModel& model) {
    for (const catalogue::VkName& entry : catalogue::vkNames()) {
        model.keyNameByVk.insert_or_assign(entry.vk, std::string(entry.name));
    }

    model.hwCodeByVk.fill(0);
    for (const catalogue::HwCodeOfVk& entry : catalogue::hwCodes()) {
        model.hwCodeByVk[static_cast<size_t>(entry.vk)] = entry.hwCode;
    }
    // Where several indices share a hardware code, the highest index wins; every index without a
    // code lands on hardware code 0.
    for (int32_t vk = 0; vk < kCatalogueSize; ++vk) {
        const int32_t hw = model.hwCodeByVk[static_cast<size_t>(vk)];
        model.vkByHwCode[static_cast<size_t>(hw)] = vk;
    }

    static_assert(std::size(texts::kKindNames) == kKindCount);
    for (size_t kind = 0; kind < std::size(texts::kKindNames); ++kind) {
        model.kindNames[kind] = ownedText(texts::kKindNames[kind]);
    }

    model.language = kLanguageChinese;
}

std::string eventName(const ConfigurationModel& model, int32_t eventCode, bool withDirection) {
    const auto it = model.keyNameByVk.find(eventCode & 511);
    if (it == model.keyNameByVk.end()) return std::string(kMissingName);
    std::string name = it->second;
    if (withDirection) name += eventCode < kKeyReleaseFlag ? " Down" : " UP";
    return name;
}

std::string kindName(const ConfigurationModel& model, int32_t kind, std::string_view language) {
    if (kind < 0 || kind >= kKindCount) return {};
    return model.kindNames[static_cast<size_t>(kind)].in(language);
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
