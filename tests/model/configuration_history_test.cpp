#include "model/configuration_history.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zelvik {
namespace {

TextByLanguage named(const std::string& name) { return {name, name}; }

// A configuration with something in every part, to change from.
Configuration sample() {
    Configuration c;
    test::assignSequence(c, 30, 0, KindMacro, {"A Down", "<50 ms>", "A UP"}, 3);
    test::assignSequence(c, 31, 1, KindCombo, {"Left CTRL", "C"});
    c.keys[5][0].kind = KindSingle;
    c.keys[5][0].code = 44;
    c.predefinedMacros.appendRaw("New Macro 1", c.keys[30][0].sequence);
    c.areaColour[2] = {1, 2, 3};
    return c;
}

// Every kind of change the main window records is one step: undo gives back the configuration
// before it exactly, redo the one after it, and a second undo after a redo is the same again.
TEST(ConfigurationHistoryTest, EachKindOfStepUndoesAndRedoesExactly) {
    struct Case {
        const char* name;
        std::function<void(Configuration&)> change;
    } cases[] = {
        {"a key stored by OK", [](Configuration& c) { test::assignSequence(c, 30, 0, KindEmulation, {"H", "I"}); }},
        {"a key's code only", [](Configuration& c) { c.keys[5][0].code = 45; }},
        {"the other layer", [](Configuration& c) { c.keys[5][1].kind = KindPower; }},
        {"a key's light", [](Configuration& c) { c.keys[100][1].light = LightRed; }},
        {"a predefined list", [](Configuration& c) { c.predefinedCombos.appendRaw("New Combo 1", ItemList()); }},
        {"a predefined list's child", [](Configuration& c) { c.predefinedMacros.child(0).setCycles(9); }},
        {"the backlight colours", [](Configuration& c) { c.areaColour[1] = {9, 9, 9}; }},
        {"Clear", [](Configuration& c) { c = Configuration(); }},
        {"a key and its list together",
         [](Configuration& c) {
             test::assignSequence(c, 40, 1, KindMacro, {"B Down", "B UP"});
             c.predefinedMacros.appendRaw("New Macro 2", ItemList());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Configuration before = sample();
        Configuration after = before;
        c.change(after);
        ASSERT_FALSE(after == before);

        ConfigurationHistory history;
        ConfigurationViews views;
        ASSERT_TRUE(history.record(before, views, after, named(c.name)));
        Configuration shown = after;
        const std::optional<TextByLanguage> undone = history.undo(shown, views);
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->english, c.name);
        EXPECT_TRUE(shown == before);
        EXPECT_FALSE(history.undo(shown, views)) << "nothing more to undo";
        EXPECT_TRUE(shown == before);
        ASSERT_TRUE(history.redo(shown, views));
        EXPECT_TRUE(shown == after);
        EXPECT_FALSE(history.redo(shown, views));
        ASSERT_TRUE(history.undo(shown, views));
        EXPECT_TRUE(shown == before);
    }
}

TEST(ConfigurationHistoryTest, AnUnchangedConfigurationIsNoStepAndANewStepDropsTheUndoneOnes) {
    ConfigurationHistory history;
    ConfigurationViews views;
    Configuration c = sample();
    EXPECT_FALSE(history.record(c, views, c, named("write"))) << "writing, saving or scrolling changes nothing";
    EXPECT_FALSE(history.canUndo());

    std::vector<Configuration> states{c};
    for (int code : {50, 51, 52}) {
        Configuration next = states.back();
        next.keys[7][0].code = code;
        ASSERT_TRUE(history.record(states.back(), views, next, named(std::to_string(code))));
        states.push_back(next);
    }
    Configuration shown = states.back();
    ASSERT_TRUE(history.undo(shown, views));
    ASSERT_TRUE(history.undo(shown, views));
    EXPECT_TRUE(shown == states[1]);
    EXPECT_EQ(history.redoCount(), 2u);

    Configuration other = shown;
    other.keys[8][1].kind = KindMouse;
    ASSERT_TRUE(history.record(shown, views, other, named("other")));
    EXPECT_FALSE(history.canRedo()) << "the undone steps are gone";
    EXPECT_EQ(history.undoCount(), 2u);
    shown = other;
    EXPECT_EQ(history.undo(shown, views)->english, "other");
    EXPECT_EQ(history.undo(shown, views)->english, "50");
    EXPECT_TRUE(shown == states[0]);
}

// A step keeps only the key it changed: a thousand edits of macro keys stay small.
TEST(ConfigurationHistoryTest, AThousandKeyEditsStaySmall) {
    ConfigurationHistory history;
    ConfigurationViews views;
    Configuration c = sample();
    std::vector<std::string> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(i % 2 ? "<30 ms>" : "Left SHIFT Down");
    for (int i = 0; i < 1000; ++i) {
        Configuration next = c;
        test::assignSequence(next, 1 + i % 108, i % 2, KindMacro, rows, 1 + i % 5);
        ASSERT_TRUE(history.record(c, views, next, named("key settings L1 F3")));
        c = std::move(next);
    }
    EXPECT_EQ(history.undoCount(), 1000u);
    EXPECT_LT(history.heldBytes(), 5u * 1024 * 1024) << history.heldBytes();
    // And they all undo back to where they started.
    while (history.undo(c, views)) {}
    EXPECT_TRUE(c == sample());
}

// The views of the parts a step takes back go with them, as the window had them before the step;
// the views of parts the step did not change stay where the window has them now.
TEST(ConfigurationHistoryTest, UndoTakesBackTheViewsOfThePartsItTakesBack) {
    const Configuration before = sample();
    ConfigurationViews views;
    views.sequences[30][0].view = {9, 2, 1};
    views.predefinedMacros.view = {9, 1, 0};
    const ConfigurationViews beforeViews = views;

    Configuration after = before;
    test::assignSequence(after, 30, 0, KindMacro, {"B Down", "B UP"});
    views.sequences[30][0].view = {9, 0, 1};
    views.predefinedMacros.view = {9, 0, 0}; // scrolled only: the list is the same
    views.sequences[31][1].view = {6, 3, 3};
    ConfigurationHistory history;
    ASSERT_TRUE(history.record(before, beforeViews, after, named("key")));
    const ConfigurationViews afterViews = views;

    Configuration shown = after;
    ASSERT_TRUE(history.undo(shown, views));
    EXPECT_EQ(views.sequences[30][0].view, (ListView{9, 2, 1}));
    EXPECT_EQ(views.predefinedMacros.view, (ListView{9, 0, 0})) << "not part of the step";
    EXPECT_EQ(views.sequences[31][1].view, (ListView{6, 3, 3}));
    ASSERT_TRUE(history.redo(shown, views));
    EXPECT_EQ(views, afterViews);
}

} // namespace
} // namespace zelvik
