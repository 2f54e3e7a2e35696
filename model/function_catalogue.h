// The function catalogue: the English name of every virtual-key index, the translation between
// virtual-key indices and the keyboard's hardware codes, and the names of the assignment kinds.
//
// A virtual-key index is a Windows virtual-key code (0..255), 269 for the keypad Enter, or 256 plus
// the hardware code of a function the keyboard performs itself. An event code adds 512 for a key
// release; name lookups use its low 9 bits.
#pragma once

#include "model/configuration_model.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvik {

inline constexpr int32_t kKeyReleaseFlag = 512;
inline constexpr int32_t kVkKeypadEnter = 269;
inline constexpr int32_t kHwCodeLeftDoubleClick = 199;

// Fills keyNameByVk, hwCodeByVk, vkByHwCode and kindNames and, last, sets the language to "zh-CN".
// Expects tables that are still empty; building twice gives the same tables.
void buildCatalogue(ConfigurationModel& model);

// The name of (eventCode AND 511), or "-- --". With direction, " Down" is appended for a press
// (eventCode below 512) and " UP" for a release; "-- --" never gets a suffix.
std::string eventName(const ConfigurationModel& model, int32_t eventCode, bool withDirection);

// The kind's name in the language; empty for a kind outside 0..8.
std::string kindName(const ConfigurationModel& model, int32_t kind, std::string_view language);

// Hardware code groups of the keyboard's own functions.
enum class FunctionGroup { None, Power, Multimedia, Mouse, Keyboard };
FunctionGroup functionGroupOf(int32_t hardwareCode);

} // namespace zelvik
