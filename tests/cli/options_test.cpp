/*
 * Feeds argument lists to the command-line parser inside the test process and checks what comes
 * back, without starting the program. A good line must give options with the expected fields; a
 * bad one must give no options and an error text, which several tests match by its words. The
 * larger tests are tables of rows run through one loop. A separate test checks how many screen
 * columns a text takes, counting a Chinese character as two.
 */
#include "cli/options.h"
#include "cli/show.h"

#include <gtest/gtest.h>

namespace zelvik::cli {
namespace {

// Passes en-US as the default language. `error` matters only when the result is empty.
std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
    return parseOptions(args, "en-US", error);
}

TEST(ZelvikctlOptions, GoodCommandLines) {
    std::string error;
    // Global options stand before the command word. The fault "write:3" splits at the colon into
    // the kind FailWrite and the index 3.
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

    // A bare --simulate still simulates but names no state file, so stateFile must be empty. Fault
    // and trace fall back to their defaults.
    o = parse({"--simulate", "--lang=en-US", "detect"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->stateFile.empty());
    EXPECT_EQ(o->fault.kind, FaultPlan::Kind::None);
    EXPECT_FALSE(o->trace);

    // After the command, a word starting with two dashes counts as a file name for show.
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
        // `args` still contains the command word, so the files are one fewer: two words give one
        // file, three give two.
        EXPECT_EQ(o->arguments.size(), args.size() - 1);
    }
    EXPECT_FALSE(parse({"import", "a.json"}, error));
    EXPECT_EQ(error, "'import' takes two files");
    EXPECT_FALSE(parse({"export"}, error));
    EXPECT_EQ(error, "'export' takes one or two files");
}

TEST(ZelvikctlOptions, BadUsageSaysWhy) {
    // Rows cover a missing or unknown command, a wrong number of files, and options with a
    // missing, empty or unknown value. "write:0" is refused because faults count from 1.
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
        // The first row is empty, so args[0] may be read only after the check.
        EXPECT_FALSE(parse(args, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ZelvikctlShow, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(displayWidth("Macro"), 5u);
    EXPECT_EQ(displayWidth("宏键"), 4u);
    // Three wide characters take 6 columns, the space and the x one each: 8.
    EXPECT_EQ(displayWidth("上档键 x"), 8u);
    EXPECT_EQ(displayWidth("\xE5\xAE"), 2u); // a cut sequence counts as narrow characters
}

// The drawing options follow the draw command among its files; --keyboard takes the place of the
// settings file.
TEST(ZelvikctlOptions, DrawOptions) {
    // A field a row does not name keeps its default from DrawOptions, and all six are compared.
    // Options may stand on either side of the files, "--" makes the words after it files, and of
    // two --labels the last one counts.
    const struct Good {
        std::vector<std::string> args;
        std::vector<std::string> files;
        DrawOptions draw;
    } good[] = {
        {{"draw", "a.pro", "a.svg"}, {"a.pro", "a.svg"}, {}},
        {{"draw", "--layer", "2", "a.pro", "--dark", "--scale=3", "--paper", "Letter", "a.png"},
         {"a.pro", "a.png"},
         {.layer = 2, .dark = true, .scale = 3, .letter = true}},
        {{"draw", "--keyboard", "--layer=1", "k.pdf"}, {"k.pdf"}, {.layer = 1, .keyboard = true}},
        {{"draw", "a.pro", "--", "--odd.svg"}, {"a.pro", "--odd.svg"}, {}},
        {{"draw", "--labels", "us(dvorak)", "a.pro", "--labels=de", "a.svg"}, {"a.pro", "a.svg"}, {.labels = "de"}},
    };
    for (const Good& g : good) {
        std::string error;
        const std::optional<Options> o = parse(g.args, error);
        ASSERT_TRUE(o) << g.args[1] << ": " << error;
        EXPECT_EQ(o->arguments, g.files);
        EXPECT_EQ(o->draw.layer, g.draw.layer);
        EXPECT_EQ(o->draw.dark, g.draw.dark);
        EXPECT_EQ(o->draw.scale, g.draw.scale);
        EXPECT_EQ(o->draw.letter, g.draw.letter);
        EXPECT_EQ(o->draw.keyboard, g.draw.keyboard);
        EXPECT_EQ(o->draw.labels, g.draw.labels);
    }
    // The message need only contain `says`. A drawing option before the command is unknown there,
    // while after show it counts as a second file, hence "takes one file".
    const struct Bad {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"draw", "a.pro"}, "'draw' takes two files"},
        {{"draw", "--keyboard", "a.pro", "a.svg"}, "'draw --keyboard' takes one file"},
        {{"draw", "--layer", "3", "a.pro", "a.svg"}, "bad --layer '3'"},
        {{"draw", "--scale", "0", "a.pro", "a.png"}, "bad --scale '0'"},
        {{"draw", "--scale=9", "a.pro", "a.png"}, "bad --scale '9'"},
        {{"draw", "--paper", "a5", "a.pro", "a.pdf"}, "bad --paper 'a5'"},
        {{"draw", "a.pro", "a.svg", "--scale"}, "--scale needs"},
        {{"draw", "a.pro", "a.svg", "--labels"}, "--labels needs a keyboard layout"},
        {{"draw", "--labels=", "a.pro", "a.svg"}, "--labels needs a keyboard layout"},
        {{"draw", "--frame", "a.pro", "a.svg"}, "unknown option '--frame' for 'draw'"},
        {{"--dark", "draw", "a.pro", "a.svg"}, "unknown option '--dark'"},
        {{"show", "--dark", "a.pro"}, "'show' takes one file"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(parse(b.args, error)) << b.says;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

} // namespace
} // namespace zelvik::cli
