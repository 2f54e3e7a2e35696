// A macro recorded in the editor is what the keyboard keeps: recorded from hook events with a set
// clock, edited, assigned with OK, written to the simulated keyboard and read back, it holds the
// same key codes in the same order, the same delays to the millisecond and the same cycles.
#include "editor/key_settings_editor.h"
#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/device_jobs.h"
#include "jobs/key_vectors.h"
#include "tests/editor/editor_test_support.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

using test::Page;
using test::Rows;
using test::tabId;
namespace vk = test::vk;

// The keyboard keeps no direction: read-back rows name the keys alone.
Rows withoutDirection(const Rows& rows) {
    Rows out;
    for (std::string row : rows) {
        for (std::string_view suffix : {" Down", " UP"}) {
            if (row.size() > suffix.size() && row.ends_with(suffix)) row.resize(row.size() - suffix.size());
        }
        out.push_back(row);
    }
    return out;
}

class MacroRoundTripTest : public test::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        ASSERT_TRUE(device->open());
    }
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
};

TEST_F(MacroRoundTripTest, TheKeyboardGivesBackWhatTheEditorShowed) {
    struct Case {
        const char* name;
        int slot;
        int layer;
        bool automatic;
        const char* cycles;
        Rows shown;
    };
    const Case cases[] = {
        {"recorded delays, edited",
         30,
         0,
         false,
         "3",
         {"A Down", "<120 ms>", "A UP", "<2500 ms>", "B Down", "<45 ms>", "Mouse Key Left", "<0 ms>",
          "Mouse Key Left", "<0 ms>", "B UP"}},
        {"automatic interval",
         107,
         1,
         true,
         "250",
         {"A Down", "A UP", "B Down", "Mouse Key Left", "Mouse Key Left", "B UP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key.slot = c.slot;
        key.layer = c.layer;
        KeySettingsEditor& e = open();
        e.click(tabId(Page::Macro));
        e.click(keyid::MacroNew);
        e.click(0);
        if (c.automatic) e.click(keyid::AutoInterval);
        e.loopEditChanged(c.cycles);
        e.click(keyid::MacroRecord);
        tap(vk::A, 1000, 1120.9);
        tap(vk::B, 1300, 1345.2);
        e.click(0);
        if (!c.automatic) {
            // Lengthen the pause between A and B past one byte, as the user may.
            e.click(241 + 3);
            e.click(keyid::DelayEdit);
            e.setDelayEditText("2500");
            e.click(keyid::DelayEdit);
        }
        // A left click before B's release.
        const int32_t last = e.macroRecord().count() - 1 - e.recordViews(Page::Macro).view.start;
        ASSERT_TRUE(e.rightClick(241 + last));
        e.menuCommand(keyid::LeftClick);
        const Rows shown = e.macroRecord().items();
        EXPECT_EQ(shown, c.shown);
        e.click(keyid::Ok);
        ASSERT_EQ(model.keys[c.slot][c.layer].kind, KindMacro);

        ASSERT_EQ(runWriteKeys(model, *device, nullptr).outcome, JobOutcome::Succeeded) << "the keyboard holds what was written";
        ReadAllResult read;
        ASSERT_TRUE(runReadAll(model, *device, nullptr, read));
        Configuration back = model;
        back.resetToDefaults();
        read.applyTo(back);

        ASSERT_EQ(back.keys[c.slot][c.layer].kind, KindMacro);
        const ItemList& sequence = back.keys[c.slot][c.layer].sequence;
        EXPECT_EQ(sequence.items(), withoutDirection(shown));
        EXPECT_EQ(sequence.cycles(), std::stoi(c.cycles));
        EXPECT_EQ(sequence.autoInterval(), c.automatic);
        // The codes and delays the keyboard was given are those it gives back.
        const ItemCodeIndex codes;
        EXPECT_EQ(keyVector(back.keys[c.slot][c.layer], codes), keyVector(model.keys[c.slot][c.layer], codes));
        // Nothing else was assigned.
        EXPECT_EQ(back.keys[c.slot][1 - c.layer].kind, KindNotSet);
        editor.reset();
    }
}

} // namespace
} // namespace zelvik
