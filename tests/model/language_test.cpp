#include "model/language.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

TEST(LanguageTest, TextDefinedForOneLanguageIsEmptyInTheOther) {
    TextByLanguage text;
    text["zh-CN"] = "确定";
    EXPECT_EQ(textForLanguage(text, "en-US"), "");
    EXPECT_EQ(text.size(), 2u) << "the lookup adds the missing entry";
    EXPECT_EQ(textForLanguage(text, "zh-CN"), "确定");

    const TextByLanguage both = bilingual("取消", "Cancel");
    EXPECT_EQ(textForLanguage(both, "en-US"), "Cancel");
    EXPECT_EQ(textForLanguage(both, "fr-FR"), "");
}

TEST(LanguageTest, CommandLineNames) {
    EXPECT_EQ(normaliseLanguage("en-US"), "en-US");
    EXPECT_EQ(normaliseLanguage("EN"), "en-US");
    EXPECT_EQ(normaliseLanguage("zh_cn"), "zh-CN");
    EXPECT_EQ(normaliseLanguage("de"), "");
}

} // namespace
} // namespace zelvik
