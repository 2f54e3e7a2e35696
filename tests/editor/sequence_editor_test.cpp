// The sequence pages without a display: recordings from hook events with a set clock, their
// limits, New and renaming, Remove, mouse actions, delay, loop count and emulation delay edits,
// automatic interval and scrolling.
#include "editor/key_settings_editor.h"
#include "editor/sequence_rows.h"
#include "tests/editor/editor_test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace zelvik {
namespace {

using test::EditorTest;
using test::entriesOf;
using test::newId;
using test::Page;
using test::recordId;
using test::recordOf;
using test::Rows;
using test::tabId;
namespace vk = test::vk;
using Recording = KeySettingsEditor::Recording;

// Row text of a left button event. Press and release give the same text, so a click shows up as
// this row twice.
const std::string L = "Mouse Key Left";
// The delay row that stands between two events when no time was measured for them: after switching
// the automatic interval off, and beside mouse actions put in from the menu.
const std::string Z = "<0 ms>";

// The selected entry and record row of a page, and the selected entry's list.
int selectedEntry(const KeySettingsEditor& e, Page page) {
    // The index counts through the whole list, not through the rows on view, so it can be passed
    // to child() even after the list has been scrolled.
    return static_cast<int>(e.entryViews(page).view.selected());
}
// Also an index into the whole record. With 20 rows in the list it can reach 19, although the page
// shows nine at a time.
int selectedRow(const KeySettingsEditor& e, Page page) {
    return static_cast<int>(e.recordViews(page).view.selected());
}
// Reads the entry in the page's list, while macroRecord() and recordOf() give the record being
// edited. Tests check both where an edit must have been written back and not just shown. The
// result is a reference into the editor, so it must not be used after editor.reset().
const ItemList& selectedChild(const KeySettingsEditor& e, Page page) {
    return entriesOf(e, page).child(selectedEntry(e, page));
}

// Fixture for the table-driven tests below. gtest runs SetUp() once per TEST_F, so a loop over
// cases calls SetUp() itself to begin the next case afresh, and most loops drop the editor at the
// end of the case. A model, view or language a case needs is set between SetUp() and open().
class SequenceTest : public EditorTest {
protected:
    // Opens a key that is not set on a page with a new, named entry.
    KeySettingsEditor& openWithNewEntry(Page page) {
        // The combination option has to be chosen before New, because New does nothing on that
        // page in single key mode. New adds an entry without a name and starts a rename; the click
        // on 0, which hits no control, commits the proposed name.
        KeySettingsEditor& e = open();
        e.click(tabId(page));
        if (page == Page::SingleOrCombo) e.click(keyid::ComboOption);
        e.click(newId(page));
        e.click(0);
        return e;
    }
    // ... and starts recording into it.
    KeySettingsEditor& recordOn(Page page) {
        // The messages to the host are checked in order and taken out here, so a later host.take()
        // in a test holds just what came after the start of the recording. The names expected are
        // the Chinese proposals for a first entry, so this helper fits tests that leave the
        // fixture's language alone.
        KeySettingsEditor& e = openWithNewEntry(page);
        e.click(recordId(page));
        EXPECT_EQ(host.take(),
                  (std::vector<std::string>{"rename " + std::string(page == Page::SingleOrCombo ? "组合键1"
                                                                    : page == Page::Macro       ? "宏定义1"
                                                                                          : "模拟击键1"),
                                            "end rename", "start"}));
        return e;
    }
    // Opens the macro page on one entry holding these rows.
    KeySettingsEditor& openMacro(const Rows& rows, bool automatic = false) {
        // The entry is in the model before the editor opens, so the page comes up with it selected
        // and its rows loaded as the record. The automatic flag does not strip delay rows from
        // what is given here; some tests rely on having both.
        model.predefinedMacros = entryList({{"M", rows, 1, automatic}});
        KeySettingsEditor& e = open();
        e.click(tabId(Page::Macro));
        return e;
    }
};

TEST_F(SequenceTest, AMacroOfAThenBWithAndWithoutAutomaticInterval) {
    struct Case {
        bool automatic;
        Rows rows;
    };
    // Worked through: A is held 1120 - 1000 = 120 ms, B follows 1300 - 1120 = 180 ms later and is
    // held 45.7 ms, which is cut to 45 and not rounded to 46. With the automatic interval the same
    // four events give four rows and no delays.
    const Case cases[] = {
        {false, {"A Down", "<120 ms>", "A UP", "<180 ms>", "B Down", "<45 ms>", "B UP"}},
        {true, {"A Down", "A UP", "B Down", "B UP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.automatic);
        SetUp();
        KeySettingsEditor& e = openWithNewEntry(Page::Macro);
        if (c.automatic) e.click(keyid::AutoInterval);
        at(500); // the time before the first key is no delay
        e.click(keyid::MacroRecord);
        // While the recording runs, the button stays selected and the stop label takes the place
        // of the record label. The checks after the stop expect the button and the record label to
        // be back as they were.
        EXPECT_EQ(e.recording(), Recording::Macro);
        EXPECT_TRUE(e.control(keyid::MacroRecord)->selected);
        EXPECT_TRUE(e.control(keyid::MacroStopLabel)->visible);
        EXPECT_FALSE(e.control(keyid::MacroRecordLabel)->visible);
        tap(vk::A, 1000, 1120);
        tap(vk::B, 1300, 1345.7); // whole milliseconds, cut
        EXPECT_EQ(e.macroRecord().items(), c.rows);
        // A click that hits no control is enough to stop a recording. The stop writes the record,
        // with its interval flag, into the selected entry.
        e.click(0);
        EXPECT_EQ(e.recording(), Recording::None);
        EXPECT_FALSE(e.control(keyid::MacroRecord)->selected);
        EXPECT_TRUE(e.control(keyid::MacroRecordLabel)->visible);
        EXPECT_EQ(selectedChild(e, Page::Macro).items(), c.rows); // written back
        EXPECT_EQ(selectedChild(e, Page::Macro).autoInterval(), c.automatic);
        // A list page shows nine rows, and the range ends at the row count plus eight. Seven rows
        // give a maximum of 15, so with a page of 9 the position can go up to 15 - 9 + 1 = 7,
        // which is the count itself.
        EXPECT_EQ(e.scrollRange(keyid::RecordScrollBar).maximum, static_cast<int>(c.rows.size()) + 8);
        // Control 241 is the first record row of the macro page, and 221 the first entry row.
        // Later tests add the row's index to these. Key names stay the same in the Chinese
        // interface.
        EXPECT_EQ(e.control(241)->caption.in("zh-CN"), "A Down");
        EXPECT_EQ(host.take().back(), "stop");
        // Events posted before the stop arrived change nothing.
        tap(vk::C, 1400, 1500);
        EXPECT_EQ(e.macroRecord().items(), c.rows);
        editor.reset();
    }
}

// A macro's delay before an event runs from the event recorded before it: repeats of a held key
// and the release of a key held before the recording leave it, and a delay longer than the keyboard
// keeps is the longest it keeps.
TEST_F(SequenceTest, RecordedDelaysAreMeasuredFromThePreviousRecordedEvent) {
    // One hook event: the key code, whether it goes up, and the clock in milliseconds at which it
    // arrives.
    struct Event {
        int key;
        bool up;
        double at;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        Rows rows;
    };
    // In the third case B's release at 1100 leaves no row and does not restart the count, so A's
    // release gets 1300 - 1000 = 300 ms. A generic Shift release is recorded as the side that is
    // held; with both sides down the left one is released first, then the right one. If no side is
    // down, the generic key is recorded under its own name. The 9000 ms hold of the first case is
    // cut to 6000.
    const Case cases[] = {
        {"longer than the keyboard keeps",
         {{vk::A, false, 1000}, {vk::A, true, 10000}},
         {"A Down", "<6000 ms>", "A UP"}},
        {"a release of a key held before the recording",
         {{vk::B, true, 1000}, {vk::A, false, 1200}, {vk::A, true, 1210}},
         {"A Down", "<10 ms>", "A UP"}},
        {"a release of a key held before the recording, while A is held",
         {{vk::A, false, 1000}, {vk::B, true, 1100}, {vk::A, true, 1300}},
         {"A Down", "<300 ms>", "A UP"}},
        {"generic Shift while the left one is held (a press of a held key, as a repeat)",
         {{vk::LeftShift, false, 1000}, {vk::Shift, false, 1100}, {vk::Shift, true, 1150}},
         {"Left SHIFT Down", "<150 ms>", "Left SHIFT UP"}},
        {"generic Shift released after the right one",
         {{vk::RightShift, false, 1000}, {vk::Shift, true, 1050}},
         {"Right SHIFT Down", "<50 ms>", "Right SHIFT UP"}},
        {"generic Shift with no side held",
         {{vk::Shift, false, 1000}, {vk::Shift, true, 1050}},
         {"SHIFT Down", "<50 ms>", "SHIFT UP"}},
        {"both sides held, generic releases",
         {{vk::LeftShift, false, 1000},
          {vk::RightShift, false, 1010},
          {vk::Shift, true, 1020},
          {vk::Shift, true, 1030}},
         {"Left SHIFT Down", "<10 ms>", "Right SHIFT Down", "<10 ms>", "Left SHIFT UP", "<10 ms>",
          "Right SHIFT UP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        KeySettingsEditor& e = recordOn(Page::Macro);
        for (const Event& ev : c.events) {
            // The clock has to be set before the event is sent, since the recorder takes the
            // event's time from it.
            at(ev.at);
            ev.up ? release(ev.key) : press(ev.key);
        }
        EXPECT_EQ(e.macroRecord().items(), c.rows);
        e.click(0);
        editor.reset();
    }
}

// The keypad Enter has its own index on its press and on its release, and its own held-key flag:
// held over each other in either order, each release is recorded as its own key, so the keyboard
// never keeps one of them held.
TEST_F(SequenceTest, TheKeypadEnterAndEnterAreHeldApart) {
    // Both keys send the same key code, vk::Enter, and just the keypad flag tells them apart. A
    // held-key table indexed by the code alone would take the second press for a repeat and leave
    // its row out.
    struct Event {
        bool keypad;
        bool up;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        Rows rows; // without the delays, which are all 10 ms
    };
    // In the last two cases the keys overlap, so a release matched to the wrong key would show at
    // once as a swapped or missing row.
    const Case cases[] = {
        {"one after the other",
         {{true, false}, {true, true}, {false, false}},
         {"(Enter) Down", "(Enter) UP", "ENTER Down"}},
        {"keypad, Enter, Enter up, keypad up",
         {{true, false}, {false, false}, {false, true}, {true, true}},
         {"(Enter) Down", "ENTER Down", "ENTER UP", "(Enter) UP"}},
        {"Enter, keypad, keypad up, Enter up",
         {{false, false}, {true, false}, {true, true}, {false, true}},
         {"ENTER Down", "(Enter) Down", "(Enter) UP", "ENTER UP"}},
        {"keypad, Enter, keypad up, Enter up",
         {{true, false}, {false, false}, {true, true}, {false, true}},
         {"(Enter) Down", "ENTER Down", "(Enter) UP", "ENTER UP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        KeySettingsEditor& e = recordOn(Page::Macro);
        double t = 1000;
        for (const Event& ev : c.events) {
            // The clock moves on before the event, so the first one comes at 1010, the next at
            // 1020, and so on. That makes the delay between any two neighbours exactly 10 ms.
            at(t += 10);
            ev.up ? release(vk::Enter, ev.keypad) : press(vk::Enter, ev.keypad);
        }
        // Puts the delay rows back between the listed events, none before the first, so four
        // events become seven rows.
        Rows expected;
        for (const std::string& row : c.rows) {
            if (!expected.empty()) expected.push_back("<10 ms>");
            expected.push_back(row);
        }
        EXPECT_EQ(e.macroRecord().items(), expected);
        e.click(0);
        editor.reset();
    }
}

// A key held keeps its length: held for 0.3, 1.2 and 5 seconds, with the display repeating it (after
// 250 ms, 30 times a second, as desktops do) or not, between a tap of B before and one after, the
// delay before its release is the hold, and B's delays run from A's press and release.
TEST_F(SequenceTest, AHeldKeyKeepsItsLengthWithAutoRepeatOnOrOff) {
    struct Case {
        int holdMs;
        bool repeats;
        const char* recorded; // the delay before A's release
    };
    // The same hold is expected to give the same row with and without repeats. The 8000 ms case
    // shows the cut at 6000 ms, with repeats arriving all through the hold.
    const Case cases[] = {
        {300, false, "<300 ms>"},   {300, true, "<300 ms>"},   {1200, false, "<1200 ms>"},
        {1200, true, "<1200 ms>"},  {5000, false, "<5000 ms>"}, {5000, true, "<5000 ms>"},
        {8000, true, "<6000 ms>"}, // longer than the keyboard keeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.holdMs) + (c.repeats ? " ms with repeats" : " ms without repeats"));
        SetUp();
        KeySettingsEditor& e = recordOn(Page::Macro);
        tap(vk::B, 1000, 1040);
        at(1100);
        press(vk::A);
        int repeats = 0;
        // Repeats come every 33.3 ms from 250 ms after the press until just before the release.
        // For the 300 ms hold that is two of them, at 1350 and 1383.3, since the next would fall
        // after 1400.
        for (double t = 1100 + 250; c.repeats && t < 1100 + c.holdMs; t += 1000.0 / 30, ++repeats) {
            at(t);
            repeat(vk::A);
        }
        // Guards the test itself: a case marked as repeating whose hold was too short to send any
        // would otherwise pass without testing a repeat.
        EXPECT_EQ(repeats > 0, c.repeats);
        at(1100 + c.holdMs);
        release(vk::A);
        tap(vk::B, 1100 + c.holdMs + 20, 1100 + c.holdMs + 50);
        // B's release at 1040 and A's press at 1100 give 60 ms, and B comes back 20 ms after A's
        // release. The 20 ms holds for the 8000 ms case too: the next delay runs from the time of
        // the real release, not from the 6000 ms that was written for the hold.
        EXPECT_EQ(e.macroRecord().items(), (Rows{"B Down", "<40 ms>", "B UP", "<60 ms>", "A Down", c.recorded, "A UP",
                                                 "<20 ms>", "B Down", "<30 ms>", "B UP"}));
        e.click(0);
        editor.reset();
    }
}

TEST_F(SequenceTest, ACombinationTakesSixKeyPresses) {
    // Four keys are in after the first loop, as the second A counts for nothing. C and D make six
    // and E is dropped. B has been let go by then, so the limit counts the keys recorded, not the
    // keys still down. Releases add no rows in a combination.
    KeySettingsEditor& e = recordOn(Page::SingleOrCombo);
    for (int key : {vk::LeftControl, vk::LeftShift, vk::A, vk::A, vk::B})
        press(key); // A repeats
    release(vk::B);
    for (int key : {vk::C, vk::D, vk::E})
        press(key); // the seventh key is ignored
    const Rows rows{"Left CONTROL", "Left SHIFT", "A", "B", "C", "D"};
    EXPECT_EQ(e.comboRecord().items(), rows);
    // The edit beside the list shows the same keys joined with plus signs, so it has to follow the
    // record while the recording is still running.
    EXPECT_EQ(e.editText(keyid::RecordEdit), "Left CONTROL + Left SHIFT + A + B + C + D");
    e.click(0);
    EXPECT_EQ(selectedChild(e, Page::SingleOrCombo).items(), rows);
}

// A held key is one press: its repeats record nothing on any page, and in a macro the delays run
// from the events recorded, never from a repeat.
TEST_F(SequenceTest, RepeatsOfAHeldKeyAreOnePress) {
    struct Case {
        Page page;
        Rows rows;
    };
    // For the macro, B's press comes 2100 - 1000 = 1100 ms after A's press, not 100 ms after A's
    // last repeat at 2000. B's release comes 2150 - 2130 = 20 ms after A's release, not 10 ms
    // after B's repeat at 2140. The other two pages keep no delays, so they list just the two
    // keys.
    const Case cases[] = {
        {Page::SingleOrCombo, {"A", "B"}},
        {Page::Macro, {"A Down", "<1100 ms>", "B Down", "<30 ms>", "A UP", "<20 ms>", "B UP"}},
        {Page::Emulation, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tabNumber(c.page));
        SetUp();
        KeySettingsEditor& e = recordOn(c.page);
        at(1000);
        press(vk::A);
        for (double t = 1500; t <= 2000; t += 50) {
            at(t);
            repeat(vk::A);
        }
        at(2100);
        press(vk::B); // the display stops repeating A once B goes down
        at(2130);
        release(vk::A);
        at(2140);
        repeat(vk::B);
        at(2150);
        release(vk::B);
        // Checked while the recording is still running, so the repeats must have been ignored as
        // they came and not sorted out at the stop.
        EXPECT_EQ(recordOf(*editor, c.page).items(), c.rows);
        e.click(0);
        editor.reset();
    }
}

// Escape held for a second ends the single-key capture and every recording, from the keyboard alone:
// when its timer comes, or on a repeat once the second has passed. What Escape put in goes again;
// a short Escape is recorded, and Escape with another key is a key to record.
TEST_F(SequenceTest, EscapeHeldForASecondEndsACaptureWithoutItself) {
    // The two ways the editor learns that the second is over: a call from the host's timer, or a
    // repeat of Escape whose time shows it. Displays that send no repeats need the first one.
    enum class End { Timer, Repeat };
    struct Case {
        const char* name;
        Page page;
        End end;
        Rows rows; // the record after the end (the captured key's name on the single key page)
    };
    // For a macro, Escape's press at 1500 follows C's release at 1020, so a delay row would come
    // before it. Both must go again, which is why the expected rows end with "C UP" and not with a
    // delay.
    const Case cases[] = {
        {"single key, timer", Page::SingleOrCombo, End::Timer, {"A"}},
        {"combination, timer", Page::SingleOrCombo, End::Timer, {"Left CONTROL", "C"}},
        {"combination, repeat", Page::SingleOrCombo, End::Repeat, {"Left CONTROL", "C"}},
        {"macro, timer", Page::Macro, End::Timer, {"C Down", "<20 ms>", "C UP"}},
        {"macro, repeat", Page::Macro, End::Repeat, {"C Down", "<20 ms>", "C UP"}},
        {"emulation, repeat", Page::Emulation, End::Repeat, {"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The kind of capture is read from the start of the case's name, so a case for the single
        // key has to keep that first word.
        const bool single = std::string(c.name).starts_with("single");
        KeySettingsEditor* e = nullptr;
        if (single) {
            e = &open();
            // A tap of A does not end the single key capture: it is still running at the check
            // below, and the Escape that ends it must leave A as the captured key.
            e->click(keyid::SingleRecord);
            host.take();
            tap(vk::A, 1000, 1010);
        } else {
            e = &recordOn(c.page);
            // In the combination cases Left Control is never released, and a held Escape still
            // ends the recording. An earlier key that is still down does not stop the hold from
            // counting.
            if (c.page == Page::SingleOrCombo) {
                at(1000);
                press(vk::LeftControl);
            }
            tap(67, 1000, 1020); // C
        }
        ASSERT_NE(e->recording(), Recording::None);
        const std::string tip = e->control(c.page == Page::SingleOrCombo ? keyid::ComboTip
                                           : c.page == Page::Macro       ? keyid::MouseTip
                                                                         : keyid::EmulationTip)
                                    ->caption.in("en-US");
        EXPECT_TRUE(tip.starts_with("Recording: hold Esc for a second to stop")) << tip;

        // Counted before Escape is pressed and compared after the end. The difference of one shows
        // that the whole capture goes onto the undo list as a single step, not one step per key.
        const std::size_t stepsBefore = e->undoCount();
        at(1500);
        // The press makes the editor ask the host for a timer of 1000 ms. Taking the message out
        // here leaves the list empty for the checks of the two ways to end.
        press(vk::Escape);
        EXPECT_EQ(host.take(), (std::vector<std::string>{"escape timer 1000"}));
        // Escape went down at 1500. At 2000 it has been held for 500 ms, so the call must leave
        // the recording running and ask for the other 500; at 2500 the full second is reached and
        // the same call ends it.
        if (c.end == End::Timer) {
            at(2000);
            e->escapeHoldElapsed(); // early: asks again for the rest
            EXPECT_EQ(host.take(), (std::vector<std::string>{"escape timer 500"}));
            EXPECT_NE(e->recording(), Recording::None);
            at(2500);
            e->escapeHoldElapsed();
        } else {
            // The repeats run from 2000 to 2520 in steps of 40. The one at 2480 is 980 ms into the
            // hold and too early; the one at 2520 is the first past the second and ends the
            // recording with no timer call at all.
            for (double t = 2000; t <= 2520; t += 40) {
                at(t);
                repeat(vk::Escape);
            }
        }
        EXPECT_EQ(e->recording(), Recording::None);
        // The host is told two things, in this order: that the recording has stopped, and that
        // Escape was the reason.
        EXPECT_EQ(host.take(), (std::vector<std::string>{"stop", "ended by Escape"}));
        if (single) {
            EXPECT_EQ(e->capturedKey(), vk::A);
        } else {
            EXPECT_EQ(recordOf(*e, c.page).items(), c.rows);
            EXPECT_EQ(selectedChild(*e, c.page).items(), c.rows) << "written back";
        }
        EXPECT_TRUE(e->control(keyid::ComboTip)->caption.in("en-US").empty());
        // The capture or recording is one undo step, and a second Escape timer changes nothing.
        e->escapeHoldElapsed();
        EXPECT_EQ(e->undoCount(), stepsBefore + 1);
        editor.reset();
    }
}

TEST_F(SequenceTest, AShortEscapeOrEscapeWithAnotherKeyIsRecorded) {
    // The first Escape is down for 300 ms and its late timer call must change nothing. The second
    // is held from 3000 to 4500, well over a second, but A went down at 3100, so the hold no
    // longer means stop.
    KeySettingsEditor& e = recordOn(Page::Macro);
    tap(vk::Escape, 1000, 1300);
    e.escapeHoldElapsed(); // the timer of the released Escape
    at(3000);
    press(vk::Escape);
    at(3100);
    press(vk::A); // Escape held with another key
    at(4500);
    e.escapeHoldElapsed();
    EXPECT_EQ(e.recording(), Recording::Macro);
    release(vk::A);
    release(vk::Escape);
    // The delays follow from the clock: 3000 - 1300 = 1700, 3100 - 3000 = 100 and 4500 - 3100 =
    // 1400. Both keys are let go at 4500, which gives the last delay of 0 ms. Escape's own rows
    // stay, unlike those of a hold that ends a recording.
    EXPECT_EQ(e.macroRecord().items(),
              (Rows{"ESC Down", "<300 ms>", "ESC UP", "<1700 ms>", "ESC Down", "<100 ms>", "A Down", "<1400 ms>",
                    "A UP", "<0 ms>", "ESC UP"}));
    e.click(0);
}

TEST_F(SequenceTest, AnEmulationKeepsDoubledLettersAndSixKeys) {
    KeySettingsEditor& e = recordOn(Page::Emulation);
    double t = 1000;
    // The second O counts because the first was released before it. A second press of E without a
    // release between them is a repeat and adds nothing, so a doubled letter and a held key are
    // told apart by the release alone.
    for (int key : {vk::B, vk::O, vk::O, vk::K}) {
        tap(key, t, t + 5);
        t += 10;
    }
    at(t);
    press(vk::E);
    press(vk::E); // auto-repeat
    EXPECT_EQ(e.emulationRecord().items(), (Rows{"B", "O", "O", "K", "E"}));
    release(vk::E);
    // A is the sixth key and fills the record, so C is left out. Unlike a macro, an emulation
    // lists its keys without directions or delays.
    for (int key : {vk::A, vk::C})
        tap(key, t, t + 1);
    EXPECT_EQ(e.emulationRecord().items(), (Rows{"B", "O", "O", "K", "E", "A"}));
    e.click(0);
}

TEST_F(SequenceTest, MacroLimitsAndTheAutomaticIntervalRebuild) {
    // Without automatic interval: 127 rows, at most 64 key events with the delays between them.
    KeySettingsEditor& e = recordOn(Page::Macro);
    // A hundred taps would make 200 events. The recording stops taking them at the 64th, the
    // release of the 32nd tap, and 64 events with 63 delays between them are the 127 rows. Ending
    // on an event matters: a delay as the last row would have nothing to wait for.
    for (int i = 0; i < 100; ++i)
        tap(vk::A, 1000 + 10 * i, 1005 + 10 * i);
    ASSERT_EQ(e.macroRecord().count(), 127);
    for (int32_t i = 0; i < 127; ++i)
        EXPECT_EQ(e.macroRecord().item(i).starts_with('<'), i % 2 == 1) << i;
    EXPECT_EQ(e.macroRecord().item(126), "A UP"); // the 64th event
    e.click(0);

    // With it: 254 key events; switching it off puts "<0 ms>" between them (507 rows, no limit),
    // switching it on again gives back the recorded events.
    SetUp();
    KeySettingsEditor& f = openWithNewEntry(Page::Macro);
    f.click(keyid::AutoInterval);
    f.click(keyid::MacroRecord);
    // These 150 taps make 300 events, of which 254 fit. A and B take turns so that a lost or
    // swapped event would show when the rows are compared later.
    for (int i = 0; i < 150; ++i)
        tap(i % 2 ? vk::B : vk::A, 1000 + 10 * i, 1005 + 10 * i);
    ASSERT_EQ(f.macroRecord().count(), 254);
    f.click(0);
    const Rows events = f.macroRecord().items();
    f.click(keyid::AutoInterval);
    EXPECT_FALSE(f.control(keyid::AutoInterval)->selected);
    // The 253 gaps between 254 events each get a zero delay, and 254 + 253 = 507. The recorder's
    // limit of 127 rows is not applied to this rebuild, otherwise switching back could not return
    // all the events.
    ASSERT_EQ(f.macroRecord().count(), 507);
    for (int32_t i = 1; i < 507; i += 2)
        ASSERT_EQ(f.macroRecord().item(i), Z) << i;
    EXPECT_EQ(selectedRow(f, Page::Macro), 506); // the last row shown
    EXPECT_EQ(selectedChild(f, Page::Macro).count(), 507);
    f.click(keyid::AutoInterval);
    EXPECT_TRUE(f.control(keyid::AutoInterval)->selected);
    EXPECT_EQ(f.macroRecord().items(), events);
    EXPECT_EQ(selectedChild(f, Page::Macro).items(), events);
}

TEST_F(SequenceTest, TheAutomaticIntervalSwitchKeepsCyclesAndResetsTheDelay) {
    KeySettingsEditor& e = openMacro({"A Down", "<120 ms>", "A UP", "<180 ms>", "B Down", "<45 ms>", "B UP"});
    // The 4 is only typed here. The click on the switch commits it, and the rebuilt record must
    // carry it along. The rebuild drops the three delay rows, puts the cursor on the last of the
    // four rows that remain and sets the record's own delay back to the default.
    e.loopEditChanged("4");
    e.click(keyid::AutoInterval);
    EXPECT_EQ(e.macroRecord().items(), (Rows{"A Down", "A UP", "B Down", "B UP"}));
    EXPECT_TRUE(e.macroRecord().autoInterval());
    EXPECT_EQ(e.macroRecord().cycles(), 4);
    EXPECT_EQ(e.macroRecord().delay(), ItemList::defaultDelay);
    EXPECT_EQ(e.recordViews(Page::Macro).view.cursor, 3);
    EXPECT_EQ(selectedChild(e, Page::Macro), e.macroRecord());
    // Switching back does not bring the measured 120, 180 and 45 ms with it. They were dropped
    // with their rows, so zero delays stand in the gaps now.
    e.click(keyid::AutoInterval);
    EXPECT_EQ(e.macroRecord().items(), (Rows{"A Down", Z, "A UP", Z, "B Down", Z, "B UP"}));
}

TEST_F(SequenceTest, ARecordingStartsOnlyOnASelectedEntry) {
    // An empty list: nothing to record into.
    KeySettingsEditor& e = open();
    // The combination option has to be on for that page, or the click would be ignored for being
    // in single key mode and the empty list would not be tested.
    for (Page page : {Page::SingleOrCombo, Page::Macro, Page::Emulation}) {
        e.click(tabId(page));
        if (page == Page::SingleOrCombo) e.click(keyid::ComboOption);
        e.click(recordId(page));
        EXPECT_EQ(e.recording(), Recording::None) << ::testing::PrintToString(page);
    }
    EXPECT_TRUE(host.take().empty());

    // Entries but no selection (a cursor past the entries, as a settings file may give): the first
    // visible entry is selected first, and the recording goes there.
    ItemList macros = entryList({{"One", {"X Down"}, 7, true}, {"Two", {"Y Down"}}});
    model.predefinedMacros = macros;
    // Index 5 lies past the two entries, so no entry counts as selected and the record on the page
    // is empty until the record button picks one.
    views.predefinedMacros.view.cursor = 5;
    KeySettingsEditor& f = open();
    f.click(tabId(Page::Macro));
    EXPECT_TRUE(f.macroRecord().empty());
    f.click(keyid::MacroRecord);
    EXPECT_EQ(selectedEntry(f, Page::Macro), 0);
    tap(vk::A, 1000, 1001);
    f.click(0);
    // Recording replaces the entry's rows but not its settings. The first entry was automatic with
    // 7 cycles, so the new rows come without a delay and the 7 stays. The second entry must not be
    // touched.
    EXPECT_EQ(f.macroList().child(0).items(), (Rows{"A Down", "A UP"})); // automatic interval kept
    EXPECT_EQ(f.macroList().child(0).cycles(), 7);
    EXPECT_EQ(f.macroList().child(1).items(), Rows{"Y Down"});

    // An emulation keeps its delay when recorded anew.
    model.predefinedEmulations = entryList({{"E", {"Q", "W"}}});
    // The delay is set to a value of its own, 45, so that a recording which fell back to the
    // default delay would be noticed.
    model.predefinedEmulations.child(0).setDelay(45);
    KeySettingsEditor& g = open();
    g.click(tabId(Page::Emulation));
    g.click(keyid::EmulationRecord);
    tap(vk::A, 1000, 1001);
    g.click(0);
    EXPECT_EQ(g.emulationList().child(0).items(), Rows{"A"});
    EXPECT_EQ(g.emulationList().child(0).delay(), 45);
}

TEST_F(SequenceTest, NewProposesTheSmallestFreeNumber) {
    struct Case {
        const char* language;
        Page page;
        std::vector<std::string> names;
        std::string proposal;
    };
    // The search looks for a free name in the current language, comparing exactly. "new emu 2" in
    // small letters does not take number 2, and an English "New Macro 1" does not take number 1 in
    // Chinese. With just "New Macro 2" in the list, the gap at 1 is filled first.
    const Case cases[] = {
        {"en-US", Page::Macro, {"New Macro 1", "New Macro 2"}, "New Macro 3"},
        {"en-US", Page::Macro, {"New Macro 2"}, "New Macro 1"},
        {"en-US", Page::SingleOrCombo, {}, "New Combo 1"},
        {"en-US", Page::Emulation, {"New Emu 1", "new emu 2"}, "New Emu 2"},
        {"zh-CN", Page::SingleOrCombo, {"组合键1"}, "组合键2"},
        {"zh-CN", Page::Macro, {"New Macro 1"}, "宏定义1"},
        {"zh-CN", Page::Emulation, {}, "模拟击键1"},
        {"fr-FR", Page::Macro, {}, ""}, // another language: nothing proposed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + ::testing::PrintToString(c.page));
        SetUp();
        language = c.language;
        std::vector<EditorTest::Entry> entries;
        for (const std::string& name : c.names)
            entries.push_back({name, {"A"}});
        ItemList list = entryList(entries);
        (c.page == Page::SingleOrCombo ? model.predefinedCombos
         : c.page == Page::Macro       ? model.predefinedMacros
                                       : model.predefinedEmulations) = list;
        KeySettingsEditor& e = open();
        e.click(tabId(c.page));
        if (c.page == Page::SingleOrCombo) e.click(keyid::ComboOption);
        // Taken before New, because the pages differ in how far their scroll range reaches past
        // the count. What has to hold on all three is that one more entry raises the maximum by
        // one.
        const int maximum = e.scrollRange(keyid::EntryScrollBar).maximum;
        e.click(newId(c.page));
        // A reference to the editor's own list, so the check after the commit reads the new name
        // through it.
        const ItemList& after = entriesOf(e, c.page);
        ASSERT_EQ(after.count(), static_cast<int>(c.names.size()) + 1);
        EXPECT_EQ(selectedEntry(e, c.page), after.count() - 1);
        EXPECT_EQ(after.item(after.count() - 1), ""); // named only when the rename is committed
        EXPECT_TRUE(e.renameActive());
        EXPECT_EQ(host.take(), std::vector<std::string>{"rename " + c.proposal});
        // The host puts the rename edit over the row of the new entry, which is the page's first
        // entry row plus the cursor.
        EXPECT_EQ(host.renameRect, e.control(test::firstEntryRow(c.page) + e.entryViews(c.page).view.cursor)->rect);
        EXPECT_EQ(e.scrollRange(keyid::EntryScrollBar).maximum, maximum + 1);
        EXPECT_TRUE(recordOf(e, c.page).empty());
        e.click(0);
        EXPECT_EQ(after.item(after.count() - 1), c.proposal);
        editor.reset();
    }
}

TEST_F(SequenceTest, NewReusesFreedNumbersAndKeepsTheEditsTextInAnotherLanguage) {
    language = "en-US";
    KeySettingsEditor& e = openWithNewEntry(Page::Macro);
    e.click(keyid::MacroNew);
    e.click(0);
    EXPECT_EQ(e.macroList().items(), (Rows{"New Macro 1", "New Macro 2"}));
    // Removing the first entry frees number 1 while number 2 stays in use. The next New takes 1
    // again but goes to the end of the list, so the order of the numbers says nothing about the
    // order of the entries.
    e.click(221); // select the first
    e.click(keyid::MacroRemove);
    EXPECT_EQ(e.macroList().items(), Rows{"New Macro 2"});
    e.click(keyid::MacroNew);
    e.click(0);
    EXPECT_EQ(e.macroList().items(), (Rows{"New Macro 2", "New Macro 1"}));

    e.setLanguage("fr-FR");
    // The first click selects the entry, as New had left the last one selected. The second click
    // falls on the selected row and starts the rename.
    e.click(221);
    e.click(221); // the selected row: rename it
    e.setRenameText("Mien");
    e.commitRename(); // Return
    e.click(keyid::MacroNew);
    EXPECT_EQ(e.editText(keyid::RenameEdit), "Mien"); // nothing proposed: the edit keeps its text
    e.setRenameText("");
    e.click(0);
    EXPECT_EQ(e.macroList().items(), (Rows{"Mien", "New Macro 1", ""})); // an empty name is allowed
}

TEST_F(SequenceTest, RowClicksSelectLoadAndRename) {
    model.predefinedMacros = entryList({{"One", {"A Down", "<5 ms>", "A UP"}}, {"Two", {"B Down"}}});
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    // Row 229 is the ninth entry row and the list has two entries, so the click must neither move
    // the selection nor start a rename.
    e.click(229); // an empty row
    EXPECT_EQ(selectedEntry(e, Page::Macro), 0);
    EXPECT_FALSE(e.renameActive());
    e.click(222);
    EXPECT_EQ(selectedEntry(e, Page::Macro), 1);
    EXPECT_EQ(e.macroRecord().items(), Rows{"B Down"});
    EXPECT_TRUE(e.control(222)->selected);
    EXPECT_FALSE(e.control(221)->selected);
    EXPECT_FALSE(e.renameActive());
    e.click(222);
    EXPECT_TRUE(e.renameActive());
    e.setRenameText("Second");
    // A click during a rename is used up by the commit. Row 221 is not selected by it, and a
    // further click on the same row is needed for that.
    e.click(221); // commits, and does nothing else
    EXPECT_EQ(e.macroList().items(), (Rows{"One", "Second"}));
    EXPECT_EQ(selectedEntry(e, Page::Macro), 1);
    // Record rows: a click selects a row that holds an item.
    e.click(221);
    // 243 is the third record row and holds "A UP". 245 would be the fifth, past the three rows
    // there are, so the cursor stays at 2.
    e.click(243);
    EXPECT_EQ(e.recordViews(Page::Macro).view.cursor, 2);
    EXPECT_TRUE(e.control(243)->selected);
    e.click(245);
    EXPECT_EQ(e.recordViews(Page::Macro).view.cursor, 2);
    EXPECT_EQ(host.take(), (std::vector<std::string>{"rename Two", "end rename"}));
}

TEST_F(SequenceTest, RemoveTakesTheSelectedEntry) {
    model.predefinedCombos = entryList({{"One", {"A"}}, {"Two", {"B"}}, {"Three", {"C"}}});
    KeySettingsEditor& e = open();
    e.click(keyid::ComboRemove); // single mode: nothing
    EXPECT_EQ(e.comboList().count(), 3);
    e.click(keyid::ComboOption);
    // The second of three entries goes, the third moves up to its index and its record is loaded,
    // so the page never shows the rows of an entry that no longer exists.
    e.click(122);
    e.click(keyid::ComboRemove);
    EXPECT_EQ(e.comboList().items(), (Rows{"One", "Three"}));
    EXPECT_EQ(e.comboRecord().items(), Rows{"C"});
    EXPECT_EQ(e.scrollRange(keyid::EntryScrollBar).maximum, 2 + 5);
    // Two entries are left and Remove is clicked three times. The last click finds an empty list
    // and must do nothing.
    e.click(keyid::ComboRemove);
    e.click(keyid::ComboRemove);
    e.click(keyid::ComboRemove);
    EXPECT_TRUE(e.comboList().empty());
    EXPECT_TRUE(e.comboRecord().empty());
    EXPECT_EQ(e.editText(keyid::RecordEdit), "");
}

TEST_F(SequenceTest, TheCombinationButtonsActOnlyInCombinationMode) {
    model.predefinedCombos = entryList({{"Copy", {"Left CONTROL", "C"}}});
    KeySettingsEditor& e = open();
    ASSERT_TRUE(e.singleMode());
    // The page opens in single key mode. New, Remove and Record must then leave the list, the
    // rename and the recording alone, and send the host nothing.
    for (int id : {keyid::ComboNew, keyid::ComboRemove, keyid::ComboRecord}) {
        e.click(id);
        EXPECT_EQ(e.comboList().count(), 1) << id;
        EXPECT_FALSE(e.renameActive()) << id;
        EXPECT_EQ(e.recording(), Recording::None) << id;
    }
    EXPECT_TRUE(host.take().empty());
    e.click(keyid::ComboOption);
    e.click(keyid::ComboRecord);
    EXPECT_EQ(e.recording(), Recording::Combo);
    e.click(0);
}

TEST_F(SequenceTest, MouseActionsKeepEventsAndDelaysAlternating) {
    // A menu command, the row text it puts in, and whether it is a click, which puts in two events
    // instead of one.
    struct Action {
        int command;
        std::string name;
        bool click;
    };
    const std::string right = "Mouse Key Right", middle = "Mouse Key Middle";
    const Action actions[] = {
        {keyid::LeftPress, L, false},
        {keyid::LeftRelease, L, false},
        {keyid::LeftClick, L, true},
        {keyid::RightPress, right, false},
        {keyid::RightRelease, right, false},
        {keyid::RightClick, right, true},
        {keyid::MiddlePress, middle, false},
        {keyid::MiddleRelease, middle, false},
        {keyid::MiddleClick, middle, true},
        {keyid::WheelUp, "Mouse Wheel Up", false},
        {keyid::WheelDown, "Mouse Wheel Dn", false},
    };
    // What the record holds after the command; "@" stands for the action's row.
    struct Case {
        const char* name;
        bool click;
        bool automatic;
        int row;
        Rows rows;
    };
    // The action goes in front of the row that was right-clicked, with a zero delay on whichever
    // side two events would otherwise meet. Before the delay in row 1 the zero goes ahead of the
    // action, as "<10 ms>" already follows it; before the event in row 2 it goes behind. A click
    // adds two events and two zeros. With the automatic interval no zeros are added, even if the
    // record holds delay rows.
    const Case cases[] = {
        {"before the first event", false, false, 0, {"@", Z, "A Down", "<10 ms>", "A UP"}},
        {"before a delay", false, false, 1, {"A Down", Z, "@", "<10 ms>", "A UP"}},
        {"before an event", false, false, 2, {"A Down", "<10 ms>", "@", Z, "A UP"}},
        {"before a delay, automatic", false, true, 1, {"A Down", "@", "<10 ms>", "A UP"}},
        {"before an event, automatic", false, true, 2, {"A Down", "<10 ms>", "@", "A UP"}},
        {"click before the first event", true, false, 0, {"@", Z, "@", Z, "A Down", "<10 ms>", "A UP"}},
        {"click before a delay", true, false, 1, {"A Down", Z, "@", Z, "@", "<10 ms>", "A UP"}},
        {"click before an event", true, false, 2, {"A Down", "<10 ms>", "@", Z, "@", Z, "A UP"}},
        {"click before a delay, automatic", true, true, 1, {"A Down", "@", "@", "<10 ms>", "A UP"}},
        {"click before an event, automatic", true, true, 2, {"A Down", "<10 ms>", "@", "@", "A UP"}},
    };
    for (const Case& c : cases) {
        for (const Action& a : actions) {
            // Pairs the five click cases with the three clicks and the other five with the eight
            // single events, 55 runs in all.
            if (a.click != c.click) continue;
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(a.command));
            SetUp();
            KeySettingsEditor& e = openMacro({"A Down", "<10 ms>", "A UP"}, c.automatic);
            // The right click fixes the row the next menu command works on, so it has to come
            // first and must be accepted.
            ASSERT_TRUE(e.rightClick(241 + c.row));
            e.menuCommand(a.command);
            Rows expected = c.rows;
            for (std::string& row : expected) {
                if (row == "@") row = a.name;
            }
            EXPECT_EQ(e.macroRecord().items(), expected);
            EXPECT_EQ(selectedChild(e, Page::Macro).items(), expected);
            EXPECT_EQ(e.scrollRange(keyid::RecordScrollBar).maximum, static_cast<int>(expected.size()) + 8);
            // The menu acts once per right click.
            e.menuCommand(a.command);
            EXPECT_EQ(e.macroRecord().items(), expected);
            editor.reset();
        }
    }
}

TEST_F(SequenceTest, DeleteTakesTheRowAndTheOneThatFollowedIt) {
    struct Case {
        const char* name;
        bool automatic;
        int selectedRow;
        int row;
        Rows rows;
    };
    const Rows base{"A Down", "<10 ms>", "A UP", "<20 ms>", "B Down"};
    // Without the automatic interval two rows go, so events and delays keep taking turns. Deleting
    // "A UP" at row 2 takes "<20 ms>" with it; deleting the delay at row 1 takes "A UP". The last
    // row has nothing after it, so the delay before it goes instead. With the automatic interval
    // just the one row is removed.
    const Case cases[] = {
        {"the selected row", false, 0, 0, {"A UP", "<20 ms>", "B Down"}},
        {"a row after the selected one", false, 0, 2, {"A Down", "<10 ms>", "B Down"}},
        {"a row before the selected one", false, 4, 1, {"A Down", "<20 ms>", "B Down"}},
        {"the last row, with the delay before it", false, 0, 4, {"A Down", "<10 ms>", "A UP"}},
        {"one row with automatic interval", true, 0, 2, {"A Down", "<10 ms>", "<20 ms>", "B Down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        KeySettingsEditor& e = openMacro(base, c.automatic);
        // The selected row is set apart from the row that is right-clicked, to show that Delete
        // works on the row under the menu and not on the selection.
        e.click(241 + c.selectedRow);
        ASSERT_TRUE(e.rightClick(241 + c.row));
        e.menuCommand(keyid::DeleteRow);
        EXPECT_EQ(e.macroRecord().items(), c.rows);
        EXPECT_EQ(selectedChild(e, Page::Macro).items(), c.rows);
        EXPECT_EQ(e.scrollRange(keyid::RecordScrollBar).maximum, static_cast<int>(c.rows.size()) + 8);
        editor.reset();
    }
}

TEST_F(SequenceTest, MouseActionsStayWithinTheLimitsAndOnlyOnRowsWithItems) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        SetUp();
        const int32_t limit = automatic ? 254 : 127;
        Rows full;
        // Fills the record to its limit, with delays in the odd rows unless the interval is
        // automatic. The last row gets a text of its own, so it can be seen whether that row was
        // the one pushed out.
        for (int32_t i = 0; i < limit; ++i)
            full.push_back(automatic || i % 2 == 0 ? "A Down" : "<1 ms>");
        full.back() = "B Down";
        KeySettingsEditor& e = openMacro(full, automatic);
        ASSERT_TRUE(e.rightClick(241));
        // The click puts four rows in front without the automatic interval and two with it, and as
        // many fall off the end. Both numbers are even, so the record without the automatic
        // interval still ends on an event.
        e.menuCommand(keyid::MiddleClick);
        ASSERT_EQ(e.macroRecord().count(), limit);
        EXPECT_EQ(e.macroRecord().item(0), "Mouse Key Middle");
        // The rows pushed past the limit are dropped from the end.
        EXPECT_EQ(e.macroRecord().item(limit - 1), "A Down");
        EXPECT_EQ(e.macroRecord().indexOf("B Down"), -1);
        editor.reset();
    }
    SetUp();
    KeySettingsEditor& e = openMacro({"A Down"});
    EXPECT_FALSE(e.rightClick(242)); // no item there
    // No row was accepted by the right click before, so the command has nothing to work on and the
    // record must stay as it is.
    e.menuCommand(keyid::LeftPress);
    EXPECT_FALSE(e.rightClick(221)); // an entry row
    EXPECT_EQ(e.macroRecord().items(), Rows{"A Down"});
    e.click(keyid::MacroRecord);
    EXPECT_FALSE(e.rightClick(241)); // not while recording
    e.click(0);
    e.click(tabId(Page::Emulation));
    EXPECT_FALSE(e.rightClick(341));
}

TEST_F(SequenceTest, TheMouseMenuSpeaksTheCurrentLanguageOnly) {
    struct Case {
        const char* language;
        std::vector<std::string> titles;
        std::vector<std::string> buttonItems;
        std::vector<std::string> wheelItems;
    };
    const Case cases[] = {
        {"zh-CN",
         {"鼠标左键", "鼠标右键", "鼠标中键", "滚轮", "删除"},
         {"按下", "释放", "点击"},
         {"前翻", "后翻"}},
        {"en-US",
         {"Left Click", "Right Click", "Middle Click", "Wheel", "Deleta"},
         {"Press", "Release", "Click"},
         {"Up", "Down"}},
    };
    KeySettingsEditor& e = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        e.setLanguage(c.language);
        const std::vector<KeySettingsEditor::MenuItem> menu = e.mouseMenu();
        ASSERT_EQ(menu.size(), 5u);
        // Collects the command numbers in menu order. Three button menus of three, two for the
        // wheel and Delete itself make twelve. The texts change with the language, but the numbers
        // must not, since the editor acts on them.
        std::vector<int> commands;
        for (size_t i = 0; i < menu.size(); ++i) {
            EXPECT_EQ(menu[i].text, c.titles[i]);
            std::vector<std::string> texts;
            for (const KeySettingsEditor::MenuItem& sub : menu[i].items) {
                texts.push_back(sub.text);
                commands.push_back(sub.command);
            }
            if (i < 3) {
                EXPECT_EQ(texts, c.buttonItems);
            } else if (i == 3) {
                EXPECT_EQ(texts, c.wheelItems);
            }
            // Delete is an entry with a command of its own and no submenu, so its number is read
            // from the entry itself.
            if (i == 4) commands.push_back(menu[i].command);
        }
        EXPECT_EQ(commands,
                  (std::vector<int>{1135, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1147}));
    }
    // Another language has no menu.
    e.setLanguage("fr-FR");
    EXPECT_TRUE(e.mouseMenu().empty());
}

// A typed delay is kept as typed up to the largest delay the keyboard's record carries (two bytes;
// only the recorder cuts at 6000 ms); the edit shows at once what a commit stores.
TEST_F(SequenceTest, ATypedDelayIsKeptUpToTheLargestTheKeyboardCarries) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    };
    // A value that is too large is brought down to 65535 while it is being typed, even one of
    // twenty digits that no integer type here could hold. A negative number stays on view as typed
    // and is stored as 0, as is an empty edit. A leading zero is lost in the stored row.
    const Case cases[] = {
        {"250", "250", "<250 ms>"},           {"", "", "<0 ms>"},
        {"7000", "7000", "<7000 ms>"},        {"65535", "65535", "<65535 ms>"},
        {"65536", "65535", "<65535 ms>"},     {"99999999999999999999", "65535", "<65535 ms>"},
        {"-5", "-5", "<0 ms>"},               {"0120", "0120", "<120 ms>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        KeySettingsEditor& e = openMacro({"A Down", "<120 ms>", "A UP"});
        // The first row is selected at this point and holds an event, which has no delay to edit.
        // The message check at the end also proves that this click opened nothing.
        e.click(keyid::DelayEdit); // on an event row: nothing
        EXPECT_FALSE(e.intervalEditActive());
        e.click(242);
        e.click(keyid::DelayEdit);
        EXPECT_TRUE(e.intervalEditActive());
        EXPECT_TRUE(e.control(keyid::DelayEdit)->selected);
        // The edit opens with the bare number from the row; the brackets and the unit are put back
        // when the value is stored.
        EXPECT_EQ(e.editText(keyid::DelayValueEdit), "120");
        EXPECT_EQ(e.setDelayEditText(c.typed), c.shown);
        EXPECT_EQ(e.editText(keyid::DelayValueEdit), c.shown);
        e.click(keyid::DelayEdit); // a second click commits
        EXPECT_FALSE(e.intervalEditActive());
        EXPECT_FALSE(e.control(keyid::DelayEdit)->selected);
        EXPECT_EQ(e.editText(keyid::DelayValueEdit), "");
        EXPECT_EQ(e.macroRecord().items(), (Rows{"A Down", c.stored, "A UP"}));
        EXPECT_EQ(selectedChild(e, Page::Macro).item(1), c.stored);
        EXPECT_EQ(host.take(), (std::vector<std::string>{"delay 120", "end delay"}));
        editor.reset();
    }
}

// Typed values stick: Return, the edit losing the focus and a click anywhere else commit them as a
// second click on Delay does; Escape discards the typing. Every way, for the delay of a macro row,
// the loop count and the emulation delay.
TEST_F(SequenceTest, TypedValuesAreCommittedByEnterAndClicksAndDiscardedByEscape) {
    using End = std::function<void(KeySettingsEditor&)>;
    // One way to finish typing. It is run for a delay and for a loop count alike, so the first and
    // the last way call the functions of both edits, and the one for the edit not in use must do
    // no harm.
    struct Way {
        const char* name;
        End end;
        bool stores;
    };
    const Way ways[] = {
        {"Return or the focus leaving", [](KeySettingsEditor& e) { e.commitDelayEdit(), e.commitLoopEdit(); }, true},
        {"a click on an empty spot", [](KeySettingsEditor& e) { e.click(0); }, true},
        {"a click on another row", [](KeySettingsEditor& e) { e.click(243); }, true},
        {"a scroll bar", [](KeySettingsEditor& e) { e.scroll(keyid::RecordScrollBar, ScrollPart::LineUp, 0); }, true},
        {"a right click", [](KeySettingsEditor& e) { e.rightClick(241); }, true},
        {"Escape", [](KeySettingsEditor& e) { e.discardDelayEdit(), e.discardLoopEdit(); }, false},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // The delay of a macro row.
        SetUp();
        KeySettingsEditor& e = openMacro({"A Down", "<120 ms>", "A UP"});
        e.click(242);
        e.click(keyid::DelayEdit);
        e.setDelayEditText("8000");
        EXPECT_TRUE(e.typingPending(keyid::DelayValueEdit));
        w.end(e);
        EXPECT_FALSE(e.intervalEditActive());
        EXPECT_FALSE(e.typingPending(keyid::DelayValueEdit));
        // 8000 is above the recorder's 6000 ms but within what a typed delay may be, so it must be
        // stored uncut.
        EXPECT_EQ(selectedChild(e, Page::Macro).item(1), w.stores ? "<8000 ms>" : "<120 ms>");
        // A stored value is one undo step, while discarded typing must leave no step behind.
        EXPECT_EQ(e.undoCount(), w.stores ? 1u : 0u);

        // The loop count and the emulation delay: the edit shows the typing until it ends, then
        // what is stored.
        for (Page page : {Page::Macro, Page::Emulation}) {
            SCOPED_TRACE(::testing::PrintToString(page));
            SetUp();
            model.predefinedMacros = entryList({{"M", {"A Down", "<1 ms>", "A UP"}}});
            model.predefinedEmulations = entryList({{"E", {"A", "B", "C"}}});
            KeySettingsEditor& f = open();
            f.click(tabId(page));
            // The same edit control holds the cycles on the macro page and the delay on the
            // emulation page. 12 is in range for both, so the text comes back unchanged.
            EXPECT_EQ(f.loopEditChanged("12"), "12");
            EXPECT_TRUE(f.typingPending(keyid::LoopEdit));
            EXPECT_EQ(f.editText(keyid::LoopEdit), "12");
            EXPECT_EQ(page == Page::Macro ? f.macroRecord().cycles() : f.emulationRecord().delay(),
                      page == Page::Macro ? 1 : ItemList::defaultDelay)
                << "not stored while typed";
            w.end(f);
            EXPECT_FALSE(f.typingPending(keyid::LoopEdit));
            const ItemList& entry = selectedChild(f, page);
            const int32_t stored = page == Page::Macro ? entry.cycles() : entry.delay();
            const int32_t before = page == Page::Macro ? 1 : ItemList::defaultDelay;
            EXPECT_EQ(stored, w.stores ? 12 : before);
            // After Escape the edit returns to the value from before, 1 cycle or the default
            // delay, and does not keep the 12 on view.
            EXPECT_EQ(f.editText(keyid::LoopEdit), std::to_string(stored));
        }
    }
}

TEST_F(SequenceTest, LoopCountAndEmulationDelayEditsClampTheirValue) {
    struct Case {
        Page page;
        const char* typed;
        const char* shown;
        int32_t value;
    };
    // Cycles are kept from 1 to 250, and the emulation delay from 0 to 6000, unlike a macro's
    // delay row, which may be larger. An empty edit turns into 1 at once on the macro page; on the
    // emulation page it may stay empty while typing and shows 0 after the commit.
    const Case cases[] = {
        {Page::Macro, "300", "250", 250},
        {Page::Macro, "", "1", 1},
        {Page::Macro, "0", "1", 1},
        {Page::Macro, "7", "7", 7},
        {Page::Macro, "-3", "1", 1},
        {Page::Macro, "99999999999999999999", "250", 250},
        {Page::Emulation, "7000", "6000", 6000},
        {Page::Emulation, "45", "45", 45},
        {Page::Emulation, "", "", 0},
        {Page::Emulation, "99999999999999999999", "6000", 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.page) + " " + c.typed);
        SetUp();
        model.predefinedMacros = entryList({{"M", {"A Down"}}});
        model.predefinedEmulations = entryList({{"E", {"A"}}});
        KeySettingsEditor& e = open();
        e.click(tabId(c.page));
        EXPECT_EQ(e.loopEditChanged(c.typed), c.shown);
        e.commitLoopEdit();
        const ItemList& record = recordOf(e, c.page);
        const ItemList& entry = selectedChild(e, c.page);
        const bool cycles = c.page == Page::Macro; // the emulation page's edit is its delay
        // Both the record and the entry are read, as the commit has to reach the two of them.
        EXPECT_EQ(cycles ? record.cycles() : record.delay(), c.value);
        EXPECT_EQ(cycles ? entry.cycles() : entry.delay(), c.value);
        EXPECT_EQ(e.editText(keyid::LoopEdit), std::to_string(c.value));
        editor.reset();
    }
}

TEST_F(SequenceTest, ScrollingAnEmptyListChangesNothing) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    for (int bar : {keyid::EntryScrollBar, keyid::RecordScrollBar}) {
        for (ScrollPart part : {ScrollPart::LineDown, ScrollPart::PageDown, ScrollPart::ThumbTrack, ScrollPart::LineUp})
            e.scroll(bar, part, 5);
        // With a maximum of 8 and a page of 9 the highest position is 8 - 9 + 1 = 0, so an empty
        // list has nowhere to scroll to, whatever the thumb says.
        const KeySettingsEditor::ScrollRange range = e.scrollRange(bar);
        EXPECT_EQ((std::array{range.minimum, range.maximum, range.page, range.position}),
                  (std::array{0, 8, 9, 0}));
    }
    EXPECT_TRUE(e.macroList().empty());
    EXPECT_EQ(e.entryViews(Page::Macro).view.start, 0);
    EXPECT_TRUE(host.take().empty());
}

TEST_F(SequenceTest, ScrollingAFullListMovesTheSelectionAndKeepsEntriesApart) {
    std::vector<EditorTest::Entry> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back({"M" + std::to_string(i), {"K" + std::to_string(i)}});
    model.predefinedMacros = entryList(entries);
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    struct Step {
        ScrollPart part;
        int thumb;
        int position;
        int selected;
    };
    // A page is nine rows, so PageDown goes from 1 to 10. The thumb at 50 is held at 12, the
    // number of entries, where the last entry, 11, stays selected; LineUp then moves the position
    // to 11 and the selection not at all. PageUp from 3 stops at 0.
    const Step steps[] = {
        {ScrollPart::LineDown, 0, 1, 1},     {ScrollPart::PageDown, 0, 10, 10},
        {ScrollPart::ThumbTrack, 50, 12, 11}, {ScrollPart::LineUp, 0, 11, 11},
        {ScrollPart::ThumbPosition, 3, 3, 3}, {ScrollPart::PageUp, 0, 0, 0},
        {ScrollPart::None, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        e.scroll(keyid::EntryScrollBar, s.part, s.thumb);
        EXPECT_EQ(e.scrollRange(keyid::EntryScrollBar).position, s.position);
        EXPECT_EQ(selectedEntry(e, Page::Macro), s.selected);
        EXPECT_EQ(e.macroRecord().items(), Rows{"K" + std::to_string(s.selected)});
        // The next scroll commits this number, and it must do so before the selection moves.
        // Otherwise the 3 typed for entry 1 would end up in entry 10.
        e.loopEditChanged(std::to_string(s.selected + 2)); // written into the selected entry only
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(e.macroList().child(i).items(), Rows{"K" + std::to_string(i)}) << i;
        // These are the entries the steps stopped at. The others must still have the single cycle
        // they began with.
        const bool visited = i == 0 || i == 1 || i == 3 || i == 10 || i == 11;
        EXPECT_EQ(e.macroList().child(i).cycles(), visited ? i + 2 : 1) << i;
    }
    // A rename and a delay edit end as on a click elsewhere.
    e.click(221);
    EXPECT_TRUE(e.renameActive());
    e.setRenameText("First");
    e.scroll(keyid::EntryScrollBar, ScrollPart::LineDown, 0);
    EXPECT_FALSE(e.renameActive());
    EXPECT_EQ(e.macroList().item(0), "First");
    EXPECT_EQ(selectedEntry(e, Page::Macro), 1);
    // While a recording runs the entry list keeps its selection (the events belong to that entry).
    e.click(keyid::MacroRecord);
    e.scroll(keyid::EntryScrollBar, ScrollPart::LineDown, 0);
    EXPECT_EQ(selectedEntry(e, Page::Macro), 1);
    tap(vk::A, 1000, 1001);
    e.click(0);
    EXPECT_EQ(e.macroList().child(1).items(), (Rows{"A Down", "<1 ms>", "A UP"}));
    EXPECT_EQ(e.macroList().child(2).items(), Rows{"K2"});
}

TEST_F(SequenceTest, ScrollingARecordListMovesItsSelectedRow) {
    Rows rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(i % 2 ? "<1 ms>" : "A Down");
    KeySettingsEditor& e = openMacro(rows);
    e.click(242);
    e.click(keyid::DelayEdit);
    // Nothing was typed into the open edit, so ending it leaves the delay row as it was. The thumb
    // then moves the selection in the record list just as it does for entries.
    e.scroll(keyid::RecordScrollBar, ScrollPart::ThumbTrack, 15);
    EXPECT_FALSE(e.intervalEditActive()); // ended without storing
    EXPECT_EQ(selectedRow(e, Page::Macro), 15);
    EXPECT_EQ(e.scrollRange(keyid::RecordScrollBar).maximum, 28);
    // A page down from 15 would be 24. The position cannot pass 20, and the selection stops at the
    // last row, 19.
    e.scroll(keyid::RecordScrollBar, ScrollPart::PageDown, 0);
    EXPECT_EQ(selectedRow(e, Page::Macro), 19);
    EXPECT_EQ(e.macroRecord().items(), rows);
    EXPECT_EQ(host.take(), (std::vector<std::string>{"delay 1", "end delay"}));
}

} // namespace
} // namespace zelvik
