// ConfigurationHistory: the undo and redo steps of a configuration, for the whole run.
//
// A step is recorded from the configuration before and after one change of the user's (a key's
// assignment stored by OK, Clear, opening a settings file, Read All, the backlight colours, the
// predefined lists). It keeps only what changed: the keys (slot and layer) whose light, kind, code
// or sequence differ, the predefined lists that differ, and the area colours when they differ, each
// as it was before and after. So a key edit costs one key, however large the configuration.
//
// A step holds its parts on one side only: as they were before it while it is done, as they were
// after it once undone. Undo and redo exchange them with the configuration's, so both leave the
// configuration equal (==) to what it was at that point, provided it is the configuration the steps
// were recorded on. Recording a step drops the steps that were undone.
#pragma once

#include "model/configuration.h"
#include "model/language.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zelvik {

class ConfigurationHistory {
public:
    // Records the change from `before` to `after` as one step called `name`. Nothing is recorded
    // when the two are equal. Returns whether a step was recorded.
    bool record(const Configuration& before, const Configuration& after, TextByLanguage name);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    // Takes `configuration` back to before the last step done, or forward to after the next step
    // undone; the step's name, or nothing (the configuration unchanged) when there is none.
    std::optional<TextByLanguage> undo(Configuration& configuration);
    std::optional<TextByLanguage> redo(Configuration& configuration);

    // Steps that can be undone, and that can be redone.
    std::size_t undoCount() const { return done_; }
    std::size_t redoCount() const { return steps_.size() - done_; }

    // About the memory the steps hold, in bytes (their parts, texts and containers).
    std::size_t heldBytes() const;

private:
    struct KeyState {
        KeyOnLayer key;
        KeyAssignment assignment;
    };
    // What a step changed, as it is not in the configuration now.
    struct Side {
        std::vector<KeyState> keys;
        std::optional<ItemList> macros;
        std::optional<ItemList> combos;
        std::optional<ItemList> emulations;
        std::optional<AreaColours> areas;
    };
    struct Step {
        TextByLanguage name;
        Side other; // before the step while it is done, after it once undone
    };

    static void exchange(Side& side, Configuration& configuration);
    static std::size_t bytesOf(const Side& side);

    std::vector<Step> steps_;
    std::size_t done_ = 0; // steps_[0, done_) are done, the rest undone
};

} // namespace zelvik
