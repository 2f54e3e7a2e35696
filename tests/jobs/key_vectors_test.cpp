/*
 * Pins down how a key's assignment becomes a vector of numbers for the keyboard, how such a vector
 * is read back, and which values its fields can take. Item texts turn into codes through
 * ItemCodeIndex, keyVector puts the codes behind a header, decodeKeyVector turns a vector into a
 * DecodedKey, and applyDecodedKey writes that into a configuration. The texts do not survive this
 * path whole, since "A Down" and "A UP" share a code, but encoding again gives the same vector.
 * The tests work on one model, reset to its defaults before each of them.
 */
#include "jobs/key_vectors.h"

#include "model/function_catalogue.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvik {
namespace {

using Vector = std::vector<int32_t>;
using Items = std::vector<std::string>;

class KeyVectorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.resetToDefaults();
    }

    void assign(int slot, int layer, AssignmentKind kind, const Items& items, int32_t cycles = 1, bool automatic = false,
                int32_t delay = 30) {
        test::assignSequence(model, slot, layer, kind, items, cycles, automatic);
        model.keys[slot][layer].sequence.setDelay(delay);
    }

    Vector vectorOf(int slot, int layer) { return keyVector(model.keys[slot][layer], ItemCodeIndex()); }

    Items itemsOf(const ItemList& list) { return list.items(); }

    Configuration model;
};

TEST_F(KeyVectorsTest, ItemCodes) {
    const ItemCodeIndex codes;
    struct Case { const char* item; int32_t code; };
    // The text must match exactly, in case and spacing: "A Down" gives 43, while "A up" and "A
    // Down" give 0. Delays are read as a leading number: "<12ab ms>" gives 12, and one too large
    // for 32 bits stops at 2147483647.
    const Case cases[] = {
        {"A", 43}, {"A Down", 43}, {"A UP", 43}, {"a", 0}, {"A up", 0}, {"A  Down", 0},
        {"ENTER", 54}, {"(Enter) Down", 107}, {"Left SHIFT UP", 55}, {"Sleep", 0} /* the virtual key wins */,
        {"Power", 77}, {"Left Double Click", 199}, {"FN", 156}, {"-- --", 0}, {"", 0},
        {"<50 ms>", 50}, {"<1500 ms>", 1500}, {"< 7 ms>", 7}, {"<x ms>", 0}, {"ms>", 0}, {"<12ab ms>", 12},
        {"<99999999999 ms>", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(codes.code(c.item), c.code) << c.item;
}

TEST_F(KeyVectorsTest, VectorsOfEveryKind) {
    assign(1, 0, KindCombo, {"Left CONTROL", "C"});
    assign(2, 0, KindMacro, {"X Down", "<50 ms>", "X UP"}, 2, false);
    assign(3, 0, KindMacro, {"X Down", "X UP"}, 4, true);
    assign(4, 1, KindEmulation, {"H", "I", "!"}, 1, false, 30);
    // Code 199, the double click, does not appear in the vector itself: it goes out as 130 twice,
    // {0, 2, 130, 130}.
    model.keys[5][0].kind = KindSingle;
    model.keys[5][0].code = 199;
    model.keys[6][0].kind = KindMultimedia;
    model.keys[6][0].code = 110;
    model.keys[7][0].kind = static_cast<AssignmentKind>(12); // damaged file: sent as a single code
    model.keys[7][0].code = 44;
    model.keys[8][0].kind = static_cast<AssignmentKind>(-2);
    assign(9, 0, KindMacro, {"X Down", "<10 ms>", "X UP", "<20 ms>"}, 1, false);

    struct Case { int slot, layer; Vector expected; };
    // The first number selects the layout: 0 is followed by a count and codes; 1 by delay, count
    // and codes; 2 by loop count, a flag for automatic interval, step count and steps. With the
    // flag at 0, delays stand between the steps and the step count leaves them out, so slot 2
    // counts 2 for 57, 50, 57. An item without a code, as "!" in slot 4, keeps its place as 0.
    const Case cases[] = {
        {1, 0, {0, 2, 67, 58}},
        {2, 0, {2, 2, 0, 2, 57, 50, 57}},
        {3, 0, {2, 4, 1, 2, 57, 57}},
        {4, 1, {1, 30, 3, 48, 36, 0}},
        {5, 0, {0, 2, 130, 130}},
        {6, 0, {0, 1, 110}},
        {7, 0, {0, 1, 44}},
        {8, 0, {}},
        {10, 0, {}},
        {9, 0, {2, 1, 0, 2, 57, 10, 57, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(vectorOf(c.slot, c.layer), c.expected) << "slot " << c.slot;
}

TEST_F(KeyVectorsTest, DecodesSingleCodesByRange) {
    struct Case { Vector v; int32_t kind; int32_t code; };
    // With one code, the kind comes from the code's range. The pair 130, 130 is folded back into
    // 199, now as KindMouse and not as the KindSingle it may have been sent from. Code 0 still
    // makes a single key, whereas a count of 0 means not set.
    const Case cases[] = {
        {{0, 1, 110}, KindMultimedia, 110}, {{0, 1, 125}, KindMultimedia, 125}, {{0, 1, 130}, KindMouse, 130},
        {{0, 1, 140}, KindFunction, 140},   {{0, 1, 76}, KindPower, 76},         {{0, 1, 4}, KindSingle, 4},
        {{0, 1, 199}, KindSingle, 199},     {{0, 2, 130, 130}, KindMouse, 199},  {{0, 1, 0}, KindSingle, 0},
    };
    for (const Case& c : cases) {
        const DecodedKey key = decodeKeyVector(c.v);
        EXPECT_EQ(key.kind, c.kind) << c.v[2];
        EXPECT_TRUE(key.setsCode);
        EXPECT_EQ(key.code, c.code);
        EXPECT_FALSE(key.setsSequence);
    }
}

TEST_F(KeyVectorsTest, DecodesSequences) {
    DecodedKey combo = decodeKeyVector(Vector{0, 2, 67, 58});
    EXPECT_EQ(combo.kind, KindCombo);
    EXPECT_EQ(itemsOf(combo.sequence), (Items{"Left CONTROL", "C"}));

    DecodedKey macro = decodeKeyVector(Vector{2, 2, 0, 2, 57, 50, 57});
    EXPECT_EQ(macro.kind, KindMacro);
    EXPECT_EQ(itemsOf(macro.sequence), (Items{"X", "<50 ms>", "X"}));
    EXPECT_EQ(macro.sequence.cycles(), 2);
    EXPECT_FALSE(macro.sequence.autoInterval());
    EXPECT_EQ(macro.sequence.delay(), 30);

    // Flag 1 means that no delays follow, so the three numbers are three steps; with flag 0, 58
    // would be read as a delay.
    DecodedKey automatic = decodeKeyVector(Vector{2, 5, 1, 3, 57, 58, 59});
    EXPECT_EQ(itemsOf(automatic.sequence), (Items{"X", "C", "V"}));
    EXPECT_TRUE(automatic.sequence.autoInterval());
    EXPECT_EQ(automatic.sequence.cycles(), 5);

    DecodedKey emulation = decodeKeyVector(Vector{1, 45, 2, 48, 999});
    EXPECT_EQ(emulation.kind, KindEmulation);
    EXPECT_EQ(itemsOf(emulation.sequence), (Items{"H", "-- --"}));
    EXPECT_EQ(emulation.sequence.delay(), 45);

}

// A sequence read back shows its kind's rows, scrolled to its last row as appending them one by one
// leaves it; after a read, only the keys read with a sequence take such views.
TEST_F(KeyVectorsTest, ReadBackSequencesShowTheirLastRow) {
    std::vector<int32_t> many{0, 12};
    for (int i = 0; i < 12; ++i) many.push_back(43);
    const DecodedKey longCombo = decodeKeyVector(many);
    const ListViewTree combo = readBackViews(longCombo.kind, longCombo.sequence);
    // Six rows, scrolled by 6, with row 5 of those shown: 6 + 5 is 11, the last of twelve rows
    // counted from 0. The macro below has nine rows for three items, so it is not scrolled and
    // ends on row 2.
    EXPECT_EQ(combo.view, (ListView{6, 6, 5}));
    ASSERT_EQ(combo.children.size(), 12u);
    EXPECT_EQ(combo.children[11], ListViewTree(6));

    const DecodedKey macro = decodeKeyVector(Vector{2, 2, 0, 2, 57, 50, 57});
    const ListViewTree macroViews = readBackViews(macro.kind, macro.sequence);
    EXPECT_EQ(macroViews.view, (ListView{9, 0, 2}));
    EXPECT_EQ(readBackViews(KindEmulation, ItemList()), ListViewTree(9));

    Configuration read;
    read.keys[3][1].kind = KindMacro;
    read.keys[3][1].sequence = macro.sequence;
    read.keys[4][0].kind = KindSingle;
    ConfigurationViews views;
    // Both keys start with a view that neither kind produces, so a replaced view can be told from
    // a kept one.
    views.sequences[4][0].view = {5, 2, 1};
    views.sequences[3][1].view = {5, 2, 1};
    showReadBack(read, views);
    EXPECT_EQ(views.sequences[3][1], macroViews);
    EXPECT_EQ(views.sequences[4][0].view, (ListView{5, 2, 1})) << "a key read without a sequence keeps its view";
}

TEST_F(KeyVectorsTest, UntrustedVectorsNeverReadPastTheirEnd) {
    struct Case { const char* name; Vector v; int32_t kind; size_t items; };
    // The count in a vector is bounded by the numbers that are there: 1000000 with two codes gives
    // two items. A macro with delays takes 43, 10 and 44 as three items. A header whose codes have
    // run out stays a macro with no items, whereas a stated count of 0 or less makes the key not
    // set.
    const Case cases[] = {
        {"empty", {}, KindNotSet, 0},
        {"plain none", {0, 0}, KindNotSet, 0},
        {"plain negative", {0, -5, 1}, KindNotSet, 0},
        {"continuous none", {1, 30, 0}, KindNotSet, 0},
        {"macro none", {2, 1, 0, 0}, KindNotSet, 0},
        {"unknown kind", {7, 1, 1, 1}, KindNotSet, 0},
        {"plain count past end", {0, 1000000, 43, 44}, KindCombo, 2},
        {"continuous count past end", {1, 30, 50, 43}, KindEmulation, 1},
        {"macro codes past end", {2, 1, 1, 9999, 43}, KindMacro, 1},
        {"macro delays past end", {2, 1, 0, 9999, 43, 10, 44}, KindMacro, 3},
        {"macro header only", {2, 1, 0, 3}, KindMacro, 0},
    };
    for (const Case& c : cases) {
        const DecodedKey key = decodeKeyVector(c.v);
        EXPECT_EQ(key.kind, c.kind) << c.name;
        EXPECT_EQ(static_cast<size_t>(key.sequence.count()), c.items) << c.name;
    }
}

TEST_F(KeyVectorsTest, EveryKindRoundTripsThroughItsVector) {
    assign(1, 0, KindCombo, {"Left CONTROL", "Left Alt", "DEL"});
    assign(2, 1, KindMacro, {"A Down", "<120 ms>", "A UP", "<5 ms>", "B Down"}, 3, false);
    assign(3, 0, KindEmulation, {"H", "E", "L", "L", "O"}, 1, false, 80);
    model.keys[4][1].kind = KindPower;
    model.keys[4][1].code = 77;

    Configuration readBack = model;
    readBack.resetToDefaults();
    const ItemCodeIndex codes;
    for (auto [slot, layer] : {std::pair{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}}) {
        const Vector v = keyVector(model.keys[slot][layer], codes);
        // Slot 5 was not assigned, so its vector is empty; {0, 0} is decoded in its place and has
        // to lead back to an empty vector.
        applyDecodedKey(readBack.keys[slot][layer], decodeKeyVector(v.empty() ? Vector{0, 0} : v));
        EXPECT_EQ(readBack.keys[slot][layer].kind, std::max<int32_t>(model.keys[slot][layer].kind, 0)) << slot;
        EXPECT_EQ(keyVector(readBack.keys[slot][layer], codes), v) << slot;
    }
    EXPECT_EQ(itemsOf(readBack.keys[2][1].sequence), (Items{"A", "<120 ms>", "A", "<5 ms>", "B"}));
    EXPECT_EQ(describeAssignment(readBack.keys[4][1], kLanguageEnglish), "Power");
}

TEST_F(KeyVectorsTest, NotSetKeepsPreviousCodeAndSequence) {
    assign(10, 0, KindCombo, {"A"});
    model.keys[10][0].code = 77;
    // A vector without codes changes the kind alone, so the code 77 and the old sequence are still
    // there if the key is set again.
    applyDecodedKey(model.keys[10][0], decodeKeyVector(Vector{0, 0}));
    EXPECT_EQ(model.keys[10][0].kind, KindNotSet);
    EXPECT_EQ(model.keys[10][0].code, 77);
    EXPECT_EQ(itemsOf(model.keys[10][0].sequence), (Items{"A"}));
}

// A loop count or a delay that does not fit its field in the keyboard's record is named with the
// field, by key; the edges fit, and what is never sent (the delay after the last step, the delays of
// a macro with automatic interval, the interval of an emulation without keys) never counts.
TEST_F(KeyVectorsTest, ValuesOutsideTheirFieldsAreNamedByKeyAndField) {
    struct Case {
        const char* name;
        AssignmentKind kind;
        Items items;
        int32_t cycles;
        bool automatic;
        int32_t delay;
        std::vector<KeyOverLimit> expected; // slot 20 on layer 1
        const char* english;                // the first one's description
        const char* chinese;
    };
    const Items delayed{"A Down", "<65536 ms>", "A UP"};
    // The expected entries read key, kind, value, largest value, field. A loop count of 255 passes
    // and 256 does not; -1 is out at the lower end, though its entry still carries 255.
    const Case cases[] = {
        {"cycles 255", KindMacro, {"A Down"}, 255, false, 30, {}, "", ""},
        {"cycles 256", KindMacro, {"A Down"}, 256, false, 30, {{{20, 1}, KindMacro, 256, 255, KeyField::LoopCount}},
         "a macro loop count of 256, which must be 0 to 255", "宏键的循环次数为 256，只能是 0 到 255"},
        {"cycles -1", KindMacro, {"A Down"}, -1, true, 30, {{{20, 1}, KindMacro, -1, 255, KeyField::LoopCount}},
         "a macro loop count of -1, which must be 0 to 255", "宏键的循环次数为 -1，只能是 0 到 255"},
        {"delay 65535", KindMacro, {"A Down", "<65535 ms>", "A UP"}, 1, false, 30, {}, "", ""},
        {"delay 65536", KindMacro, delayed, 1, false, 30, {{{20, 1}, KindMacro, 65536, 65535, KeyField::Delay}},
         "a macro delay of 65536 ms, which must be 0 to 65535 ms", "宏键有 65536 ms 的延时，只能是 0 到 65535 ms"},
        {"a delay past the last step", KindMacro, {"A Down", "<1 ms>", "A UP", "<99999 ms>"}, 1, false, 30, {}, "", ""},
        {"automatic interval sends no delays", KindMacro, delayed, 1, true, 30, {}, "", ""},
        {"emulation delay 65535", KindEmulation, {"A"}, 1, false, 65535, {}, "", ""},
        {"emulation delay 65536", KindEmulation, {"A"}, 1, false, 65536,
         {{{20, 1}, KindEmulation, 65536, 65535, KeyField::EmulationDelay}},
         "an emulation delay of 65536 ms, which must be 0 to 65535 ms", "模拟击键的延时为 65536 ms，只能是 0 到 65535 ms"},
        {"an emulation without keys", KindEmulation, {}, 1, false, -5, {}, "", ""},
        {"a combination has no such fields", KindCombo, {"A"}, 300, false, 70000, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.resetToDefaults();
        assign(20, 1, c.kind, c.items, c.cycles, c.automatic, c.delay);
        EXPECT_EQ(keyOverLimit(model, {20, 1}), c.expected);
        EXPECT_EQ(keysOverLimit(model), c.expected);
        if (c.expected.empty()) continue;
        EXPECT_EQ(describeKeyOverLimit(c.expected.front(), "en-US"), c.english);
        EXPECT_EQ(describeKeyOverLimit(c.expected.front(), "zh-CN"), c.chinese);
    }

    // A key over its content limit and out of a field is named for both, content first.
    std::vector<std::string> long_(129, "<70000 ms>");
    // Keys at the even places and delays between them: 65 times "B" and 64 delays of 70000 ms. The
    // key is named once for Delay however many delays are out of range, after the entry for its
    // content, 257 against 255.
    for (size_t i = 0; i < long_.size(); i += 2) long_[i] = "B";
    assign(7, 0, KindMacro, long_, 1, false);
    EXPECT_EQ(keyOverLimit(model, {7, 0}), (std::vector<KeyOverLimit>{{{7, 0}, KindMacro, 257, 255},
                                                                      {{7, 0}, KindMacro, 70000, 65535, KeyField::Delay}}));
    EXPECT_TRUE(keyOverLimit(model, {0, 2}).empty()) << "a layer out of range";
}

TEST_F(KeyVectorsTest, BacklightValuesInAreaOrder) {
    // Three numbers per area, areas 1 to 3 in turn. Hence 4, 5, 6 end up in areaColour[2], while
    // areaColour[0] is not among the nine values and stays at zero.
    const std::array<int32_t, 9> values = backlightValues(model);
    EXPECT_EQ(values, (std::array<int32_t, 9>{0, 137, 225, 0, 144, 73, 161, 72, 117}));
    applyBacklightValues(model, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(model.areaColour[2], (std::array<int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(model.areaColour[0], (std::array<int32_t, 3>{0, 0, 0}));
}

} // namespace
} // namespace zelvik
