// The key settings window's pages as one table, private to the editor: for each page the kinds it
// opens for and OK assigns from it, the lists it edits with their rows shown and record limits, its
// Record, New and Remove buttons, its function buttons, and the child windows it shows. The
// editor asks this table instead of switching on pages; the table itself is in
// key_settings_pages.cpp.
#pragma once

#include "editor/key_settings_editor.h"
#include "model/language.h"

#include <optional>

namespace zelvik {

// A capture's Record button and the two labels that lie over it, "Record" while it is stopped and
// "Stop" while it runs.
struct RecordButtonIds {
    int button = 0;
    int recordLabel = 0;
    int stopLabel = 0;
};

// What the loop count edit shows and sets on a page.
enum class LoopEditUse {
    None,
    Cycles,         // how often the macro runs (ItemList::cycles)
    EmulationDelay, // the time between typed keys (ItemList::delay)
};

// A scroll bar's place on a page, and whether it is shown there.
struct ScrollBarPlace {
    bool shown = false;
    KeyRect rect{-1, -1, -1, -1};
};

// A page with an entry list and a record list (combinations, macros, emulations): the record is
// the selected entry's events.
struct KeySettingsEditor::SequenceFacts {
    AssignmentKind kind = KindNotSet;              // what OK assigns when the record holds rows
    Recording recording = Recording::None;         // what the page's Record button starts
    ItemList Configuration::*predefined = nullptr; // the configuration's list the entries copy
    ListViewTree ConfigurationViews::*predefinedViews = nullptr; // and its views
    int rows = 0; // rows shown in either list, the scroll bars' page
    // The most rows a record keeps, without and with automatic interval (only a macro has it on;
    // without it a macro's delays take every other row).
    int32_t recordLimit = 0;
    int32_t recordLimitAutoInterval = 0;
    const BilingualText* newEntryName = nullptr; // what New proposes (texts::keySettings)
    int firstEntryRow = 0;                       // ids of the first row of each list
    int firstRecordRow = 0;
    int newButton = 0;
    int removeButton = 0;
    RecordButtonIds recordButton{};
    // The record is shown in the combination record's edit instead of its rows: they are never
    // selected or clicked, and the record scroll bar is hidden.
    bool recordInEdit = false;
    // The record rows' right-click menu inserts mouse actions.
    bool mouseActions = false;
    // The tip line under the lists: what it says normally (nullptr: nothing), and instead while the
    // record holds as many rows as it keeps, without and with automatic interval (one "%d" for the
    // limit, a second one for the key events of a macro whose delays take every other row).
    int tipLabel = 0;
    const BilingualText* tip = nullptr;
    const BilingualText* fullNotice = nullptr;
    const BilingualText* fullNoticeAutoInterval = nullptr;
    // Brings an entry's values from a file or the keyboard within the bounds of the page's edits;
    // true when it changed something (sequence_rows.h; nullptr: nothing to bound).
    bool (*bound)(ItemList&) = nullptr;

    constexpr int32_t recordLimitFor(bool autoInterval) const {
        return autoInterval ? recordLimitAutoInterval : recordLimit;
    }
};

struct KeySettingsEditor::PageFacts {
    // The single-key capture (in single mode; the page's sequence lists act in combination mode).
    struct SingleKey {
        AssignmentKind kind = KindNotSet; // what OK assigns from the captured key
        RecordButtonIds recordButton{};
    };
    // A page of buttons that each choose one code.
    struct Functions {
        int firstButton = 0;
        int lastButton = 0;
        AssignmentKind kind = KindNotSet; // what OK assigns with the chosen button's code
    };
    // The child windows the page shows.
    struct Children {
        LoopEditUse loopEdit = LoopEditUse::None; // the loop count edit
        bool delayEdit = false;                   // the delay edit, enabled only while a delay row is edited
        ScrollBarPlace entryBar{};                // the entry list's scroll bar
        ScrollBarPlace recordBar{};               // the record list's scroll bar
    };

    Page page = Page::SingleOrCombo;
    std::optional<SingleKey> single{};
    std::optional<SequenceFacts> sequence{};
    std::optional<Functions> functions{};
    Children children{};

    // Whether OK assigns `kind` from this page (and so a key of that kind opens on it).
    constexpr bool assigns(int32_t kind) const {
        return kind != KindNotSet &&
               ((single && single->kind == kind) || (sequence && sequence->kind == kind) ||
                (functions && functions->kind == kind));
    }
};

} // namespace zelvik
