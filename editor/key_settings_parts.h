// The parts the key settings editor is made of, private to the editor. Each owns its state; the
// editor composes them (KeySettingsEditor::Parts), routes inputs to them by the page table
// (key_settings_pages.h), and makes them all afresh when it opens:
//   KeyEvents         what the key events since a capture started have shown: held keys, the
//                     Shift sides, the last event and its time, an Escape held down (key_events.cpp)
//   SingleKeyCapture  the single key and combination page's captured key and its option pair
//                     (key_events.cpp)
//   SequencePage      one page of combinations, macros or emulations: its entry list, the selected
//                     entry's record list, what a recording makes of key events, the typed values of
//                     its edits and where its scroll bars stand (sequence_editor.cpp)
//   FunctionPage      a page of buttons that each choose one code (key_settings_editor.cpp)
//   EntryRename       the rename edit over an entry row (sequence_editor.cpp)
//   History           the steps of undo and redo and the state they were made from
//                     (key_settings_history.cpp)
// The parts know nothing of the host: what the window is asked to do the editor asks.
#pragma once

#include "editor/key_settings_editor.h"
#include "editor/key_settings_pages.h"
#include "editor/sequence_rows.h"
#include "model/undo_history.h"

#include <array>
#include <bitset>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zelvik {

class KeySettingsEditor::KeyEvents {
public:
    // Escape held down: what the capture held before it went down, to go back to when it is held
    // long enough to end the capture.
    struct EscapeHold {
        std::chrono::steady_clock::duration downAt{};
        int capturedKey = -1;
        std::optional<ItemList> record; // the running recording's record list
        ListViewTree recordViews;       // and its views
    };

    // Generic Shift (16) as the side held: left before right, else 16.
    int resolveShift() const;
    // Notes the side of a sided Shift event.
    void noteShift(int vk, bool up);
    // Presses and releases by event index; false for a repeat of a held key or the release of a key
    // held before the capture (no event to record). Flips the key's state otherwise.
    bool toggleHeld(int code, bool up);

    int lastEventCode = -1;
    // When the recording last took an event: a macro's delay before an event runs from there. A
    // repeat of a held key, and the release of a key held before the recording, take nothing and
    // leave it, so that a held key keeps its whole length before its release.
    std::optional<std::chrono::steady_clock::duration> lastRecordedAt;
    std::optional<EscapeHold> escapeHold;

private:
    std::bitset<kKeyReleaseFlag> held_; // held keys by event index (code without the release flag)
    std::array<bool, 2> shiftHeld_{};   // left, right, as the events seen since the capture started
};

class KeySettingsEditor::SingleKeyCapture {
public:
    int capturedKey() const { return capturedKey_; }
    bool singleMode() const { return singleMode_; }
    // Either option toggles the pair: a selected option gives way to the other one, an unselected
    // one takes over.
    void toggleMode() { singleMode_ = !singleMode_; }
    void setCombinationMode() { singleMode_ = false; }
    void setCapturedKey(int key) { capturedKey_ = key; }
    void clear() { capturedKey_ = -1; }
    // A key pressed while the capture runs: captured when the keyboard can send it; else the words
    // why not, and the key captured before stays. `lastEventCode`: a repeat of it captures nothing.
    std::string capture(bool up, int code, int lastEventCode, const std::string& language);
    // The captured key's hardware code; 0 when none is captured or the keyboard has no code for it.
    int32_t hardwareCode() const;
    // For undo and redo.
    void exchange(int& capturedKey, bool& singleMode);

private:
    int capturedKey_ = -1;
    bool singleMode_ = true;
};

class KeySettingsEditor::FunctionPage {
public:
    int selectedCode() const { return code_; }
    // A click on a button: chooses its code, or takes back the choice when it was chosen.
    void click(int code) { code_ = code_ == code ? -1 : code; }
    void clear() { code_ = -1; }
    void setSelectedCode(int code) { code_ = code; }

private:
    int code_ = -1; // -1: nothing chosen
};

class KeySettingsEditor::EntryRename {
public:
    bool active() const { return active_; }
    const std::string& text() const { return text_; }
    const KeyRect& rect() const { return rect_; }
    void begin(const KeyRect& rect, const std::string& text);
    void setText(const std::string& text) { text_ = text; }
    // Ends the rename; the text is kept (what the edit shows when New proposes nothing).
    void end() { active_ = false; }
    // Gives back the name the rename began with.
    void restore() { text_ = startText_; }

private:
    bool active_ = false;
    std::string text_;
    std::string startText_; // what Escape gives back
    KeyRect rect_{-1, -1, -1, -1};
};

class KeySettingsEditor::SequencePage {
public:
    // The delay edit over a macro row (the page table says which page has it).
    struct DelayEdit {
        bool active = false;
        std::string text;
        int32_t index = -1; // the row whose delay is edited
    };
    // What the page's scroll bars, and so the user, see of a list.
    enum class Bar { Entries = 0, Record = 1 };

    SequencePage(const PageFacts& page);

    const PageFacts& page;
    const SequenceFacts& facts;
    ItemList entries;
    ListViewTree entriesViews; // where the entry list is scrolled, and each entry's record
    ItemList record; // the selected entry's events, written back at every change
    ListViewTree recordViews; // where the record list is scrolled
    std::optional<std::string> loopText; // typed into the loop count edit and not yet committed
    DelayEdit delayEdit;
    std::array<int, 2> barPosition{}; // where the entry and record scroll bars stand

    // Opening: the predefined list within the bounds of the page's edits, shown as its views have it
    // with the page's rows, its selected entry loaded.
    void load(const ItemList& predefined, const ListViewTree& predefinedViews);
    // The key's own sequence selected: the predefined entry equal to it, or a copy of it (with its
    // views, at the first row) appended as a new entry named as New would name it.
    void adopt(const ItemList& keySequence, const ListViewTree& keySequenceViews, std::string_view language);

    // The selected entry (or row) of a list: the item at view start + cursor, or -1 when outside.
    static int32_t selectedIndex(const ItemList& list, const ListView& view);
    static bool rowHoldsItem(const ItemList& list, const ListView& view, int row);
    static void appendRow(ItemList& list, ListViewTree& views, const std::string& text);

    void writeBack();
    void loadRecord();
    void ensureSelectedEntry();
    // A click on an entry row holding an item: true when it is the selected one (a rename begins);
    // else it is selected and its events loaded.
    bool clickEntryRow(int row);
    void clickRecordRow(int row);
    // Renames the item on an entry row, when it holds one.
    void renameRow(int row, const std::string& name);
    // New: an empty entry appended and selected. The name New proposes for it in `language`.
    std::string appendEntry(std::string_view language);
    // Remove: the selected entry, when there is one.
    void removeEntry();

    // A recording starts: the rows go, the macro keeps its cycles and automatic interval, the
    // emulation its delay.
    void startRecording(Recording recording);
    // A key event while the page's recording runs, at `now` of the editor's clock.
    void recordEvent(Recording recording, bool up, int code, std::chrono::steady_clock::duration now,
                     KeyEvents& events);
    void toggleAutoInterval();
    // A mouse-action menu command on a record row (the macro page).
    void applyMouseCommand(const sequence::MouseCommand& action, int row);

    // A bar to where its list's view starts.
    void followView(Bar bar);
    void followViews();
    // Scrolls the bar to `position` and selects the row there; true when another entry was
    // selected (its events loaded).
    bool scrollTo(Bar bar, int position);
};

// The steps of undo and redo, and the working state after the last step made, undone or redone.
// The limits are the shared history's: a step holds at most one page's two lists (a page of long
// macros: well under a megabyte), so a thousand steps, more than anyone undoes in one window, and
// 64 MiB keep even a long session in the window small beside the program.
struct KeySettingsEditor::History {
    UndoHistory<Step> steps;
    WorkingState base;
};

// What the editor opened with and works on until it closes; made afresh by every open().
struct KeySettingsEditor::Parts {
    explicit Parts(const std::array<PageFacts, kPageCount>& table);

    Result result = Result::Open;
    Page page = Page::SingleOrCombo;
    Recording recording = Recording::None;
    SingleKeyCapture single;
    std::array<std::optional<SequencePage>, kPageCount> sequences; // by page, where it has lists
    std::array<std::optional<FunctionPage>, kPageCount> functions; // by page, where it has buttons
    EntryRename rename;
    KeyEvents events;
    int rightClickedRow = -1;
    History history;
};

} // namespace zelvik
