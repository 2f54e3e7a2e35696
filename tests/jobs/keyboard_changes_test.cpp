// What a key table write changes on the keyboard, and which changes replace keys the window never
// showed: the keyboard is written whole, so a write must not erase what the user never saw.
#include "jobs/keyboard_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvik {
namespace {

void single(Configuration& model, int slot, int layer, int32_t code) {
    model.keys[slot][layer].kind = code == 0 ? KindNotSet : KindSingle;
    model.keys[slot][layer].code = code;
}

std::vector<KeyOnLayer> keysOf(const std::vector<KeyDifference>& keys) {
    std::vector<KeyOnLayer> places;
    for (const KeyDifference& key : keys) places.push_back(key.key);
    return places;
}

using Places = std::vector<KeyOnLayer>;

TEST(KeyboardChangesTest, AWriteAddsChangesAndClearsAgainstWhatTheKeyboardHeld) {
    Configuration held, written;
    single(held, 10, 0, 43);  // kept
    single(held, 11, 0, 44);  // changed
    single(held, 12, 1, 45);  // cleared
    single(written, 10, 0, 43);
    single(written, 11, 0, 46);
    single(written, 13, 1, 47); // added
    // The kind a code is filed under is no change: the keyboard keeps the code.
    single(held, 14, 0, 110);
    held.keys[14][0].kind = KindMultimedia;
    single(written, 14, 0, 110);

    const KeyChanges changes = keyChanges(held, written);
    EXPECT_EQ(keysOf(changes.added), (Places{{13, 1}}));
    EXPECT_EQ(keysOf(changes.changed), (Places{{11, 0}}));
    EXPECT_EQ(keysOf(changes.cleared), (Places{{12, 1}}));
    EXPECT_EQ(keysOf(changes.all()), (Places{{11, 0}, {12, 1}, {13, 1}})) << "in table order";
    EXPECT_EQ(describeKeyChanges(changes, "en-US"), "On the keyboard: 1 added, 1 changed, 1 cleared.");
    EXPECT_EQ(describeKeyChanges(changes, "zh-CN"), "键盘上的变化：新增 1 个按键，更改 1 个按键，清除 1 个按键。");

    const KeyChanges none = keyChanges(held, held);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(describeKeyChanges(none, "en-US"), "Nothing changed on the keyboard: it already held these keys.");
    written = held;
    single(written, 12, 1, 0);
    EXPECT_EQ(describeKeyChanges(keyChanges(held, written), "en-US"), "On the keyboard: 1 cleared.") << "zero parts left out";
}

// The keyboard now holds A on 20, B on 21 and C on 22; the window writes none of them. Which of those
// keys the window has seen decides what the write asks about.
TEST(KeyboardChangesTest, OnlyKeysTheWindowNeitherReadNorSentAreUnseen) {
    Configuration now, toWrite;
    single(now, 20, 0, 4);
    single(now, 21, 0, 5);
    single(now, 22, 1, 6);
    single(toWrite, 21, 0, 7);  // changed
    single(toWrite, 30, 0, 8);  // added to an empty slot: replaces nothing

    Configuration readBefore; // the window read 20 as it is, and 21 held something else then
    single(readBefore, 20, 0, 4);
    single(readBefore, 21, 0, 9);
    Configuration sentBefore; // a write that may not have gone through sent 22 as it is now
    single(sentBefore, 22, 1, 6);

    struct Case {
        const char* name;
        KeyboardKnowledge known;
        Places unseen;
    } cases[] = {
        {"never read: every key it would change or clear", {}, {{20, 0}, {21, 0}, {22, 1}}},
        {"read: the keys that changed since", {readBefore, std::nullopt}, {{21, 0}, {22, 1}}},
        {"sent: the keys that hold something else", {std::nullopt, sentBefore}, {{20, 0}, {21, 0}}},
        {"read and sent: seen as either", {readBefore, sentBefore}, {{21, 0}}},
        {"read as it is now: nothing", {now, std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        const KeyChanges unseen = unseenChanges(c.known, now, toWrite);
        EXPECT_TRUE(unseen.added.empty()) << c.name;
        EXPECT_EQ(keysOf(unseen.all()), c.unseen) << c.name;
    }
}

} // namespace
} // namespace zelvik
