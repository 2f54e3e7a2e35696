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

TEST(LanguageTest, CommandLineNames) {
    EXPECT_EQ(normaliseLanguage("en-US"), "en-US");
    EXPECT_EQ(normaliseLanguage("EN"), "en-US");
    EXPECT_EQ(normaliseLanguage("zh_cn"), "zh-CN");
    EXPECT_EQ(normaliseLanguage("de"), "");
}

} // namespace
} // namespace zelvik
