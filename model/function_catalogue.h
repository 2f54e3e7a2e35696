// The function catalogue: the English name of every virtual-key index, the translation between
// virtual-key indices and the keyboard's hardware codes, and the names of the assignment kinds.
// Built once, on first use, and only read afterwards; safe to read from any thread.
//
// A virtual-key index is a Windows virtual-key code (0..255), 269 for the keypad Enter, or 256 plus
// the hardware code of a function the keyboard performs itself. An event code adds 512 for a key
// release; name lookups use its low 9 bits.
#pragma once

#include "model/configuration.h"
#include "model/language.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zelvik {

inline constexpr int kCatalogueSize = 1024; // virtual-key indices and hardware codes lie below this
inline constexpr int32_t kKeyReleaseFlag = 512;
inline constexpr int32_t kVkKeypadEnter = 269;
inline constexpr int32_t kHwCodeLeftDoubleClick = 199;

class FunctionCatalogue {
public:
    // Builds the tables from catalogue_tables.h.
    FunctionCatalogue();

    std::map<int32_t, std::string> keyNameByVk;
    // Every index without a code has hardware code 0; where several indices share a hardware code,
    // the highest index is the code's.
    std::array<int32_t, kCatalogueSize> hwCodeByVk{};
    std::array<int32_t, kCatalogueSize> vkByHwCode{};
    std::array<TextByLanguage, kKindCount> kindNames; // the name of each kind in both languages

    // The name of (eventCode AND 511), or "-- --". With direction, " Down" is appended for a press
    // (eventCode below 512) and " UP" for a release; "-- --" never gets a suffix.
    std::string eventName(int32_t eventCode, bool withDirection) const;
    // The kind's name in the language; empty for a kind outside 0..8.
    std::string kindName(int32_t kind, std::string_view language) const;
    // Display name of a hardware or function code, "-- --" when the catalogue names none
    // (including negative codes and codes beyond the catalogue).
    std::string codeDisplayName(int32_t code) const;
    // Virtual-key index of a hardware code, -1 for a code outside the catalogue.
    int32_t vkOfCode(int32_t code) const;

    // The words of the key settings window's function button that gives a key this hardware code
    // (catalogue_tables.h: "Volume Up", "Left Click", "Sleep"), or nullptr for a code no button gives.
    const BilingualText* buttonWords(int32_t code) const;
    // A hardware code as the key settings window words it, in `language`: its function button's
    // words, else the catalogue's name of the key ("A", "Left CONTROL"), else "unknown code 0".
    std::string codeWords(int32_t code, std::string_view language) const;

private:
    std::array<const BilingualText*, kCatalogueSize> buttonWords_{};
};

// The program's one catalogue, built on the first call.
const FunctionCatalogue& functionCatalogue();

// Hardware code groups of the keyboard's own functions.
enum class FunctionGroup { None, Power, Multimedia, Mouse, Keyboard };
FunctionGroup functionGroupOf(int32_t hardwareCode);

} // namespace zelvik
