// KeySettingsEditor: everything the key settings window knows and decides, without a display.
//
// The window (ui/dialogs/key_settings_window.h) paints from this state and forwards its
// input here: left and right clicks by element id, the keystroke hook's key events,
// the texts of its edits, scroll-bar actions and menu commands. What the editor needs from the
// window in return (start or stop capturing keys, a message box, placing or ending an edit) goes
// through the Host interface. The window closes when result() is no longer Open after an input.
// Time comes from an injected monotonic clock, so delays are exact in tests.
//
// The editor works on copies: the key's assignment on its layer and the predefined list of the page
// shown reach the configuration only on OK (with their views, where the window left them scrolled), and only when the keyboard can hold the key (the write
// job's check, jobs/key_vectors.h). Ids and rectangles are those of the window table
// (forms/window_tables.h).
//
// Pages are named (KeySettingsPage). What each page is lives in one table (key_settings_pages.h,
// private to the editor): the kinds it opens for and OK assigns from it, the entry and record lists
// it edits with their rows shown and record limits, its buttons and child windows. A key opens on
// the page whose table row assigns its kind (a key not set, or of a kind no page assigns, on the
// single key and combination page); the window tables count pages by tab number, and tabNumber()
// is the one conversion to it. The editor is made of parts that each own their state
// (key_settings_parts.h), made afresh by open(): the key events since a capture started, the
// single-key capture, a sequence page per page with lists, a function page per page of buttons,
// the rename edit and the history of undo and redo. The code is split by concern:
//   key_settings_editor.cpp  opening, page switching, the click order, the function pages, OK,
//                            Clear, Cancel, and what the window reads to paint
//   sequence_editor.cpp      the sequence pages: entry and record lists, renaming, New and Remove,
//                            recordings' rows, delays, loop count, mouse actions, scrolling
//   key_events.cpp           key events from the hook (codes, Shift sides, times) and the
//                            single-key capture with its option pair
//   key_settings_history.cpp the working state and the steps of undo and redo
//
// Rules worth knowing when reading the state:
// - A record list always belongs to the selected entry of its list (the entry at view start +
//   cursor); every change is written back into that entry at once, and whatever changes the
//   selection (a row click, New, Remove, scrolling the entry list) writes back first and then loads
//   the newly selected entry's events.
// - A key whose combination, macro or emulation is none of the predefined entries opens with a copy
//   of its own sequence appended as a new entry (named as New would name it) and selected, so
//   opening and pressing OK keeps what the key does.
// - On the single key and combination page the combination's lists, New, Remove and Record act
//   only in combination mode; OK there stores the captured single key in single mode.
// - Generic Shift events (virtual-key 16) are resolved from what the capture has seen: the left side
//   when a left Shift (160) is held, else the right side when a right Shift (161) is held, else they
//   stay 16. Held sides are counted from the sided events since the capture started.
// - A recorded delay is the time since the previous key event of any kind, in whole milliseconds,
//   at most 6000; the first row of a recording never is a delay. Held keys are told apart by event
//   index, so the keypad Enter and Enter each have their own.
// - A single key the keyboard cannot send is refused in words; the key captured before it stays.
// - Typed values (a delay, the loop count, the emulation delay) and names are pending until a
//   commit; every change of the working state becomes an undo step when nothing runs any more.
// - The tip line of each sequence page says when its record holds as much as the keyboard keeps.
#pragma once

#include "forms/scroll_geometry.h"
#include "forms/skin_element.h"
#include "forms/window_tables.h"
#include "hwi/notify_target.h"
#include "model/configuration.h"
#include "model/configuration_views.h"
#include "model/function_catalogue.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelvik {

// Ids of the key settings window: its controls and child windows are those the window table names
// (forms/window_tables.h), and the commands of its mouse-action menu.
namespace keyid {
using namespace tables::keysettingsid;
// Mouse-action menu commands (the macro page, right click on a record row).
inline constexpr int LeftPress = 1135, LeftRelease = 1136, LeftClick = 1137, RightPress = 1138, RightRelease = 1139,
                     RightClick = 1140, MiddlePress = 1141, MiddleRelease = 1142, MiddleClick = 1143, WheelUp = 1144,
                     WheelDown = 1145, DeleteRow = 1147;
} // namespace keyid

// The pages of the key settings window, in the order of their tabs.
enum class KeySettingsPage {
    SingleOrCombo = 1, // a single key, or a combination
    Macro,
    Emulation, // typed keys
    Multimedia,
    Mouse,
    Function, // the keyboard's own functions (layer shift, backlight, ...)
    Power,
};

// The page's tab number, 1..7 from the left: how the window tables count pages (the tab's id
// tables::keysettingsid::tab(n), the page's pictures tables::picture::keySettings(n, look),
// and the ids of the controls it shows, id / 100 == n).
constexpr int tabNumber(KeySettingsPage page) {
    return static_cast<int>(page);
}

class KeySettingsEditor {
public:
    using Page = KeySettingsPage;
    enum class Recording { None, SingleKey, Combo, Macro, Emulation };
    enum class Result { Open, Accepted, Rejected };

    // A monotonic clock; only differences between its readings matter.
    using Clock = std::function<std::chrono::steady_clock::duration()>;
    static Clock steadyClock();

    // What the editor asks of its window. Every call is made from inside one of the editor's inputs,
    // except the stopCapture() of a destructor that finds a capture still running. The host must
    // outlive the editor.
    class Host {
    public:
        virtual ~Host() = default;
        // Start or stop delivering key events to keyHookEvent() (the keystroke hook and, where the
        // hook grabs nothing system-wide, the window's own keyboard grab). Paired: stop follows
        // every start before the next start.
        virtual void startCapture() = 0;
        virtual void stopCapture() = 0;
        // A message box with an OK button (a key the single-key capture cannot assign, OK refused).
        virtual void showMessage(const std::string& text) = 0;
        // Show the rename edit over `rect` with `text`, enabled and focused (renaming an entry).
        virtual void beginRename(const KeyRect& rect, const std::string& text) = 0;
        // Hide and disable the rename edit.
        virtual void endRename() = 0;
        // Put `digits` into the delay edit, enable and focus it (editing a delay).
        virtual void beginDelayEdit(const std::string& digits) = 0;
        // Empty and disable the delay edit.
        virtual void endDelayEdit() = 0;
        // Escape went down while a capture or recording runs: call escapeHoldElapsed() once `after`
        // has passed (a call that comes when Escape is no longer held changes nothing). A new start
        // replaces the one before.
        virtual void startEscapeTimer(std::chrono::milliseconds after) = 0;
        // A capture or recording ended because Escape was held: Escape is still down, and its repeats
        // and release, which now reach the window, are no command to it.
        virtual void endedByHeldEscape() = 0;
    };

    // Escape held this long ends a capture or recording, as it ends the key test; the held Escape is
    // not recorded (a shorter one is).
    static constexpr std::chrono::milliseconds kEscapeHoldToStop{1000};

    // A child window's state for the current page.
    struct ChildState {
        bool shown = false;
        bool enabled = false;
        KeyRect rect{-1, -1, -1, -1};
    };
    struct ScrollRange {
        int minimum = 0;
        int maximum = 0;
        int page = 0;
        int position = 0;
    };

    // Edits `key` of `configuration`, shown with `views`, both of which must outlive the editor,
    // speaking `language`. The lists open scrolled as `views` have them, and OK stores the views of
    // the lists it stores. A key not in the configuration's tables (KeyOnLayer::inTables) opens as
    // not set and OK stores nothing.
    KeySettingsEditor(Configuration& configuration, ConfigurationViews& views, KeyOnLayer key, std::string language,
                      Host& host, Clock clock = steadyClock());
    ~KeySettingsEditor();
    KeySettingsEditor(const KeySettingsEditor&) = delete;
    KeySettingsEditor& operator=(const KeySettingsEditor&) = delete;

    // Opening for the key: fills the control table, copies the
    // predefined lists, picks the page from the key's kind and switches to it.
    void open();

    // ---- Inputs ----
    // A left click released over the control with this id (0: no control, an empty spot of the
    // dialog). Runs the whole click order: delay edit, rename, capture, recordings, then the control.
    void click(int id);
    // A right click over the control with this id. True when the mouse-action menu is to be shown
    // (on the macro page, a record row holding an item, while no capture runs); the editor
    // remembers the row for menuCommand().
    bool rightClick(int id);
    // A command of the mouse-action menu (keyid::LeftPress..DeleteRow) for the row of the last
    // rightClick() that returned true; nothing without one. Delete removes that row and, without
    // automatic interval, the row that followed it (an event goes with its delay).
    void menuCommand(int command);
    // A key event as posted by the keystroke hook. Events that arrive when no capture runs
    // change nothing but the time and code of the last event. Repeats of a held key
    // are no presses: they record nothing, and count only as the time of the latest event. Escape
    // held for kEscapeHoldToStop ends the capture or recording (checked on its repeats and by
    // escapeHoldElapsed()), which then keeps what it held before the Escape went down.
    void keyHookEvent(const KeyEvent& event);
    // The time asked for by Host::startEscapeTimer has passed: ends the capture or recording when the
    // Escape that went down then is still held and nothing else came since.
    void escapeHoldElapsed();
    // The rename edit's text changed (the window reports every change, so a click can commit it).
    void setRenameText(const std::string& text);
    // Return pressed in the rename edit, or the edit lost the focus: commits a running rename. (A click in
    // the dialog commits through click(), which then does nothing else; a window whose edit loses
    // the focus to such a click should forward the click first.)
    void commitRename();
    // Escape in the rename edit: ends a running rename with the name it began with (New's proposal for a
    // new entry).
    void discardRename();
    // The typed values of the loop count and delay edits stick the way a rename does: Return in the
    // edit, the edit losing the focus and a click anywhere else (scroll bars and the right click
    // included) commit them; Escape in the edit discards the typing.
    //
    // The delay edit's text changed while a delay row is edited. Returns the text the edit must show:
    // the same text, or the largest delay a macro row keeps (kMaxTypedDelayMs, what the keyboard's
    // record carries) when it is more; that is what a commit stores into the row.
    std::string setDelayEditText(const std::string& text);
    void commitDelayEdit();
    void discardDelayEdit();
    // The loop count edit's text changed (loop count on the macro page, delay on the emulation page).
    // Returns the text the edit must show (the same text, or the clamped value); the value is stored
    // by a commit.
    std::string loopEditChanged(const std::string& text);
    void commitLoopEdit();
    void discardLoopEdit();
    // Whether the loop count or delay edit holds typing not yet committed (for the delay edit: a delay
    // row is edited and its text differs from the row's).
    bool typingPending(int editId) const;
    // A scroll-bar action on the entry or record list's bar (a ScrollPart, with the thumb's position
    // for ThumbPosition and ThumbTrack). The position is an entry (entry bar) or row (record bar)
    // index and selects it. Like a click elsewhere, it commits a running rename and typed values; the
    // entry list does not scroll while a recording runs (its events belong to the entry being
    // recorded). After a recording, an insertion, a deletion, New, Remove, another entry loaded, a
    // page switch, undo and redo the position is the list's view start, so the thumb shows the rows
    // in view and the next step moves one row from there.
    void scroll(int scrollBarId, ScrollPart part, int thumbPosition);
    // The scroll bar whose list (its rows) or bar lies at a window point on the current page, 0 for
    // none: where the mouse wheel scrolls (one LineUp or LineDown per notch).
    int scrollBarAt(int x, int y) const;
    // The window is closing by any other way (Escape, the window manager): stops whatever capture
    // runs; writes nothing; result() becomes Rejected.
    void abandon();

    // ---- Undo and redo inside the window ----
    // Every change of the working state (below) is one step: a recording or single-key capture from
    // start to stop, New with its name, Remove, a rename, Clear, an inserted mouse action, Delete,
    // the automatic interval switch, a committed delay, loop count or emulation delay, the single or
    // combination option, a function button. Selecting and scrolling are no steps. A step keeps the
    // lists of the pages it changed as they were and where the other pages' lists were scrolled, so
    // undoing every step gives back the state the editor opened with and redoing them the state
    // before the undo, exactly (==). Nothing reaches the configuration before OK; Cancel discards
    // the steps with everything else.
    //
    // undo() and redo() do nothing while a capture or recording runs (every key goes to it); they
    // first end a rename, delay edit or typed value as Escape does, and record what was done before
    // as a step. They show the page of the step. True when a step was undone or redone.
    bool undo();
    bool redo();
    std::size_t undoCount() const;
    std::size_t redoCount() const;

    // What the editor works on and OK stores from: the entry and record lists of the three sequence
    // pages (by page; the other pages' are empty), the captured single key, the single or
    // combination mode, the code chosen on each function page, and the lists' views. Equal when the
    // lists have the same contents (==) and their views the same start and cursor (sameScroll), and
    // the values are equal. The page
    // shown is not part of it (switching pages is no step; undo and redo show the step's page), so
    // OK after undoing stores from the page then shown, as always.
    struct WorkingState {
        std::array<ItemList, tables::kKeySettingsPageCount> entries;
        std::array<ItemList, tables::kKeySettingsPageCount> records;
        std::array<ListViewTree, tables::kKeySettingsPageCount> entryViews;
        std::array<ListViewTree, tables::kKeySettingsPageCount> recordViews;
        int capturedKey = -1;
        bool singleMode = true;
        std::array<int, tables::kKeySettingsPageCount> selectedCode{};
        friend bool operator==(const WorkingState& a, const WorkingState& b);
    };
    WorkingState workingState() const;

    // ---- State for painting and tests ----
    Page page() const;
    Result result() const;
    // The control table: 202 entries, those without a control have id -1.
    const std::vector<SkinElement>& controls() const { return controls_; }
    const SkinElement* control(int id) const;
    // Whether a control is drawn, hit and hovered on the current page.
    bool isActive(const SkinElement& e) const;
    Recording recording() const;
    bool renameActive() const;
    bool intervalEditActive() const;
    int capturedKey() const;
    bool singleMode() const;
    // The code chosen on a function page (multimedia, mouse, keyboard function, power); -1 when
    // nothing is chosen, and on the other pages.
    int selectedCode(Page page) const;

    const ItemList& comboList() const;
    const ItemList& comboRecord() const;
    const ItemList& macroList() const;
    const ItemList& macroRecord() const;
    const ItemList& emulationList() const;
    const ItemList& emulationRecord() const;
    // Where a sequence page's entry and record lists are scrolled (pages with lists only).
    const ListViewTree& entryViews(Page page) const;
    const ListViewTree& recordViews(Page page) const;

    // A child window (keyid::LoopEdit ... RecordScrollBar) on the current page.
    ChildState child(int id) const;
    // The texts the edits show: the loop count edit (cycles on the macro page, delay on the emulation
    // page), the delay edit, the rename edit, the combination record's edit (its rows joined by " + ").
    std::string editText(int id) const;
    // The entry and record lists' scroll bars: for a list of n rows shown, minimum 0, maximum
    // count + n - 1, page n. On the single key and combination page both follow the combination list;
    // on the function pages the range is empty (all 0).
    ScrollRange scrollRange(int scrollBarId) const;

    const KeyOnLayer& key() const { return key_; }
    const std::string& language() const { return language_; }
    // Speaks another language from now on (names New proposes, messages, the title and the menu).
    void setLanguage(std::string language) { language_ = std::move(language); }
    // The title label's text in the editor's language, also the window's name: it names the key and
    // its layer ("Key Settings - F3 (LevelUp)"; only "Key Settings" for a key out of range).
    std::string title() const;
    // The mouse-action menu in the current language (texts::keySettings); empty for a language
    // other than "zh-CN" and "en-US" (sequence::editorSpeaks).
    struct MenuItem {
        std::string text;
        int command = 0;             // 0 for a sub-menu
        std::vector<MenuItem> items; // a sub-menu's items
    };
    std::vector<MenuItem> mouseMenu() const;

private:
    static constexpr size_t kPageCount = tables::kKeySettingsPageCount;

    // key_settings_pages.{h,cpp}: the page table and the lookups in it.
    struct PageFacts;
    struct SequenceFacts;
    static const std::array<PageFacts, kPageCount>& pageTable();
    static const PageFacts& facts(Page page);
    static size_t indexOf(Page page);
    // The page a key of this kind opens on.
    static Page pageOfKind(int32_t kind);
    // The page whose lists a recording fills; none for the single-key capture.
    static std::optional<Page> pageOf(Recording recording);

    // key_settings_parts.h: the parts, each owning its state, made afresh by open().
    class KeyEvents;
    class SingleKeyCapture;
    class FunctionPage;
    class EntryRename;
    class SequencePage;
    struct History;
    struct Parts;
    // A page's lists (pages with lists only), and its function buttons' choice (function pages).
    SequencePage& sequencePage(Page page);
    const SequencePage& sequencePage(Page page) const;
    FunctionPage* functionPage(Page page);
    // The page whose record holds delay rows: the delay edit and the automatic-interval switch act
    // on it.
    SequencePage& delayRowsPage();
    const SequencePage& delayRowsPage() const;

    // key_settings_editor.cpp: opening, page switching, click order, function pages, OK, Clear.
    void buildControls();
    bool validKey() const;
    SkinElement* find(int id);
    void switchPage(Page page);
    void act(int id);
    void accept();
    // What OK stores: the key's assignment from the page shown, and that page's predefined list.
    void assignTo(Configuration& configuration, ConfigurationViews& views) const;
    void clearPage();
    void syncControls();
    void stopRunningCapture();

    // key_settings_history.cpp: the steps of undo and redo.
    struct PageView {
        int32_t entriesStart = 0, entriesCursor = 0, recordStart = 0, recordCursor = 0;
    };
    struct PageLists {
        ItemList entries;
        ListViewTree entriesViews;
        ItemList record;
        ListViewTree recordViews;
    };
    struct PageSide {
        // The page's entries and record whole with their views, when the step changed them; else
        // where they were scrolled.
        std::optional<PageLists> lists;
        PageView view{};
    };
    // What a step changed, as it is not in the editor now: before the step while it is done, after it
    // once undone. Undo and redo exchange it with the editor's.
    struct Step {
        Page page = Page::SingleOrCombo; // shown when the step was made
        std::array<PageSide, kPageCount> pages{};
        int capturedKey = -1;
        bool singleMode = true;
        std::array<int, kPageCount> selectedCode{};
    };
    // Records a step when the working state's contents differ from the last step's (nothing while a
    // capture, recording or rename runs).
    void settleStep();
    // About the memory a step takes, for the history's byte limit.
    static std::size_t bytesOf(const Step& step);
    bool changedSince(const WorkingState& base, size_t page) const;
    void exchange(Step& step);
    void afterUndoOrRedo(Page page);
    static PageView viewOf(const SequencePage& page);
    static void applyView(SequencePage& page, const PageView& view);

    // sequence_editor.cpp: routing to the sequence pages, renaming, New and Remove, recordings,
    // delays, mouse actions, scrolling.
    bool actOnSequence(int id);
    void startRename(Page page, int row, const std::string& text);
    void newEntry(Page page);
    void removeEntry(Page page);
    bool listsLocked(Page page) const;
    void startRecording(Recording recording);
    void clickDelayEdit();
    void endDelayEdit();
    void commitTyping(); // a typed delay and loop value, on a click elsewhere
    // The tip lines: the page's tip, or that its record holds as much as it keeps.
    void syncTips();
    // The shown rows of a sequence page's entry and record lists, the cursor's row selected.
    void syncSequenceRows(const SequenceFacts& s, const SequencePage& lists);

    // key_events.cpp: key events from the hook, the single-key capture and its option pair.
    bool actOnSingleKey(int id);
    void startCapture(Recording recording); // fresh key events, then the host's capture
    void noteEscape(bool up, bool repeat, int vk, std::chrono::steady_clock::duration now);
    void endByHeldEscape();

    Configuration& configuration_;
    ConfigurationViews& views_;
    KeyOnLayer key_;
    std::string language_;
    Host& host_;
    Clock clock_;
    std::vector<SkinElement> controls_;
    std::vector<int> indexById_; // id -> index of its first entry in controls_, -1 for none
    std::unique_ptr<Parts> parts_;
};

} // namespace zelvik
