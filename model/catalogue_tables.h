// The catalogue's data: virtual-key names and the hardware code of each virtual-key index.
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

} // namespace zelvik::catalogue
