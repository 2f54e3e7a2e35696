/*
 * Checks the tables that connect three things: an index for each key or function, the hardware
 * code the keyboard uses for it, and its name. The shared functionCatalogue() is read directly
 * through its maps and arrays and also through the lookups built on them, which turn codes into
 * names, event texts or button words. Input that has no entry must give a fixed placeholder or an
 * empty text. The ranges that sort codes into function groups are tested as well, and the button
 * words must agree with them.
 */
#include "model/function_catalogue.h"

#include "model/key_layout.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

class FunctionCatalogueTest : public ::testing::Test {};

TEST_F(FunctionCatalogueTest, TablesHaveTheirSizesAndAreBuiltOnce) {
    EXPECT_EQ(functionCatalogue().keyNameByVk.size(), 234u);
    // The same address twice means that the accessor hands out one shared object and does not
    // build a new one per call.
    EXPECT_EQ(&functionCatalogue(), &functionCatalogue());
    EXPECT_EQ(functionCatalogue().keyNameByVk.at(21), "IME Hangul mode");
    EXPECT_EQ(functionCatalogue().keyNameByVk.at(25), "IME Kanji mode");
    EXPECT_EQ(functionCatalogue().keyNameByVk.at(220), "\\");
    // The map is ordered by index, so its last entry is the highest index that has a name.
    EXPECT_EQ(functionCatalogue().keyNameByVk.rbegin()->first, 455);

    // Building again gives the same tables.
    const FunctionCatalogue again;
    EXPECT_EQ(again.keyNameByVk, functionCatalogue().keyNameByVk);
    EXPECT_EQ(again.hwCodeByVk, functionCatalogue().hwCodeByVk);
    EXPECT_EQ(again.vkByHwCode, functionCatalogue().vkByHwCode);
}

TEST_F(FunctionCatalogueTest, HardwareCodesAndTheirInverse) {
    // The two directions mark a missing entry differently: 1023 in vkByHwCode, 0 in hwCodeByVk.
    EXPECT_EQ(functionCatalogue().vkByHwCode[0], 1023);
    EXPECT_EQ(functionCatalogue().vkByHwCode[77], 333);
    EXPECT_EQ(functionCatalogue().hwCodeByVk[95], 0);  // "Sleep" the virtual key
    EXPECT_EQ(functionCatalogue().hwCodeByVk[332], 76); // "Sleep" the keyboard's power function
    EXPECT_EQ(functionCatalogue().hwCodeByVk[999], 0);
    // The two Enter keys have an index and a code each: 269 with 107, and 13 with 54.
    EXPECT_EQ(functionCatalogue().hwCodeByVk[269], 107);
    EXPECT_EQ(functionCatalogue().hwCodeByVk[13], 54);

    // Every named hardware code maps back to an index with that code, and every index with a code
    // has a name.
    int codes = 0;
    for (int32_t vk = 0; vk < kCatalogueSize; ++vk) {
        const int32_t hw = functionCatalogue().hwCodeByVk[vk];
        if (hw == 0) continue;
        ++codes;
        // This also rules out two indexes with the same code: vkByHwCode keeps one index per code,
        // so the other would fail here.
        EXPECT_EQ(functionCatalogue().vkByHwCode[hw], vk) << "hardware code " << hw;
        EXPECT_TRUE(functionCatalogue().keyNameByVk.count(vk)) << "index " << vk;
    }
    // The sum is 160, which fits the codes 1 to 107, 108 to 159 and the single 199.
    EXPECT_EQ(codes, 107 + 52 + 1);
    // The keys of the layout send what the catalogue lists for their hardware code.
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        if (!KeyLayout::isDrawn(s)) continue;
        EXPECT_NE(functionCatalogue().vkByHwCode[KeyLayout::hardwareCode(s)], 1023) << "slot " << s;
    }
}

TEST_F(FunctionCatalogueTest, NamesOfHardwareCodes) {
    struct Case { int32_t code; const char* name; };
    // These are the key names, not the words on the buttons: 75 is "Wake Up" here, while codeWords
    // gives "Wake".
    const Case cases[] = {
        {107, "(Enter)"}, {199, "Left Double Click"}, {77, "Power"}, {75, "Wake Up"}, {76, "Sleep"},
        {0, "-- --"}, {1, "ESC"}, {29, "Q"}, {41, "\\"}, {105, "(-)"}, {108, "Next track"},
        {159, "Programmable Keyboard"}, {160, "-- --"}, {-1, "-- --"},
    };
    for (const Case& c : cases) EXPECT_EQ(functionCatalogue().codeDisplayName(c.code), c.name) << c.code;
}

TEST_F(FunctionCatalogueTest, EventNames) {
    struct Case { int32_t code; bool direction; const char* name; };
    // The number is an index here, not a hardware code: 13 is ENTER, whose hardware code is 54.
    // Adding 512 marks the release, so 525 gives "ENTER UP". Without the direction only the name
    // is left, and an added 1024 does not disturb it. Index 7 has no name and gets the placeholder
    // without a suffix.
    const Case cases[] = {
        {13, true, "ENTER Down"}, {13 + 512, true, "ENTER UP"}, {13 + 512, false, "ENTER"},
        {269, true, "(Enter) Down"}, {269 + 512, true, "(Enter) UP"}, {7, true, "-- --"},
        {7 + 512, true, "-- --"}, {65 + 1024, false, "A"}, {455, true, "Left Double Click Down"},
    };
    for (const Case& c : cases) EXPECT_EQ(functionCatalogue().eventName(c.code, c.direction), c.name) << c.code;
}

// A code as the key settings window words it: its button's words, else the key's name.
TEST_F(FunctionCatalogueTest, CodesInTheWordsOfTheirButtons) {
    struct Case { int32_t code; const char *english, *chinese; };
    // Covers all three sources in turn: button words for 113, the key's name for 43, which is the
    // same in both languages, and the number itself for codes with neither.
    const Case cases[] = {
        {113, "Volume Up", "音量加大"},     {130, "Left Click", "左键"},   {199, "Left Double Click", "左键双击"},
        {126, "Move Left", "左移"},         {75, "Wake", "唤醒"},          {150, "Keyboard Lock", "键盘锁"},
        {125, "WWW Favorites", "收藏夹"},  {43, "A", "A"},                {107, "(Enter)", "(Enter)"},
        {67, "Left CONTROL", "Left CONTROL"}, {0, "unknown code 0", "未知代码 0"},
        {160, "unknown code 160", "未知代码 160"}, {-1, "unknown code -1", "未知代码 -1"},
        {5000, "unknown code 5000", "未知代码 5000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(functionCatalogue().codeWords(c.code, kLanguageEnglish), c.english) << c.code;
        EXPECT_EQ(functionCatalogue().codeWords(c.code, kLanguageChinese), c.chinese) << c.code;
    }
    // Every code of the keyboard's own functions has a button, and only those.
    for (int32_t code = -1; code <= kCatalogueSize; ++code) {
        EXPECT_EQ(functionCatalogue().buttonWords(code) != nullptr, functionGroupOf(code) != FunctionGroup::None) << code;
    }
}

TEST_F(FunctionCatalogueTest, KindNamesInBothLanguages) {
    EXPECT_EQ(functionCatalogue().kindName(KindMacro, "zh-CN"), "宏键");
    EXPECT_EQ(functionCatalogue().kindName(KindMacro, "en-US"), "Macro");
    EXPECT_EQ(functionCatalogue().kindName(KindNotSet, "zh-CN"), "未设置");
    EXPECT_EQ(functionCatalogue().kindName(KindPower, "en-US"), "Power");
    EXPECT_EQ(functionCatalogue().kindName(9, "en-US"), "");
    EXPECT_EQ(functionCatalogue().kindName(-1, "zh-CN"), "");
}

TEST(FunctionGroups, ByHardwareCodeRange) {
    struct Case { int32_t code; FunctionGroup group; };
    // Mostly codes on both sides of a border, such as 125 and 126 or 134 and 135. The mouse group
    // has a code apart from its range: 199, although 160 belongs to no group.
    const Case cases[] = {
        {74, FunctionGroup::None}, {75, FunctionGroup::Power}, {77, FunctionGroup::Power},
        {107, FunctionGroup::None}, {108, FunctionGroup::Multimedia}, {125, FunctionGroup::Multimedia},
        {126, FunctionGroup::Mouse}, {134, FunctionGroup::Mouse}, {135, FunctionGroup::Keyboard},
        {159, FunctionGroup::Keyboard}, {160, FunctionGroup::None}, {199, FunctionGroup::Mouse},
    };
    for (const Case& c : cases) EXPECT_EQ(functionGroupOf(c.code), c.group) << c.code;
}

} // namespace
} // namespace zelvik
