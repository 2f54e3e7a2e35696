#include "editor/key_tester.h"

#include "hwi/linux/virtual_key_map.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zelvik {
namespace {

constexpr int x11(int evdevCode) { return evdevCode + 8; }

// Every key of the drawing is reached by the scan code of its key, and each scan code reaches at
// most one key; the keys the drawing tells apart by side or block stay apart.
TEST(KeyTesterTest, EveryDrawnKeyHasItsScanCode) {
    std::map<int, std::set<int>> codesBySlot;
    for (const EvdevKeyMapping& m : evdevKeyTable()) {
        if (const int slot = KeyTester::slotOfScanCode(x11(m.evdevCode))) codesBySlot[slot].insert(m.evdevCode);
    }
    int drawn = 0;
    for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        if (!KeyLayout::isDrawn(slot)) {
            EXPECT_EQ(codesBySlot.count(slot), 0u) << "slot " << slot << " has no key on the drawing";
            continue;
        }
        ++drawn;
        EXPECT_EQ(codesBySlot[slot].size(), 1u) << "slot " << slot << " (" << KeyLayout::label(slot) << ")";
    }
    EXPECT_EQ(drawn, 104);

    struct Case {
        int evdevCode;
        const char* label;
    } cases[] = {
        {KEY_ENTER, "Enter"},     {KEY_KPENTER, "KPEnter"},  {KEY_LEFTSHIFT, "Shift"}, {KEY_RIGHTSHIFT, "Shift"},
        {KEY_LEFTCTRL, "Ctrl"},   {KEY_RIGHTCTRL, "Ctrl"},   {KEY_F, "F"},            {KEY_ESC, "Esc"},
    };
    std::set<int> slots;
    for (const Case& c : cases) {
        const int slot = KeyTester::slotOfScanCode(x11(c.evdevCode));
        ASSERT_NE(slot, 0) << c.evdevCode;
        EXPECT_EQ(KeyLayout::label(slot), c.label) << c.evdevCode;
        EXPECT_TRUE(slots.insert(slot).second) << c.evdevCode << " shares its key with another";
    }
    EXPECT_NE(KeyTester::nameOfScanCode(x11(KEY_LEFTSHIFT), ""), KeyTester::nameOfScanCode(x11(KEY_RIGHTSHIFT), ""));
    EXPECT_EQ(KeyTester::slotOfScanCode(x11(KEY_PLAYPAUSE)), 0) << "a media key has no place on the drawing";
    EXPECT_EQ(KeyTester::slotOfScanCode(0), 0);
}

// The list keeps the last events in order with the time since the one before, from the clock;
// keys are held while down and stay seen; repeats of a held key are not listed.
TEST(KeyTesterTest, TheListShowsTheLastEventsWithTheirDelays) {
    std::chrono::steady_clock::duration now{std::chrono::seconds(5)};
    KeyTester tester([&] { return now; });
    const int f = KeyTester::slotOfScanCode(x11(KEY_F));
    EXPECT_EQ(tester.keyEvent(x11(KEY_F), true, false), f);
    EXPECT_TRUE(tester.held(f));
    now += std::chrono::milliseconds(40);
    tester.keyEvent(x11(KEY_F), true, true); // the key repeats while held
    EXPECT_TRUE(tester.lastWasRepeat());
    now += std::chrono::milliseconds(40);
    tester.keyEvent(x11(KEY_F), true, false); // as X11 repeats with detectable auto-repeat: no release
    EXPECT_TRUE(tester.lastWasRepeat());
    now += std::chrono::milliseconds(40);
    tester.keyEvent(x11(KEY_F), false, false);
    EXPECT_FALSE(tester.held(f));
    EXPECT_TRUE(tester.seen(f));
    now += std::chrono::milliseconds(7);
    tester.keyEvent(x11(KEY_KPENTER), true, false);
    now += std::chrono::milliseconds(3);
    tester.keyEvent(x11(KEY_ENTER), true, false);
    tester.keyEvent(x11(KEY_PLAYPAUSE), true, false, "Media Play");
    tester.keyEvent(999, false, false, "");
    tester.keyEvent(998, true, false, "Launch7");
    now += std::chrono::milliseconds(1);
    tester.otherEvent("Left button", true);
    EXPECT_EQ(tester.listText("en-US"), "(Enter) down  7 ms\r\n"
                                        "ENTER down  3 ms\r\n"
                                        "Play/Pause Media down  0 ms\r\n"
                                        "scan code 999 up  0 ms\r\n"
                                        "Launch7 down  0 ms\r\n"
                                        "Left button down  1 ms\r\n")
        << "the first events fell off the list; names are the catalogue's, else the platform's";
    EXPECT_EQ(tester.events().front().sincePrevious, 7);
    EXPECT_EQ(tester.listText("zh-CN").substr(0, 20), "(Enter) 按下  7 ms");
    EXPECT_FALSE(tester.seen(0));
}

// A held key's release is listed with the whole hold before it, whether the display repeated the key
// meanwhile (marked as repeats, or as presses of a key still down) or not.
TEST(KeyTesterTest, AReleaseIsListedWithTheWholeHold) {
    for (const int holdMs : {300, 1200, 5000}) {
        for (const bool repeats : {false, true}) {
            SCOPED_TRACE(std::to_string(holdMs) + (repeats ? " ms with repeats" : " ms without repeats"));
            std::chrono::steady_clock::duration now{std::chrono::seconds(5)};
            KeyTester tester([&] { return now; });
            tester.keyEvent(x11(KEY_A), true, false);
            for (int t = 250; repeats && t < holdMs; t += 40) {
                now = std::chrono::seconds(5) + std::chrono::milliseconds(t);
                tester.keyEvent(x11(KEY_A), true, t % 80 == 0);
            }
            now = std::chrono::seconds(5) + std::chrono::milliseconds(holdMs);
            tester.keyEvent(x11(KEY_A), false, false);
            ASSERT_EQ(tester.events().size(), 2u);
            EXPECT_EQ(tester.events().back().sincePrevious, holdMs);
        }
    }
}

// With the caps of a layout the drawing shows, a key is listed by what it types there when that
// differs from its own label; role keys and keys whose symbol is their label keep their names.
TEST(KeyTesterTest, KeysAreListedByTheirCapsOnTheLayoutShown) {
    KeyTester tester([] { return std::chrono::steady_clock::duration{}; });
    KeyCaps german;
    german.set(KeyTester::slotOfScanCode(x11(KEY_Y)), {"Z", "", false, false});
    german.set(KeyTester::slotOfScanCode(x11(KEY_1)), {"1", "!", false, false});
    german.set(KeyTester::slotOfScanCode(x11(KEY_GRAVE)), {"^", "°", true, false});
    tester.setCaps(german);
    for (int key : {KEY_Y, KEY_1, KEY_GRAVE, KEY_T, KEY_LEFTSHIFT}) tester.keyEvent(x11(key), true, false);
    std::vector<std::string> names;
    for (const KeyTester::Event& e : tester.events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Z", "1", "^", "T", "Left SHIFT"}));
}

} // namespace
} // namespace zelvik
