#include "cli/options.h"
#include "cli/show.h"

#include <gtest/gtest.h>

namespace zelvik::cli {
namespace {

std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
    return parseOptions(args, "en-US", error);
}

TEST(ZelvikctlOptions, GoodCommandLines) {
    std::string error;
    std::optional<Options> o = parse({"--simulate=state.bin", "--simulate-fault=write:3", "--trace", "--lang",
                                      "zh-CN", "write-keys", "a.pro"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->simulate);
    EXPECT_EQ(o->stateFile, "state.bin");
    EXPECT_EQ(o->fault.kind, FaultPlan::Kind::FailWrite);
    EXPECT_EQ(o->fault.index, 3);
    EXPECT_TRUE(o->trace);
    EXPECT_EQ(o->language, "zh-CN");
    EXPECT_EQ(o->command, "write-keys");
    EXPECT_EQ(o->arguments, (std::vector<std::string>{"a.pro"}));

    o = parse({"--simulate", "--lang=en-US", "detect"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->stateFile.empty());
    EXPECT_EQ(o->fault.kind, FaultPlan::Kind::None);
    EXPECT_FALSE(o->trace);

    o = parse({"show", "--odd-but-a-file-name.pro"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->arguments, (std::vector<std::string>{"--odd-but-a-file-name.pro"}));
}

TEST(ZelvikctlOptions, ExportTakesItsOutputFileOrNone) {
    std::string error;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"export", "a.pro"},
                                                 std::vector<std::string>{"export", "a.pro", "a.json"}}) {
        const std::optional<Options> o = parse(args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->arguments.size(), args.size() - 1);
    }
    EXPECT_FALSE(parse({"import", "a.json"}, error));
    EXPECT_EQ(error, "'import' takes 2 files");
    EXPECT_FALSE(parse({"export"}, error));
    EXPECT_EQ(error, "'export' takes one file or 2 files");
}

TEST(ZelvikctlOptions, BadUsageSaysWhy) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--simulate"},
        {"frobnicate"},
        {"read"},
        {"detect", "extra"},
        {"write-keys", "a.pro", "b.pro"},
        {"export"},
        {"export", "a.pro", "a.json", "b.json"},
        {"import", "a.json"},
        {"--lang", "fr-FR", "detect"},
        {"--lang"},
        {"--simulate=", "detect"},
        {"--simulate-fault=write:0", "--simulate", "detect"},
        {"--simulate-fault=read:x", "--simulate", "detect"},
        {"--simulate-fault=sometimes", "--simulate", "detect"},
        {"--simulate-fault=silent", "detect"}, // faults only exist on the simulated keyboard
        {"--verbose", "detect"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ZelvikctlShow, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(displayWidth("Macro"), 5u);
    EXPECT_EQ(displayWidth("宏键"), 4u);
    EXPECT_EQ(displayWidth("上档键 x"), 8u);
    EXPECT_EQ(displayWidth("\xE5\xAE"), 2u); // a cut sequence counts as narrow characters
}

} // namespace
} // namespace zelvik::cli
