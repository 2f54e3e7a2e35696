// zelvikctl end to end, on the simulated keyboard.
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "settings/settings_file.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// How one run ended: its exit status, or -1 when the shell did not exit normally, and everything
// it wrote to the two streams, kept apart so that a test can demand silence on one of them.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Reads in binary, so the CR LF line ends of settings files survive and two files can be compared
// byte for byte. A file that cannot be opened gives an empty string, not a failure.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at line feeds and drops them. A final line feed adds no empty last element, so the size
// is the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Gives each test its own folder and a default configuration. A test changes `model`, writes it
// with save() and then starts the real program through run(), so file names in the arguments are
// relative to that folder. What the simulated keyboard holds passes from run to run only through
// the state file named in --simulate=.
class ZelvikctlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("zelvikctl-test-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same number may have left, since several tests
        // check that a file does not exist.
        fs::remove_all(dir);
        fs::create_directories(dir);
        model.resetToDefaults();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs zelvikctl with the arguments (already safe for the shell: no spaces or quotes), after the
    // command `prefix` (such as env) when one is given.
    Outcome run(const std::string& args, const std::string& prefix = "") {
        // Both files are overwritten by the next run, so their contents are copied into the
        // Outcome before returning.
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        // Backups of firmware updates go to the test's folder.
        const std::string command = std::string("cd ") + dir.string() + " && XDG_DATA_HOME=" + (dir / "data").string() +
                                    " " + prefix + ZELVIKCTL_PATH + " " + args + " >" +
                                    out.string() + " 2>" + err.string() + " </dev/null";
        // The shell first enters the test's folder and sets XDG_DATA_HOME; `prefix` comes after
        // that, so a prefix such as env still hands the variable on. Input comes from /dev/null,
        // so the program cannot wait for a terminal.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    // Saves with default list views. A failed ASSERT here leaves only this helper, not the test
    // that called it, so the test goes on after the failure is recorded.
    void save(const std::string& name) { ASSERT_TRUE(writeSettingsFile(model, ConfigurationViews(), dir / name).ok()); }

    // `layer` counts from 0: 0 is the layer printed as LevelUp, 1 the one printed as LevelDn.
    // Without further arguments a list plays once with recorded delays.
    void assign(int slot, int layer, AssignmentKind kind, const std::vector<std::string>& items, int32_t cycles = 1,
                bool automatic = false) {
        test::assignSequence(model, slot, layer, kind, items, cycles, automatic);
    }

    // Sets only kind and code; the key's light and list stay as they were in the model.
    void single(int slot, int layer, AssignmentKind kind, int32_t code) {
        model.keys[slot][layer].kind = kind;
        model.keys[slot][layer].code = code;
    }

    fs::path dir;
    // Changes add up from one save to the next within a test. A test that wants a file with
    // nothing else in it calls resetToDefaults() first.
    Configuration model;
};

// Takes a layout through the whole circle: settings file, keyboard, settings file again, then the
// printed list. The two keyboard steps are separate processes, so the layout has to survive in
// state.bin.
TEST_F(ZelvikctlTest, EveryKindOnBothLayersComesBackAsTheKeyboardHoldsIt) {
    // Ten slots, 2 to 11, on both layers make the 20 keys that write-keys reports below.
    for (int layer = 0; layer < 2; ++layer) {
        single(2, layer, KindSingle, 43);
        assign(3, layer, KindCombo, {"Left CONTROL", "Left Alt", "DEL"});
        assign(4, layer, KindMacro, {"A Down", "<50 ms>", "A UP", "<120 ms>", "B Down"}, 3, false);
        assign(5, layer, KindMacro, {"C Down", "C UP"}, 2, true);
        assign(6, layer, KindEmulation, {"H", "I"});
        // assign() has no parameter for an emulation's delay, so it is set on the list afterwards.
        model.keys[6][layer].sequence.setDelay(80);
        single(7, layer, KindMultimedia, 110);
        single(8, layer, KindMouse, 199);
        single(9, layer, KindMouse, 130);
        single(10, layer, KindFunction, 156);
        single(11, layer, KindPower, 77);
    }
    save("in.pro");

    Outcome w = run("--simulate=state.bin --lang en-US write-keys in.pro");
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.out, "OK! 20 keys written and verified.\n");
    // A second run finds what the first one stored in the keyboard.
    Outcome r = run("--simulate=state.bin read out.pro");
    ASSERT_EQ(r.status, 0) << r.err;

    Configuration back;
    ConfigurationViews backViews;
    ASSERT_TRUE(readSettingsFile(back, backViews, dir / "out.pro").ok());
    for (int layer = 0; layer < 2; ++layer) {
        // Covers the slots nobody assigned too: they must come back as not set, not as some key of
        // code 0.
        for (int slot = 1; slot <= 108; ++slot) {
            EXPECT_EQ(back.keys[slot][layer].kind, model.keys[slot][layer].kind) << slot << "/" << layer;
        }
        // Only these slots carry a single code; slots 3 to 6 hold lists, which are compared item
        // by item below.
        for (int slot : {2, 7, 8, 9, 10, 11}) EXPECT_EQ(back.keys[slot][layer].code, model.keys[slot][layer].code) << slot;
        EXPECT_EQ(back.keys[3][layer].sequence.items(), (std::vector<std::string>{"Left CONTROL", "Left Alt", "DEL"}));
        // "A Down" and "A UP" both come back as "A": the keyboard keeps the key and the delays but
        // not the direction. This is why the items are compared with a written-out list and not
        // with the model's.
        EXPECT_EQ(back.keys[4][layer].sequence.items(),
                  (std::vector<std::string>{"A", "<50 ms>", "A", "<120 ms>", "B"}));
        EXPECT_EQ(back.keys[4][layer].sequence.cycles(), 3);
        EXPECT_EQ(back.keys[5][layer].sequence.items(), (std::vector<std::string>{"C", "C"}));
        // The automatic interval is a flag of its own and must survive beside the loop count;
        // otherwise the macro would be shown as one with recorded delays.
        EXPECT_TRUE(back.keys[5][layer].sequence.autoInterval());
        EXPECT_EQ(back.keys[5][layer].sequence.cycles(), 2);
        EXPECT_EQ(back.keys[6][layer].sequence.delay(), 80);
    }

    Outcome en = run("--lang en-US show out.pro");
    ASSERT_EQ(en.status, 0) << en.err;
    const std::vector<std::string> shown = lines(en.out);
    ASSERT_GE(shown.size(), 22u);
    EXPECT_EQ(shown[0], "Slot  Key         Layer    Kind        Assignment");
    EXPECT_EQ(shown[3], "   4  F3          LevelUp  Macro       A,50,A,120,B (loop count 3, recorded delays)");
    EXPECT_EQ(shown[4], "   5  F4          LevelUp  Macro       C,C (loop count 2, automatic interval)");
    EXPECT_EQ(shown[5], "   6  F5          LevelUp  Emulation   H | I (delay 80 ms)");
    // Codes in the words of the key settings window's buttons.
    EXPECT_EQ(shown[6], "   7  F6          LevelUp  Multimedia  Stop");
    // Codes 199 and 130 are both of the mouse kind, and their words differ: a double click and a
    // click.
    EXPECT_EQ(shown[7], "   8  F7          LevelUp  Mouse       Left Double Click");
    EXPECT_EQ(shown[8], "   9  F8          LevelUp  Mouse       Left Click");
    EXPECT_EQ(shown[20], "  11  F10         LevelDn  Power       Power");
    Outcome zh = run("--lang zh-CN show out.pro");
    // Columns are padded by display width. 下档键 takes 6 columns and gets 3 spaces, which is as wide
    // as "LevelUp" with its 2. The closing line feed in the searched text makes sure nothing
    // follows the assignment.
    EXPECT_NE(zh.out.find("   9  F8          下档键   鼠标键      左键\n"), std::string::npos) << zh.out;
    EXPECT_NE(zh.out.find("  11  F10         下档键   电源键      电源\n"), std::string::npos) << zh.out;
    EXPECT_NE(zh.out.find("   4  F3          下档键   宏键        A,50,A,120,B（循环次数 3，录制的延时）\n"), std::string::npos)
        << zh.out;
    EXPECT_NE(zh.out.find("   5  F4          下档键   宏键        C,C（循环次数 2，自动延时）\n"), std::string::npos) << zh.out;
    EXPECT_NE(zh.out.find("   6  F5          下档键   模拟击键    H | I（延时 80 ms）\n"), std::string::npos) << zh.out;
}

// Checks the exchange report by report through --trace, which prints sent reports to standard
// error after "> " and received ones after "< ". The counts fix the protocol's length, so an added
// or dropped report fails here.
TEST_F(ZelvikctlTest, TraceShowsEveryReport) {
    save("cleared.pro");
    Outcome w = run("--simulate --trace --no-verify write-keys cleared.pro");
    ASSERT_EQ(w.status, 0) << w.err;
    const std::vector<std::string> sent = lines(w.err);
    // 108 slots on two layers make 216 records; with the report that opens the table and one more
    // that makes 218. Verification is off, so nothing is requested back.
    ASSERT_EQ(sent.size(), 218u);
    for (const std::string& line : sent) {
        // Two characters of marker and 130 hex digits: 65 bytes, which are the report number and
        // 64 bytes of payload.
        ASSERT_EQ(line.size(), 132u) << line;
        EXPECT_EQ(line.substr(0, 2), "> ");
        // The search starts behind the marker. Finding no other character means lower-case hex
        // without separators, which the fixed offsets used below rely on.
        EXPECT_EQ(line.find_first_not_of("0123456789abcdef", 2), std::string::npos) << line;
    }
    EXPECT_EQ(sent[0].substr(2, 6), "0000f1");
    EXPECT_EQ(sent[1].substr(2, 10), "0000f00101"); // empty slot: layer 1, key 1

    // Verified, the table is requested back and every slot and its end come in.
    Outcome verified = run("--simulate --trace write-keys cleared.pro");
    ASSERT_EQ(verified.status, 0) << verified.err;
    const std::vector<std::string> exchange = lines(verified.err);
    // 218 sent, one request, then 216 slots and the end of the table received: 436 lines in all.
    ASSERT_EQ(exchange.size(), 218u + 1 + 217);
    // Lines count from 0, so the request stands at 218, directly behind the 218 reports of the
    // write.
    EXPECT_EQ(exchange[218].substr(0, 8), "> 0000f2");
    for (size_t i = 219; i < exchange.size(); ++i) EXPECT_EQ(exchange[i].substr(0, 2), "< ") << i;
    EXPECT_EQ(exchange.back().substr(2, 4), "00f6") << "the keyboard's end of the table";

    Outcome b = run("--simulate --trace backlight cleared.pro");
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<std::string> light = lines(b.err);
    ASSERT_EQ(light.size(), 6u) << "the record, then its request and the keyboard's two answers";
    // Report byte 0 is the report number, so payload bytes 2..10 are characters 8..25 of the hex.
    EXPECT_EQ(light[1].substr(2, 6), "0000e0");
    // Three bytes for each area, red, green, blue: 0089e1 is 0, 137, 225, 009049 is 0, 144, 73 and
    // a14875 is 161, 72, 117. These are the default colours, as cleared.pro has no others.
    EXPECT_EQ(light[1].substr(8, 18), "0089e1009049a14875");
    EXPECT_EQ(light[3].substr(2, 6), "0000e2");
    // The answer carries the same nine bytes at the same place as the report that wrote them, here
    // compared together with the three bytes before them.
    EXPECT_EQ(light[4].substr(2, 24), "0000e00089e1009049a14875") << "the record as the keyboard holds it";

    Outcome v = run("--simulate --trace version");
    ASSERT_EQ(v.status, 0) << v.err;
    const std::vector<std::string> versionExchange = lines(v.err);
    // One request and one answer; the version needs no opening or closing report.
    ASSERT_EQ(versionExchange.size(), 2u);
    EXPECT_EQ(versionExchange[0].substr(0, 8), "> 0000f9");
    EXPECT_EQ(versionExchange[1].substr(0, 2), "< ");
}

// write-keys and backlight read back what they wrote; verify reads and writes nothing. Each outcome
// has its exit status: 0 the keyboard holds what was sent (or the file), 3 it holds something else, listed
// key by key and area by area; 1 a transfer, or the read-back, failed; 2 bad usage or a file unfit.
TEST_F(ZelvikctlTest, WritesAreVerifiedAndEveryOutcomeHasItsExitStatus) {
    // in.pro sets two keys, Esc on the upper layer and slot 4 on the lower one, hence "2 keys
    // written" in the rows below.
    single(1, 0, KindSingle, 43);
    assign(4, 1, KindMacro, {"A Down", "<50 ms>", "A UP"}, 3);
    save("in.pro");
    model.resetToDefaults();
    // One key over the 58 a combination may have, so verify must refuse the file before comparing
    // anything.
    assign(40, 1, KindCombo, std::vector<std::string>(59, "A"));
    save("too-long.pro");
    const std::string differs(texts::device::kWrittenDiffers.english);
    const std::string fileDiffers(texts::cli::kKeyboardDiffers.english);
    const std::string caps = functionCatalogue().codeDisplayName(42); // A (43) with its lowest bit altered
    const std::string lightWritten = "OK! The colours of the three backlight areas written and verified.\n";
    const std::string notVerified(texts::device::kNotVerified.english);
    const std::string failed(texts::device::kTransferFailed.english);
    // One run on the keyboard in state.bin. An empty `out` or `err` is a demand as well: that
    // stream must stay empty.
    struct Case {
        const char* args;
        int status;
        std::string out, err; // exactly, or (err starting with '~') containing the rest
    };
    // The rows share one keyboard, so their order matters: a corrupting write leaves a wrong key
    // that the next verify must list, and a later write repairs it. Corrupt numbers count the
    // slots through both layers: 109 is 108 + 1, slot 1 on LevelDn, and 112 is 108 + 4, slot 4
    // there. A failed read-back (read:1, read:217) gives status 1 although the keys are stored,
    // while a write that breaks off (write:3) leaves the table as it was, which the verify after
    // it confirms.
    const Case cases[] = {
        {"verify in.pro", 3, "~Backlight area 3 (numeric keypad): 161, 72, 117 → 0, 0, 0\n", ""}, // a keyboard never written
        {"write-keys in.pro", 0, "OK! 2 keys written and verified.\n", ""},
        {"backlight in.pro", 0, lightWritten, ""},
        {"verify in.pro", 0, "The keyboard holds what the file holds.\n", ""},
        {"--simulate-fault=corrupt:1 write-keys in.pro", 3, "",
         differs + "\nEsc, LevelUp (slot 1): Single A → Single " + caps + "\n"},
        {"verify in.pro", 3, fileDiffers + "\nEsc, LevelUp (slot 1): Single A → Single " + caps + "\n", ""},
        {"write-keys in.pro", 0, "OK! 2 keys written and verified.\n", ""},
        // An empty slot stored as a key of code 0.
        {"--simulate-fault=corrupt:109 write-keys in.pro", 3, "", "~Esc, LevelDn (slot 1): not set → Single unknown code 0\n"},
        {"--no-verify --simulate-fault=corrupt:112 write-keys in.pro", 0, "OK! 2 keys written.\n", ""},
        {"verify in.pro", 3,
         "~F3, LevelDn (slot 4): Macro A,50,A (loop count 3, recorded delays) → Macro A,50," + caps +
             " (loop count 3, recorded delays)\n",
         ""},
        {"--simulate-fault=read:1 write-keys in.pro", 1, "", notVerified + "\n"},
        {"--simulate-fault=read:217 write-keys in.pro", 1, "", notVerified + "\n"},
        {"--simulate-fault=write:3 write-keys in.pro", 1, "", failed + "\n"},
        {"verify in.pro", 0, "The keyboard holds what the file holds.\n", ""},
        {"backlight in.pro", 0, lightWritten, ""},
        {"--simulate-fault=corrupt-light backlight in.pro", 3, "",
         differs + "\nBacklight area 1 (main block): 0, 137, 225 → 1, 137, 225\n"},
        {"verify in.pro", 3, "~Backlight area 1 (main block): 0, 137, 225 → 1, 137, 225\n", ""},
        {"--simulate-fault=read:2 backlight in.pro", 1, "", notVerified + "\n"},
        {"--simulate-fault=write:2 backlight in.pro", 1, "", failed + "\n"},
        {"--no-verify --simulate-fault=corrupt-light backlight in.pro", 0,
         "OK! The colours of the three backlight areas written.\n", ""},
        {"backlight in.pro", 0, lightWritten, ""},
        {"verify in.pro", 0, "The keyboard holds what the file holds.\n", ""},
        {"--simulate-fault=read:1 verify in.pro", 1, "", failed + "\n"},
        {"--simulate-fault=absent verify in.pro", 1, "", "Keyboard is not connected!\n"},
        {"verify missing.pro", 2, "", "~missing.pro"},
        {"verify too-long.pro", 2, "",
         "zelvikctl: too-long.pro: Not compared: the keyboard cannot hold the keys below, so it cannot hold this "
         "file.\n], LevelDn (slot 40): a combination of 59 keys, at most 58\n"},
        {"--no-verify verify in.pro", 2, "", "~--no-verify does not apply to 'verify'"},
        {"--no-verify read out.pro", 2, "", "~--no-verify does not apply to 'read'"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(std::string("--simulate=state.bin --lang en-US ") + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        // Checks both streams in the same way; the third element only names the stream in a
        // failure message.
        for (const auto& [got, wanted, stream] :
             {std::tuple{r.out, c.out, "out"}, std::tuple{r.err, c.err, "err"}}) {
            // The test for empty comes first because wanted[0] decides the mode. An empty text has
            // no '~' and so goes to the exact comparison.
            if (!wanted.empty() && wanted[0] == '~') {
                EXPECT_NE(got.find(wanted.substr(1)), std::string::npos) << c.args << " " << stream << ":\n" << got;
            } else {
                EXPECT_EQ(got, wanted) << c.args << " " << stream;
            }
        }
    }

    // In Chinese.
    Outcome zh = run("--simulate=state.bin --lang zh-CN --simulate-fault=corrupt:1 write-keys in.pro");
    EXPECT_EQ(zh.status, 3);
    EXPECT_EQ(zh.err, std::string(texts::device::kWrittenDiffers.chinese) + "\nEsc，上档键（键位 1）：单键 A → 单键 " + caps + "\n");
    zh = run("--simulate=state.bin --lang zh-CN verify in.pro");
    EXPECT_EQ(zh.status, 3);
    // Only the first line is compared, the sentence that explains which side of the arrow is the
    // file and which the keyboard.
    EXPECT_EQ(zh.out.substr(0, zh.out.find('\n')), "键盘保存的内容与文件不同。下列各项为：文件中的内容 → 键盘中现在的内容。");
    // The fault hits the read-back, not the write, so the message is the one for a write that
    // could not be checked.
    zh = run("--simulate=state.bin --lang zh-CN --simulate-fault=read:1 backlight in.pro");
    EXPECT_EQ(zh.status, 1);
    EXPECT_EQ(zh.err, std::string(texts::device::kNotVerified.chinese) + "\n");
    // Repairs slot 1, which the corrupting write left wrong; without this the verify that follows
    // would still end with 3.
    zh = run("--simulate=state.bin --lang zh-CN write-keys in.pro");
    EXPECT_EQ(zh.status, 0);
    EXPECT_EQ(zh.out, "完成！已写入 2 个按键，读回检查无误。\n");
    zh = run("--simulate=state.bin --lang zh-CN verify in.pro");
    EXPECT_EQ(zh.status, 0);
    EXPECT_EQ(zh.out, "键盘保存的内容与文件相同。\n");
    // The fixture's file has two keys set and the other slots empty; read counts only the keys
    // that are set.
    zh = run("--simulate=state.bin --lang zh-CN read back.pro");
    EXPECT_EQ(zh.status, 0);
    EXPECT_EQ(zh.out, "完成！已读取 2 个已设置的按键和背光颜色。\n");
}

// Whatever command a fault meets, the result must be status 1, a message, and no settings file
// from a read that broke off.
TEST_F(ZelvikctlTest, InjectedFaultsFailEveryCommand) {
    save("cleared.pro");
    struct Case { const char* args; };
    // Numbers name the report at which the fault strikes. write:1, write:100 and write:218 hit the
    // first, a middle and the last report of the key table. A table comes in as 217 reports, so
    // read:5 strikes inside it and read:218 just after it, in the colours that read fetches next.
    const Case cases[] = {
        {"--simulate --simulate-fault=absent detect"},
        {"--simulate --simulate-fault=absent version"},
        {"--simulate --simulate-fault=silent version"},
        {"--simulate --simulate-fault=write:1 write-keys cleared.pro"},
        {"--simulate --simulate-fault=write:100 write-keys cleared.pro"},
        {"--simulate --simulate-fault=write:218 write-keys cleared.pro"},
        {"--simulate --simulate-fault=write:2 backlight cleared.pro"},
        {"--simulate --simulate-fault=silent read new.pro"},
        {"--simulate --simulate-fault=read:5 read new.pro"},
        {"--simulate --simulate-fault=read:218 read new.pro"},
        {"--simulate --simulate-fault=absent read new.pro"},
        {"--simulate --simulate-fault=write:3 flash fw.hex"},
    };
    {
        // The image is Intel HEX, where a record's last byte brings its sum to zero modulo 256. In
        // the first record 04 + 01 + 02 + 03 + 04 is 0E, so the checksum is F2. The block around
        // the stream closes the file before a run needs it.
        std::ofstream fw(dir / "fw.hex", std::ios::binary);
        fw << ":0400000001020304F2\r\n:0400040005060708DE\r\n:0400080009000102E8\r\n:00000001FF\r\n";
    }
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.err;
        EXPECT_FALSE(r.err.empty()) << c.args;
        // Checked for the write commands too, where it holds trivially; for read it shows that a
        // table received in part is never saved.
        EXPECT_FALSE(fs::exists(dir / "new.pro")) << c.args;
    }
    // The same faults in Chinese, with the texts written out: an absent keyboard and a transfer
    // that broke off must read differently.
    Outcome r = run("--simulate --simulate-fault=absent --lang zh-CN detect");
    EXPECT_EQ(r.err, "键盘未连接！\n");
    r = run("--simulate --simulate-fault=read:1 --lang zh-CN read new.pro");
    EXPECT_EQ(r.err, "失败：键盘没有完成数据传输。请检查连接后重试。\n");
}

TEST_F(ZelvikctlTest, FilesThatCannotBeUsedAreNamedWithTheReason) {
    {
        std::ofstream foreign(dir / "foreign.pro");
        // Well-formed XML with a root element of another program, so the refusal has to come from
        // the content and not from the syntax.
        foreign << "<?xml version=\"1.0\"?>\r\n<Other/>\r\n";
    }
    struct Case { const char* args; const char* named; };
    // Reading and writing commands alike end with 2 when the trouble is a file. For read it is the
    // folder of the new file that is missing.
    const Case cases[] = {
        {"show missing.pro", "missing.pro"},
        {"show foreign.pro", "foreign.pro"},
        {"--simulate write-keys missing.pro", "missing.pro"},
        {"--simulate backlight foreign.pro", "foreign.pro"},
        {"--simulate read no-such-folder/new.pro", "no-such-folder/new.pro"},
        {"--simulate flash missing.hex", "missing.hex"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // The name is looked for as it was typed, relative path included, so that users can tell
        // which of their arguments was at fault.
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << "\n" << r.err;
    }
    // A missing argument is answered with the usage text and status 2, while asking for --help
    // succeeds with 0.
    Outcome usage = run("write-keys");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: zelvikctl"), std::string::npos);
    EXPECT_EQ(run("--help").status, 0);
}

// Files whose sections are missing: show and verify read the rest and say what is missing as the
// configurator says it, a file with none of the sections is refused, and write-keys and backlight
// send nothing when the file lacks the part they write.
// The configuration as JSON: export to standard output or a file, import back to the same bytes;
// a faulty JSON is refused whole with its path, and no file is written or replaced.
TEST_F(ZelvikctlTest, ExportAndImportGoThroughJsonToTheSameFile) {
    assign(4, 1, KindMacro, {"A Down", "<50 ms>", "A UP"}, 3, false);
    single(7, 0, KindMultimedia, 110);
    // The three bytes are the character 宏 in UTF-8. The entry tests that a name outside ASCII and
    // an empty list pass through JSON unchanged.
    model.predefinedMacros.appendRaw("\xE5\xAE\x8F", ItemList());
    save("in.pro");

    const Outcome toStdout = run("export in.pro");
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    // The lower-layer macro must appear by the name of its kind, not by a number; the faulty text
    // made below depends on finding it.
    EXPECT_NE(toStdout.out.find("\"kind\": \"macro\""), std::string::npos);
    const Outcome toFile = run("export in.pro out.json");
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    // Both forms of export must give the same bytes; with a file named, standard output stays
    // empty.
    EXPECT_EQ(slurp(dir / "out.json"), toStdout.out);
    const Outcome back = run("import out.json back.pro");
    ASSERT_EQ(back.status, 0) << back.err;
    // The whole file is compared, byte for byte, so a view, a line end or an item lost on the way
    // through JSON fails here.
    EXPECT_EQ(slurp(dir / "back.pro"), slurp(dir / "in.pro"));

    std::string faulty = toStdout.out;
    // Replaces 7 characters, the word macro with its two quotation marks. The closing mark keeps
    // the search from hitting the "macros" member of the predefined lists.
    faulty.replace(faulty.find("\"macro\""), 7, "\"macros\"");
    std::ofstream(dir / "faulty.json", std::ios::binary) << faulty;
    for (const char* language : {"en-US", "zh-CN"}) {
        const Outcome refused = run(std::string("--lang ") + language + " import faulty.json back.pro");
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("faulty.json: "), std::string::npos) << refused.err;
        // The index follows from the order of the keys, slot by slot with both layers together:
        // slot 4 on the second layer is (4 - 1) * 2 + 1 = 7.
        const char* problem = language == std::string_view("en-US") ? "$.keys[7].kind: unknown kind \"macros\" (one of "
                                                                     : "$.keys[7].kind: kind 的值 \"macros\" 未知（可为 ";
        EXPECT_NE(refused.err.find(problem), std::string::npos) << refused.err;
        EXPECT_EQ(slurp(dir / "back.pro"), slurp(dir / "in.pro")); // not replaced
        // back.pro above was already there and had to stay; here the target does not exist and
        // must not come into being.
        EXPECT_FALSE(run(std::string("--lang ") + language + " import faulty.json new.pro").status == 0);
        EXPECT_FALSE(fs::exists(dir / "new.pro"));
    }
    // A missing input gives the same status as a faulty one, on the way in and on the way out.
    EXPECT_EQ(run("import missing.json new.pro").status, 2);
    EXPECT_EQ(run("export missing.pro").status, 2);
    EXPECT_FALSE(fs::exists(dir / "new.pro"));
}

TEST_F(ZelvikctlTest, IncompleteFilesAreToldAsTheConfiguratorTellsThem) {
    // One key that show can list, to prove later that the rest of a shortened file is still read.
    single(30, 0, KindSingle, 43);
    save("full.pro");
    const std::string full = slurp(dir / "full.pro");
    // Writes a copy of full.pro without one section, cut from its opening tag through its closing
    // tag and line end. Both tags must be in the text, since the results of find are used
    // unchecked.
    auto withoutSection = [&](const std::string& name, const std::string& file) {
        const size_t begin = full.find("<" + name + ">");
        const std::string endTag = "</" + name + ">\r\n";
        const size_t end = full.find(endTag) + endTag.size();
        std::ofstream(dir / file, std::ios::binary) << full.substr(0, begin) + full.substr(end);
    };
    withoutSection("BackgroundLightSettings", "no-light.pro");
    withoutSection("CurrentSettings", "no-keys.pro");
    // The right root element with none of the known sections inside, as opposed to the foreign
    // root of the test above.
    std::ofstream(dir / "nothing.pro", std::ios::binary) << "<?xml version=\"1.0\"?>\r\n<Zelvik><Other/></Zelvik>\r\n";

    SettingsFileResult told;
    Configuration read;
    ConfigurationViews readViews;
    // Reads the file inside the test process to get the result that describeSettingsSections turns
    // into words. The program's message is then compared with that text, so both must use one
    // wording.
    told = readSettingsFile(read, readViews, dir / "no-light.pro");
    for (const char* language : {"en-US", "zh-CN"}) {
        SCOPED_TRACE(language);
        const std::string expected = "zelvikctl: no-light.pro: " + describeSettingsSections(told, language) + "\n";
        Outcome shown = run(std::string("--lang ") + language + " show no-light.pro");
        EXPECT_EQ(shown.status, 0);
        // Equality, not a search: what is missing is said once and nothing else is written to
        // standard error.
        EXPECT_EQ(shown.err, expected);
        EXPECT_NE(shown.out.find("  30  "), std::string::npos) << shown.out; // the keys were read
        Outcome verified = run(std::string("--simulate=state.bin --lang ") + language + " verify no-light.pro");
        // Only the beginning is compared and no status is asked for, because this keyboard has
        // never been written and verify goes on to its own result.
        EXPECT_EQ(verified.err.substr(0, expected.size()), expected);
    }
    // The texts above were built with the same function the program uses, so a wrong wording would
    // match itself. This line pins the words independently.
    EXPECT_NE(describeSettingsSections(told, "en-US").find("lacks the backlight colours"), std::string::npos);

    // With no usable section there is nothing to show or compare, so both commands refuse and list
    // the five missing parts in full.
    for (const char* command : {"show", "verify"}) {
        Outcome refused = run(std::string("--simulate=state.bin --lang en-US ") + command + " nothing.pro");
        EXPECT_EQ(refused.status, 2) << command;
        EXPECT_EQ(refused.err, "zelvikctl: nothing.pro: it holds none of the parts this program reads: it lacks the "
                               "predefined combinations (PredefinedCombo), the predefined macros (PredefinedMacro), the "
                               "predefined emulations (PredefinedEmu), the backlight colours (BackgroundLightSettings), "
                               "the key settings (CurrentSettings).\n")
            << command;
    }

    // Each file lacks exactly the section its command would send.
    struct Case { const char* args; const char* says; };
    const Case cases[] = {
        {"write-keys no-keys.pro", "no-keys.pro: Not written: the file lacks the key settings (CurrentSettings). Nothing was sent."},
        {"backlight no-light.pro", "no-light.pro: Not written: the file lacks the backlight colours (BackgroundLightSettings)."},
    };
    for (const Case& c : cases) {
        Outcome r = run(std::string("--simulate=sent.bin --trace --lang en-US ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // --trace would print any sent report after "> ", so the absence of that marker proves
        // that the refusal came before the first report.
        EXPECT_EQ(r.err.find("> "), std::string::npos) << "nothing is sent: " << r.err;
    }
    // The part they write is there: they write.
    EXPECT_EQ(run("--simulate=sent.bin write-keys no-light.pro").status, 0);
}

// A settings file with a key the keyboard cannot hold (hand-edited, or made by another program): write-keys
// sends nothing, names the key with its limit and exits 2; show marks the key. At the limit both pass.
TEST_F(ZelvikctlTest, KeysTheKeyboardCannotHoldAreNamedAndNothingIsSent) {
    single(1, 0, KindSingle, 43);
    save("before.pro");
    ASSERT_EQ(run("--simulate=state.bin write-keys before.pro").status, 0);
    // A copy of the keyboard's stored state, byte for byte. Every refused write below must leave
    // the file exactly like this.
    const std::string state = slurp(dir / "state.bin");

    // Builds a list of n items. With delays, the items at odd positions are delays: 127 items are
    // 64 keys and 63 delays.
    auto items = [](int n, bool delays) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(delays && i % 2 == 1 ? "<20 ms>" : "A");
        return v;
    };
    // A list on slot 40 of the lower layer, and the reason it does not fit.
    struct Case {
        AssignmentKind kind;
        bool automatic;
        int items;
        const char* refusal; // empty when the key fits
    };
    // The rows sit on both sides of each limit. A key in a macro takes one data byte and a delay
    // three: 127 items are 64 + 63 * 3 = 253 bytes and fit, 129 items are 65 + 64 * 3 = 257 and do
    // not. With an automatic interval no delays are stored, so 255 keys fit and 256 do not.
    const Case cases[] = {
        {KindCombo, false, 58, ""},
        {KindCombo, false, 59, "a combination of 59 keys, at most 58"},
        {KindEmulation, false, 56, ""},
        {KindEmulation, false, 57, "an emulation of 57 keys, at most 56"},
        {KindMacro, true, 255, ""},
        {KindMacro, true, 256, "a macro of 256 data bytes, at most 255 (255 steps without delays, 64 with delays)"},
        {KindMacro, false, 127, ""},
        {KindMacro, false, 129, "a macro of 257 data bytes, at most 255 (255 steps without delays, 64 with delays)"},
    };
    for (const Case& c : cases) {
        model.resetToDefaults();
        // Only a macro with recorded delays gets delay items; combinations, emulations and
        // automatic macros are made of keys alone.
        assign(40, 1, c.kind, items(c.items, c.kind == KindMacro && !c.automatic), 1, c.automatic);
        save("keys.pro");
        const bool fits = *c.refusal == '\0';
        const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.items);

        Outcome shown = run("--lang en-US show keys.pro");
        ASSERT_EQ(shown.status, 0) << name;
        const std::vector<std::string> rows = lines(shown.out);
        // The heading and the row of the only key that is set.
        ASSERT_GE(rows.size(), 2u) << name;
        // The mark takes the place of the first blanks, so that marked and unmarked rows have the
        // slot number in the same column.
        EXPECT_EQ(rows[1].substr(0, 6), fits ? "  40  " : "! 40  ") << name;
        // For a key that fits, the refusal is empty and the search is for " []", which must not
        // appear either.
        EXPECT_EQ(rows[1].find(" [" + std::string(c.refusal) + "]") != std::string::npos, !fits) << name;
        EXPECT_EQ(shown.out.find("! The keyboard cannot hold this key") != std::string::npos, !fits) << name;

        Outcome w = run("--simulate=state.bin --lang en-US write-keys keys.pro");
        if (fits) {
            EXPECT_EQ(w.status, 0) << name << "\n" << w.err;
            // The accepted write changed the keyboard, so the first layout is put back; otherwise
            // the comparison with `state` in a later refused row would fail.
            ASSERT_EQ(run("--simulate=state.bin write-keys before.pro").status, 0);
            continue;
        }
        EXPECT_EQ(w.status, 2) << name;
        // The line starting with "]" is the list of keys: slot 40 is the key labelled with that
        // bracket.
        EXPECT_EQ(w.err, "zelvikctl: keys.pro: Not written: the keyboard cannot hold the keys below. Nothing was "
                         "sent; it keeps its previous settings.\n], LevelDn (slot 40): " +
                             std::string(c.refusal) + "\n")
            << name;
        // The message claims that nothing was sent; this checks it against what the keyboard
        // stored.
        EXPECT_EQ(slurp(dir / "state.bin"), state) << name << ": the keyboard keeps its table";
    }
    // keys.pro is still the file of the last row, the macro of 257 bytes.
    Outcome zh = run("--simulate=state.bin --lang zh-CN write-keys keys.pro");
    EXPECT_NE(zh.err.find("]，下档键（键位 40）：宏键有 257 字节数据，最多 255 字节"), std::string::npos) << zh.err;
}

// The simulated keyboard answers one request only after the read has given up; its answer waits in
// the keyboard for the next run. The next runs still get their own answers: the right version text and
// the table the keyboard holds.
// diff answers as diff(1) does: 0 the same, 1 different (listed as verify lists), 2 trouble.
TEST_F(ZelvikctlTest, DiffListsWhatDiffersWithTheExitStatusesOfDiff) {
    // a.pro is the reference of the test, with one single key and one macro. The files after it
    // are made by changing the same model further.
    single(1, 0, KindSingle, 43);
    assign(4, 1, KindMacro, {"A Down", "<50 ms>", "A UP"}, 3);
    save("a.pro");
    // What the keyboard keeps the same is no difference: key directions, a key's light.
    assign(4, 1, KindMacro, {"A UP", "<50 ms>", "A Down"}, 3);
    // Together with the reversed key directions above, this makes a file that differs from a.pro
    // in its bytes but must compare as the same.
    model.keys[1][0].light = LightRed;
    save("same.pro");
    // b.pro builds on same.pro, so the direction and light changes are in it as well. They must
    // not be listed among its differences.
    model.keys[1][0].code = 44;
    // A key that is empty in a.pro, for a line that starts from "not set".
    single(40, 0, KindMultimedia, 110);
    model.areaColour[2] = {1, 2, 3};
    ItemList copy;
    // Two steps without a delay between them, which show up as "C,C" in the expected text because
    // directions are left out there too.
    for (const char* step : {"C Down", "C UP"}) copy.appendRaw(step, ItemList());
    model.predefinedMacros.appendRaw("Copy", copy);
    save("b.pro");
    model.resetToDefaults();
    assign(40, 1, KindCombo, std::vector<std::string>(59, "A"));
    save("too-long.pro");
    // Broken off inside a tag, so the reader fails on the syntax and not on missing sections.
    std::ofstream(dir / "broken.pro") << "<Zelvik><CurrentSettings";
    const std::string filesDiffer(texts::compare::kFilesDiffer.english);
    const std::string keyboardDiffers(texts::cli::kKeyboardDiffers.english);
    const std::string caps = functionCatalogue().codeDisplayName(42); // A (43) with its lowest bit altered
    // The words for the codes come from the catalogue, so the expected lines follow it if a name
    // there changes.
    const std::string code44 = functionCatalogue().codeWords(44, "en-US");
    const std::string code110 = functionCatalogue().codeWords(110, "en-US");
    // The same form as in the test of verify: an empty text means that the stream must stay empty,
    // which for diff is also the sign of two equal files.
    struct Case {
        const char* args;
        int status;
        std::string out, err; // exactly, or (starting with '~') containing the rest
    };
    // Rows with one file compare it with the keyboard in state.bin and depend on the rows before
    // them: never written, then holding a.pro, then holding one wrong macro step in slot 4 on
    // LevelDn (112 = 108 + 4). A failed transfer or an absent keyboard ends with 2 here, where
    // verify ends with 1, because for diff 1 means a difference.
    const Case cases[] = {
        {"diff a.pro a.pro", 0, "", ""},
        {"diff a.pro same.pro", 0, "", ""},
        {"diff a.pro b.pro", 1,
         // Worded as the keyboard would hold it: a read brings a code back under the kind it belongs to.
         filesDiffer + "\nEsc, LevelUp (slot 1): Single A → Single " + code44 + "\n], LevelUp (slot 40): not set → Multimedia " +
             code110 + "\nBacklight area 2 (navigation block): 0, 144, 73 → 1, 2, 3\n" +
             "Predefined macros, entry 1: no entry → Copy [C,C (loop count 1, recorded delays)]\n",
         ""},
        {"diff b.pro a.pro", 1, "~Predefined macros, entry 1: Copy [C,C (loop count 1, recorded delays)] → no entry\n", ""},
        // Against the keyboard: a keyboard never written, then written, then stored wrongly.
        {"diff a.pro", 1, "~Backlight area 3 (numeric keypad): 161, 72, 117 → 0, 0, 0\n", ""},
        {"write-keys a.pro", 0, "OK! 2 keys written and verified.\n", ""},
        {"backlight a.pro", 0, "~written and verified", ""},
        {"diff a.pro", 0, "", ""},
        {"diff same.pro", 0, "", ""},
        {"--simulate-fault=corrupt:112 --no-verify write-keys a.pro", 0, "OK! 2 keys written.\n", ""},
        {"diff a.pro", 1,
         keyboardDiffers + "\nF3, LevelDn (slot 4): Macro A,50,A (loop count 3, recorded delays) → Macro A,50," + caps +
             " (loop count 3, recorded delays)\n",
         ""},
        {"--lang zh-CN diff a.pro", 1, "~F3，下档键（键位 4）：宏键 A,50,A（循环次数 3，录制的延时） → 宏键", ""},
        // Trouble: files, usage, the keyboard.
        {"diff a.pro missing.pro", 2, "", "~missing.pro"},
        {"diff broken.pro a.pro", 2, "", "~broken.pro"},
        {"diff too-long.pro a.pro", 2, "",
         "zelvikctl: too-long.pro: Not compared: the keyboard cannot hold the keys below.\n], LevelDn (slot 40): a "
         "combination of 59 keys, at most 58\n"},
        {"diff", 2, "", "~'diff' takes one or two files"},
        {"diff a.pro b.pro c.pro", 2, "", "~'diff' takes one or two files"},
        {"--simulate-fault=read:1 diff a.pro", 2, "", "~" + std::string(texts::device::kTransferFailed.english)},
        {"--simulate-fault=absent diff a.pro", 2, "", "Keyboard is not connected!\n"},
    };
    for (const Case& c : cases) {
        // A row may bring its own --lang; it comes after the one given here and takes its place.
        const Outcome r = run(std::string("--simulate=state.bin --lang en-US ") + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        for (const auto& [got, wanted, stream] : {std::tuple{r.out, c.out, "out"}, std::tuple{r.err, c.err, "err"}}) {
            if (!wanted.empty() && wanted[0] == '~') {
                EXPECT_NE(got.find(wanted.substr(1)), std::string::npos) << c.args << " " << stream << ":\n" << got;
            } else {
                EXPECT_EQ(got, wanted) << c.args << " " << stream;
            }
        }
    }
}

TEST_F(ZelvikctlTest, AnAnswerThatCameTooLateIsNotTakenForTheNextOnes) {
    single(1, 0, KindSingle, 43);
    assign(4, 0, KindMacro, std::vector<std::string>(120, "A"), 2, true); // three records
    // The last slot of the table, so the read that follows a late answer has to be right up to its
    // very end.
    assign(108, 1, KindCombo, {"Left CONTROL", "C"});
    save("in.pro");
    ASSERT_EQ(run("--simulate=state.bin write-keys in.pro").status, 0);
    // Colours are stored as well, since read asks for the key table and for the backlight, and
    // either answer can be the late one.
    ASSERT_EQ(run("--simulate=state.bin backlight in.pro").status, 0);
    // Taken from the file and not from the keyboard, so the reference does not depend on the reads
    // under test.
    const std::string expected = run("show in.pro").out;

    for (const char* late : {"late:1", "late:2"}) { // the key table's answer, the backlight's
        Outcome r = run(std::string("--simulate=state.bin --simulate-fault=") + late + " read late.pro");
        // A read whose answer is late counts as failed and leaves no file, even though the
        // keyboard did answer in the end.
        EXPECT_EQ(r.status, 1) << late;
        EXPECT_FALSE(fs::exists(dir / "late.pro")) << late;
        // Makes sure the fault did what the test needs: the late answer is stored in the state
        // file, so the next process starts with it waiting.
        EXPECT_NE(slurp(dir / "state.bin").find("\nanswer "), std::string::npos) << late << ": the answer waits";

        Outcome v = run("--simulate=state.bin version");
        EXPECT_EQ(v.status, 0) << late << v.err;
        // The waiting answer belongs to another request. Taken for this one, it would give a wrong
        // version text or an error.
        EXPECT_EQ(v.out, "ZELVIK K108 V1.00 (simulated)\n") << late;
        Outcome back = run("--simulate=state.bin read back.pro");
        ASSERT_EQ(back.status, 0) << late << back.err;
        // Compared as printed text, which covers the keys of both layers including the macro of
        // 120 keys.
        EXPECT_EQ(run("show back.pro").out, expected) << late;
        // Removed so that the second round cannot pass with the file of the first.
        fs::remove(dir / "back.pro");
    }
}

TEST_F(ZelvikctlTest, FlashChecksTheImageBeforeSendingIt) {
    {
        std::ofstream good(dir / "good.hex", std::ios::binary);
        // The second record's bytes add up to 04 + 04 + 05 + 06 + 07 + 08 = 22 in hex, so DE is
        // its right checksum.
        good << ":0400000001020304F2\r\n:0400040005060708DE\r\n:00000001FF\r\n";
        std::ofstream bad(dir / "bad.hex", std::ios::binary);
        bad << ":0400000001020304F2\r\n:0400040005060708DF\r\n:00000001FF\r\n";
    }
    Outcome ok = run("--simulate --lang en-US flash good.hex");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("Firmware updated; your keys and colours are unchanged"), std::string::npos) << ok.out;

    // The successful update left a backup. It is removed here so that the last check of the test
    // sees only what the two refused runs do.
    fs::remove_all(dir / "data");
    Outcome bad = run("--simulate --trace --lang en-US flash bad.hex");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("Firmware download failed."), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("line 2 has a wrong checksum"), std::string::npos) << bad.err;
    // The image is checked whole before the transfer, so the good first record must not have gone
    // out either.
    EXPECT_EQ(bad.err.find("> "), std::string::npos) << "nothing may be sent";

    Outcome missing = run("--simulate --lang zh-CN flash missing.hex");
    EXPECT_NE(missing.err.find("打开固件文件失败"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "data")) << "no backup for an image that is not sent";
}

// flash's exit statuses, with the keyboard holding a layout before: 0 when it survived or was restored,
// 3 when it differs and was not restored, 1 for a failed download or a keyboard that did not come back
// (the backup is named), and the backup is what the keyboard held.
TEST_F(ZelvikctlTest, FlashKeepsABackupAndComparesWithIt) {
    {
        std::ofstream fw(dir / "fw.hex", std::ios::binary);
        fw << ":0400000001020304F2\r\n:0400040005060708DE\r\n:00000001FF\r\n";
        // An empty plain file. Further down it stands where the data folder should be, so no
        // backup folder can be made in it.
        std::ofstream blocker(dir / "file");
    }
    // A key and a colour that differ from the defaults, so that a wiped keyboard cannot look like
    // an untouched one.
    assign(29, 0, KindCombo, {"Left CONTROL", "C"});
    model.areaColour[1] = {1, 2, 3};
    save("layout.pro");
    // One update of a keyboard that holds layout.pro, with the text the user must see.
    struct Case {
        const char* args;
        int status;
        const char* says; // on standard output (status 0 and 3) or standard error
        bool holdsLayout; // afterwards
    };
    const Case cases[] = {
        {"flash fw.hex", 0, "Firmware updated; your keys and colours are unchanged", true},
        {"--simulate-fault=wipe-on-flash flash fw.hex", 3, "(slot 29): Combo Left CONTROL | C → not set", false},
        {"--simulate-fault=wipe-on-flash --restore flash fw.hex", 0,
         "Your keys and colours are restored from the backup and checked.", true},
        {"--simulate-fault=no-return flash fw.hex", 1, "did not come back within 2 seconds", true},
        {"--simulate-fault=write:5 flash fw.hex", 1, "failed part-way", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Backups and keyboard start afresh for each row. Otherwise the count of one backup would
        // fail from the second row on, and a wiped keyboard would carry over.
        fs::remove_all(dir / "data");
        fs::remove(dir / "kbd.state");
        ASSERT_EQ(run("--simulate=kbd.state write-keys layout.pro").status, 0);
        ASSERT_EQ(run("--simulate=kbd.state backlight layout.pro").status, 0);
        const Outcome r = run("--simulate=kbd.state --lang en-US " + std::string(c.args));
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // Status 3 is a finding about the keyboard and not a failed command, so its report is on
        // standard output; status 1 speaks on standard error.
        EXPECT_NE((c.status == 0 || c.status == 3 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
        // One backup, named in the message, holding the layout.
        std::vector<fs::path> backups;
        for (const auto& e : fs::directory_iterator(dir / "data" / "zelvik" / "backups")) backups.push_back(e.path());
        // Exactly one backup, also after the failed downloads: it is made before the first byte of
        // firmware goes out.
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_NE((r.out + r.err).find(backups[0].string()), std::string::npos);
        // Compares what show prints for the two files, so only the listed keys have to agree and
        // not the files' bytes.
        EXPECT_EQ(run("show " + backups[0].string()).out, run("show layout.pro").out);
        if (c.status != 1) {
            // Asks the keyboard itself, through verify's exit status: 0 when it holds the layout,
            // 3 when something differs. This confirms the message with what is really stored.
            EXPECT_EQ(run("--simulate=kbd.state verify layout.pro").status, c.holdsLayout ? 0 : 3);
        }
    }
    // Chinese, and a backup that cannot be written: nothing is sent, status 1.
    fs::remove(dir / "kbd.state");
    ASSERT_EQ(run("--simulate=kbd.state write-keys layout.pro").status, 0);
    const Outcome zh = run("--simulate=kbd.state --simulate-fault=wipe-on-flash --lang zh-CN flash fw.hex");
    EXPECT_NE(zh.out.find("固件已更新，但键盘中的设置与备份不同："), std::string::npos) << zh.out;
    // run() points XDG_DATA_HOME at the data folder, so this command is put together by hand to
    // point it at the plain file instead.
    const std::string blocked = std::string("cd ") + dir.string() + " && XDG_DATA_HOME=" + (dir / "file").string() + " " +
                                ZELVIKCTL_PATH + " --simulate --lang en-US flash fw.hex >/dev/null 2>" +
                                (dir / "err.txt").string();
    const int raw = std::system(blocked.c_str());
    // Status 1 and the message checked next show that an update without a backup does not go
    // ahead.
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(slurp(dir / "err.txt").find("so the firmware was not downloaded"), std::string::npos) << slurp(dir / "err.txt");
    // --restore belongs to flash; with another command it is refused by name and not passed over.
    EXPECT_NE(run("--simulate --restore read x.pro").err.find("--restore does not apply to 'read'"), std::string::npos);
}

} // namespace
} // namespace zelvik

namespace zelvik {
namespace {

// zelvikctl draw: the picture of a file or of what the keyboard holds, without any display; each
// outcome with its exit status.
TEST_F(ZelvikctlTest, DrawsAFileOrTheKeyboardWithoutADisplay) {
    // The two keys lie on different layers, and both are looked for in out.svg, which is drawn
    // without --layer.
    assign(58, 0, KindCombo, {"Left CONTROL", "C"});
    single(2, 1, KindMultimedia, 112); // Mute
    save("in.pro");
    // The keys' own labels follow the session's keyboard layout: the test's is US.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XKB_DEFAULT_LAYOUT=us ";
    // One run without any display variables. The ending of the name decides the format, in
    // capitals too: out.PNG is accepted and out.jpg refused.
    const struct Case {
        std::string args;
        int status;
        const char* says; // on standard output, or standard error when the status is not 0
        const char* file; // written, or nothing when empty
    } cases[] = {
        {"draw in.pro out.svg", 0, "Drawn: out.svg", "out.svg"},
        {"draw --layer 2 --dark --scale 2 in.pro out.PNG", 0, "Drawn: out.PNG", "out.PNG"},
        {"--lang zh-CN draw --paper letter in.pro out.pdf", 0, "已绘制：out.pdf", "out.pdf"},
        {"draw in.pro out.jpg", 2, "out.jpg: name the picture .svg, .png or .pdf", ""},
        {"draw missing.pro out.svg", 2, "missing.pro: ", ""},
        {"draw in.pro no-such-folder/out.svg", 2, "no-such-folder/out.svg: ", ""},
        {"draw --layer 3 in.pro out.svg", 2, "bad --layer '3'", ""},
        {"draw in.pro", 2, "'draw' takes two files", ""},
        {"--simulate-fault=absent --simulate draw --keyboard kbd.svg", 1, "Keyboard is not connected", ""},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args, noDisplay);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.err;
        // A success is reported on standard output, a refusal on standard error.
        EXPECT_NE((c.status == 0 ? o.out : o.err).find(c.says), std::string::npos) << c.args << "\n" << o.out << o.err;
        if (*c.file) {
            // A picture of a whole keyboard cannot be tiny; the bound catches a file that was
            // created but not drawn into.
            EXPECT_GT(fs::file_size(dir / c.file), 1000u) << c.args;
        }
        if (c.status == 0) {
            EXPECT_EQ(o.err, "") << c.args;
        }
    }
    // A PDF starts with this signature, which shows that the ending led to a real PDF and not to
    // another format under that name.
    EXPECT_EQ(slurp(dir / "out.pdf").substr(0, 5), "%PDF-");
    // Read after the rows that failed with the same target, so it also shows that they left the
    // finished picture alone.
    const std::string svg = slurp(dir / "out.svg");
    // The items "Left CONTROL" and "C" are drawn in the short form that fits on a key.
    EXPECT_NE(svg.find(">Ctrl+C</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Mute</text>"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "out.jpg"));

    // What the keyboard holds, read as read reads it.
    ASSERT_EQ(run("--simulate=state.bin write-keys in.pro").status, 0);
    const Outcome kbd = run("--simulate=state.bin draw --keyboard kbd.svg", noDisplay);
    ASSERT_EQ(kbd.status, 0) << kbd.err;
    const std::string drawn = slurp(dir / "kbd.svg");
    EXPECT_NE(drawn.find(">Ctrl+C</text>"), std::string::npos);
    // The heading tells a picture of the keyboard from one of a file, which would have a name to
    // show.
    EXPECT_NE(drawn.find(">What the keyboard holds</text>"), std::string::npos);
    // The read breaks off at the second report, and a table received in part must not be drawn.
    EXPECT_EQ(run("--simulate=state.bin --simulate-fault=read:2 draw --keyboard kbd2.svg").status, 1);
    EXPECT_FALSE(fs::exists(dir / "kbd2.svg"));
}

// The words of an SVG's text elements.
std::set<std::string> svgTexts(const std::string& svg) {
    std::set<std::string> texts;
    for (size_t end = svg.find("</text>"); end != std::string::npos; end = svg.find("</text>", end + 1)) {
        const size_t begin = svg.rfind('>', end) + 1;
        std::string t = svg.substr(begin, end - begin);
        // Characters with a meaning in XML stand in the file as entities: the French key "& 1" is
        // written "&amp; 1" and has to be turned back before the comparison.
        for (const auto& [entity, c] : {std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}}) {
            for (size_t at; (at = t.find(entity)) != std::string::npos;) t.replace(at, std::string_view(entity).size(), c);
        }
        texts.insert(t);
    }
    return texts;
}

// zelvikctl draw --labels LAYOUT: every key whose label is a character shows what it types on the
// layout (German: Z and Y exchanged, Ö where US has the semicolon, dead keys' accents, ß with its
// shifted ?), the legend names keys by their caps, role and keypad keys keep their labels; without
// --labels the session's layout. A name the list lacks is bad usage with the list's hint; a machine
// without layout data draws the program's own labels (a US keyboard's) and says so once. `layouts`
// lists what --labels takes, with the names in the language.
TEST_F(ZelvikctlTest, DrawLabelsTheKeysAsTheLayoutTypesThem) {
    assign(34, 0, KindMacro, {"A Down", "<20 ms>", "A UP"}); // the key a US keyboard calls Y
    save("in.pro");
    // Clears the display variables and the session's layout variant, so the labels depend only on
    // what a run sets itself. The blank at the end separates this from the program's path.
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XKB_DEFAULT_VARIANT ";
    const Outcome listed = run("layouts", env);
    // Without the system's layout data the labels cannot be tested, so the test is skipped there
    // and not failed.
    if (listed.status != 0) GTEST_SKIP() << "no layout data (xkb-data) on this machine: " << listed.err;
    // The line feeds around the text demand a whole line, name, tab, title, so that a variant of
    // the German layout does not pass for it.
    EXPECT_NE(listed.out.find("\nde\tGerman\n"), std::string::npos);
    EXPECT_NE(listed.out.find("\nus(dvorak)\tEnglish (Dvorak)\n"), std::string::npos);
    EXPECT_NE(run("--lang zh-CN layouts", env).out.find("\nde\t德语\n"), std::string::npos);

    // `shown` and `absent` are whole texts of the picture, not parts of them. The macro's entry in
    // the legend moves with the layout: slot 34 is Y on a US keyboard, Z on a German one and F on
    // Dvorak. Names with parentheses are quoted because the arguments go through the shell.
    const struct Case {
        std::string layout;
        std::vector<std::string> shown;  // among the texts
        std::vector<std::string> absent; // none of the texts
    } cases[] = {
        {"de", {"Z", "Y", "Ö", "Ä", "ß ?", "^ °", "´ `", ", ;", "Z, LevelUp: Macro", "Esc", "Shift", "KP7", "KPEnter", "Fn"}, {";", "; :", "Y, LevelUp: Macro"}},
        {"us", {"Y", "Z", "; :", "` ~", "1 !", "Y, LevelUp: Macro", "Esc", "KP7"}, {"Ö", "Z, LevelUp: Macro"}},
        {"'us(dvorak)'", {"' \"", "S", "O", "; :", "F, LevelUp: Macro"}, {"Y, LevelUp: Macro"}},
        {"fr", {"A", "Q", "& 1", "é 2", "M", "Y, LevelUp: Macro"}, {}},
    };
    for (const Case& c : cases) {
        const Outcome o = run("draw --labels " + c.layout + " in.pro out.svg", env);
        ASSERT_EQ(o.status, 0) << c.layout << "\n" << o.err;
        // With layout data at hand no notice may appear; that one is kept for machines without it.
        EXPECT_EQ(o.err, "") << c.layout;
        const std::set<std::string> texts = svgTexts(slurp(dir / "out.svg"));
        for (const std::string& t : c.shown) EXPECT_TRUE(texts.contains(t)) << c.layout << ": " << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(texts.contains(t)) << c.layout << ": " << t;
    }
    // Without --labels, the session's layout: here XKB_DEFAULT_LAYOUT.
    ASSERT_EQ(run("draw --labels de in.pro de.svg", env).status, 0);
    ASSERT_EQ(run("draw in.pro session.svg", env + "XKB_DEFAULT_LAYOUT=de ").status, 0);
    // Identical bytes show that the session's layout takes the same way as a named one, not merely
    // a similar one.
    EXPECT_EQ(slurp(dir / "session.svg"), slurp(dir / "de.svg"));

    // An unknown layout, a known layout with an unknown variant, and a name with a character no
    // layout has. The quotes keep the shell from reading the parentheses and the semicolon.
    for (const std::string bad : {"xx", "'de(nosuchvariant)'", "'de;x'"}) {
        const Outcome o = run("draw --labels " + bad + " in.pro bad.svg", env);
        EXPECT_EQ(o.status, 2) << bad;
        EXPECT_NE(o.err.find("zelvikctl layouts lists the known ones"), std::string::npos) << bad << ": " << o.err;
        EXPECT_FALSE(fs::exists(dir / "bad.svg")) << bad;
    }
    EXPECT_NE(run("draw --labels xx in.pro bad.svg", env).err.find("unknown keyboard layout “xx”"), std::string::npos);

    // No layout data: the program's own labels, said once; `layouts` has nothing to list.
    fs::create_directories(dir / "no-data");
    // An empty folder in place of the layout data makes this machine look like one that has none.
    const std::string noData = env + "XKB_CONFIG_ROOT=" + (dir / "no-data").string() + " ";
    const Outcome bare = run("draw --labels de in.pro bare.svg", noData);
    EXPECT_EQ(bare.status, 0);
    // Equality with the one sentence shows that it is said once and not for each key.
    EXPECT_EQ(bare.err, std::string(texts::keyboardLayout::kNoLayoutData.english) + "\n");
    const std::set<std::string> texts = svgTexts(slurp(dir / "bare.svg"));
    // The program's own labels show a single character where the US layout gives two: ";" instead
    // of "; :". The legend calls slot 34 Y although German was asked for.
    for (const char* t : {"~", ";", "1", "Y", "Y, LevelUp: Macro"}) EXPECT_TRUE(texts.contains(t)) << t;
    // The notice also comes when no layout was asked for, since the session's layout cannot be
    // looked up either.
    EXPECT_EQ(run("draw in.pro bare2.svg", noData).err, std::string(texts::keyboardLayout::kNoLayoutData.english) + "\n");
    const Outcome nothing = run("layouts", noData);
    // Drawing can fall back on its own labels, but a list of layouts has no substitute, so here
    // the same lack is an error.
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.out, "");
    EXPECT_NE(nothing.err.find(texts::keyboardLayout::kNoLayoutData.english), std::string::npos);
}

} // namespace
} // namespace zelvik
