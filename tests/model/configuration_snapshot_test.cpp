/*
 * Takes a ConfigurationSnapshot of a fresh ConfigurationModel, applies one edit to the model and
 * asks the snapshot whether it still matches. A table supplies the edits, each with a flag saying
 * whether it must count as a change. As the snapshot is taken before the edit, a mismatch also
 * shows that it keeps its own values and does not look back into the model.
 */
#include "model/configuration_snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace zelvik {
namespace {

// Every part of the configuration a file or the keyboard holds counts as a change; the language,
// the shown layer and where a list is scrolled to do not.
TEST(ConfigurationSnapshotTest, EveryEditOfTheConfigurationAndNothingElseIsAChange) {
    struct Case {
        const char* name;
        bool changes;
        std::function<void(ConfigurationModel&)> edit;
    } cases[] = {
        {"kind", true, [](ConfigurationModel& m) { m.keyKind[5][1] = KindMacro; }},
        {"code", true, [](ConfigurationModel& m) { m.keyCode[5][0] = 4; }},
        {"light", true, [](ConfigurationModel& m) { m.keyLight[107][0] = LightRed; }},
        {"colour", true, [](ConfigurationModel& m) { m.areaColour[3][2] = 1; }},
        {"sequence item", true, [](ConfigurationModel& m) { m.keySequence[9][1].setItemAt(0, "A Down"); }},
        {"sequence cycles", true, [](ConfigurationModel& m) { m.keySequence[9][1].setCycles(3); }},
        {"sequence delay", true, [](ConfigurationModel& m) { m.keySequence[9][0].setDelay(5); }},
        {"macro list", true, [](ConfigurationModel& m) { m.predefinedMacros.setItemAt(0, "New Macro 1"); }},
        {"combo list", true, [](ConfigurationModel& m) { m.predefinedCombos.setItemAt(0, "New Combo 1"); }},
        {"emulation child", true, [](ConfigurationModel& m) { m.predefinedEmulations.child(0).setItemAt(0, "B"); }},
        {"language", false, [](ConfigurationModel& m) { m.language = kLanguageEnglish; }},
        {"layer and key", false,
         [](ConfigurationModel& m) {
             m.currentLayer = 1;
             m.currentKey = 7;
         }},
        {"scrolled", false,
         [](ConfigurationModel& m) {
             // Both calls move only the view over a list; its items stay as they were.
             m.keySequence[9][1].setViewStart(4);
             m.predefinedMacros.setCursor(2);
         }},
    };
    for (const Case& c : cases) {
        ConfigurationModel model;
        // The "emulation child" case edits child(0), so the list needs an item before the snapshot
        // is taken.
        model.predefinedEmulations.setItemAt(0, "New Emu 1");
        const ConfigurationSnapshot taken(model);
        EXPECT_TRUE(taken.matches(model)) << c.name;
        c.edit(model);
        EXPECT_EQ(taken.matches(model), !c.changes) << c.name;
        // A snapshot taken after the edit must match again, so the edited value is stored and not
        // just noticed.
        EXPECT_TRUE(ConfigurationSnapshot(model).matches(model)) << c.name;
    }
}

} // namespace
} // namespace zelvik
