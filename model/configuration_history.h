// ConfigurationHistory: the undo and redo steps of a configuration, on UndoHistory: the newest
// steps of the run within its limits, and a mark for the configuration last saved.
//
// A step is recorded from the configuration before and after one change of the user's (a key's
// assignment stored by OK, Clear, opening a settings file, Read All, the backlight colours, the
// predefined lists). It keeps only what changed: the keys (slot and layer) whose light, kind, code
// or sequence differ, the predefined lists that differ, and the area colours when they differ, each
// as it was before and after. So a key edit costs one key, however large the configuration. The
// views of the lists it keeps (configuration_views.h) go with them: undo shows a list scrolled as
// it was before the step. A change of views alone is no step.
//
// A step holds its parts on one side only: as they were before it while it is done, as they were
// after it once undone. Undo and redo exchange them with the configuration's, so both leave the
// configuration equal (==) to what it was at that point, and the views of the parts exchanged as
// they were then, provided it is the configuration the steps were recorded on. Recording a step drops the steps that were undone.
#pragma once

#include "model/configuration.h"
#include "model/configuration_views.h"
#include "model/language.h"
#include "model/undo_history.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zelvik {

class ConfigurationHistory {
public:
    // Records the change from `before` (shown with `beforeViews`) to `after` as one step called
    // `name`. Nothing is recorded when the two are equal. Returns whether a step was recorded.
    bool record(const Configuration& before, const ConfigurationViews& beforeViews, const Configuration& after,
                TextByLanguage name);

    bool canUndo() const { return steps_.canUndo(); }
    bool canRedo() const { return steps_.canRedo(); }

    // Takes `configuration` back to before the last step done, or forward to after the next step
    // undone; the step's name, or nothing (the configuration unchanged) when there is none.
    std::optional<TextByLanguage> undo(Configuration& configuration, ConfigurationViews& views);
    std::optional<TextByLanguage> redo(Configuration& configuration, ConfigurationViews& views);

    // Steps that can be undone, and that can be redone.
    std::size_t undoCount() const { return steps_.undoCount(); }
    std::size_t redoCount() const { return steps_.redoCount(); }

    // About the memory the steps hold, in bytes (their parts and texts). The oldest steps are
    // dropped beyond UndoHistory's limits.
    std::size_t heldBytes() const { return steps_.heldBytes(); }

    // The configuration was saved (opened, read, written) as it is now; whether undo and redo have
    // come back to that point since, with no other step in between.
    void markSaved() { steps_.markSaved(); }
    bool atSavedMark() const { return steps_.atSavedMark(); }

private:
    struct KeyState {
        KeyOnLayer key;
        KeyAssignment assignment;
        ListViewTree sequenceViews;
    };
    struct ListState {
        ItemList list;
        ListViewTree views;
    };
    // What a step changed, as it is not in the configuration now.
    struct Side {
        std::vector<KeyState> keys;
        std::optional<ListState> macros;
        std::optional<ListState> combos;
        std::optional<ListState> emulations;
        std::optional<AreaColours> areas;
    };
    struct Step {
        TextByLanguage name;
        Side other; // before the step while it is done, after it once undone
    };

    static void exchange(Side& side, Configuration& configuration, ConfigurationViews& views);
    static std::size_t bytesOf(const Side& side);

    UndoHistory<Step> steps_;
};

} // namespace zelvik
