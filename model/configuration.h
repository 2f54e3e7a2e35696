// Configuration: what the user configures, as one value: the assignment of every key slot on both
// layers, the predefined combination, macro and emulation lists, and the colours of the three
// backlight areas. It is what a settings file holds and what the keyboard keeps.
//
// A plain value: it copies deeply, compares with ==, and knows no device, no window and no
// language. Equality is that of the configuration as saved: the lists compare by their contents
// (items, children, cycles, automatic interval, delay). Where a list was scrolled to and which row
// is selected are no part of it: the windows keep them beside it (configuration_views.h).
//
// Each key on each layer has one KeyAssignment. The keys are indexed [slot][layer]: slot 0..108 (row 0
// belongs to no key), layer 0 (upper, "LevelUp") or 1 (lower, "LevelDn"); KeyOnLayer names one.
// Reads and writes are not range-checked: callers pass keys in the tables (KeyOnLayer::inTables).
#pragma once

#include "model/item_list.h"
#include "model/key_layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvik {

// Shown wherever a code or index has no name.
inline constexpr std::string_view kMissingName = "-- --";

inline constexpr int kAreaCount = 3;

// What a key does on one layer (the file attribute "Mode"). 0 or below counts as not set; values
// above 8 come only from damaged files.
enum AssignmentKind : int32_t {
    KindNotSet = 0,
    KindSingle = 1,
    KindCombo = 2,
    KindMacro = 3,
    KindEmulation = 4,
    KindMultimedia = 5,
    KindMouse = 6,
    KindFunction = 7,
    KindPower = 8,
};
inline constexpr int kKindCount = 9;

// Colour of a key's LED on one layer (the file attribute "Light").
enum LightColour : int32_t { LightNotSet = 0, LightRed = 1, LightGreen = 2, LightRedGreen = 3 };

// Red, green, blue (0..255) of backlight areas 1..3; row 0 belongs to no area.
using AreaColours = std::array<std::array<int32_t, 3>, kAreaCount + 1>;

// The area colours of a cleared configuration.
inline constexpr AreaColours kDefaultAreaColours{{{0, 0, 0}, {0, 137, 225}, {0, 144, 73}, {161, 72, 117}}};

template <typename T>
using SlotTable = std::array<std::array<T, kLayerCount>, KeyLayout::rowCount>;

// What one key does on one layer, as a settings file's KEY holds it. The kind keeps any value a file
// gives (0 and below read as not set, values above 8 come only from damaged files). Which of code
// and sequence counts depends on the kind: the code for a single key and the functions (a hardware
// code), the sequence for a combination, macro or emulation; the other is kept as it was.
struct KeyAssignment {
    AssignmentKind kind = KindNotSet; // the file attribute "Mode"
    int32_t light = LightNotSet;      // a LightColour, "Light"
    int32_t code = 0;                 // "HWCode"
    ItemList sequence;                // the rows under "ComboKey"

    // Equal kind, light and code, and equal sequences (ItemList's ==).
    friend bool operator==(const KeyAssignment& a, const KeyAssignment& b) = default;
};

class Configuration {
public:
    // The default configuration (see resetToDefaults).
    Configuration();

    ItemList predefinedMacros;
    ItemList predefinedCombos;
    ItemList predefinedEmulations;

    SlotTable<KeyAssignment> keys{};

    AreaColours areaColour{};

    KeyAssignment& assignment(KeyOnLayer key) { return keys[key.slot][key.layer]; }
    const KeyAssignment& assignment(KeyOnLayer key) const { return keys[key.slot][key.layer]; }

    // The default configuration: empty predefined lists, every key not set with its slot as code and
    // a cleared sequence, the default LED colours and area colours.
    void resetToDefaults();

    friend bool operator==(const Configuration& a, const Configuration& b);
};

// One-line description of a key's assignment for the key information box, in `language`; empty for
// kinds that describe nothing. A code is worded as the key settings window's button for it words it
// ("Volume Up", "Left Click"; FunctionCatalogue::codeWords); the rows of a combination, macro or
// emulation are their items (key names are the catalogue's).
std::string describeAssignment(const KeyAssignment& key, std::string_view language);

// The kind's name and the assignment, as the information box and screen readers say it: "Single A",
// "Mouse Left Click", "Not set"; the kind's name alone when the assignment adds nothing or only
// repeats it (a power key "Power").
std::string describeKindAndAssignment(const KeyAssignment& key, std::string_view language);

} // namespace zelvik
