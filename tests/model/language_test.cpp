#include "model/language.h"
#include "model/texts.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

TEST(LanguageTest, EnglishForEnUsAndChineseForEveryOtherLanguage) {
    EXPECT_EQ(texts::kCancel.in("en-US"), "Cancel");
    EXPECT_EQ(texts::kCancel.in("zh-CN"), "取消");
    EXPECT_EQ(texts::kCancel.in("fr-FR"), "取消");
    EXPECT_EQ(texts::kCancel.in(""), "取消");

    TextByLanguage caption = ownedText(texts::kCancel);
    caption.in("en-US") = "Stop";
    EXPECT_EQ(caption.english, "Stop") << "a window changes the text of one language";
    EXPECT_EQ(caption.chinese, "取消");
}

// Marks are filled in the order of the values wherever they stand, each place of a mark used twice,
// a value's own marks stay as they are, and a mark without a value stays.
TEST(LanguageTest, TextsFillTheirMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {withTexts("%1 - %2 (%3)", {"Key Settings", "F3", "LevelUp"}), "Key Settings - F3 (LevelUp)"},
        {withTexts("按键设置面板 - %2（%1）", {"上档键", "F3"}), "按键设置面板 - F3（上档键）"},
        {withTexts("%1 and %2", {"100%1", "x"}), "100%1 and x"},
        {withTexts("%1 in %2", {"a%2b", "x"}), "a%2b in x"},
        {withTexts("%1, %2", {"only"}), "only, %2"},
        {withTexts("50% of %1", {"it"}), "50% of it"},
        {withTexts("write-keys %1 and backlight %1", {"b.pro"}), "write-keys b.pro and backlight b.pro"},
        {withTexts(texts::firmwareUpdate::kRestoreWithOption.english, {"/home/u/50%2 off/b.pro"}),
         "To write the backup back, run flash with --restore, or run: zelvikctl write-keys /home/u/50%2 off/b.pro "
         "and zelvikctl backlight /home/u/50%2 off/b.pro"},
    };
    for (const auto& [filled, expected] : cases) EXPECT_EQ(filled, expected);
}

TEST(LanguageTest, CommandLineNames) {
    EXPECT_EQ(normaliseLanguage("en-US"), "en-US");
    EXPECT_EQ(normaliseLanguage("EN"), "en-US");
    EXPECT_EQ(normaliseLanguage("zh_cn"), "zh-CN");
    EXPECT_EQ(normaliseLanguage("de"), "");
}

} // namespace
} // namespace zelvik
