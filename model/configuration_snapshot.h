// ConfigurationSnapshot: what a settings file and the keyboard hold of a configuration (the key
// tables, the three predefined lists, the area colours), kept to tell later whether the
// configuration has changed since. The lists compare by their contents (items, children, cycles,
// automatic interval, delay); where a list was scrolled to or which row was selected is no change.
#pragma once

#include "model/configuration_model.h"

namespace zelvik {

class ConfigurationSnapshot {
public:
    ConfigurationSnapshot() = default;
    explicit ConfigurationSnapshot(const ConfigurationModel& model);

    // Whether the model's configuration is the one taken.
    bool matches(const ConfigurationModel& model) const;

private:
    ItemList predefinedMacros_;
    ItemList predefinedCombos_;
    ItemList predefinedEmulations_;
    SlotTable<int32_t> keyLight_{};
    SlotTable<int32_t> keyKind_{};
    SlotTable<int32_t> keyCode_{};
    SlotTable<ItemList> keySequence_{};
    std::array<std::array<int32_t, 3>, kAreaCount + 1> areaColour_{};
};

} // namespace zelvik
