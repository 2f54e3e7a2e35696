/*
 * Checks the Configuration value from three sides: what a reset restores, how a key's assignment
 * is put into words, and which edits make two configurations unequal. The fixture holds one model,
 * and its helper fills a key's sequence from plain strings, which the description tests then read
 * back through describeAssignment and describeKindAndAssignment. Sequence kinds are described from
 * their items, the other kinds from the key's code. The equality test works on local values
 * instead, comparing a copy taken before each edit with the edited original.
 */
#include "model/configuration.h"
#include "model/configuration_views.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelvik {
namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    // Gives one key a kind and a sequence of the given items, each with an empty child list. The
    // key's code is left alone, so a test of a kind that uses the code sets it separately.
    void setSequence(int slot, int layer, AssignmentKind kind, const std::vector<std::string>& items) {
        model.keys[slot][layer].kind = kind;
        ItemList& list = model.keys[slot][layer].sequence;
        // Clearing first lets a test call this again for the same key: the new items replace the
        // old ones instead of following them.
        list.clear();
        for (const std::string& item : items) list.appendRaw(item, ItemList());
    }

    Configuration model;
};

TEST_F(ConfigurationTest, ResetGivesTheDefaultConfiguration) {
    // Dirty everything reset must restore.
    for (int s = 0; s < KeyLayout::rowCount; ++s) {
        // Both layers are changed, as reset has to restore each of them.
        for (int l = 0; l < kLayerCount; ++l) {
            model.keys[s][l].kind = KindMacro;
            model.keys[s][l].code = 500;
            model.keys[s][l].light = 9;
            model.keys[s][l].sequence.appendRaw("A Down", ItemList());
        }
    }
    model.predefinedMacros.appendRaw("New Macro 1", ItemList());
    model.areaColour[1] = {1, 2, 3};

    model.resetToDefaults();
    // Equality alone would also hold if both sides had the same wrong defaults, so the values
    // themselves are checked below.
    EXPECT_TRUE(model == Configuration()) << "a new configuration is the default one";

    for (int s = 0; s < KeyLayout::rowCount; ++s) {
        for (int l = 0; l < kLayerCount; ++l) {
            EXPECT_EQ(model.keys[s][l].kind, KindNotSet);
            // By default a key's code is its own slot number, on either layer: slot 30 holds code
            // 30.
            EXPECT_EQ(model.keys[s][l].code, s);
            EXPECT_TRUE(model.keys[s][l].sequence.empty());
        }
    }
    struct LightCase { int slot; int32_t colour; };
    // A sample of slots, many of them neighbours where the colour changes: 14 and 15, or 29, 30
    // and 31, which all differ.
    const LightCase lights[] = {
        {0, LightNotSet}, {1, LightRedGreen}, {14, LightRedGreen}, {15, LightGreen}, {29, LightRed},
        {30, LightGreen}, {31, LightRedGreen}, {42, LightRed}, {43, LightRed}, {44, LightRedGreen},
        {46, LightRedGreen}, {47, LightGreen}, {55, LightRed}, {56, LightRed}, {57, LightGreen},
        {67, LightRed}, {74, LightRed}, {75, LightRed}, {76, LightGreen}, {88, LightGreen},
        {89, LightGreen}, {90, LightGreen}, {91, LightGreen}, {108, LightGreen},
    };
    for (const LightCase& c : lights) {
        EXPECT_EQ(model.keys[c.slot][0].light, c.colour) << "slot " << c.slot;
        EXPECT_EQ(model.keys[c.slot][1].light, c.colour) << "slot " << c.slot;
    }
    // The parentheses keep the commas inside the braces from being read as separators of macro
    // arguments.
    EXPECT_EQ(model.areaColour[1], (std::array<int32_t, 3>{0, 137, 225}));
    EXPECT_EQ(model.areaColour[2], (std::array<int32_t, 3>{0, 144, 73}));
    EXPECT_EQ(model.areaColour[3], (std::array<int32_t, 3>{161, 72, 117}));
    EXPECT_EQ(model.predefinedMacros.count(), 0);
    const ConfigurationViews views;
    // ListViewTree(n) is an unscrolled view of n rows with no child views. The predefined lists
    // start with 9, 6 and 9 rows, a key's sequence with 0.
    EXPECT_EQ(views.predefinedMacros, ListViewTree(9));
    EXPECT_EQ(views.predefinedCombos, ListViewTree(6));
    EXPECT_EQ(views.predefinedEmulations, ListViewTree(9));
    EXPECT_EQ(views.sequences[30][1], ListViewTree(0));
}

TEST_F(ConfigurationTest, DescribesEveryKind) {
    // Each kind gets a slot of its own, so the keys do not disturb one another and one table can
    // check them all.
    setSequence(1, 0, KindCombo, {"Left CTRL", "C"});
    setSequence(2, 1, KindEmulation, {"H", "I"});
    setSequence(3, 0, KindMacro, {"A Down", "<50 ms>", "A UP"});
    model.keys[4][0].kind = KindSingle;
    model.keys[4][0].code = 107;
    model.keys[5][0].kind = KindMultimedia;
    model.keys[5][0].code = 108;
    model.keys[6][0].kind = KindMouse;
    model.keys[6][0].code = 199;
    model.keys[7][0].kind = KindFunction;
    model.keys[7][0].code = 156;
    model.keys[8][0].kind = KindPower;
    model.keys[8][0].code = 77;
    // Neither 9 nor -1 is a known kind. Both have to end in an empty description, not in that of
    // some other kind.
    model.keys[9][0].kind = static_cast<AssignmentKind>(9); // damaged file
    model.keys[10][0].kind = static_cast<AssignmentKind>(-1);
    // With a kind that uses the code, the items play no part: code 43 gives "A" although the
    // sequence is not empty.
    setSequence(11, 0, KindSingle, {"kept but ignored"});
    model.keys[11][0].code = 43;

    // Codes in the words of their buttons in the key settings window; rows as they are.
    const std::string fn(texts::keySettings::kFunctions[9].english);
    struct Case { int slot, layer; std::string expected; };
    // Combo and emulation items are joined with " | ", macro items with a comma after being
    // shortened: "A Down", "<50 ms>", "A UP" become "A,50,A". Slot 2 is filled on layer 1 only, so
    // its layer 0 is still unset and gives an empty text, as slot 0 does.
    const Case cases[] = {
        {1, 0, "Left CTRL | C"}, {2, 1, "H | I"}, {2, 0, ""}, {3, 0, "A,50,A"},
        {4, 0, "(Enter)"}, {5, 0, "Next Track"}, {6, 0, "Left Double Click"}, {7, 0, fn},
        {8, 0, "Power"}, {9, 0, ""}, {10, 0, ""}, {11, 0, "A"}, {0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeAssignment(model.keys[c.slot][c.layer], kLanguageEnglish), c.expected)
            << c.slot << "/" << c.layer;
    }
}

// The information box and screen readers: the kind, then the assignment in the words of the button
// that gives it, in the language; an unset key is "Not set", a kind is never said twice.
TEST_F(ConfigurationTest, KindAndAssignmentInTheWordsOfTheButtons) {
    struct Case { int32_t kind, code; const char *english, *chinese; };
    // The kind is a plain number here so that 9, which is no kind, can stand in the table; it
    // gives an empty text in both languages. Codes without a name, such as 0 and 160, show their
    // number. An unset key ignores its code, here 43.
    const Case cases[] = {
        {KindNotSet, 43, "Not set", "未设置"},
        {KindSingle, 43, "Single A", "单键 A"},
        {KindSingle, 44, "Single S", "单键 S"},
        {KindSingle, 0, "Single unknown code 0", "单键 未知代码 0"},
        {KindSingle, 160, "Single unknown code 160", "单键 未知代码 160"},
        {KindMultimedia, 113, "Multimedia Volume Up", "多媒体键 音量加大"},
        {KindMouse, 130, "Mouse Left Click", "鼠标键 左键"},
        {KindMouse, 199, "Mouse Left Double Click", "鼠标键 左键双击"},
        {KindFunction, 150, "Function Keyboard Lock", "操控键 键盘锁"},
        {KindPower, 76, "Power Sleep", "电源键 睡眠"},
        {KindPower, 77, "Power", "电源键"},
        {9, 43, "", ""},
    };
    for (const Case& c : cases) {
        model.keys[20][1].kind = static_cast<AssignmentKind>(c.kind);
        model.keys[20][1].code = c.code;
        EXPECT_EQ(describeKindAndAssignment(model.keys[20][1], kLanguageEnglish), c.english) << c.kind << "/" << c.code;
        EXPECT_EQ(describeKindAndAssignment(model.keys[20][1], kLanguageChinese), c.chinese) << c.kind << "/" << c.code;
    }
    // For kinds with a sequence only the word for the kind is translated; the items appear as they
    // are stored. A single item gets no separator.
    setSequence(20, 1, KindCombo, {"Left CTRL", "C"});
    EXPECT_EQ(describeKindAndAssignment(model.keys[20][1], kLanguageEnglish), "Combo Left CTRL | C");
    EXPECT_EQ(describeKindAndAssignment(model.keys[20][1], kLanguageChinese), "组合键 Left CTRL | C");
    setSequence(20, 1, KindCombo, {"C"});
    EXPECT_EQ(describeKindAndAssignment(model.keys[20][1], kLanguageEnglish), "Combo C");
    setSequence(20, 1, KindMacro, {"M Down", "M UP"});
    EXPECT_EQ(describeKindAndAssignment(model.keys[20][1], kLanguageEnglish), "Macro M,M");
}

TEST_F(ConfigurationTest, MacroItemsAreShortenedOnlyWhenTheyMatchExactly) {
    struct Case { std::string item, shown; };
    // " Down" and " UP" are dropped only at the end, after some text, and when they occur once: "X
    // Down" gives "X", but " Down" and "X Down Down" stay. In angle brackets the results fit
    // dropping the first character and the last four, counted in characters and not bytes: "<1
    // ms>" has 6 and leaves "1", "<中文字>" has 5 and leaves nothing, "<ab>" has 4 and is too short.
    // "<a>b>" stays because of its inner bracket.
    const Case cases[] = {
        {"<50 ms>", "50"}, {"<1234 ms>", "1234"}, {"<>", "<>"}, {"<ab>", "<ab>"}, {"<a>b>", "<a>b>"},
        {"Down", "Down"}, {" Down", " Down"}, {"X Down", "X"}, {"X Down Down", "X Down Down"},
        {"UP", "UP"}, {" UP", " UP"}, {"X UP", "X"}, {"Left SHIFT UP", "Left SHIFT"},
        {"X UP UP", "X UP UP"}, {"中文 Down", "中文"}, {"<中文字>", ""}, {"<1 ms>", "1"},
    };
    for (const Case& c : cases) {
        setSequence(1, 0, KindMacro, {c.item});
        EXPECT_EQ(describeAssignment(model.keys[1][0], kLanguageEnglish), c.shown) << c.item;
    }
}

TEST_F(ConfigurationTest, LongMacroDescriptionIsCutAfterTheItemThatCrossesTheLimit) {
    // Items of 10 characters: after 11 of them the text has 11*10 + 10 commas = 120 characters.
    std::vector<std::string> items(11, "ABCDEFGHIJ");
    // 120 characters, a comma and the 13 of this item make 134. It still appears whole, because
    // the text is cut between items and not inside one.
    items.push_back("crossing item"); // ends at 134 characters
    items.push_back("never shown");
    setSequence(1, 0, KindMacro, items);
    const std::string text = describeAssignment(model.keys[1][0], kLanguageEnglish);
    std::string expected;
    for (int i = 0; i < 11; ++i) expected += "ABCDEFGHIJ,";
    // The marker follows the crossing item directly, without a comma, and the item after it is
    // left out.
    expected += "crossing item ... ...";
    EXPECT_EQ(text, expected);

    // Reaching 120 does not cross the limit, so no marker is added.
    items.resize(11); // exactly 120 characters: no cut
    setSequence(1, 0, KindMacro, items);
    EXPECT_EQ(describeAssignment(model.keys[1][0], kLanguageEnglish).size(), 120u);
    EXPECT_EQ(describeAssignment(model.keys[1][0], kLanguageEnglish).find("..."), std::string::npos);
}

TEST_F(ConfigurationTest, CodeDisplayNameOfUnnamedCodes) {
    // Negative codes, zero, large codes and the unnamed 160 all give the same placeholder, so a
    // caller can pass a code from a file without checking its range.
    for (int32_t code : {-1, -1000, 0, 1023, 1024, 5000, 160}) {
        EXPECT_EQ(functionCatalogue().codeDisplayName(code), "-- --") << code;
    }
    // -1 stands for "no index", for codes below the table as well as above it.
    EXPECT_EQ(functionCatalogue().vkOfCode(-3), -1);
    EXPECT_EQ(functionCatalogue().vkOfCode(4096), -1);
}

// Every part of the configuration a file or the keyboard holds makes it unequal (where a list is
// scrolled to is no part of it: ConfigurationViews). A copy is equal and independent.
TEST(ConfigurationValue, EveryEditOfTheConfigurationAndNothingElseIsADifference) {
    struct Case {
        const char* name;
        bool changes;
        std::function<void(Configuration&)> edit;
    } cases[] = {
        {"kind", true, [](Configuration& c) { c.keys[5][1].kind = KindMacro; }},
        {"code", true, [](Configuration& c) { c.keys[5][0].code = 4; }},
        {"light", true, [](Configuration& c) { c.keys[107][0].light = LightRed; }},
        {"colour", true, [](Configuration& c) { c.areaColour[3][2] = 1; }},
        {"sequence item", true, [](Configuration& c) { c.keys[9][1].sequence.appendRaw("A Down", ItemList()); }},
        {"sequence cycles", true, [](Configuration& c) { c.keys[9][1].sequence.setCycles(3); }},
        {"sequence automatic interval", true, [](Configuration& c) { c.keys[9][1].sequence.setAutoInterval(true); }},
        {"sequence delay", true, [](Configuration& c) { c.keys[9][0].sequence.setDelay(5); }},
        {"macro list", true, [](Configuration& c) { c.predefinedMacros.appendRaw("New Macro 1", ItemList()); }},
        {"combo list", true, [](Configuration& c) { c.predefinedCombos.appendRaw("New Combo 1", ItemList()); }},
        {"emulation child", true, [](Configuration& c) { c.predefinedEmulations.child(0).appendRaw("B", ItemList()); }},
    };
    for (const Case& c : cases) {
        Configuration configuration;
        // The "emulation child" case needs an item whose child list it can edit.
        configuration.predefinedEmulations.appendRaw("New Emu 1", ItemList());
        const Configuration taken = configuration;
        EXPECT_TRUE(taken == configuration) << c.name;
        c.edit(configuration);
        // The copy was taken before the edit, so it must now differ exactly when the case says so.
        EXPECT_EQ(taken == configuration, !c.changes) << c.name;
        // Matters for the "emulation child" case: a child list shared by both would show the added
        // "B" here too.
        EXPECT_EQ(taken.predefinedEmulations.child(0).count(), 0) << c.name << ": the copy is deep";
        // Copying after the edit shows that copies carry the edited part along; one left out would
        // make them unequal.
        const Configuration copy = configuration;
        EXPECT_TRUE(copy == configuration) << c.name;
    }
}

} // namespace
} // namespace zelvik
