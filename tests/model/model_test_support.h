// Small helpers shared by the tests that fill a configuration.
#pragma once

#include "model/configuration.h"

#include <string>
#include <vector>

namespace zelvik::test {

// Gives a key a sequence kind (Combo, Macro, Emulation) with these items and playback settings.
inline void assignSequence(Configuration& model, int slot, int layer, AssignmentKind kind,
                           const std::vector<std::string>& items, int32_t cycles = 1, bool automatic = false) {
    model.keys[slot][layer].kind = kind;
    ItemList& list = model.keys[slot][layer].sequence;
    list.clear();
    for (const std::string& item : items) list.appendRaw(item, ItemList());
    list.setCycles(cycles);
    list.setAutoInterval(automatic);
}

} // namespace zelvik::test
