// The catalogue's data: virtual-key names, the hardware code of each virtual-key index, and the
// hardware code of each function button of the key settings window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zelvik::catalogue {

struct VkName {
    int32_t vk;
    std::string_view name;
};

struct HwCodeOfVk {
    int32_t hwCode;
    int32_t vk;
};

// In insertion order; an index that appears twice keeps its last name.
std::span<const VkName> vkNames();
// Every index that has a hardware code.
std::span<const HwCodeOfVk> hwCodes();

// The hardware code each function button of the key settings window gives a key, in the order of the
// buttons' words in model/texts.h: the Multimedia page (texts::keySettings::kMedia), the Mouse page
// (kMouse), the Function page (kFunctions) and the Power page (kPowerCaptions). The window's element
// tables take the codes from here, and a key's description words a code as its button does.
inline constexpr int32_t kMediaButtonCodes[] = {115, 111, 110, 108, 109, 114, 113, 112, 121,
                                                122, 123, 124, 125, 119, 116, 120, 118, 117};
inline constexpr int32_t kMouseButtonCodes[] = {126, 127, 128, 129, 130, 131, 132, 133, 134, 199};
inline constexpr int32_t kFunctionButtonCodes[] = {149, 150, 151, 152, 153, 154, 155, 158, 157, 156, 159, 137, 138,
                                                   139, 140, 145, 144, 147, 135, 141, 136, 143, 142, 146, 148};
inline constexpr int32_t kPowerButtonCodes[] = {75, 76, 77};

} // namespace zelvik::catalogue
