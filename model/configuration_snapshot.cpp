/*
 * Copies the saved parts of a model and later tells whether the model still has the same values.
 * Plain tables compare directly; lists go through sameContents, which descends into their
 * children.
 */
#include "model/configuration_snapshot.h"

namespace zelvik {
namespace {

bool sameContents(const ItemList& a, const ItemList& b) {
    // Equal counts are established first, so the loop below can use one index for both lists. Two
    // lists with the same items still differ if a child's delay is 10 in one and 20 in the other.
    if (a.count() != b.count() || a.cycles() != b.cycles() || a.autoInterval() != b.autoInterval() ||
        a.delay() != b.delay() || a.items() != b.items()) {
        return false;
    }
    for (int32_t i = 0; i < a.count(); ++i) {
        if (!sameContents(a.child(i), b.child(i))) return false;
    }
    return true;
}

} // namespace

// Language, catalogue, current key and device are left out, so changing them does not affect
// matches.
ConfigurationSnapshot::ConfigurationSnapshot(const ConfigurationModel& model)
    : predefinedMacros_(model.predefinedMacros), predefinedCombos_(model.predefinedCombos),
      predefinedEmulations_(model.predefinedEmulations), keyLight_(model.keyLight), keyKind_(model.keyKind),
      keyCode_(model.keyCode), keySequence_(model.keySequence), areaColour_(model.areaColour) {}

bool ConfigurationSnapshot::matches(const ConfigurationModel& model) const {
    if (model.keyLight != keyLight_ || model.keyKind != keyKind_ || model.keyCode != keyCode_ ||
        model.areaColour != areaColour_ || !sameContents(model.predefinedMacros, predefinedMacros_) ||
        !sameContents(model.predefinedCombos, predefinedCombos_) ||
        !sameContents(model.predefinedEmulations, predefinedEmulations_)) {
        return false;
    }
    // The sequences come last, since each slot and layer needs its own walk; the first difference
    // ends it.
    for (size_t slot = 0; slot < model.keySequence.size(); ++slot) {
        for (size_t layer = 0; layer < model.keySequence[slot].size(); ++layer) {
            if (!sameContents(model.keySequence[slot][layer], keySequence_[slot][layer])) return false;
        }
    }
    return true;
}

} // namespace zelvik
