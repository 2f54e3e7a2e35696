// KeySettingsEditor: everything the key settings window knows and decides, without a display.
//
// The window (ui/dialogs/key_settings_window.h) paints from this state and forwards its
// input here: left and right clicks by element id, hook messages (WM_KEYHOOK_EVENT wParam/lParam),
// the texts of its edits, scroll-bar actions and menu commands. What the editor needs from the
// window in return (start or stop capturing keys, a message box, placing or ending an edit) goes
// through the Host interface. The window closes when result() is no longer Open after an input.
// Time comes from an injected monotonic clock, so delays are exact in tests.
//
// The editor works on copies: the key's assignment on its layer and the predefined list of the page
// shown reach the configuration only on OK. Pages, ids and rectangles are those of the window
// table (forms/window_tables.h).
//
// Rules worth knowing when reading the state:
// - A record list always belongs to the selected entry of its list (the entry at view start +
//   cursor); every change is written back into that entry at once, and whatever changes the
//   selection (a row click, New, Remove, scrolling the entry list) writes back first and then loads
//   the newly selected entry's events.
// - A key whose combination, macro or emulation is none of the predefined entries opens with a copy
//   of its own sequence appended as a new entry (named as New would name it) and selected, so
//   opening and pressing OK keeps what the key does.
// - Generic Shift events (virtual-key 16) are resolved from what the capture has seen: the left side
//   when a left Shift (160) is held, else the right side when a right Shift (161) is held, else they
//   stay 16. Held sides are counted from the sided events since the capture started.
// - A recorded delay is the time since the previous key event of any kind, in whole milliseconds,
//   at most 6000; the first row of a recording never is a delay.
#pragma once

#include "forms/skin_element.h"
#include "forms/window_tables.h"
#include "model/configuration.h"

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelvik {

// Ids of the key settings window: its controls and child windows are those the window table names
// (forms/window_tables.h), and the commands of its mouse-action menu.
namespace keyid {
using namespace tables::keysettingsid;
// Mouse-action menu commands (page 2, right click on a record row).
inline constexpr int LeftPress = 1135, LeftRelease = 1136, LeftClick = 1137, RightPress = 1138, RightRelease = 1139,
                     RightClick = 1140, MiddlePress = 1141, MiddleRelease = 1142, MiddleClick = 1143, WheelUp = 1144,
                     WheelDown = 1145, DeleteRow = 1147;
} // namespace keyid

// The scroll codes of a vertical scroll bar (SkinScrollBar::scrolled uses the same numbers).
enum ScrollCode { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5 };

class KeySettingsEditor {
public:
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
        // A message box with an OK button (the single-key capture's "a=%d, b=%d, c=%d").
        virtual void showMessage(const std::string& text) = 0;
        // Show edit 1003 over `rect` with `text`, enabled and focused (renaming an entry).
        virtual void beginRename(const KeyRect& rect, const std::string& text) = 0;
        // Hide and disable edit 1003.
        virtual void endRename() = 0;
        // Put `digits` into edit 1002, enable and focus it (editing a delay).
        virtual void beginDelayEdit(const std::string& digits) = 0;
        // Empty and disable edit 1002.
        virtual void endDelayEdit() = 0;
    };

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

    // The key being edited: slot 0..108 on layer 0 or 1 (a slot or layer outside opens as not set
    // and OK stores nothing).
    struct Key {
        int slot = 0;
        int layer = 0;
    };

    // Edits `key` of `configuration`, which must outlive the editor, speaking `language`.
    KeySettingsEditor(Configuration& configuration, Key key, std::string language, Host& host,
                      Clock clock = steadyClock());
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
    // (on page 2, a record row holding an item, while no capture runs); the editor remembers the
    // row for menuCommand().
    bool rightClick(int id);
    // A command of the mouse-action menu (keyid::LeftPress..DeleteRow) for the row of the last
    // rightClick() that returned true; nothing without one. Delete removes that row and, without
    // automatic interval, the row that followed it (an event goes with its delay).
    void menuCommand(int command);
    // WM_KEYHOOK_EVENT as posted by the keystroke hook. Events that arrive when no capture runs
    // change nothing but the time and code of the last event.
    void keyHookEvent(std::uintptr_t wParam, std::intptr_t lParam);
    // Edit 1003's text changed (the window reports every change, so a click can commit it).
    void setRenameText(const std::string& text);
    // Return pressed in edit 1003, or the edit lost the focus: commits a running rename. (A click in
    // the dialog commits through click(), which then does nothing else; a window whose edit loses
    // the focus to such a click should forward the click first.)
    void commitRename();
    // Edit 1002's text changed. The value stored when the edit ends is clamped to 0..6000 ms.
    void setDelayEditText(const std::string& text);
    // Edit 1001's text changed (loop count on page 2, emulation delay on page 3). Returns the text
    // the edit must show (the same text, or the clamped value).
    std::string loopEditChanged(const std::string& text);
    // A scroll-bar action on 1006 or 1007 (ScrollCode, thumb position for 4 and 5). The position
    // is an entry (1006) or row (1007) index and selects it. Like a click elsewhere, it commits a
    // running rename and ends delay editing without storing; the entry list does not scroll while a
    // recording runs (its events belong to the entry being recorded).
    void scroll(int scrollBarId, int code, int thumbPosition);
    // The window is closing by any other way (Escape, the window manager): stops whatever capture
    // runs; writes nothing; result() becomes Rejected.
    void abandon();

    // ---- State for painting and tests ----
    int page() const { return page_; }
    Result result() const { return result_; }
    // The control table: 202 entries, those without a control have id -1.
    const std::vector<SkinElement>& controls() const { return controls_; }
    const SkinElement* control(int id) const;
    // Whether a control is drawn, hit and hovered on the current page.
    bool isActive(const SkinElement& e) const;
    Recording recording() const { return recording_; }
    bool renameActive() const { return renameActive_; }
    bool intervalEditActive() const { return intervalEditActive_; }
    int capturedKey() const { return capturedKey_; }
    bool singleMode() const { return singleMode_; }
    // selectedCode of page 4..7; -1 when nothing is chosen.
    int selectedCode(int page) const;

    const ItemList& comboList() const { return comboList_; }
    const ItemList& comboRecord() const { return comboRecord_; }
    const ItemList& macroList() const { return macroList_; }
    const ItemList& macroRecord() const { return macroRecord_; }
    const ItemList& emulationList() const { return emulationList_; }
    const ItemList& emulationRecord() const { return emulationRecord_; }

    // Child windows 1001, 1002, 1003, 1005, 1006, 1007 on the current page.
    ChildState child(int id) const;
    // The texts the edits show: 1001 (Cycles on page 2, Delay on page 3), 1002, 1003, 1005 (the
    // combination record's rows joined by " + ").
    std::string editText(int id) const;
    // Scroll bars 1006 and 1007: for a list of n rows shown, minimum 0, maximum count + n - 1, page
    // n. On page 1 both follow the combination list; on pages 4..7 the range is empty (all 0).
    ScrollRange scrollRange(int scrollBarId) const;

    const Key& key() const { return key_; }
    const std::string& language() const { return language_; }
    // Speaks another language from now on (names New proposes, messages, the title and the menu).
    void setLanguage(std::string language) { language_ = std::move(language); }
    // The title label's text in the editor's language (the window's title).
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
    // A sequence page's two lists and the ids of their first rows (pages 1..3).
    struct PageLists {
        ItemList* entries = nullptr;
        ItemList* record = nullptr;
        int rows = 0; // rows shown, the scroll bars' page
        int firstEntryRow = 0;
        int firstRecordRow = 0;
    };
    PageLists listsOf(int page);
    static int pageOf(Recording recording);

    // key_settings_editor.cpp: pages, click order, single key, function pages, OK, Clear.
    void buildControls();
    SkinElement* find(int id);
    void switchPage(int page);
    void act(int id);
    void clickOption(int id);
    void clickSingleRecord();
    void clickFunction(int id);
    void accept();
    void clearPage();
    void syncControls();
    void stopRunningCapture();

    // sequence_editor.cpp: entries, record lists, recordings, delays, mouse actions, scrolling.
    bool actOnSequence(int id);
    void adoptKeySequence(int page, const ItemList& keySequence);
    void writeBack(int page);
    void loadRecord(int page);
    void ensureSelectedEntry(int page);
    void clickEntryRow(int page, int row);
    void clickRecordRow(int page, int row);
    void startRename(int page, int row, const std::string& text);
    void newEntry(int page);
    void removeEntry(int page);
    void startRecording(Recording recording);
    void recordEvent(int vk, bool up, int code, std::optional<int> elapsedMs);
    void toggleAutoInterval();
    void clickDelayEdit();
    void endDelayEdit();
    int resolveShift() const;

    Configuration& configuration_;
    Key key_;
    std::string language_;
    Host& host_;
    Clock clock_;
    std::vector<SkinElement> controls_;
    std::vector<int> indexById_; // id -> index of its first entry in controls_, -1 for none
    int page_ = 1;
    Result result_ = Result::Open;
    Recording recording_ = Recording::None;
    bool renameActive_ = false;
    bool intervalEditActive_ = false;
    int capturedKey_ = -1;
    bool singleMode_ = true;
    std::array<int, 4> selectedCode_{-1, -1, -1, -1};
    ItemList comboList_{6}, comboRecord_{6}, macroList_{9}, macroRecord_{9}, emulationList_{9}, emulationRecord_{9};
    std::array<int, 2> scrollPosition_{}; // 1006, 1007
    std::bitset<256> keyDownTable_;
    std::array<bool, 2> shiftHeld_{}; // left, right, as the events seen since the capture started tell
    int lastEventCode_ = -1;
    std::optional<std::chrono::steady_clock::duration> lastEventTime_;
    int rightClickedRow_ = -1;
    std::string renameText_;
    KeyRect renameRect_{-1, -1, -1, -1};
    std::string delayEditText_;
};

} // namespace zelvik
