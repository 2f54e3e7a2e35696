// Undo and redo inside the key settings editor, without a display: each kind of step undone and
// redone exactly, a long session undone to the opening state and redone to where it was, captures
// that keep every key, Cancel and OK after undoing; and the other ways the editor keeps the user's
// work in sight: the notice when a record is full, OK refused for a key the keyboard cannot hold,
// values from files within the edits' bounds, and scroll bars that follow their lists.
#include "editor/key_settings_editor.h"
#include "editor/sequence_rows.h"
#include "model/texts.h"
#include "model/undo_history.h"
#include "tests/editor/editor_test_support.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace zelvik {
namespace {

using test::EditorTest;
using test::entriesOf;
using test::Page;
using test::recordOf;
using test::Rows;
using test::tabId;
namespace vk = test::vk;
using State = KeySettingsEditor::WorkingState;
using Action = std::function<void(KeySettingsEditor&)>;

const std::string Z = "<0 ms>";

// The selected entry and record row of a page, and the selected entry's list.
int selectedEntry(const KeySettingsEditor& e, Page page) {
    return static_cast<int>(e.entryViews(page).view.selected());
}
int selectedRow(const KeySettingsEditor& e, Page page) {
    return static_cast<int>(e.recordViews(page).view.selected());
}

class HistoryTest : public EditorTest {
protected:
    // A configuration with entries on every sequence page, the key a macro of its own.
    void SetUp() override {
        EditorTest::SetUp();
        model.predefinedCombos = entryList({{"Copy", {"Left CONTROL", "C"}}, {"Paste", {"Left CONTROL", "V"}}});
        std::vector<Entry> macros;
        for (int i = 0; i < 12; ++i)
            macros.push_back({"M" + std::to_string(i), {"A Down", "<" + std::to_string(10 + i) + " ms>", "A UP"}});
        model.predefinedMacros = entryList(macros);
        model.predefinedEmulations = entryList({{"Hi", {"H", "I"}}, {"Yo", {"Y", "O"}}});
    }
    // Records a macro of A, B on the macro page's selected entry.
    void recordMacro(KeySettingsEditor& e) {
        e.click(keyid::MacroRecord);
        tap(vk::A, 1000, 1010);
        tap(vk::B, 1030, 1070);
        e.click(0);
    }
};

// Every kind of step the editor makes is one step: undone, the working state is what it was before
// (==, lists by contents and where they were scrolled), on the page of the step; redone, it is what
// it was after.
TEST_F(HistoryTest, EachKindOfStepIsUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        Page page;     // shown before the step
        Action action; // one step
        Action prepare = nullptr;
    };
    const Case cases[] = {
        {"a macro recording over an entry", Page::Macro, [this](KeySettingsEditor& e) { recordMacro(e); }},
        {"a combination recording", Page::SingleOrCombo,
         [this](KeySettingsEditor& e) {
             e.click(keyid::ComboRecord);
             press(vk::LeftShift);
             press(vk::K);
             e.click(0);
         },
         [](KeySettingsEditor& e) { e.click(keyid::ComboOption); }},
        {"an emulation recording", Page::Emulation,
         [this](KeySettingsEditor& e) {
             e.click(keyid::EmulationRecord);
             tap(vk::O, 1000, 1001);
             tap(vk::K, 1002, 1003);
             e.click(0);
         }},
        {"a single key captured", Page::SingleOrCombo,
         [this](KeySettingsEditor& e) {
             e.click(keyid::SingleRecord);
             press(vk::B);
             press(vk::C);
             e.click(0);
         }},
        {"New with its name", Page::Macro,
         [](KeySettingsEditor& e) {
             e.click(keyid::MacroNew);
             e.setRenameText("Mine");
             e.click(0);
         }},
        {"Remove", Page::Emulation, [](KeySettingsEditor& e) { e.click(keyid::EmulationRemove); }},
        {"a rename", Page::Macro,
         [](KeySettingsEditor& e) {
             e.click(221 + e.entryViews(Page::Macro).view.cursor); // the selected entry
             e.setRenameText("First");
             e.commitRename();
         }},
        {"Clear on a list page", Page::SingleOrCombo, [](KeySettingsEditor& e) { e.click(keyid::Clear); }},
        {"Clear on a function page", Page::Mouse, [](KeySettingsEditor& e) { e.click(keyid::Clear); },
         [](KeySettingsEditor& e) { e.click(505); }},
        {"an inserted mouse action", Page::Macro,
         [](KeySettingsEditor& e) {
             ASSERT_TRUE(e.rightClick(242));
             e.menuCommand(keyid::LeftClick);
         }},
        {"Delete", Page::Macro,
         [](KeySettingsEditor& e) {
             ASSERT_TRUE(e.rightClick(241));
             e.menuCommand(keyid::DeleteRow);
         }},
        {"automatic interval on", Page::Macro, [](KeySettingsEditor& e) { e.click(keyid::AutoInterval); }},
        {"a typed delay", Page::Macro,
         [](KeySettingsEditor& e) {
             e.click(242);
             e.click(keyid::DelayEdit);
             e.setDelayEditText("4321");
             e.commitDelayEdit();
         }},
        {"a loop count", Page::Macro,
         [](KeySettingsEditor& e) {
             e.loopEditChanged("9");
             e.click(0);
         }},
        {"an emulation delay", Page::Emulation,
         [](KeySettingsEditor& e) {
             e.loopEditChanged("250");
             e.commitLoopEdit();
         }},
        {"the combination option", Page::SingleOrCombo, [](KeySettingsEditor& e) { e.click(keyid::ComboOption); }},
        {"a function button", Page::Power, [](KeySettingsEditor& e) { e.click(702); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        model.keys[30][0].kind = KindSingle;
        model.keys[30][0].code = 43; // A
        KeySettingsEditor& e = open();
        e.click(tabId(c.page));
        if (c.prepare) c.prepare(e); // a step of its own, made before
        const std::size_t steps = e.undoCount();
        const State before = e.workingState();
        // Scrolled since the last step: undo takes the lists back to where they were then too.
        e.scroll(keyid::EntryScrollBar, ScrollPart::LineDown, 0);
        c.action(e);
        const State after = e.workingState();
        ASSERT_FALSE(before == after) << "the step changed nothing";
        ASSERT_EQ(e.undoCount(), steps + 1);
        e.click(tabId(c.page == Page::Power ? Page::Macro : Page::Power)); // undo shows the step's page

        EXPECT_TRUE(e.undo());
        EXPECT_EQ(e.undoCount(), steps);
        EXPECT_EQ(e.redoCount(), 1u);
        EXPECT_EQ(e.page(), c.page);
        EXPECT_TRUE(e.workingState() == before);
        EXPECT_TRUE(e.redo());
        EXPECT_TRUE(e.workingState() == after);
        EXPECT_EQ(e.redoCount(), 0u);
        EXPECT_FALSE(e.redo()) << "nothing more to redo";
        // The controls show the state the step left.
        EXPECT_EQ(e.control(keyid::ComboOption)->selected, !after.singleMode);
        editor.reset();
    }
}

// A session over every page, with selections and scrolling between the steps: undoing step by step
// gives back the state after each earlier step and at last the state the editor opened with;
// redoing step by step gives back each state again and at last the state before the first undo,
// scrolling included.
TEST_F(HistoryTest, UndoingEverythingGivesBackTheOpeningAndRedoingEverythingTheLatestState) {
    KeySettingsEditor& e = open();
    std::vector<State> states{e.workingState()};
    const auto step = [&](const Action& action) {
        action(e);
        ASSERT_EQ(e.undoCount(), states.size()) << "one step";
        states.push_back(e.workingState());
    };
    e.click(tabId(Page::Macro));
    for (int i = 0; i < 3; ++i)
        e.scroll(keyid::EntryScrollBar, ScrollPart::LineDown, 0); // M3
    step([&](KeySettingsEditor& e) { recordMacro(e); });
    e.scroll(keyid::RecordScrollBar, ScrollPart::ThumbTrack, 2);
    step([](KeySettingsEditor& e) {
        ASSERT_TRUE(e.rightClick(241));
        e.menuCommand(keyid::RightClick);
    });
    step([](KeySettingsEditor& e) {
        e.click(242);
        e.click(keyid::DelayEdit);
        e.setDelayEditText("700");
        e.click(0);
    });
    step([](KeySettingsEditor& e) { e.click(keyid::AutoInterval); });
    step([](KeySettingsEditor& e) {
        e.loopEditChanged("5");
        e.commitLoopEdit();
    });
    e.click(222); // another entry selected: no step
    step([](KeySettingsEditor& e) {
        e.click(keyid::MacroNew);
        e.setRenameText("Z");
        e.click(0);
    });
    step([](KeySettingsEditor& e) { e.click(keyid::MacroRemove); });
    e.click(tabId(Page::Emulation));
    step([](KeySettingsEditor& e) { e.click(keyid::Clear); });
    e.click(tabId(Page::Multimedia));
    step([](KeySettingsEditor& e) { e.click(405); });
    e.click(tabId(Page::SingleOrCombo));
    step([](KeySettingsEditor& e) { e.click(keyid::ComboOption); });
    step([&](KeySettingsEditor& e) {
        e.click(keyid::ComboRecord);
        press(vk::LeftControl);
        press(vk::K);
        e.click(0);
    });
    e.scroll(keyid::EntryScrollBar, ScrollPart::LineUp, 0);
    step([](KeySettingsEditor& e) { e.click(keyid::SingleOption); });
    step([&](KeySettingsEditor& e) {
        e.click(keyid::SingleRecord);
        press(vk::F);
        e.click(0);
    });
    // Scrolled after the last step: part of the state redo comes back to.
    e.click(tabId(Page::Macro));
    e.scroll(keyid::EntryScrollBar, ScrollPart::PageDown, 0);
    e.scroll(keyid::RecordScrollBar, ScrollPart::LineDown, 0);
    const State latest = e.workingState();

    for (std::size_t k = states.size() - 1; k > 0; --k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(e.undo());
        EXPECT_TRUE(e.workingState() == states[k - 1]);
    }
    EXPECT_FALSE(e.undo());
    EXPECT_TRUE(e.workingState() == states.front()) << "the state the editor opened with";
    for (std::size_t k = 1; k < states.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(e.redo());
        if (k + 1 < states.size()) {
            EXPECT_TRUE(e.workingState() == states[k]);
        }
    }
    EXPECT_FALSE(e.redo());
    EXPECT_TRUE(e.workingState() == latest) << "the state before the undo";

    // OK after undoing stores the state undone to (single mode, no key captured).
    while (e.undo()) {
    }
    e.click(tabId(Page::SingleOrCombo));
    e.click(keyid::Ok);
    EXPECT_EQ(e.result(), KeySettingsEditor::Result::Accepted);
    EXPECT_EQ(model.keys[30][0].kind, KindNotSet);
    EXPECT_EQ(model.predefinedCombos.count(), 2);
    EXPECT_TRUE(model.predefinedCombos.child(0).items() == (Rows{"Left CONTROL", "C"}));
}

// An emulation delay typed while the emulation list is empty lives in the record alone: undoing and
// redoing a later step on another page keeps it.
TEST_F(EditorTest, ADelayWithoutAnEntryOutlastsUndoingAndRedoingAnotherStep) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Emulation));
    ASSERT_TRUE(e.emulationList().empty());
    e.loopEditChanged("0");
    e.commitLoopEdit();
    ASSERT_EQ(e.emulationRecord().delay(), 0);
    e.click(tabId(Page::Multimedia));
    e.click(keyid::FirstMedia);
    ASSERT_EQ(e.undoCount(), 2u);
    const State latest = e.workingState();

    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.emulationRecord().delay(), 0);
    ASSERT_TRUE(e.redo());
    EXPECT_TRUE(e.workingState() == latest);
    EXPECT_EQ(e.emulationRecord().delay(), 0);
}

// A step made after undoing drops the steps undone; an input that changes nothing (a selection, a
// rename to the same name, a typed value equal to the stored one) is no step.
TEST_F(HistoryTest, StepsAreOnlyRealChangesAndANewStepDropsTheUndoneOnes) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    e.click(222);
    e.click(221);
    e.commitRename(); // the same name
    e.loopEditChanged("1");
    e.commitLoopEdit();
    e.scroll(keyid::EntryScrollBar, ScrollPart::PageDown, 0);
    EXPECT_EQ(e.undoCount(), 0u);
    e.click(keyid::AutoInterval);
    e.click(keyid::AutoInterval);
    EXPECT_EQ(e.undoCount(), 2u);
    EXPECT_TRUE(e.undo());
    EXPECT_TRUE(e.macroRecord().autoInterval());
    e.click(keyid::MacroRemove);
    EXPECT_EQ(e.undoCount(), 2u);
    EXPECT_EQ(e.redoCount(), 0u);
    EXPECT_FALSE(e.redo());
    EXPECT_EQ(e.macroList().count(), 11);
}

// A long session keeps the newest steps within the history's limit: undoing them all comes back to
// the state after the oldest step kept, exactly, and redoing them all to the latest state.
TEST_F(HistoryTest, ALongSessionKeepsTheNewestStepsWithinTheLimit) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    constexpr std::size_t kLimit = UndoHistory<int>::kDefaultMaxSteps;
    constexpr int kSteps = 10'000;
    std::optional<State> oldestKept;
    for (int i = 1; i <= kSteps; ++i) {
        e.click(keyid::AutoInterval);
        if (i == kSteps - static_cast<int>(kLimit)) oldestKept = e.workingState();
    }
    ASSERT_EQ(e.undoCount(), kLimit);
    const State latest = e.workingState();
    for (std::size_t k = 0; k < kLimit; ++k) ASSERT_TRUE(e.undo());
    EXPECT_FALSE(e.undo()) << "the oldest steps are gone";
    EXPECT_TRUE(e.workingState() == *oldestKept);
    for (std::size_t k = 0; k < kLimit; ++k) ASSERT_TRUE(e.redo());
    EXPECT_FALSE(e.redo());
    EXPECT_TRUE(e.workingState() == latest);
}

// While a capture or recording runs every key is its own, Ctrl+Z too, and nothing is undone; undo
// and redo end a rename or a typed value as Escape does first.
TEST_F(HistoryTest, NothingIsUndoneWhileACaptureRunsAndOpenEditsEndFirst) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    e.click(keyid::AutoInterval);
    e.click(keyid::MacroRecord);
    EXPECT_FALSE(e.undo());
    EXPECT_FALSE(e.redo());
    at(1000);
    press(vk::LeftControl);
    press('Z');
    release('Z');
    release(vk::LeftControl);
    EXPECT_EQ(e.macroRecord().items(),
              (Rows{"Left CONTROL Down", "Z Down", "Z UP", "Left CONTROL UP"}));
    EXPECT_TRUE(e.macroRecord().autoInterval());
    e.click(0);
    EXPECT_EQ(e.undoCount(), 2u);

    // A typed loop count is dropped by undo, which then undoes the recording.
    e.loopEditChanged("77");
    EXPECT_TRUE(e.undo());
    EXPECT_FALSE(e.typingPending(keyid::LoopEdit));
    EXPECT_EQ(e.macroRecord().cycles(), 1);
    EXPECT_EQ(selectedEntry(e, Page::Macro), 0);
    EXPECT_EQ(e.macroRecord().items(), (Rows{"A Down", "A UP"})); // the interval switch stays
    // A New being named keeps its proposed name and is the step undone.
    e.click(keyid::MacroNew);
    ASSERT_TRUE(e.renameActive());
    e.setRenameText("half typed");
    EXPECT_TRUE(e.undo());
    EXPECT_FALSE(e.renameActive());
    EXPECT_EQ(e.macroList().count(), 12);
    EXPECT_TRUE(e.redo());
    EXPECT_EQ(e.macroList().item(12), "宏定义1");
}

// Cancel after undoing and redoing stores nothing, as before.
TEST_F(HistoryTest, CancelAfterUndoAndRedoStoresNothing) {
    model.keys[30][0].kind = KindSingle;
    model.keys[30][0].code = 43;
    const Configuration before = model;
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    e.click(keyid::Clear);
    e.click(tabId(Page::Multimedia));
    e.click(401);
    EXPECT_TRUE(e.undo());
    EXPECT_TRUE(e.undo());
    EXPECT_TRUE(e.redo());
    e.click(keyid::Cancel);
    EXPECT_EQ(e.result(), KeySettingsEditor::Result::Rejected);
    EXPECT_TRUE(model == before);
}

// The tip line under the lists says so when a recording reaches what the record keeps, in both
// languages, and further events are ignored; with room to spare it shows the page's own tip.
TEST_F(HistoryTest, TheTipLineSaysWhenARecordIsFull) {
    struct Case {
        const char* name;
        Page page;
        bool automatic;
        int tip;
        int32_t rows;
        std::string chinese, english, normal;
    };
    const std::string mouseTip(texts::keySettings::kMouseTip.english);
    const Case cases[] = {
        {"combination", Page::SingleOrCombo, false, keyid::ComboTip, 6, "组合键最多 6 个键，不再录入更多按键。",
         "A combination holds at most 6 keys: no more are taken.", ""},
        {"macro", Page::Macro, false, keyid::MouseTip, 127,
         "宏最多 127 行（64 个按键事件及其间的延时），不再录入更多事件。",
         "A macro holds at most 127 rows (64 key events and the delays between them): no more are taken.", mouseTip},
        {"macro with automatic interval", Page::Macro, true, keyid::MouseTip, 254,
         "自动延时的宏最多 254 个按键事件，不再录入更多事件。",
         "A macro with automatic interval holds at most 254 key events: no more are taken.", mouseTip},
        {"emulation", Page::Emulation, false, keyid::EmulationTip, 6, "模拟击键最多 6 个键，不再录入更多按键。",
         "An emulation holds at most 6 keys: no more are taken.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        KeySettingsEditor& e = open();
        e.click(tabId(c.page));
        if (c.page == Page::SingleOrCombo) e.click(keyid::ComboOption);
        if (c.automatic) e.click(keyid::AutoInterval);
        e.click(test::recordId(c.page));
        const auto tip = [&](const char* language) { return e.control(c.tip)->caption.in(language); };
        // While the recording runs the tip says how to end it, and when full that comes first.
        const std::string hold(texts::keySettings::kHoldEscapeToStop.english);
        const std::string holdChinese(texts::keySettings::kHoldEscapeToStop.chinese);
        EXPECT_EQ(tip("en-US"), hold);
        // Distinct keys, pressed and released, until one past the limit.
        const int keys[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
        for (int i = 0; recordOf(e, c.page).count() < c.rows; ++i) {
            tap(keys[i % 8], 1000 + 10 * i, 1005 + 10 * i);
            if (recordOf(e, c.page).count() < c.rows) {
                EXPECT_EQ(tip("en-US"), hold) << i;
            }
        }
        EXPECT_EQ(tip("zh-CN"), holdChinese + "\n" + c.chinese);
        EXPECT_EQ(tip("en-US"), hold + "\n" + c.english);
        tap('X', 5000, 5001);
        tap('Y', 5002, 5003);
        EXPECT_EQ(recordOf(e, c.page).count(), c.rows) << "further events are ignored";
        e.click(0);
        EXPECT_EQ(tip("en-US"), c.english) << "as long as the record is full";
        // An entry with room shows the page's tip again.
        e.click(test::firstEntryRow(c.page) + 1);
        EXPECT_EQ(tip("en-US"), c.normal);
        editor.reset();
    }
}

// OK on a key the keyboard cannot hold keeps the window open with the write job's words, in the
// editor's language; once shortened (here by undoing the switch that made it too long) OK stores it.
TEST_F(HistoryTest, OkIsRefusedForAKeyTheKeyboardCannotHold) {
    struct Case {
        const char* name;
        std::function<KeySettingsEditor&()> make; // opens and makes the key too long in one last step
        std::string message;
    };
    const auto longCombo = [] {
        Rows keys;
        for (int i = 0; i < 59; ++i)
            keys.push_back(i % 2 ? "A" : "B");
        return keys;
    };
    const Case cases[] = {
        {"a macro of 65 events once automatic interval is off",
         [this]() -> KeySettingsEditor& {
             Rows events;
             for (int i = 0; i < 65; ++i)
                 events.push_back(i % 2 ? "A UP" : "A Down");
             model.predefinedMacros = entryList({{"Long", events, 1, true}});
             KeySettingsEditor& e = open();
             e.click(tabId(Page::Macro));
             e.click(keyid::AutoInterval);
             return e;
         },
         "The keyboard cannot hold this key: a macro of 257 data bytes, at most 255 (255 steps without delays, 64 "
         "with delays). Shorten it and press OK again, or Cancel."},
        {"a combination of 59 keys from a file",
         [&]() -> KeySettingsEditor& {
             model.predefinedCombos = entryList({{"Short", {"A"}}, {"Long", longCombo()}});
             KeySettingsEditor& e = open();
             e.click(keyid::ComboOption);
             e.click(keyid::FirstComboRow + 1);
             return e;
         },
         "The keyboard cannot hold this key: a combination of 59 keys, at most 58. Shorten it and press OK again, "
         "or Cancel."},
    };
    for (const std::string language : {"en-US", "zh-CN"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            SetUp();
            this->language = language;
            KeySettingsEditor& e = c.make();
            const Configuration before = model;
            host.take();
            e.click(keyid::Ok);
            EXPECT_EQ(e.result(), KeySettingsEditor::Result::Open);
            const std::vector<std::string> calls = host.take();
            ASSERT_EQ(calls.size(), 1u);
            if (language == "en-US") {
                EXPECT_EQ(calls.front(), "message " + c.message);
            } else {
                EXPECT_TRUE(calls.front().starts_with("message 键盘装不下此键：")) << calls.front();
            }
            EXPECT_TRUE(model == before) << "nothing stored";
            EXPECT_TRUE(e.undo());
            e.click(keyid::Ok);
            EXPECT_EQ(e.result(), KeySettingsEditor::Result::Accepted);
            editor.reset();
        }
    }
}

// Values from a settings file or the keyboard pass the bounds of the edits when the editor shows
// them: loop count 1..250, emulation delay 0..6000 ms, a macro row's delay at most 65535 ms. That is
// the opening state, no step; OK stores the bounded values.
TEST_F(HistoryTest, ValuesFromFilesPassTheBoundsOfTheEdits) {
    struct Case {
        const char* name;
        Page page;
        Rows rows;
        int32_t cycles, delay;
        Rows shownRows;
        int32_t shownCycles, shownDelay;
    };
    const Case cases[] = {
        {"loop count 0", Page::Macro, {"A Down"}, 0, 30, {"A Down"}, 1, 30},
        {"loop count 300", Page::Macro, {"A Down"}, 300, 30, {"A Down"}, 250, 30},
        {"loop count 256", Page::Macro, {"A Down"}, 256, 30, {"A Down"}, 250, 30},
        {"a delay of 70000 ms", Page::Macro, {"A Down", "<70000 ms>", "A UP", "<65535 ms>", "B Down"}, 3, 30,
         {"A Down", "<65535 ms>", "A UP", "<65535 ms>", "B Down"}, 3, 30},
        {"emulation delay 7000", Page::Emulation, {"A"}, 1, 7000, {"A"}, 1, 6000},
        {"emulation delay -5", Page::Emulation, {"A"}, 1, -5, {"A"}, 1, 0},
        {"in bounds", Page::Macro, {"A Down", "<6500 ms>", "A UP"}, 250, 30, {"A Down", "<6500 ms>", "A UP"}, 250,
         30},
    };
    for (const bool ownSequence : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ownSequence ? " (the key's own)" : " (a predefined entry)"));
            SetUp();
            ItemList list = entryList({{"E", c.rows, c.cycles}});
            list.child(0).setDelay(c.delay);
            model.predefinedMacros = ItemList();
            model.predefinedEmulations = ItemList();
            const AssignmentKind kind = c.page == Page::Macro ? KindMacro : KindEmulation;
            if (ownSequence) {
                model.keys[30][0].kind = kind;
                model.keys[30][0].sequence = list.child(0);
            } else {
                (c.page == Page::Macro ? model.predefinedMacros : model.predefinedEmulations) = list;
            }
            KeySettingsEditor& e = open();
            e.click(tabId(c.page));
            const ItemList& record = recordOf(e, c.page);
            EXPECT_EQ(record.items(), c.shownRows);
            EXPECT_EQ(record.cycles(), c.shownCycles);
            EXPECT_EQ(record.delay(), c.shownDelay);
            EXPECT_EQ(e.editText(keyid::LoopEdit),
                      std::to_string(c.page == Page::Macro ? c.shownCycles : c.shownDelay));
            EXPECT_EQ(e.undoCount(), 0u);
            e.click(keyid::Ok);
            ASSERT_EQ(e.result(), KeySettingsEditor::Result::Accepted);
            EXPECT_EQ(model.keys[30][0].sequence.items(), c.shownRows);
            EXPECT_EQ(model.keys[30][0].sequence.cycles(), c.shownCycles);
            EXPECT_EQ(model.keys[30][0].sequence.delay(), c.shownDelay);
            editor.reset();
        }
    }
}

// After a recording, an insertion or a deletion the scroll position is where the view is: the thumb
// shows the rows in view and the next arrow moves one row from there, not back to the top.
TEST_F(HistoryTest, ScrollBarsFollowTheirListsAfterRecordingsInsertionsAndDeletions) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    const auto position = [&](int bar) { return e.scrollRange(bar).position; };
    // Record 20 events: 39 rows, the last nine in view.
    e.click(keyid::MacroRecord);
    for (int i = 0; i < 10; ++i)
        tap('A' + i % 8, 1000 + 10 * i, 1005 + 10 * i);
    EXPECT_EQ(e.recordViews(Page::Macro).view.start, 30);
    EXPECT_EQ(position(keyid::RecordScrollBar), 30) << "during the recording";
    e.click(0);
    EXPECT_EQ(position(keyid::RecordScrollBar), 30);
    e.scroll(keyid::RecordScrollBar, ScrollPart::LineDown, 0);
    EXPECT_EQ(position(keyid::RecordScrollBar), 31);
    EXPECT_EQ(e.recordViews(Page::Macro).view.start, 30) << "the view stays where it was";
    EXPECT_EQ(selectedRow(e, Page::Macro), 31);

    // A deletion: the position was the row selected by the bar, now it is the view.
    e.scroll(keyid::RecordScrollBar, ScrollPart::ThumbTrack, 38);
    ASSERT_EQ(e.recordViews(Page::Macro).view.start, 30);
    ASSERT_EQ(position(keyid::RecordScrollBar), 38);
    ASSERT_TRUE(e.rightClick(241 + 8));
    e.menuCommand(keyid::DeleteRow);
    EXPECT_EQ(e.macroRecord().count(), 37);
    EXPECT_EQ(position(keyid::RecordScrollBar), 30);
    // An insertion keeps the view, and the position with it.
    e.scroll(keyid::RecordScrollBar, ScrollPart::ThumbTrack, 3);
    ASSERT_TRUE(e.rightClick(241));
    e.menuCommand(keyid::LeftPress);
    EXPECT_EQ(position(keyid::RecordScrollBar), e.recordViews(Page::Macro).view.start);

    // New at the end of a long entry list: the entry bar shows where the new entry is.
    ASSERT_EQ(e.entryViews(Page::Macro).view.start, 0);
    e.click(keyid::MacroNew);
    e.click(0);
    EXPECT_EQ(e.entryViews(Page::Macro).view.start, 13 - 9);
    EXPECT_EQ(position(keyid::EntryScrollBar), 13 - 9);
    EXPECT_EQ(position(keyid::RecordScrollBar), 0) << "the new entry's empty record";
}

// The mouse wheel scrolls the list under the pointer: its rows or its bar.
TEST_F(HistoryTest, TheWheelFindsTheListUnderThePointer) {
    KeySettingsEditor& e = open();
    struct Point {
        Page page;
        int x, y;
        int bar;
    };
    const Point points[] = {
        {Page::Macro, 100, 120, keyid::EntryScrollBar},   {Page::Macro, 100, 238, keyid::EntryScrollBar},
        {Page::Macro, 188, 200, keyid::EntryScrollBar},   {Page::Macro, 250, 120, keyid::RecordScrollBar},
        {Page::Macro, 362, 130, keyid::RecordScrollBar},  {Page::Macro, 250, 250, 0},
        {Page::Macro, 450, 130, 0},                       {Page::Emulation, 250, 120, keyid::RecordScrollBar},
        {Page::SingleOrCombo, 250, 140, keyid::EntryScrollBar}, {Page::SingleOrCombo, 362, 140, keyid::EntryScrollBar},
        {Page::SingleOrCombo, 450, 140, 0},               {Page::Mouse, 100, 120, 0},
    };
    for (const Point& p : points) {
        e.click(tabId(p.page));
        EXPECT_EQ(e.scrollBarAt(p.x, p.y), p.bar) << ::testing::PrintToString(p.page) << " " << p.x << "," << p.y;
    }
}

} // namespace
} // namespace zelvik
