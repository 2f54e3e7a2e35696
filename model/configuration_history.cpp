/*
 * Records changes to a configuration as steps that hold only the parts that differ, and undoes or
 * redoes a step by swapping those parts with the live configuration. record compares the two
 * states, copies the older parts and hands the step to steps_ with an estimate of its memory. undo
 * and redo get a step from steps_ and pass it to exchange; the same swap serves both directions,
 * so the step must meet the configuration in the state the previous step left.
 */
#include "model/configuration_history.h"

#include <utility>

namespace zelvik {
namespace {

// A string's own bytes beyond the object: none while it is short enough to live inside it.
std::size_t heapBytesOf(const std::string& text) {
    // An empty string's capacity is the room inside the object; the extra byte is the terminator.
    // Where that room is 15, a capacity of 15 counts 0 and one of 30 counts 31.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// The result includes the list object itself, at every depth. A caller that has already counted
// that object subtracts sizeof(ItemList).
std::size_t bytesOfList(const ItemList& list) {
    std::size_t bytes = sizeof(ItemList);
    for (int32_t i = 0; i < list.count(); ++i) {
        bytes += sizeof(std::string) + heapBytesOf(list.item(i));
        bytes += bytesOfList(list.child(i));
    }
    return bytes;
}

// The views beyond the tree's own object.
std::size_t bytesOfViews(const ListViewTree& views) {
    // Capacity covers the child objects, spare ones included, so the recursion adds only what lies
    // below each child.
    std::size_t bytes = views.children.capacity() * sizeof(ListViewTree);
    for (const ListViewTree& child : views.children) bytes += bytesOfViews(child);
    return bytes;
}

} // namespace

bool ConfigurationHistory::record(const Configuration& before, const ConfigurationViews& beforeViews,
                                  const Configuration& after, TextByLanguage name) {
    Step step{std::move(name), {}};
    for (int slot = 0; slot < KeyLayout::rowCount; ++slot) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const KeyOnLayer key{slot, layer};
            const KeyAssignment& was = before.assignment(key);
            // Only the earlier value is copied. The later one is already in the live
            // configuration, and the first undo swaps it into the step.
            if (was != after.assignment(key)) step.other.keys.push_back({key, was, beforeViews.sequence(key)});
        }
    }
    const auto keepIfChanged = [&](ItemList Configuration::*list, ListViewTree ConfigurationViews::*views,
                                   std::optional<ListState>& side) {
        if (before.*list != after.*list) side = ListState{before.*list, beforeViews.*views};
    };
    keepIfChanged(&Configuration::predefinedMacros, &ConfigurationViews::predefinedMacros, step.other.macros);
    keepIfChanged(&Configuration::predefinedCombos, &ConfigurationViews::predefinedCombos, step.other.combos);
    keepIfChanged(&Configuration::predefinedEmulations, &ConfigurationViews::predefinedEmulations,
                  step.other.emulations);
    if (before.areaColour != after.areaColour) step.other.areas = before.areaColour;

    const Side& changed = step.other;
    // Leaving before steps_.add matters: an unchanged configuration must not cost the user the
    // steps still open to redo.
    if (changed.keys.empty() && !changed.macros && !changed.combos && !changed.emulations && !changed.areas) {
        return false;
    }
    // Measured before the step is moved away. sizeof(Step) already contains the Side that bytesOf
    // counts again, so one sizeof(Side) comes off.
    const std::size_t bytes = sizeof(Step) + step.name.chinese.capacity() + step.name.english.capacity() +
                              bytesOf(step.other) - sizeof(Side);
    steps_.add(std::move(step), bytes);
    return true;
}

std::optional<TextByLanguage> ConfigurationHistory::undo(Configuration& configuration, ConfigurationViews& views) {
    Step* step = steps_.undo();
    if (step == nullptr) return std::nullopt;
    exchange(step->other, configuration, views);
    return step->name;
}

std::optional<TextByLanguage> ConfigurationHistory::redo(Configuration& configuration, ConfigurationViews& views) {
    Step* step = steps_.redo();
    if (step == nullptr) return std::nullopt;
    exchange(step->other, configuration, views);
    return step->name;
}

// Its own inverse. If a key's light went from 2 to 1, the step holds 2; undo puts 2 in the
// configuration and 1 in the step, and redo swaps them back.
void ConfigurationHistory::exchange(Side& side, Configuration& configuration, ConfigurationViews& views) {
    using std::swap;
    for (KeyState& key : side.keys) {
        swap(configuration.assignment(key.key), key.assignment);
        swap(views.sequence(key.key), key.sequenceViews);
    }
    const auto exchangeList = [](std::optional<ListState>& kept, ItemList& list, ListViewTree& listViews) {
        // An absent list did not change in this step, so its current contents and scroll position
        // stay.
        if (!kept) return;
        list.swap(kept->list);
        swap(listViews, kept->views);
    };
    exchangeList(side.macros, configuration.predefinedMacros, views.predefinedMacros);
    exchangeList(side.combos, configuration.predefinedCombos, views.predefinedCombos);
    exchangeList(side.emulations, configuration.predefinedEmulations, views.predefinedEmulations);
    if (side.areas) swap(configuration.areaColour, *side.areas);
}

std::size_t ConfigurationHistory::bytesOf(const Side& side) {
    std::size_t bytes = sizeof(Side) + side.keys.capacity() * sizeof(KeyState);
    for (const KeyState& key : side.keys)
        bytes += bytesOfList(key.assignment.sequence) - sizeof(ItemList) + bytesOfViews(key.sequenceViews);
    for (const std::optional<ListState>* list : {&side.macros, &side.combos, &side.emulations}) {
        if (*list) bytes += sizeof(ListState) + bytesOfList((*list)->list) - sizeof(ItemList) + bytesOfViews((*list)->views);
    }
    return bytes;
}

} // namespace zelvik
