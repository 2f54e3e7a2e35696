// Drives the key settings editor without a window, as the window would: left and right clicks by
// control id, mouse-menu commands, key events of any key up or down from the hook, the texts of the
// edits with Return and Escape, scroll-bar actions, the language, undo and redo, and a clock that
// jumps. The input is a header (the key, its layer, the language and what the key holds when the
// editor opens) and then one step per few bytes, read by EditorInput below.
//
// Checks after every step, each an abort with a message saying what broke:
// - captures are started and stopped in pairs, and one runs exactly while the editor records;
// - no recording or inserted mouse action takes a record beyond what the keyboard keeps, and no
//   list's view or scroll bar stands outside its list;
// - OK either closes the window with a key the keyboard can hold, or is refused with the limit
//   message and the window stays open.
// Nothing reaches the configuration but by OK.
// At the end, while the window is still open: undoing every step gives back the working state the
// editor opened with (scrolled as it was when a redo last left it), and redoing every step the state
// before the undo. After OK, the main window's history takes the stored key back and forth. Once the
// editor is gone, no capture runs.
#include "editor/key_settings_editor.h"
#include "jobs/key_vectors.h"
#include "model/configuration.h"
#include "model/configuration_history.h"
#include "model/language.h"
#include "model/texts.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace zelvik;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "key settings editor: %s\n", what);
    std::abort();
}

void expect(bool condition, const char* what) {
    if (!condition) broken(what);
}

class EditorInput {
public:
    EditorInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return position_ >= size_; }
    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
    int word() { return byte() | (byte() << 8); }
    // A short text: a length byte (at most 15) and that many bytes, digits more often than not.
    std::string text() {
        const int length = byte() % 16;
        std::string out;
        for (int i = 0; i < length; ++i) {
            const std::uint8_t b = byte();
            out += b < 160 ? static_cast<char>('0' + b % 10) : static_cast<char>(b);
        }
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class CheckingHost final : public KeySettingsEditor::Host {
public:
    void startCapture() override {
        expect(!capturing, "a capture started while one runs");
        capturing = true;
    }
    void stopCapture() override {
        expect(capturing, "a capture stopped that was not running");
        capturing = false;
    }
    void showMessage(const std::string& text) override { lastMessage = text; }
    void beginRename(const KeyRect&, const std::string&) override {}
    void endRename() override {}
    void beginDelayEdit(const std::string&) override {}
    void endDelayEdit() override {}
    void startEscapeTimer(std::chrono::milliseconds) override {}
    void endedByHeldEscape() override {}

    bool capturing = false;
    std::string lastMessage;
};

using Page = KeySettingsPage;

// What a record of each sequence page keeps (the keyboard's definitions: six keys of a combination
// or an emulation; a macro's 255 data bytes as 127 events with their delays, or 254 without).
int recordLimit(Page page, const ItemList& record) {
    if (page == Page::Macro) return record.autoInterval() ? 254 : 127;
    return 6;
}

// The rows each list shows on a sequence page.
int rowsShown(Page page) {
    return page == Page::SingleOrCombo ? 6 : 9;
}

const ItemList& entriesOf(const KeySettingsEditor& e, Page page) {
    return page == Page::SingleOrCombo ? e.comboList()
           : page == Page::Macro       ? e.macroList()
                                       : e.emulationList();
}
const ItemList& recordOf(const KeySettingsEditor& e, Page page) {
    return page == Page::SingleOrCombo ? e.comboRecord()
           : page == Page::Macro       ? e.macroRecord()
                                       : e.emulationRecord();
}

void checkView(const ItemList& list, const ListViewTree& views, int rows, const char* what) {
    // The selection is a row in view; an empty list, or the row after the last, has nothing selected.
    const ListView& view = views.view;
    if (view.start < 0 || view.cursor < 0 || view.cursor >= rows || view.start + view.cursor > list.count()) {
        broken(what);
    }
    // One view for each item's own list.
    if (views.children.size() > static_cast<std::size_t>(list.count())) broken("a list has more views than items");
}

// The rows of the three sequence pages' records.
std::array<int, 3> recordRows(const KeySettingsEditor& editor) {
    return {recordOf(editor, Page::SingleOrCombo).count(), recordOf(editor, Page::Macro).count(),
            recordOf(editor, Page::Emulation).count()};
}

// A recording or an inserted mouse action never takes a record beyond what the keyboard keeps. (The
// automatic interval switch may: switched off, a long macro gets its delays uncut, and OK refuses it.)
void checkRecordingLimits(const KeySettingsEditor& editor, const std::array<int, 3>& before) {
    const Page pages[] = {Page::SingleOrCombo, Page::Macro, Page::Emulation};
    for (std::size_t i = 0; i < 3; ++i) {
        const ItemList& record = recordOf(editor, pages[i]);
        if (record.count() > recordLimit(pages[i], record) && record.count() > before[i])
            broken("a recording or an insertion took a record beyond what the keyboard keeps");
    }
}

void checkLists(const KeySettingsEditor& editor) {
    for (Page page : {Page::SingleOrCombo, Page::Macro, Page::Emulation}) {
        checkView(entriesOf(editor, page), editor.entryViews(page), rowsShown(page),
                  "an entry list's view lies outside the list");
        checkView(recordOf(editor, page), editor.recordViews(page), rowsShown(page),
                  "a record list's view lies outside the list");
    }
    for (int bar : {keyid::EntryScrollBar, keyid::RecordScrollBar}) {
        const KeySettingsEditor::ScrollRange range = editor.scrollRange(bar);
        if (range.maximum < range.minimum || range.position < range.minimum ||
            (range.page > 0 && range.position > range.maximum - range.page + 1)) {
            broken("a scroll position lies outside its range");
        }
    }
}

void describeList(const char* name, const ItemList& list, const ListView& view = {}) {
    std::fprintf(stderr, "  %s: %d rows, view %d+%d, cycles %d, automatic %d, delay %d:", name, list.count(),
                 view.start, view.cursor, list.cycles(), list.autoInterval() ? 1 : 0, list.delay());
    for (int i = 0; i < list.count(); ++i)
        std::fprintf(stderr, " [%s]", list.item(i).c_str());
    std::fprintf(stderr, "\n");
}

// Says which part of two working states differs, then aborts with `what`.
[[noreturn]] void statesDiffer(const KeySettingsEditor::WorkingState& is,
                               const KeySettingsEditor::WorkingState& was, const char* what) {
    for (std::size_t page = 0; page < is.entries.size(); ++page) {
        using State = KeySettingsEditor::WorkingState;
        struct Part {
            const char* name;
            std::array<ItemList, tables::kKeySettingsPageCount> State::*lists;
            std::array<ListViewTree, tables::kKeySettingsPageCount> State::*views;
        };
        for (const Part& part : {Part{"entries", &State::entries, &State::entryViews},
                                 Part{"record", &State::records, &State::recordViews}}) {
            const ItemList& a = (is.*part.lists)[page];
            const ItemList& b = (was.*part.lists)[page];
            const ListView& av = (is.*part.views)[page].view;
            const ListView& bv = (was.*part.views)[page].view;
            if (a == b && sameScroll(av, bv)) continue;
            std::fprintf(stderr, "page %zu %s differ:\n", page + 1, part.name);
            describeList("is ", a, av);
            describeList("was", b, bv);
            for (int i = 0; i < std::min(a.count(), b.count()); ++i) {
                if (a.child(i) != b.child(i)) {
                    std::fprintf(stderr, " entry %d:\n", i);
                    describeList("is ", a.child(i));
                    describeList("was", b.child(i));
                }
            }
        }
        if (is.selectedCode[page] != was.selectedCode[page])
            std::fprintf(stderr, "page %zu code %d, was %d\n", page + 1, is.selectedCode[page],
                         was.selectedCode[page]);
    }
    if (is.capturedKey != was.capturedKey)
        std::fprintf(stderr, "captured key %d, was %d\n", is.capturedKey, was.capturedKey);
    if (is.singleMode != was.singleMode)
        std::fprintf(stderr, "single mode %d, was %d\n", is.singleMode, was.singleMode);
    broken(what);
}

// The working states' contents without where their lists are scrolled: what is left to compare when
// there was no step to undo (selecting and scrolling are no steps).
bool sameContentsOf(const KeySettingsEditor::WorkingState& a, const KeySettingsEditor::WorkingState& b) {
    for (std::size_t page = 0; page < a.entries.size(); ++page) {
        if (a.entries[page] != b.entries[page]) return false;
        // A record with another entry selected is that entry's; with the same one it must be equal.
        if (a.entryViews[page].view.selected() == b.entryViews[page].view.selected() &&
            a.records[page] != b.records[page]) {
            return false;
        }
    }
    return a.capturedKey == b.capturedKey && a.singleMode == b.singleMode && a.selectedCode == b.selectedCode;
}

// The ids a click can name: every control of the window, the child windows, and no control at all.
std::vector<int> clickableIds(const KeySettingsEditor& editor) {
    std::set<int> ids{0,
                      keyid::LoopEdit,
                      keyid::DelayValueEdit,
                      keyid::RenameEdit,
                      keyid::RecordEdit,
                      keyid::EntryScrollBar,
                      keyid::RecordScrollBar};
    for (const SkinElement& e : editor.controls())
        if (e.id > 0) ids.insert(e.id);
    return {ids.begin(), ids.end()};
}

const char* const kRowNames[] = {"A", "B", "Enter", "<120 ms>", "A Down", "A UP", "Left Shift", "<6000 ms>"};

ItemList sequenceFrom(EditorInput& in) {
    ItemList list;
    const int rows = in.byte() % 5;
    for (int i = 0; i < rows; ++i) list.appendRaw(kRowNames[in.byte() % std::size(kRowNames)], ItemList());
    const std::uint8_t settings = in.byte();
    list.setCycles(settings % 4);
    list.setAutoInterval((settings & 4) != 0);
    list.setDelay((settings >> 3) * 40);
    return list;
}

// The configuration and key the editor opens on, from the input's header.
KeyOnLayer openingFrom(EditorInput& in, Configuration& model, ConfigurationViews& views) {
    model.resetToDefaults();
    views = ConfigurationViews();
    KeyOnLayer key;
    const std::uint8_t where = in.byte();
    key.slot = where % 110; // 109 is out of range: the editor opens it as not set
    key.layer = (in.byte() >> 7) & 1;
    const std::uint8_t preset = in.byte();
    const auto kind = static_cast<AssignmentKind>((preset & 15) % kKindCount);
    if (key.inTables() && kind != KindNotSet) {
        KeyAssignment& assignment = model.assignment(key);
        assignment.kind = kind;
        assignment.code = in.byte();
        if (kind == KindCombo || kind == KindMacro || kind == KindEmulation) {
            assignment.sequence = sequenceFrom(in);
            views.sequence(key) = ListViewTree(kind == KindCombo ? 6 : 9);
        }
    }
    // Predefined entries, one in each list the header asks for.
    ItemList Configuration::*lists[] = {&Configuration::predefinedCombos, &Configuration::predefinedMacros,
                                        &Configuration::predefinedEmulations};
    for (int i = 0; i < 3; ++i) {
        if ((preset >> (4 + i)) & 1) {
            ItemList& list = model.*lists[i];
            list.appendRaw("Entry", sequenceFrom(in));
        }
    }
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EditorInput in(data, size);
    Configuration model;
    ConfigurationViews views;
    const KeyOnLayer key = openingFrom(in, model, views);
    // The key's assignment as opened must fit, as one read from the keyboard or a checked file does.
    if (!keyOverLimit(model, key).empty()) return -1;
    const Configuration opened = model;
    const ConfigurationViews openedViews = views;
    const std::string_view languages[] = {kLanguageChinese, kLanguageEnglish};
    std::string language(languages[in.byte() & 1]);

    CheckingHost host;
    std::chrono::steady_clock::duration now = std::chrono::seconds(1);
    auto editor = std::make_unique<KeySettingsEditor>(model, views, key, language, host, [&now] { return now; });
    editor->open();
    const KeySettingsEditor::WorkingState openedState = editor->workingState();
    KeySettingsEditor::WorkingState openingState =
        openedState; // with its lists scrolled as undo brings it back
    static const std::vector<int> ids = clickableIds(*editor);

    while (!in.empty() && editor->result() == KeySettingsEditor::Result::Open) {
        const std::uint8_t op = in.byte();
        const std::array<int, 3> rowsBefore = recordRows(*editor);
        switch (op % 16) {
        case 0:
        case 1:
        case 2: {
            // Mostly a control of the window; the third way any id at all.
            const int id = op % 16 == 2 ? in.word() : ids[static_cast<std::size_t>(in.byte()) % ids.size()];
            const bool recordingSequence = editor->recording() == KeySettingsEditor::Recording::Macro ||
                                           editor->recording() == KeySettingsEditor::Recording::Emulation;
            host.lastMessage.clear();
            editor->click(id);
            if (id == keyid::Ok && !recordingSequence &&
                editor->result() == KeySettingsEditor::Result::Open) {
                const std::string_view refusal = texts::keySettings::kCannotHoldKey.in(language);
                const std::string_view start = refusal.substr(0, refusal.find("%1"));
                if (host.lastMessage.compare(0, start.size(), start) != 0)
                    broken("OK left the window open without the limit message");
            }
            break;
        }
        case 3: {
            // The macro record's rows (and those just outside them), or any control.
            const std::uint8_t which = in.byte();
            const int id = which < 26 ? keyid::FirstMacroRecordRow - 2 + which % 13
                                      : ids[static_cast<std::size_t>(which) % ids.size()];
            if (editor->rightClick(id)) editor->menuCommand(keyid::LeftPress + in.byte() % 13);
            break;
        }
        case 4:
            editor->menuCommand(keyid::LeftPress + in.byte() % 13);
            break;
        case 5:
        case 6: {
            // A key down or up (flags bit 0), sometimes an extended one (bit 1), a down in operation 6
            // a repeat of a held key; the clock moves a little in between (the other bits).
            const std::uint8_t vk = in.byte();
            const std::uint8_t flags = in.byte();
            KeyEvent event;
            event.virtualKey = vk;
            event.down = (flags & 1) == 0;
            event.extended = (flags & 2) != 0;
            event.repeat = op % 16 == 6 && event.down;
            now += std::chrono::milliseconds(flags >> 2);
            editor->keyHookEvent(event);
            break;
        }
        case 7: {
            // Keys typed in a burst, each down and up, so that records can reach their limits.
            const int taps = in.byte();
            const std::uint8_t first = in.byte();
            const std::uint8_t gap = in.byte();
            for (int i = 0; i < taps && editor->result() == KeySettingsEditor::Result::Open; ++i) {
                KeyEvent event;
                event.virtualKey = static_cast<std::uint8_t>(first + i % 4);
                now += std::chrono::milliseconds(gap);
                editor->keyHookEvent(event);
                event.down = false;
                now += std::chrono::milliseconds(gap);
                editor->keyHookEvent(event);
            }
            break;
        }
        case 8: {
            const std::uint8_t how = in.byte();
            editor->setRenameText(in.text());
            if (how % 3 == 1) editor->commitRename();
            if (how % 3 == 2) editor->discardRename();
            break;
        }
        case 9: {
            const std::uint8_t how = in.byte();
            editor->setDelayEditText(in.text());
            if (how % 3 == 1) editor->commitDelayEdit();
            if (how % 3 == 2) editor->discardDelayEdit();
            break;
        }
        case 10: {
            const std::uint8_t how = in.byte();
            editor->loopEditChanged(in.text());
            if (how % 3 == 1) editor->commitLoopEdit();
            if (how % 3 == 2) editor->discardLoopEdit();
            break;
        }
        case 11: {
            const int bar = (in.byte() & 1) ? keyid::RecordScrollBar : keyid::EntryScrollBar;
            const auto part = static_cast<ScrollPart>(in.byte() % 6); // LineUp ... ThumbTrack
            editor->scroll(bar, part, static_cast<std::int16_t>(in.word()));
            break;
        }
        case 12: {
            // The clock jumps: microseconds, milliseconds or seconds.
            const std::uint8_t amount = in.byte();
            const std::uint8_t unit = in.byte() % 3;
            now += unit == 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::microseconds(amount))
                   : unit == 1 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::milliseconds(amount * 37))
                               : std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::seconds(amount));
            break;
        }
        case 13:
            editor->undo();
            break;
        case 14: {
            // A redo remembers the state it leaves, where its lists were scrolled too: from the
            // opening, that is the state undoing everything comes back to.
            const bool fromOpening = editor->undoCount() == 0;
            const KeySettingsEditor::WorkingState left = editor->workingState();
            if (editor->redo() && fromOpening) {
                if (!sameContentsOf(left, openedState))
                    statesDiffer(left, openedState, "with no step done the editor holds other contents");
                openingState = left;
            }
            break;
        }
        default: {
            const std::uint8_t what = in.byte();
            if (what < 8) {
                editor->abandon();
            } else if (what < 40) {
                language = std::string(languages[what & 1]);
                editor->setLanguage(language);
            } else if (what < 56) {
                // The timer of a held Escape, a second or (early) less after it went down.
                now += std::chrono::milliseconds(what < 48 ? 1000 : 300);
                editor->escapeHoldElapsed();
            } else {
                editor->click(keyid::tab(1 + what % 7));
            }
            break;
        }
        }
        expect(host.capturing == (editor->recording() != KeySettingsEditor::Recording::None),
               "a capture runs while nothing records, or a recording runs without a capture");
        checkLists(*editor);
        if (op % 16 >= 3 && op % 16 <= 7) checkRecordingLimits(*editor, rowsBefore);
    }
    if (editor->result() != KeySettingsEditor::Result::Accepted && model != opened)
        broken("the configuration changed without OK");

    if (editor->result() == KeySettingsEditor::Result::Open) {
        // What the window shows at the end: a recording or capture is stopped by a click on no
        // control, and typing not yet committed is dropped as Escape drops it.
        if (editor->recording() != KeySettingsEditor::Recording::None) editor->click(0);
        expect(editor->recording() == KeySettingsEditor::Recording::None,
               "a click did not stop the recording");
        editor->discardRename();
        editor->discardDelayEdit();
        editor->discardLoopEdit();
        const KeySettingsEditor::WorkingState before = editor->workingState();
        const std::size_t steps = editor->undoCount();
        const std::size_t undone = editor->redoCount();
        for (std::size_t i = 0; i < steps; ++i)
            expect(editor->undo(), "a step could not be undone");
        expect(!editor->undo() && editor->undoCount() == 0, "undo went past the opening");
        // Undone steps take the lists back to where they were scrolled; with none, only the contents
        // are back.
        if (steps > 0 ? !(editor->workingState() == openingState)
                      : !sameContentsOf(editor->workingState(), openedState))
            statesDiffer(editor->workingState(), steps > 0 ? openingState : openedState,
                         "undoing every step did not give back the state the editor opened with");
        checkLists(*editor);
        for (std::size_t i = 0; i < steps + undone; ++i) {
            expect(editor->redo(), "a step could not be redone");
            if (i + 1 == steps && !(editor->workingState() == before))
                statesDiffer(editor->workingState(), before,
                             "redoing every step did not give back the state before the undo");
        }
        expect(!editor->redo() && editor->redoCount() == 0, "redo went past the last step");
        checkLists(*editor);
        expect(model == opened, "undo or redo changed the configuration");
    }

    if (editor->result() == KeySettingsEditor::Result::Accepted) {
        if (!keyOverLimit(model, key).empty() || !keysOverLimit(model).empty())
            broken("OK stored a key the keyboard cannot hold");
        // The main window's history takes the stored key back and forth.
        ConfigurationHistory history;
        const Configuration stored = model;
        const ConfigurationViews storedViews = views;
        // (An OK that stores what the key held already is no step.)
        if (!history.record(opened, openedViews, stored, ownedText(texts::keySettings::kCannotHoldKey))) {
            expect(stored == opened, "the history recorded no step for a changed key");
        } else {
            expect(history.undo(model, views).has_value() && model == opened,
                   "the history's undo did not give back the key");
            // The key's views go back with it when the step holds it.
            expect(stored.assignment(key) == opened.assignment(key) || views.sequence(key) == openedViews.sequence(key),
                   "the history's undo did not give back the key's view");
            expect(history.redo(model, views).has_value() && model == stored && views == storedViews,
                   "the history's redo did not give back the key");
        }
    }

    editor.reset();
    expect(!host.capturing, "a capture outlived the editor");
    return 0;
}
