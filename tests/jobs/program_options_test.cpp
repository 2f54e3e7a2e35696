// The command line both programs share: the configurator's options here, zelvikctl's commands in
// tests/cli.
#include "jobs/program_options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zelvik {
namespace {

// Parses with zh-CN as the default language, so a result of zh-CN without --lang comes from here,
// while en-US shows that an option was read. Tests that need an empty default call
// parseProgramOptions themselves. The error text goes into the caller's string, which lets a
// failed ASSERT_TRUE print the reason.
std::optional<ProgramOptions> parse(std::vector<std::string> args, std::string& error,
                                    const ProgramSyntax& syntax = {}) {
    return parseProgramOptions(args, syntax, "zh-CN", error);
}

TEST(ProgramOptions, TheConfiguratorsCommandLine) {
    std::string error;
    std::optional<ProgramOptions> o = parse({}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->simulate);
    EXPECT_EQ(o->language, "zh-CN") << "the default language";

    // A value may follow its option after "=" or as the next word. The language is matched without
    // regard to case and stored as the full tag, so EN becomes en-US.
    o = parse({"--simulate=kbd.state", "--lang", "EN"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->simulate);
    EXPECT_EQ(o->stateFile, "kbd.state");
    EXPECT_EQ(o->language, "en-US");

    // A bare --simulate takes no value from the next word: --lang=zh is still read as an option
    // and the state file stays empty.
    o = parse({"--simulate", "--lang=zh"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->stateFile.empty());
    EXPECT_EQ(o->language, "zh-CN");

    // The unknown option behind each stop word would be refused if it were read, so a successful
    // parse proves that parsing ended at the stop word.
    for (const char* stop : {"--help", "-h", "--version"}) {
        o = parse({stop, "--no-such-option"}, error);
        ASSERT_TRUE(o) << stop << ": nothing after it is read";
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(o->help, std::string(stop) != "--version") << stop;
        EXPECT_EQ(o->version, std::string(stop) == "--version") << stop;
    }
}

TEST(ProgramOptions, MissingValuesAndUnknownWordsAreUsageErrors) {
    // Each row pairs a command line with a piece of the message it must give. The three --lang
    // rows without a usable value, including an empty next word, must read the same.
    const struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--lang"}, "--lang needs"},
        {{"--lang="}, "--lang needs"},
        {{"--lang", ""}, "--lang needs"},
        {{"--lang", "fr-FR"}, "unknown language 'fr-FR'"},
        {{"--simulate="}, "--simulate= needs a state file name"},
        {{"--simulate", "--trace"}, "unknown option '--trace'"}, // zelvikctl's only
        {{"--simulate", "--no-verify"}, "unknown option '--no-verify'"}, // the configurator always verifies
        {{"--simulate-fault=corrupt:2"}, "--simulate-fault needs --simulate"},
        {{"detect"}, "unknown option 'detect'"}, // the configurator takes no command
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so that a message left by an earlier row cannot satisfy the
        // search below.
        std::string error;
        // Faults are offered here so that --simulate-fault is a known option and its row fails for
        // the missing --simulate, not as an unknown word.
        EXPECT_FALSE(parse(c.args, error, ProgramSyntax{.faults = true})) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The configurator's file to open, after the options; without --lang and a default the language
// stays empty, so that the start-up can look for the one remembered.
TEST(ProgramOptions, TheConfiguratorTakesOneFileAndTellsWhetherALanguageWasGiven) {
    const ProgramSyntax syntax{.faults = true, .files = 1};
    std::string error;
    // The word after a bare --simulate is the file to open, not the state file, and a name with a
    // space in it stays one argument.
    std::optional<ProgramOptions> o = parseProgramOptions({"--simulate", "my keys.pro"}, syntax, "", error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->arguments, std::vector<std::string>{"my keys.pro"});
    EXPECT_EQ(o->language, "") << "no --lang";
    o = parseProgramOptions({"--lang", "en", "keys.pro"}, syntax, "", error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->language, "en-US");
    EXPECT_FALSE(parseProgramOptions({"a.pro", "b.pro"}, syntax, "", error));
    EXPECT_EQ(error, "too many files: 'b.pro'");
    // Options are still recognised after a file name, so a mistyped one is reported as an option
    // and not counted as a second file.
    EXPECT_FALSE(parseProgramOptions({"a.pro", "--bogus"}, syntax, "", error));
    EXPECT_EQ(error, "unknown option '--bogus'");
}

// The configurator takes a fault too, so that its messages can be tried without a keyboard.
TEST(ProgramOptions, TheConfiguratorTakesAFaultForTheSimulatedKeyboard) {
    std::string error;
    const std::optional<ProgramOptions> o = parse({"--simulate", "--simulate-fault=corrupt:3"}, error, ProgramSyntax{.faults = true});
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->fault.kind, FaultPlan::Kind::CorruptKeyRecord);
    EXPECT_EQ(o->fault.index, 3);
}

// --no-verify belongs to the commands that write and read back, and only to them.
TEST(ProgramOptions, NoVerifyOnlyBeforeACommandThatVerifies) {
    // The third field marks a command that verifies; "read" leaves it out and so counts as one
    // that does not.
    constexpr ProgramCommand kCommands[] = {{"write", 1, true}, {"read", 1}};
    const ProgramSyntax syntax{.faults = true, .trace = true, .commands = kCommands};
    std::string error;
    std::optional<ProgramOptions> o = parse({"--simulate", "write", "x.pro"}, error, syntax);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->verify) << "verifying is the default";
    o = parse({"--no-verify", "--simulate", "write", "x.pro"}, error, syntax);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->verify);
    // The option stands before the command, so whether it applies can be settled only once the
    // command word is known. The message therefore names the command.
    EXPECT_FALSE(parse({"--no-verify", "read", "x.pro"}, error, syntax));
    EXPECT_EQ(error, "--no-verify does not apply to 'read'");
}

TEST(ProgramOptions, FaultsAndTraceWhereTheProgramOffersThem) {
    constexpr ProgramCommand kCommands[] = {{"detect", 0}, {"read", 1}};
    const ProgramSyntax syntax{.faults = true, .trace = true, .commands = kCommands};
    std::string error;
    // The word "read" occurs twice with different meanings: read:218 is the value of
    // --simulate-fault, and the later read is the command.
    std::optional<ProgramOptions> o =
        parse({"--simulate", "--simulate-fault", "read:218", "--trace", "read", "x.pro"}, error, syntax);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->fault.kind, FaultPlan::Kind::FailRead);
    EXPECT_EQ(o->fault.index, 218);
    EXPECT_TRUE(o->trace);
    EXPECT_EQ(o->command, "read");

    // The option takes the next word as its value whatever it is, so "detect" is refused as a
    // fault and never reaches the command list. With no word left, the message says that a value
    // is needed.
    EXPECT_FALSE(parse({"--simulate", "--simulate-fault", "detect"}, error, syntax));
    EXPECT_NE(error.find("bad fault 'detect'"), std::string::npos) << error;
    EXPECT_FALSE(parse({"--simulate", "--simulate-fault"}, error, syntax));
    EXPECT_NE(error.find("--simulate-fault needs"), std::string::npos) << error;
}

TEST(ProgramOptions, WaitTakesWholeSecondsWhereTheProgramOffersIt) {
    constexpr ProgramCommand kCommands[] = {{"read", 1}};
    const ProgramSyntax syntax{.wait = true, .commands = kCommands};
    std::string error;
    std::optional<ProgramOptions> o = parse({"read", "x.pro"}, error, syntax);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->waitSeconds, 0) << "a busy keyboard is said at once by default";
    o = parse({"--wait", "30", "read", "x.pro"}, error, syntax);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->waitSeconds, 30);
    // 86400 seconds, one day, is the largest wait accepted; 86401 is refused below.
    o = parse({"--wait=86400", "read", "x.pro"}, error, syntax);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->waitSeconds, 86400);
    // "-1" is taken as the value of --wait, not as another option, so it gets the range message.
    // An empty value has a message of its own.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
        {{"--wait", "-1", "read", "x.pro"}, "bad --wait '-1': use 0 to 86400 seconds"},
        {{"--wait", "86401", "read", "x.pro"}, "bad --wait '86401': use 0 to 86400 seconds"},
        {{"--wait", "1.5", "read", "x.pro"}, "bad --wait '1.5': use 0 to 86400 seconds"},
        {{"--wait="}, "--wait needs a number of seconds"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(parse(r.args, error, syntax));
        EXPECT_EQ(error, r.says);
    }
    EXPECT_FALSE(parse({"--wait", "5"}, error, ProgramSyntax{.files = 1})) << "the configurator never waits";
}

TEST(ProgramOptions, FaultPlans) {
    struct Case { const char* text; bool ok; FaultPlan::Kind kind; int index; };
    // Faults that count something need a number from 1 up, and the others must have none, their
    // index staying 0. The whole rest of the word must be the number, so write:2x is refused. In
    // the refused rows kind and index are only fillers.
    const Case cases[] = {
        {"write:1", true, FaultPlan::Kind::FailWrite, 1},
        {"read:218", true, FaultPlan::Kind::FailRead, 218},
        {"silent", true, FaultPlan::Kind::Silent, 0},
        {"absent", true, FaultPlan::Kind::Absent, 0},
        {"late:2", true, FaultPlan::Kind::Late, 2},
        {"corrupt:216", true, FaultPlan::Kind::CorruptKeyRecord, 216},
        {"corrupt-light", true, FaultPlan::Kind::CorruptLight, 0},
        {"wipe-on-flash", true, FaultPlan::Kind::WipeOnFlash, 0},
        {"no-return", true, FaultPlan::Kind::NoReturn, 0},
        {"slow:5", true, FaultPlan::Kind::Slow, 5},
        {"slow:0", false, {}, 0},
        {"slow", false, {}, 0},
        {"no-return:1", false, {}, 0},
        {"corrupt:0", false, {}, 0},
        {"corrupt", false, {}, 0},
        {"corrupt-light:1", false, {}, 0},
        {"late:0", false, {}, 0},
        {"write:", false, {}, 0},
        {"write:-1", false, {}, 0},
        {"write:2x", false, {}, 0},
        {"read", false, {}, 0},
    };
    for (const Case& c : cases) {
        const std::optional<FaultPlan> f = parseFaultPlan(c.text);
        // Checked before the fields, which are compared only when a plan came back.
        ASSERT_EQ(f.has_value(), c.ok) << c.text;
        if (f) {
            EXPECT_EQ(f->kind, c.kind);
            EXPECT_EQ(f->index, c.index);
        }
    }
}

TEST(ProgramOptions, SetUpPutsTheDeviceOnTheSimulatedKeyboard) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zelvik-program-options-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path foreign = folder / "foreign.state";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before setUpDevice reads it.
    std::ofstream(foreign) << "not a state file\n";

    ProgramOptions options;
    options.simulate = true;
    Keyboard device;
    EXPECT_TRUE(setUpDevice(device, options));
    EXPECT_TRUE(device.detect());

    options.stateFile = foreign.string();
    Keyboard refused;
    EXPECT_FALSE(setUpDevice(refused, options)) << "a file that is not a state file is refused";
    EXPECT_TRUE(refused.detect()) << "the simulated keyboard is used all the same";

    // The state file name is cleared because the options are reused, and the foreign file would
    // make the set-up fail again. An absent keyboard is no set-up error: only detect() reports it.
    options.fault.kind = FaultPlan::Kind::Absent;
    options.stateFile.clear();
    Keyboard unplugged;
    EXPECT_TRUE(setUpDevice(unplugged, options));
    EXPECT_FALSE(unplugged.detect());

    // The faults that store wrongly reach the keyboard: what it holds differs from what was sent.
    options.fault = {FaultPlan::Kind::CorruptKeyRecord, 1};
    Keyboard corrupting;
    ASSERT_TRUE(setUpDevice(corrupting, options));
    ASSERT_TRUE(corrupting.open());
    // The last value is the one stored wrongly: 43 with its lowest bit altered is 42. The table is
    // read from the keyboard before the key is fetched, so the value compared is what was stored,
    // not what was set.
    const int sent[] = {0, 1, 43};
    ASSERT_TRUE(corrupting.setKeyConfiguration(0, 1, sent, 3));
    ASSERT_TRUE(corrupting.writeKeyConfigurationToDev(nullptr));
    ASSERT_TRUE(corrupting.readKeyConfigurationFromDev(nullptr));
    int held[3] = {};
    ASSERT_TRUE(corrupting.getKeyConfiguration(0, 1, held, 3));
    EXPECT_EQ(held[2], 42);
    options.fault = {FaultPlan::Kind::CorruptLight, 0};
    Keyboard darker;
    ASSERT_TRUE(setUpDevice(darker, options));
    ASSERT_TRUE(darker.open());
    // Here too the lowest bit is altered, which turns the first 8 into 9.
    const int area[9] = {8, 8, 8, 8, 8, 8, 8, 8, 8};
    ASSERT_TRUE(darker.setKeyboardLightArea(area));
    ASSERT_TRUE(darker.readKeyLightFromDev());
    int light[9] = {};
    ASSERT_TRUE(darker.getKeyboardLightArea(light));
    EXPECT_EQ(light[0], 9);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace zelvik
