// The key settings dialog without a display: opening on each kind, OK on every page, the
// layer-shift key, Clear, page switching, Cancel and Close, the single-key capture, the click
// order and the child windows of each page.
#include "editor/key_settings_editor.h"
#include "tests/editor/editor_test_support.h"

#include <functional>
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
// The cursor is a row of the view, not an index into the list, so the name is looked up with
// itemAt and the page's own view.
std::string selectedName(const KeySettingsEditor& e, Page page) {
    return entriesOf(e, page).itemAt(e.entryViews(page).view, e.entryViews(page).view.cursor);
}

// Names and rows of every entry, to compare lists whole.
std::vector<std::pair<std::string, Rows>> contents(const ItemList& list) {
    // Compares names and row texts only. Cycle counts and automatic intervals are left out, so a
    // test that cares about those has to compare the child lists themselves.
    std::vector<std::pair<std::string, Rows>> out;
    for (int32_t i = 0; i < list.count(); ++i)
        out.emplace_back(list.item(i), list.child(i).items());
    return out;
}

// Puts one known entry into each of the three predefined lists, so the tests can count on "Copy",
// "Hello" and "Hi" being there and on an opened page having one entry to select.
class KeySettingsTest : public EditorTest {
protected:
    // The table tests also call this by hand at the start of each round. It rebuilds the model,
    // views, key and recorded calls, but leaves the language, the clock and an open editor as they
    // are; a round that changes those has to deal with them itself.
    void SetUp() override {
        EditorTest::SetUp();
        model.predefinedCombos = entryList({{"Copy", {"Left CONTROL", "C"}}});
        model.predefinedMacros = entryList({{"Hello", {"H Down", "<20 ms>", "H UP"}}});
        model.predefinedEmulations = entryList({{"Hi", {"H", "I"}}});
    }
    // Writes to slot 30 on layer 0, the key the fixture opens by default. It has to run before
    // open(), and a test that moves `key` elsewhere does not get this assignment.
    void assign(AssignmentKind kind, int32_t code, const Rows& rows = {}, int32_t cycles = 1) {
        model.keys[30][0].kind = kind;
        model.keys[30][0].code = code;
        ItemList& s = model.keys[30][0].sequence;
        // Emptied even when no rows are given, so a single key or a function kind starts without
        // rows from an earlier assignment.
        s.clear();
        for (const std::string& row : rows)
            s.appendRaw(row, ItemList());
        s.setCycles(cycles);
    }
};

// Walks every kind through open() and checks the page, the option, the captured key and the
// selected entry. A sequence that no entry matches is added as a new entry and selected, so the
// list grows from 1 to 2; a match leaves it at 1.
TEST_F(KeySettingsTest, OpeningPicksThePageAndStateFromTheKeysKind) {
    // `captured` is -1 when the key holds no single key. Otherwise it is a virtual-key code, with
    // 256 added for the keypad's Enter: 13 + 256 = 269.
    struct Case {
        const char* name;
        AssignmentKind kind;
        int32_t code;
        Rows rows;
        int32_t cycles;
        bool emptyLists;
        Page page;
        bool single;
        int captured;
        int entries;          // pages with lists: entries of the page's list after opening
        std::string selected; // and the selected entry's name
    };
    // Two sequences match only if their cycle counts match too: "Hello" has 1 cycle, so the same
    // three rows with 3 cycles become a second entry, "宏定义1". The kind 12 row shows that a value
    // outside the known kinds opens like a key that is not set, even though its code 43 would mean
    // A for a single key.
    const Case cases[] = {
        {"not set", KindNotSet, 30, {}, 1, false, Page::SingleOrCombo, true, -1, 1, "Copy"},
        {"single A", KindSingle, 43, {}, 1, false, Page::SingleOrCombo, true, vk::A, 1, "Copy"},
        {"keypad Enter", KindSingle, 107, {}, 1, false, Page::SingleOrCombo, true, 269, 1, "Copy"},
        {"combination among the entries",
         KindCombo,
         30,
         {"Left CONTROL", "C"},
         1,
         false,
         Page::SingleOrCombo,
         false,
         -1,
         1,
         "Copy"},
        {"combination with an empty list",
         KindCombo,
         30,
         {"Left CONTROL", "V"},
         1,
         true,
         Page::SingleOrCombo,
         false,
         -1,
         1,
         "组合键1"},
        {"combination not among the entries",
         KindCombo,
         30,
         {"Left CONTROL", "V"},
         1,
         false,
         Page::SingleOrCombo,
         false,
         -1,
         2,
         "组合键1"},
        {"macro among the entries",
         KindMacro,
         30,
         {"H Down", "<20 ms>", "H UP"},
         1,
         false,
         Page::Macro,
         true,
         -1,
         1,
         "Hello"},
        {"macro differing in cycles",
         KindMacro,
         30,
         {"H Down", "<20 ms>", "H UP"},
         3,
         false,
         Page::Macro,
         true,
         -1,
         2,
         "宏定义1"},
        {"macro with an empty list",
         KindMacro,
         30,
         {"A Down", "A UP"},
         1,
         true,
         Page::Macro,
         true,
         -1,
         1,
         "宏定义1"},
        {"emulation not among the entries",
         KindEmulation,
         30,
         {"O", "K"},
         1,
         false,
         Page::Emulation,
         true,
         -1,
         2,
         "模拟击键1"},
        {"emulation among the entries",
         KindEmulation,
         30,
         {"H", "I"},
         1,
         false,
         Page::Emulation,
         true,
         -1,
         1,
         "Hi"},
        {"multimedia", KindMultimedia, 110, {}, 1, false, Page::Multimedia, true, -1, 0, ""},
        {"mouse", KindMouse, 199, {}, 1, false, Page::Mouse, true, -1, 0, ""},
        {"function", KindFunction, 156, {}, 1, false, Page::Function, true, -1, 0, ""},
        {"power", KindPower, 77, {}, 1, false, Page::Power, true, -1, 0, ""},
        {"damaged kind", static_cast<AssignmentKind>(12), 43, {}, 1, false, Page::SingleOrCombo, true, -1, 1, "Copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The emulation list stays filled, because no emulation case asks for empty lists.
        if (c.emptyLists) {
            model.predefinedCombos.clear();
            model.predefinedMacros.clear();
        }
        assign(c.kind, c.code, c.rows, c.cycles);
        // Taken after assign() and before open(), so any difference found later comes from opening
        // the editor.
        const Configuration before = model;
        KeySettingsEditor& e = open();
        EXPECT_EQ(e.page(), c.page);
        EXPECT_EQ(e.singleMode(), c.single);
        EXPECT_EQ(e.capturedKey(), c.captured);
        EXPECT_EQ(e.recording(), KeySettingsEditor::Recording::None);
        EXPECT_EQ(e.result(), KeySettingsEditor::Result::Open);
        // Opening must not ask the host for a capture, a message or a rename.
        EXPECT_TRUE(host.take().empty());
        ASSERT_NE(e.control(keyid::SingleOption), nullptr);
        EXPECT_EQ(e.control(keyid::SingleOption)->selected, c.single);
        EXPECT_EQ(e.control(keyid::ComboOption)->selected, !c.single);
        // Relies on the page order: the pages from Multimedia on choose a code by button and have
        // no entry list, the ones before it edit sequences.
        if (c.page >= Page::Multimedia) {
            EXPECT_EQ(e.selectedCode(c.page), c.code);
            int selectedButtons = 0;
            // The hundreds of an id give the tab it belongs to, as in 613 / 100 = 6. Labels are
            // skipped because they are not the buttons being counted.
            for (const SkinElement& el : e.controls()) {
                if (el.id / 100 == tabNumber(c.page) && !el.label && el.selected) {
                    ++selectedButtons;
                    EXPECT_EQ(el.code, c.code);
                }
            }
            // Exactly one button may be lit. None would mean the key's code has no button on its
            // page, two that the old choice was not put out.
            EXPECT_EQ(selectedButtons, 1);
        } else {
            const ItemList& entries = entriesOf(e, c.page);
            EXPECT_EQ(entries.count(), c.entries);
            EXPECT_EQ(selectedName(e, c.page), c.selected);
            if (c.kind >= KindCombo && c.kind <= KindEmulation) {
                // The record shows the key's own events, ready for OK.
                EXPECT_EQ(recordOf(e, c.page), model.keys[30][0].sequence);
                const ListView& view = e.entryViews(c.page).view;
                // The record and the selected entry must hold the same sequence, including its
                // cycles, whether the entry was found in the list or added on opening.
                EXPECT_EQ(entries.childAt(view, view.cursor), model.keys[30][0].sequence);
            }
        }
        // Opening writes nothing.
        EXPECT_EQ(contents(model.predefinedMacros), contents(before.predefinedMacros));
        // An entry added on opening lives in the editor's own copy: the editor may show 2
        // combinations while the model still has 1.
        EXPECT_EQ(contents(model.predefinedCombos), contents(before.predefinedCombos));
        EXPECT_TRUE(model.keys == before.keys);
        // The editor goes before the next round rebuilds the model and views it was constructed
        // with.
        editor.reset();
    }
}

// Opens a key whose macro is in no entry and presses OK without editing. The sequence must come
// back unchanged, and the entry made for it must now be in the model's list.
TEST_F(KeySettingsTest, AKeysOwnSequenceIsKeptThroughOpenAndOk) {
    struct Case {
        const char* language;
        std::string name;
    };
    // The number in a proposed name depends on the names already taken, not on how many entries
    // there are. With the same two entries, Chinese skips the taken "宏定义1" and gets 2, while
    // English starts at 1. A language with no such name leaves it empty.
    const Case cases[] = {{"zh-CN", "宏定义2"}, {"en-US", "New Macro 1"}, {"fr-FR", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetUp();
        language = c.language;
        model.predefinedMacros =
            entryList({{"Hello", {"H Down", "<20 ms>", "H UP"}}, {"宏定义1", {"X Down"}}});
        assign(KindMacro, 30, {"A Down", "<75 ms>", "A UP"}, 4);
        open().click(keyid::Ok);
        EXPECT_EQ(model.keys[30][0].kind, KindMacro);
        EXPECT_EQ(model.keys[30][0].sequence.items(), (Rows{"A Down", "<75 ms>", "A UP"}));
        EXPECT_EQ(model.keys[30][0].sequence.cycles(), 4);
        // Two entries from the setup plus the one added on opening, which lands at index 2.
        ASSERT_EQ(model.predefinedMacros.count(), 3);
        EXPECT_EQ(model.predefinedMacros.item(2), c.name);
        EXPECT_EQ(model.predefinedMacros.child(2), model.keys[30][0].sequence);
        // This has to be an ASSERT: the next lines index children[2], which would be out of bounds
        // in a shorter vector.
        ASSERT_EQ(views.predefinedMacros.children.size(), 3u) << "OK stores the list's views with it";
        // 9 is the number of rows a list shows at once on the macro page.
        EXPECT_EQ(views.predefinedMacros.children[2].view.size, 9);
        // The key's own sequence gets the same view state as the entry it was taken from.
        EXPECT_EQ(views.sequences[30][0], views.predefinedMacros.children[2]);
        editor.reset();
    }
    // Cancel discards the added entry.
    SetUp();
    // The language is still "fr-FR" from the last round, since SetUp does not restore it. That
    // does not matter here, as only the number of entries is checked.
    assign(KindCombo, 30, {"Left CONTROL", "V"});
    open().click(keyid::Cancel);
    EXPECT_EQ(model.predefinedCombos.count(), 1);
}

// Each case opens the same key, acts, presses OK and compares what was stored. The key starts as
// KindPower with code 76, so 76 in the expected column means that OK left the old code alone,
// which it does for sequences and for pages with nothing chosen.
TEST_F(KeySettingsTest, OkStoresWhatThePageShownHolds) {
    using Act = std::function<void(KeySettingsEditor&)>;
    struct Case {
        const char* name;
        Act act;
        AssignmentKind kind;
        int32_t code;
        Rows rows;
    };
    // The click on New starts a rename, and a rename swallows the next click. Without the click on
    // 0 in between, the Record click would only commit the name and no recording would start.
    const auto newEntry = [](KeySettingsEditor& e, int newId, int recordId) {
        e.click(newId);
        e.click(0); // commits the proposed name
        e.click(recordId);
    };
    const Case cases[] = {
        {"single, nothing captured",
         [](KeySettingsEditor& e) { e.click(tabId(Page::SingleOrCombo)); },
         KindNotSet,
         76,
         {}},
        {"single, B captured",
         [&](KeySettingsEditor& e) {
             e.click(tabId(Page::SingleOrCombo));
             // Recording is started only after the tab is shown, because the key opens on the
             // Power page and controls of other pages ignore clicks.
             e.click(keyid::SingleRecord);
             press(vk::B);
             release(vk::B);
             // Stops the capture without touching a control, so the OK that follows arrives with
             // nothing running.
             e.click(0);
         },
         KindSingle,
         60,
         {}},
        {"combination, nothing recorded",
         [](KeySettingsEditor& e) {
             e.click(tabId(Page::SingleOrCombo));
             // A key of another kind opens with the single option on, so the combination option
             // has to be chosen first.
             e.click(keyid::ComboOption);
             // Opening has already selected "Copy" and loaded its rows into the record. Removing
             // the entry leaves the record empty, which OK stores as not set.
             e.click(keyid::ComboRemove);
         },
         KindNotSet,
         76,
         {}},
        {"combination recorded",
         [&](KeySettingsEditor& e) {
             e.click(tabId(Page::SingleOrCombo));
             e.click(keyid::ComboOption);
             newEntry(e, keyid::ComboNew, keyid::ComboRecord);
             // No releases are needed: a combination takes its rows from the keys going down, in
             // that order.
             press(vk::LeftControl);
             press(vk::C);
             e.click(0);
         },
         KindCombo,
         76,
         {"Left CONTROL", "C"}},
        {"macro, nothing recorded",
         [](KeySettingsEditor& e) {
             e.click(tabId(Page::Macro));
             // Removes "Hello", whose rows would otherwise still be in the record when OK is
             // pressed.
             e.click(keyid::MacroRemove);
         },
         KindNotSet,
         76,
         {}},
        {"macro recorded",
         [&](KeySettingsEditor& e) {
             e.click(tabId(Page::Macro));
             newEntry(e, keyid::MacroNew, keyid::MacroRecord);
             // Down at 1000 ms and up at 1050 ms give three rows, with the difference of 50 ms as
             // the middle one.
             tap(vk::A, 1000, 1050);
             e.click(0);
         },
         KindMacro,
         76,
         {"A Down", "<50 ms>", "A UP"}},
        {"emulation, nothing recorded",
         [](KeySettingsEditor& e) {
             e.click(tabId(Page::Emulation));
             e.click(keyid::EmulationRemove);
         },
         KindNotSet,
         76,
         {}},
        {"emulation recorded",
         [&](KeySettingsEditor& e) {
             e.click(tabId(Page::Emulation));
             newEntry(e, keyid::EmulationNew, keyid::EmulationRecord);
             // The times have no effect on the expected rows: an emulation keeps one row for each
             // key and no delays, so the two taps give "O" and "K".
             tap(vk::O, 1000, 1010);
             tap(vk::K, 1020, 1030);
             e.click(0);
         },
         KindEmulation,
         76,
         {"O", "K"}},
        {"multimedia, nothing chosen",
         [](KeySettingsEditor& e) { e.click(tabId(Page::Multimedia)); },
         KindNotSet,
         76,
         {}},
        {"multimedia chosen",
         [](KeySettingsEditor& e) {
             e.click(tabId(Page::Multimedia));
             e.click(401);
         },
         KindMultimedia,
         115,
         {}},
        {"mouse, nothing chosen",
         [](KeySettingsEditor& e) { e.click(tabId(Page::Mouse)); },
         KindNotSet,
         76,
         {}},
        {"mouse chosen",
         [](KeySettingsEditor& e) {
             e.click(tabId(Page::Mouse));
             e.click(511);
         },
         KindMouse,
         199,
         {}},
        {"function chosen",
         [](KeySettingsEditor& e) {
             e.click(tabId(Page::Function));
             e.click(601);
         },
         KindFunction,
         149,
         {}},
        {"power as opened", [](KeySettingsEditor&) {}, KindPower, 76, {}},
        {"power deselected", [](KeySettingsEditor& e) { e.click(702); }, KindNotSet, 76, {}},
        {"power chosen anew", [](KeySettingsEditor& e) { e.click(701); }, KindPower, 75, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Starts from a kind and code that most cases do not end with, so a stored result can be
        // told apart from one that was left alone.
        assign(KindPower, 76);
        // Gives the other layer something to lose, so an OK that wrote both layers would show up.
        model.keys[30][1].kind = KindMultimedia;
        model.keys[30][1].code = 110;
        const Configuration before = model;
        KeySettingsEditor& e = open();
        c.act(e);
        e.click(keyid::Ok);
        EXPECT_EQ(e.result(), KeySettingsEditor::Result::Accepted);
        EXPECT_EQ(model.keys[30][0].kind, c.kind);
        EXPECT_EQ(model.keys[30][0].code, c.code);
        // For the other kinds the rows are not compared, because the code alone says what the key
        // does.
        if (c.kind >= KindCombo && c.kind <= KindEmulation) {
            EXPECT_EQ(model.keys[30][0].sequence.items(), c.rows);
        }
        // The other layer and the other keys keep what they had.
        EXPECT_EQ(model.keys[30][1].kind, KindMultimedia);
        EXPECT_EQ(model.keys[30][1].code, 110);
        // Comparing a whole slot covers both of its layers. Slot 30 is left out because its layer
        // 0 is the one being edited.
        for (int slot = 0; slot < KeyLayout::rowCount; ++slot) {
            if (slot != 30) {
                EXPECT_TRUE(model.keys[slot] == before.keys[slot]) << slot;
            }
        }
        // The page's predefined list is the edited copy; the others are untouched.
        const Page page = e.page();
        // e.page() is read after OK, so it names the page whose list was written. The other two
        // lists must equal the copy made before opening, even though the editor held copies of all
        // three.
        EXPECT_EQ(contents(model.predefinedCombos),
                  contents(page == Page::SingleOrCombo ? e.comboList() : before.predefinedCombos));
        EXPECT_EQ(contents(model.predefinedMacros),
                  contents(page == Page::Macro ? e.macroList() : before.predefinedMacros));
        EXPECT_EQ(contents(model.predefinedEmulations),
                  contents(page == Page::Emulation ? e.emulationList() : before.predefinedEmulations));
        editor.reset();
    }
}

// Code 156 is the one function code that OK writes to both layers, from whichever layer it was
// chosen. The second half of a round checks that this happens at the moment of choosing and does
// not tie the layers together afterwards.
TEST_F(KeySettingsTest, TheLayerShiftKeyIsSetOnBothLayers) {
    for (int layer : {0, 1}) {
        SCOPED_TRACE(layer);
        SetUp();
        // Set after SetUp, which puts the key back on layer 0.
        key.layer = layer;
        KeySettingsEditor& e = open();
        e.click(tabId(Page::Function));
        // Button 613 carries code 156, as the check below confirms.
        e.click(613);
        EXPECT_EQ(e.selectedCode(Page::Function), 156);
        e.click(keyid::Ok);
        for (int l : {0, 1}) {
            EXPECT_EQ(model.keys[30][l].kind, KindFunction);
            EXPECT_EQ(model.keys[30][l].code, 156);
        }
        // Assigning something else to this layer later leaves the other one the layer-shift key.
        open().click(tabId(Page::Multimedia));
        // Goes through `editor` and not `e`: open() has just replaced the first editor, so the
        // earlier reference must not be used any more.
        editor->click(401);
        editor->click(keyid::Ok);
        EXPECT_EQ(model.keys[30][layer].kind, KindMultimedia);
        // With two layers, 1 - layer is the other one: 0 gives 1 and 1 gives 0.
        EXPECT_EQ(model.keys[30][1 - layer].kind, KindFunction);
        EXPECT_EQ(model.keys[30][1 - layer].code, 156);
        editor.reset();
    }
    // Other function codes touch one layer only.
    SetUp();
    open().click(tabId(Page::Function));
    // Button 602 stands for the function codes without the special rule, so layer 1 keeps its
    // default.
    editor->click(602);
    editor->click(keyid::Ok);
    EXPECT_EQ(model.keys[30][0].kind, KindFunction);
    EXPECT_EQ(model.keys[30][1].kind, KindNotSet);
}

// Clear works on the page shown and leaves the other pages' lists, records and captured key alone.
// The model follows only on OK.
TEST_F(KeySettingsTest, ClearEmptiesWhatThePageEditsAndOkWritesIt) {
    struct Case {
        Page page;
        int button; // a function button to choose first, 0 for none
    };
    const Case cases[] = {{Page::SingleOrCombo, 0}, {Page::Macro, 0},   {Page::Emulation, 0},
                          {Page::Multimedia, 401},  {Page::Mouse, 502}, {Page::Function, 601},
                          {Page::Power, 701}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.page));
        SetUp();
        // Gives the editor a captured A, so the check below can tell whether Clear dropped it: it
        // goes on the single key page and stays on all others.
        assign(KindSingle, 43);
        const Configuration before = model;
        KeySettingsEditor& e = open();
        e.click(tabId(c.page));
        if (c.button) e.click(c.button);
        e.click(keyid::Clear);
        EXPECT_EQ(e.page(), c.page);
        EXPECT_EQ(e.capturedKey(), c.page == Page::SingleOrCombo ? -1 : vk::A);
        // On the four pages with buttons p never equals c.page, so there all three lists and
        // records must still be filled.
        for (Page p : {Page::SingleOrCombo, Page::Macro, Page::Emulation}) {
            EXPECT_EQ(entriesOf(e, p).empty(), p == c.page) << ::testing::PrintToString(p);
            EXPECT_EQ(recordOf(e, p).empty(), p == c.page) << ::testing::PrintToString(p);
        }
        if (c.page <= Page::Emulation) {
            // The combination page shows 6 rows at once, the macro and emulation pages 9.
            const int rows = c.page == Page::SingleOrCombo ? 6 : 9;
            const KeySettingsEditor::ScrollRange range = e.scrollRange(keyid::EntryScrollBar);
            // The maximum is entries + rows shown - 1. With no entries left that is 0 + 6 - 1 = 5
            // on the combination page and 0 + 9 - 1 = 8 on the others.
            EXPECT_EQ(range.maximum, rows - 1);
            EXPECT_EQ(range.page, rows);
            EXPECT_EQ(range.position, 0);
            EXPECT_EQ(e.entryViews(c.page).view.size, rows);
        } else {
            EXPECT_EQ(e.selectedCode(c.page), -1);
            // Every case that gets here names a button, so control() is not asked for id 0.
            EXPECT_FALSE(e.control(c.button)->selected);
        }
        // Clear changes nothing in the model until OK, which then empties that page's list only.
        EXPECT_EQ(contents(model.predefinedMacros), contents(before.predefinedMacros));
        e.click(keyid::Ok);
        EXPECT_EQ(model.keys[30][0].kind, KindNotSet);
        EXPECT_EQ(model.predefinedCombos.empty(), c.page == Page::SingleOrCombo);
        EXPECT_EQ(model.predefinedMacros.empty(), c.page == Page::Macro);
        EXPECT_EQ(model.predefinedEmulations.empty(), c.page == Page::Emulation);
        editor.reset();
    }
}

// Makes changes on four pages and then presses OK on one of them. What was done elsewhere must
// survive the page switches but must not reach the model.
TEST_F(KeySettingsTest, SwitchingPagesKeepsEverythingAndOkAppliesOnlyThePageShown) {
    assign(KindSingle, 43);
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Macro));
    e.click(keyid::MacroNew);
    // Commits the proposed name. Otherwise the next tab click would be spent on ending the rename.
    e.click(0);
    e.click(tabId(Page::Multimedia));
    e.click(405);
    e.click(tabId(Page::Function));
    e.click(601);
    e.click(tabId(Page::Emulation));
    e.click(321);                     // the selected emulation row: starts renaming it
    e.click(tabId(Page::Multimedia)); // ends the rename only
    // The same click again, because the first one was used up by the rename. This one switches the
    // page.
    e.click(tabId(Page::Multimedia));
    EXPECT_EQ(e.page(), Page::Multimedia);
    EXPECT_EQ(e.capturedKey(), vk::A);
    // "Hello" and the new entry, kept in the editor while other pages are shown.
    EXPECT_EQ(e.macroList().count(), 2);
    EXPECT_EQ(e.selectedCode(Page::Multimedia), 109);
    EXPECT_EQ(e.selectedCode(Page::Function), 149);
    EXPECT_TRUE(e.control(405)->selected);
    e.click(keyid::Ok);
    EXPECT_EQ(model.keys[30][0].kind, KindMultimedia);
    EXPECT_EQ(model.keys[30][0].code, 109);
    EXPECT_EQ(model.predefinedMacros.count(), 1); // the macro page was not the one shown
}

// Touches every kind of state the editor keeps (entries, record, buttons, lists, captured key)
// before closing in each of the three ways, so that a write before OK would be noticed.
TEST_F(KeySettingsTest, CancelCloseAndAbandonWriteNothing) {
    using Finish = std::function<void(KeySettingsEditor&)>;
    const std::pair<const char*, Finish> finishes[] = {
        {"Cancel", [](KeySettingsEditor& e) { e.click(keyid::Cancel); }},
        {"Close", [](KeySettingsEditor& e) { e.click(keyid::Close); }},
        {"abandon", [](KeySettingsEditor& e) { e.abandon(); }},
    };
    for (const auto& [name, finish] : finishes) {
        SCOPED_TRACE(name);
        SetUp();
        // "Z Down" is in no entry, so opening adds one. The macro kind also opens the macro page,
        // which is why the next click on New needs no tab click.
        assign(KindMacro, 30, {"Z Down"});
        const Configuration before = model;
        KeySettingsEditor& e = open();
        e.click(keyid::MacroNew);
        e.click(0);
        e.click(keyid::MacroRecord);
        tap(vk::A, 1000, 1100);
        e.click(0);
        e.click(keyid::MacroRemove);
        e.click(tabId(Page::Multimedia));
        e.click(401);
        e.click(tabId(Page::Emulation));
        e.click(keyid::Clear);
        e.click(tabId(Page::SingleOrCombo));
        e.click(keyid::SingleRecord);
        press(vk::B);
        // Close is needed here too: during a capture it only stops the capture and leaves the
        // editor open. For "abandon" the click is left out on purpose, so that abandon() meets a
        // running capture and has to stop it.
        if (std::string(name) != "abandon") e.click(0); // a click first stops the capture
        finish(e);
        EXPECT_EQ(e.result(), KeySettingsEditor::Result::Rejected);
        EXPECT_FALSE(host.capturing);
        EXPECT_TRUE(model.keys == before.keys);
        EXPECT_EQ(contents(model.predefinedCombos), contents(before.predefinedCombos));
        EXPECT_EQ(contents(model.predefinedMacros), contents(before.predefinedMacros));
        EXPECT_EQ(contents(model.predefinedEmulations), contents(before.predefinedEmulations));
        // A closed editor takes no further input.
        e.click(keyid::Ok);
        // The OK on the closed editor has no effect, so a late click cannot store what was
        // rejected.
        EXPECT_TRUE(model.keys == before.keys);
        editor.reset();
    }
}

// Each case records some key events and then presses OK with the capture still running. That one
// click must both stop the capture and store the key, unlike OK during a macro recording.
TEST_F(KeySettingsTest, TheSingleCaptureKeepsTheLastKeyAndOkStoresIt) {
    struct Event {
        int key;
        bool up;
        bool extended;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int captured;
        std::string label;
        std::vector<std::string> messages;
        AssignmentKind kind; // after OK pressed while the capture still runs
        int32_t code;
    };
    // In the auto-repeat case the second down goes through press(), so it carries no repeat flag
    // and must still count as the same key. A generic Shift takes the side that is held, so 16
    // becomes 160 after a left Shift. Where nothing was captured, OK leaves the key not set with
    // its default code, 30.
    const Case cases[] = {
        {"A then B",
         {{vk::A, false, false}, {vk::A, true, false}, {vk::B, false, false}},
         vk::B,
         "B",
         {},
         KindSingle,
         60},
        {"auto-repeat counts once",
         {{vk::A, false, false}, {vk::A, false, false}, {vk::A, true, false}},
         vk::A,
         "A",
         {},
         KindSingle,
         43},
        {"keypad Enter",
         {{vk::Enter, false, true}, {vk::Enter, true, true}},
         269,
         "(Enter)",
         {},
         KindSingle,
         107},
        {"Enter", {{vk::Enter, false, false}}, vk::Enter, "ENTER", {}, KindSingle, 54},
        {"right Shift", {{vk::RightShift, false, false}}, vk::RightShift, "Right SHIFT", {}, KindSingle, 66},
        // A key the keyboard cannot send is named in words with the codes after them, and the key
        // captured before it stays.
        {"a key without a hardware code",
         {{7, false, false}},
         -1,
         "-- --",
         {"message 不能指定此键：键码 7（键盘无法发送它）。\na=7, b=0, c=1023"},
         KindNotSet,
         30},
        {"a named key without a hardware code",
         {{95, false, false}},
         -1,
         "-- --",
         {"message 不能指定此键：Sleep（键盘无法发送它）。\na=95, b=0, c=1023"},
         KindNotSet,
         30},
        {"a generic Shift with no side held",
         {{vk::Shift, false, false}},
         -1,
         "-- --",
         {"message 不能指定此键：SHIFT（键盘无法发送它）。\na=16, b=0, c=1023"},
         KindNotSet,
         30},
        {"a generic Shift while the left one is held",
         {{vk::LeftShift, false, false}, {vk::Shift, false, false}},
         vk::LeftShift,
         "Left SHIFT",
         {},
         KindSingle,
         55},
        {"the key before one the keyboard cannot send stays",
         {{vk::A, false, false}, {vk::A, true, false}, {7, false, false}},
         vk::A,
         "A",
         {"message 不能指定此键：键码 7（键盘无法发送它）。\na=7, b=0, c=1023"},
         KindSingle,
         43},
        {"in English",
         {{vk::B, false, false}, {95, false, false}},
         vk::B,
         "B",
         {"message This key cannot be assigned: Sleep (the keyboard cannot send it).\na=95, b=0, c=1023"},
         KindSingle,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp does not put the language back, so this case has to stay the last one; a case
        // after it would get English messages.
        if (std::string_view(c.name) == "in English") language = "en-US";
        KeySettingsEditor& e = open();
        e.click(keyid::SingleRecord);
        EXPECT_EQ(e.recording(), KeySettingsEditor::Recording::SingleKey);
        EXPECT_TRUE(e.control(keyid::SingleRecord)->selected);
        // Two labels take turns on the Record button, one while idle and one while a capture runs.
        EXPECT_FALSE(e.control(keyid::SingleRecordLabel)->visible);
        EXPECT_TRUE(e.control(keyid::SingleStopLabel)->visible);
        // Taking the calls here removes "start", so the next take holds nothing but the messages
        // caused by the keys.
        EXPECT_EQ(host.take(), std::vector<std::string>{"start"});
        for (const Event& ev : c.events)
            ev.up ? release(ev.key, ev.extended) : press(ev.key, ev.extended);
        EXPECT_EQ(e.capturedKey(), c.captured);
        // The caption is read in Chinese even in the English case. "-- --" is what it shows when
        // no key has been captured.
        EXPECT_EQ(e.control(keyid::CapturedKeyLabel)->caption.in("zh-CN"), c.label);
        EXPECT_EQ(host.take(), c.messages);
        e.click(keyid::Ok);
        EXPECT_EQ(host.take(), std::vector<std::string>{"stop"});
        EXPECT_EQ(e.result(), KeySettingsEditor::Result::Accepted);
        EXPECT_EQ(model.keys[30][0].kind, c.kind);
        EXPECT_EQ(model.keys[30][0].code, c.code);
        editor.reset();
    }
}

// A click during the capture ends it and is otherwise lost, with Cancel as the exception tested
// below. The recorded start and stop calls show that each capture is closed exactly once.
TEST_F(KeySettingsTest, TheSingleCaptureRunsFromItsButtonToTheNextClick) {
    KeySettingsEditor& e = open();
    e.click(keyid::SingleRecord);
    press(vk::A);
    e.click(tabId(Page::Emulation)); // a tab: stops the capture and does nothing else
    EXPECT_EQ(e.page(), Page::SingleOrCombo);
    EXPECT_EQ(e.recording(), KeySettingsEditor::Recording::None);
    EXPECT_FALSE(e.control(keyid::SingleRecord)->selected);
    EXPECT_TRUE(e.control(keyid::SingleRecordLabel)->visible);
    EXPECT_FALSE(e.control(keyid::SingleStopLabel)->visible);
    // Events already posted when the capture stopped change nothing.
    press(vk::B);
    // The B that arrived after the stop is ignored, because the editor is no longer recording.
    EXPECT_EQ(e.capturedKey(), vk::A);
    EXPECT_EQ(host.take(), (std::vector<std::string>{"start", "stop"}));

    // Close during the capture only stops it; Cancel stops it and closes.
    e.click(keyid::SingleRecord);
    e.click(keyid::Close);
    EXPECT_EQ(e.result(), KeySettingsEditor::Result::Open);
    // Started again because the Close before it ended the previous capture. The editor itself
    // stayed open.
    e.click(keyid::SingleRecord);
    e.click(keyid::Cancel);
    EXPECT_EQ(e.result(), KeySettingsEditor::Result::Rejected);
    EXPECT_EQ(host.take(), (std::vector<std::string>{"start", "stop", "start", "stop"}));

    // In combination mode the single Record button does nothing; destroying the editor while a
    // capture runs stops it.
    SetUp();
    // open() destroys the editor that `e` refers to, so the rest of the test uses a new name.
    KeySettingsEditor& f = open();
    f.click(keyid::ComboOption);
    f.click(keyid::SingleRecord);
    EXPECT_EQ(f.recording(), KeySettingsEditor::Recording::None);
    f.click(keyid::SingleOption);
    f.click(keyid::SingleRecord);
    EXPECT_TRUE(host.capturing);
    // Destroying the editor is the step under test: it must stop the capture itself, as no click
    // does so here.
    editor.reset();
    EXPECT_FALSE(host.capturing);
}

// The two options behave as one switch: a click on either flips the mode, even a click on the one
// already selected.
TEST_F(KeySettingsTest, EitherOptionTogglesTheMode) {
    KeySettingsEditor& e = open();
    // Each option has two elements, 101 and 151 for the single key, 102 and 152 for the
    // combination. Both elements of a pair must change together.
    const auto flags = [&] {
        return std::vector<bool>{e.control(101)->selected, e.control(151)->selected, e.control(102)->selected,
                                 e.control(152)->selected};
    };
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, false, false}));
    e.click(keyid::ComboOption);
    EXPECT_FALSE(e.singleMode());
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, true}));
    e.click(keyid::ComboOption); // the selected option gives way to the other one
    EXPECT_TRUE(e.singleMode());
    e.click(keyid::SingleOption);
    // The single option was selected before this click, so the click turned it off and the
    // combination on.
    EXPECT_FALSE(e.singleMode());
}

// Buttons of a page exclude each other, and a second click on the chosen one takes the choice
// back, which leaves -1.
TEST_F(KeySettingsTest, FunctionButtonsSelectOneCodeAtATime) {
    KeySettingsEditor& e = open();
    e.click(tabId(Page::Function));
    e.click(601);
    e.click(614);
    EXPECT_EQ(e.selectedCode(Page::Function), 159);
    EXPECT_FALSE(e.control(601)->selected);
    EXPECT_TRUE(e.control(614)->selected);
    e.click(614);
    EXPECT_EQ(e.selectedCode(Page::Function), -1);
    EXPECT_FALSE(e.control(614)->selected);
    // A button of another page is not active here and does nothing.
    e.click(401);
    EXPECT_EQ(e.selectedCode(Page::Multimedia), -1);
}

// Visits all seven pages with one editor and checks which child windows show, where they are and
// how far the scroll bars reach. One editor is enough because the pages are only visited and
// nothing is edited.
TEST_F(KeySettingsTest, ChildWindowsFollowThePage) {
    using C = KeySettingsEditor::ChildState;
    struct Case {
        Page page;
        bool loop, delay, record, entryBar, recordBar;
        KeyRect entryBarRect;
    };
    const Case cases[] = {
        {Page::SingleOrCombo, false, false, true, true, false, {358, 137, 408, 233}},
        {Page::Macro, true, true, false, true, true, {181, 115, 231, 241}},
        {Page::Emulation, true, false, false, true, true, {181, 115, 231, 241}},
        {Page::Multimedia, false, false, false, false, false, {181, 115, 231, 241}},
        {Page::Mouse, false, false, false, false, false, {181, 115, 231, 241}},
        {Page::Function, false, false, false, false, false, {181, 115, 231, 241}},
        {Page::Power, false, false, false, false, false, {181, 115, 231, 241}},
    };
    KeySettingsEditor& e = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.page));
        e.click(tabId(c.page));
        const C loop = e.child(keyid::LoopEdit);
        EXPECT_EQ(loop.shown, c.loop);
        EXPECT_EQ(loop.enabled, c.loop);
        // The loop field keeps its place even on pages where it is hidden, so its rectangle is
        // checked without a condition.
        EXPECT_EQ(loop.rect, (KeyRect{475, 117, 533, 135}));
        const C delay = e.child(keyid::DelayValueEdit);
        EXPECT_EQ(delay.shown, c.delay);
        EXPECT_FALSE(delay.enabled); // only while a delay is edited
        EXPECT_EQ(e.child(keyid::RecordEdit).shown, c.record);
        EXPECT_EQ(e.child(keyid::RecordEdit).rect, (KeyRect{380, 138, 521, 231}));
        EXPECT_EQ(e.child(keyid::EntryScrollBar).shown, c.entryBar);
        if (c.entryBar) {
            EXPECT_EQ(e.child(keyid::EntryScrollBar).rect, c.entryBarRect);
        }
        EXPECT_EQ(e.child(keyid::RecordScrollBar).shown, c.recordBar);
        EXPECT_FALSE(e.child(keyid::RenameEdit).shown);
        // Ranges: min 0, max = count + page - 1, page, position 0 after every switch.
        const KeySettingsEditor::ScrollRange entries = e.scrollRange(keyid::EntryScrollBar);
        const KeySettingsEditor::ScrollRange record = e.scrollRange(keyid::RecordScrollBar);
        if (c.page == Page::SingleOrCombo) {
            // One entry and 6 visible rows: 1 + 6 - 1 = 6.
            EXPECT_EQ((std::array{entries.minimum, entries.maximum, entries.page, entries.position}),
                      (std::array{0, 6, 6, 0}));
            // The record's scroll bar is hidden on this page, yet its maximum must still equal
            // that of the entries' bar.
            EXPECT_EQ(record.maximum, entries.maximum);
        } else if (c.page == Page::Macro) {
            EXPECT_EQ((std::array{entries.maximum, entries.page}), (std::array{9, 9}));
            // "Hello" has three rows, counting its delay: 3 + 9 - 1 = 11. The entries' maximum
            // above is 1 + 9 - 1 = 9.
            EXPECT_EQ((std::array{record.maximum, record.page, record.position}), (std::array{11, 9, 0}));
        } else if (c.page == Page::Emulation) {
            // The two rows of "Hi" give 2 + 9 - 1 = 10.
            EXPECT_EQ((std::array{record.maximum, record.page}), (std::array{10, 9}));
        } else {
            // Pages without lists have nothing to scroll, which shows as a page size of 0.
            EXPECT_EQ(entries.page, 0);
        }
        EXPECT_EQ(e.page(), c.page);
        for (const SkinElement& el : e.controls()) {
            if (el.id > 0) {
                // Ids below 100 belong to the frame and take clicks on every page. The others take
                // them only on the page given by their hundreds.
                EXPECT_EQ(e.isActive(el), el.id < 100 || el.id / 100 == tabNumber(c.page)) << el.id;
            }
        }
    }
    // The full number of elements, across all pages. It has to be changed along with any control
    // that is added or removed.
    EXPECT_EQ(e.controls().size(), 202u);
}

// What a click does depends on what is running. A delay edit ends and the click still acts; a
// rename or a macro recording ends and takes the click with it, except that OK still acts after a
// rename; a combination recording lets OK through.
TEST_F(KeySettingsTest, TheClickOrderStopsOneThingPerClick) {
    KeySettingsEditor& e = open();
    // A delay edit is committed by a click elsewhere, and that click still acts.
    e.click(tabId(Page::Macro));
    e.click(241 + 1); // the "<20 ms>" row
    // Works on the row selected just before, so the click on the delay row has to come first.
    e.click(keyid::DelayEdit);
    EXPECT_TRUE(e.intervalEditActive());
    EXPECT_TRUE(e.child(keyid::DelayValueEdit).enabled);
    e.setDelayEditText("999");
    e.click(tabId(Page::Multimedia));
    EXPECT_FALSE(e.intervalEditActive());
    EXPECT_EQ(e.page(), Page::Multimedia);
    // Read while another page is shown: the record belongs to the macro page and is kept there.
    // The row gets its brackets and unit back around the digits typed.
    EXPECT_EQ(e.macroRecord().item(1), "<999 ms>");
    // The host is given the bare digits, "20", and not the row's text "<20 ms>".
    EXPECT_EQ(host.take(), (std::vector<std::string>{"delay 20", "end delay"}));

    // A rename is committed by the next click, which does nothing else, unless it is OK.
    e.click(tabId(Page::Macro));
    // "Hello" has been selected since opening, so a single click on its row starts the rename.
    e.click(221);
    EXPECT_TRUE(e.renameActive());
    EXPECT_TRUE(e.child(keyid::RenameEdit).shown);
    // The rename field lies exactly over the row being renamed.
    EXPECT_EQ(e.child(keyid::RenameEdit).rect, e.control(221)->rect);
    EXPECT_EQ(e.editText(keyid::RenameEdit), "Hello");
    e.setRenameText("Greeting");
    e.click(tabId(Page::Multimedia));
    // The tab click was spent on committing the name, so the macro page is still shown.
    EXPECT_EQ(e.page(), Page::Macro);
    EXPECT_EQ(e.macroList().item(0), "Greeting");
    e.click(221);
    e.setRenameText("Hi there");
    // OK commits the name first and then stores, so the new name has to be in the stored list.
    e.click(keyid::Ok);
    EXPECT_EQ(e.result(), KeySettingsEditor::Result::Accepted);
    EXPECT_EQ(model.predefinedMacros.item(0), "Hi there");
    // The second rename starts from "Greeting", which shows that the first one was really taken
    // over. No capture calls appear, because a rename needs none.
    EXPECT_EQ(host.take(),
              (std::vector<std::string>{"rename Hello", "end rename", "rename Greeting", "end rename"}));

    // OK during a combination recording stops it and stores; during a macro recording it only stops.
    SetUp();
    KeySettingsEditor& f = open();
    f.click(keyid::ComboOption);
    // No new entry is made, so the recording goes into the selected entry, "Copy", and replaces
    // its two rows.
    f.click(keyid::ComboRecord);
    press(vk::LeftControl);
    press(vk::A);
    f.click(keyid::Ok);
    EXPECT_EQ(f.result(), KeySettingsEditor::Result::Accepted);
    EXPECT_EQ(model.keys[30][0].sequence.items(), (Rows{"Left CONTROL", "A"}));
    // The recorded rows reach both the key and the entry they were recorded into.
    EXPECT_EQ(model.predefinedCombos.child(0).items(), (Rows{"Left CONTROL", "A"}));

    SetUp();
    // Replaces the editor once more; `f` must not be used after this line.
    KeySettingsEditor& g = open();
    g.click(tabId(Page::Macro));
    g.click(keyid::MacroRecord);
    tap(vk::A, 1000, 1010);
    g.click(keyid::Ok);
    // The first OK ended the recording and nothing else, so a second one is needed to store the
    // macro.
    EXPECT_EQ(g.result(), KeySettingsEditor::Result::Open);
    EXPECT_EQ(g.recording(), KeySettingsEditor::Recording::None);
    g.click(keyid::Ok);
    EXPECT_EQ(g.result(), KeySettingsEditor::Result::Accepted);
    EXPECT_EQ(model.keys[30][0].sequence.items(), (Rows{"A Down", "<10 ms>", "A UP"}));
    // Recording over an entry changes its rows and keeps its name.
    EXPECT_EQ(model.predefinedMacros.item(0), "Hello");
}

// The title line and the window's name say which key on which layer is edited, in the language the
// editor speaks; a key out of range has no name to give.
TEST_F(KeySettingsTest, TheTitleNamesTheKeyAndLayerInTheLanguage) {
    // The expected titles for one key, before and after the language is switched.
    struct Case {
        KeyOnLayer key;
        std::string chinese;
        std::string english;
    };
    // Layer 0 is "LevelUp" and layer 1 "LevelDn". Slot 200 and layer 2 are out of range, and one
    // bad part is enough to drop both the key's name and the layer from the title.
    const Case cases[] = {
        {{4, 0}, "按键设置面板 - F3（上档键）", "Key Settings - F3 (LevelUp)"},
        {{30, 1}, "按键设置面板 - " + std::string(KeyLayout::label(30)) + "（下档键）",
         "Key Settings - " + std::string(KeyLayout::label(30)) + " (LevelDn)"},
        {{200, 0}, "按键设置面板", "Key Settings"},
        {{4, 2}, "按键设置面板", "Key Settings"},
    };
    for (const Case& c : cases) {
        key = c.key;
        EXPECT_EQ(open().title(), c.chinese);
        EXPECT_EQ(editor->control(keyid::Title)->caption.in("zh-CN"), c.chinese) << "the title line";
        // Switches the open editor only. The fixture's own language stays Chinese, so the next
        // round opens with the Chinese title again.
        editor->setLanguage("en-US");
        EXPECT_EQ(editor->title(), c.english);
    }
}

} // namespace
} // namespace zelvik
