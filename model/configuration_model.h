// ConfigurationModel: everything the user configures and everything the windows and device jobs
// share: the interface language, the function catalogue's tables, the assignment of every key slot
// on both layers, the predefined combination, macro and emulation lists and the backlight colours.
//
// One instance serves the program, reached through theModel(); it lives for the whole run. Other
// instances exist only as snapshots and in tests. The model has no lock: the interface thread owns
// it, and a device job works on a snapshot taken before it starts. A copy shares the device
// interface with its original (a snapshot talks to the same keyboard).
//
// Per-key tables are indexed [slot][layer]: slot 0..108 (row 0 belongs to no key), layer 0 (upper,
// "LevelUp") or 1 (lower, "LevelDn"). Table reads and writes are not range-checked; callers pass
// valid indices. The operations below check their arguments.
#pragma once

#include "hwi/keyboard.h"
#include "model/item_list.h"
#include "model/key_layout.h"
#include "model/language.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zelvik {

// Shown wherever a code or index has no name.
inline constexpr std::string_view kMissingName = "-- --";

inline constexpr int kCatalogueSize = 1024; // virtual-key indices and hardware codes lie below this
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

// The colours (red, green, blue) of backlight areas 1..3 in a cleared configuration; row 0 belongs
// to no area.
inline constexpr std::array<std::array<int32_t, 3>, kAreaCount + 1> kDefaultAreaColours{
    {{0, 0, 0}, {0, 137, 225}, {0, 144, 73}, {161, 72, 117}}};

template <typename T>
using SlotTable = std::array<std::array<T, kLayerCount>, KeyLayout::rowCount>;

class ConfigurationModel {
public:
    ConfigurationModel() = default;
    ConfigurationModel(const ConfigurationModel&) = default;
    ConfigurationModel& operator=(const ConfigurationModel&) = default;

    // Interface language, "zh-CN" or "en-US"; empty until the catalogue is built.
    std::string language;
    // Function catalogue, filled once by buildCatalogue() and only read afterwards.
    std::map<int32_t, std::string> keyNameByVk;
    std::array<int32_t, kCatalogueSize> hwCodeByVk{};
    std::array<int32_t, kCatalogueSize> vkByHwCode{};
    std::array<TextByLanguage, kKindCount> kindNames; // the name of each kind in both languages

    // State passed between windows.
    int32_t currentKey = 0;
    int32_t currentLayer = 0;

    ItemList predefinedMacros;
    ItemList predefinedCombos;
    ItemList predefinedEmulations;

    SlotTable<int32_t> keyLight{};
    SlotTable<int32_t> keyKind{};
    SlotTable<int32_t> keyCode{};
    SlotTable<ItemList> keySequence{};

    // Red, green, blue (0..255) of backlight areas 1..3; row 0 belongs to no area.
    std::array<std::array<int32_t, 3>, kAreaCount + 1> areaColour{};

    // The keyboard, made with the model (closed until the main window opens it).
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    // Where a running device job or firmware download posts its progress; set by the window that
    // shows it. Borrowed.
    NotifyTarget* notifyWindow = nullptr;
    // The firmware image chosen in the firmware update window.
    std::string firmwarePath;

    // The default configuration: empty predefined lists (view sizes 9, 6, 9), every slot not set
    // with keyCode = slot and a cleared sequence, the default LED colours and area colours. The
    // language, the catalogue and the window state are not touched.
    void resetToDefaults();

    // One-line description of a slot's assignment for the key information box; empty for kinds
    // that describe nothing and for slots or layers out of range.
    std::string describeAssignment(int slot, int layer) const;

    // Display name of a hardware or function code, "-- --" when the catalogue names none
    // (including negative codes and codes beyond the catalogue).
    std::string codeDisplayName(int32_t code) const;

    // Virtual-key index of a hardware code, -1 for a code outside the catalogue.
    int32_t vkOfCode(int32_t code) const;
};

// The program's one model.
ConfigurationModel& theModel();

} // namespace zelvik
