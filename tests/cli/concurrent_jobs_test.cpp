// Two programs started together on one simulated keyboard (a shared state file), many times: the
// keyboard always holds exactly one of the two layouts, never a mix; the second job either waited
// (--wait) or did nothing and said who held the keyboard, with status 4. And a holder killed with
// kill -9 in the middle of its job leaves the keyboard free at once, holding what it held.
#include "model/texts.h"
#include "settings/settings_file.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zelvik {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One of the two programs of a round: its command, and how it ended.
struct Program {
    // `reportMs`: how long each of its reports takes; a job of few reports (the backlight's six) needs
    // longer ones to last as long as the others.
    explicit Program(std::string command, int reportMs = 4) : args(std::move(command)), reportMs(reportMs) {}
    std::string args;
    int reportMs;
    int status = -1;
    long long pid = 0;
    std::string out, err;
};

class ConcurrentJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zelvik-concurrent-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Three layouts that share no key and the colours, and other colours for the backlight.
        save("initial.pro", layout(10, 0x04, {11, 12, 13}));
        save("a.pro", layout(40, 0x05, {11, 12, 13}));
        save("b.pro", layout(70, 0x06, {11, 12, 13}));
        save("light.pro", layout(70, 0x06, {31, 32, 33}));
        // The keyboard holds the shared colours, which only a backlight write changes.
        ASSERT_EQ(ctl("backlight initial.pro"), 0);
        std::ofstream(dir / "fw.hex", std::ios::binary)
            << ":0400000001020304F2\r\n:0400040005060708DE\r\n:0400080009000102E8\r\n:00000001FF\r\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Twenty single keys on the upper layer from `firstSlot`, every key a code from `code` on, and
    // the three areas' colours; the rest as a read from the keyboard leaves it, so that a file read
    // from the keyboard compares equal to the one written.
    static Configuration layout(int firstSlot, int code, std::array<int32_t, 3> colour) {
        Configuration c;
        for (int i = 0; i < 20; ++i) {
            c.keys[firstSlot + i][0].kind = KindSingle;
            c.keys[firstSlot + i][0].code = code + i;
        }
        for (int area = 1; area <= 3; ++area)
            c.areaColour[static_cast<size_t>(area)] = colour;
        return c;
    }
    void save(const std::string& name, const Configuration& c) {
        ASSERT_TRUE(writeSettingsFile(c, ConfigurationViews(), dir / name).ok());
    }

    // zelvikctl on the shared keyboard, in English; its status.
    int ctl(const std::string& args, std::string* out = nullptr) {
        const std::string command = "cd " + dir.string() + " && XDG_DATA_HOME=" + (dir / "data").string() +
                                    " " + ZELVIKCTL_PATH + " --simulate=kbd.state --lang en-US " + args +
                                    " >ctl.out 2>ctl.err </dev/null";
        const int raw = std::system(command.c_str());
        if (out) *out = slurp(dir / "ctl.out") + slurp(dir / "ctl.err");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Whether the keyboard holds exactly the keys and colours of the settings file.
    bool holds(const std::string& file) { return ctl("verify " + file) == 0; }

    // Starts both programs at once on the shared keyboard, each slowed so that its job outlasts the
    // other's start by far, and waits for both. Then the two took turns: exactly one found the
    // other's job on the keyboard, and waited for it (`waits`) or said busy.
    void together(Program& first, Program& second, bool waits) {
        start(first, second);
        const auto found = [waits](const Program& p) {
            return waits ? p.err.find("Waiting up to 60 s") != std::string::npos : p.status == 4;
        };
        EXPECT_NE(found(first), found(second))
            << "exactly one of them found the other's job on the keyboard:\n"
            << first.args << ": " << first.status << "\n"
            << first.err << "\n"
            << second.args << ": " << second.status << "\n"
            << second.err;
    }
    void start(Program& first, Program& second) {
        Program* runs[] = {&first, &second};
        std::string script;
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            script += "(sh -c 'echo $$ >" + n + ".pid; exec " + std::string(ZELVIKCTL_PATH) +
                      " --simulate=kbd.state --simulate-fault=slow:" + std::to_string(runs[i]->reportMs) +
                      " --lang en-US " + runs[i]->args + "' >" + n + ".out 2>" + n +
                      ".err </dev/null; echo $? >" + n + ".status) & ";
        }
        const std::string command = "cd " + dir.string() +
                                    " && export XDG_DATA_HOME=" + (dir / "data").string() + " && { " +
                                    script + "wait; }";
        ASSERT_EQ(std::system(command.c_str()), 0);
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            runs[i]->status = std::stoi(slurp(dir / (n + ".status")));
            runs[i]->pid = std::stoll(slurp(dir / (n + ".pid")));
            runs[i]->out = slurp(dir / (n + ".out"));
            runs[i]->err = slurp(dir / (n + ".err"));
        }
    }

    // Each of the two either did its job (0, or `otherwise` when that is an outcome of its own) or,
    // not waiting, found the keyboard busy: status 4, naming the other program and what it did.
    void expectDoneOrBusy(const Program& run, const Program& other, const std::string& otherDoing, bool waits,
                          int otherwise = 0) {
        if (run.status == 4) {
            EXPECT_FALSE(waits) << run.args << " waited, yet gave up:\n" << run.err;
            EXPECT_EQ(run.err, "The keyboard is busy: zelvikctl (process " + std::to_string(other.pid) +
                                   ") is " + otherDoing + ".\n")
                << run.args;
            EXPECT_EQ(run.out, "") << "a busy keyboard: nothing was done";
        } else {
            EXPECT_TRUE(run.status == 0 || run.status == otherwise) << run.args << ": " << run.status << "\n"
                                                                    << run.err;
        }
    }

    fs::path dir;
    static constexpr int kRounds = 6; // half of them waiting
};

TEST_F(ConcurrentJobsTest, TwoWritesLeaveOneLayoutWholeAndTheSecondWaitedOrSaidBusy) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ctl("write-keys initial.pro"), 0);
        const bool waits = round % 2 == 1;
        const std::string wait = waits ? "--wait 60 " : "";
        Program a{wait + "write-keys a.pro"}, b{wait + "write-keys b.pro"};
        together(a, b, waits);
        expectDoneOrBusy(a, b, "writing keys", waits);
        expectDoneOrBusy(b, a, "writing keys", waits);
        EXPECT_TRUE(a.status == 0 || b.status == 0);
        // The keyboard holds one of the two layouts whole; a program that waited wrote last.
        const bool holdsA = holds("a.pro"), holdsB = holds("b.pro");
        EXPECT_NE(holdsA, holdsB) << "exactly one of the two layouts";
        if (a.status == 4) {
            EXPECT_TRUE(holdsB);
        }
        if (b.status == 4) {
            EXPECT_TRUE(holdsA);
        }
        if (a.err.find("Waiting up to 60 s") != std::string::npos) {
            EXPECT_TRUE(holdsA) << "a waited, so wrote last";
        }
        if (b.err.find("Waiting up to 60 s") != std::string::npos) {
            EXPECT_TRUE(holdsB) << "b waited, so wrote last";
        }
    }
}

TEST_F(ConcurrentJobsTest, AReadDuringAWriteReadsTheLayoutBeforeOrAfterNeverAMix) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ctl("write-keys initial.pro"), 0);
        fs::remove(dir / "read.pro");
        const bool waits = round % 2 == 1;
        const std::string wait = waits ? "--wait 60 " : "";
        Program write{wait + "write-keys a.pro"}, read{wait + "read read.pro"};
        together(write, read, waits);
        expectDoneOrBusy(write, read, "reading the keyboard", waits);
        expectDoneOrBusy(read, write, "writing keys", waits);
        if (read.status == 0) {
            // What was read is the keyboard before the write or after it (the write leaves the
            // colours as they were).
            std::string differs;
            const int beforeWrite = ctl("diff read.pro initial.pro");
            const int afterWrite = ctl("diff read.pro a.pro", &differs);
            EXPECT_TRUE(beforeWrite == 0 || afterWrite == 0) << differs;
        } else {
            EXPECT_FALSE(fs::exists(dir / "read.pro")) << "a busy read writes no file";
        }
        EXPECT_EQ(ctl("diff initial.pro"), write.status == 0 ? 1 : 0) << "the write went whole or not at all";
    }
}

TEST_F(ConcurrentJobsTest, AWriteDuringAFirmwareUpdateNeverCostsTheUpdateItsComparison) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ctl("write-keys initial.pro"), 0);
        const bool waits = round % 2 == 1;
        const std::string wait = waits ? "--wait 60 " : "";
        Program flash{wait + "flash fw.hex"}, write{wait + "write-keys b.pro"};
        together(flash, write, waits);
        // The update holds the keyboard through its backup, download, restart and comparison: it
        // never finds keys it did not back up (status 3).
        expectDoneOrBusy(flash, write, "writing keys", waits);
        expectDoneOrBusy(write, flash, "updating the firmware", waits);
        if (flash.status == 0) {
            EXPECT_NE(flash.out.find("Firmware updated; your keys and colours are unchanged"),
                      std::string::npos);
        }
        EXPECT_TRUE(holds(write.status == 0 ? "b.pro" : "initial.pro"));
    }
}

TEST_F(ConcurrentJobsTest, AVerifyDuringABacklightWriteComparesTheColoursBeforeOrAfter) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(ctl("write-keys a.pro"), 0);
        ASSERT_EQ(ctl("backlight a.pro"), 0);
        const bool waits = round % 2 == 1;
        const std::string wait = waits ? "--wait 60 " : "";
        Program verify{wait + "verify a.pro"}, light{wait + "backlight light.pro", 400};
        together(verify, light, waits);
        expectDoneOrBusy(verify, light, "writing the backlight colours", waits, 3);
        expectDoneOrBusy(light, verify, "comparing the keyboard with a file", waits);
        if (verify.status == 3) {
            // After the backlight: the three areas differ, and no key.
            EXPECT_NE(verify.out.find("main block"), std::string::npos) << verify.out;
            EXPECT_NE(verify.out.find("numeric keypad"), std::string::npos) << verify.out;
            EXPECT_EQ(verify.out.find("LevelUp"), std::string::npos) << verify.out;
            EXPECT_EQ(light.status, 0);
        }
        std::string differs;
        EXPECT_EQ(ctl("diff a.pro", &differs), light.status == 0 ? 1 : 0) << differs;
    }
}

TEST_F(ConcurrentJobsTest, AHolderKilledMidJobLeavesTheKeyboardFreeAtOnceAndUnchanged) {
    ASSERT_EQ(ctl("write-keys initial.pro"), 0);
    // A write slow enough to be killed in the middle of it.
    const std::string ctlPath = ZELVIKCTL_PATH;
    const std::string state = (dir / "kbd.state").string();
    const std::string file = (dir / "a.pro").string();
    std::vector<std::string> words = {ctlPath, "--simulate=" + state, "--simulate-fault=slow:20",
                                      "write-keys", file};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t holder = 0;
    ASSERT_EQ(posix_spawn(&holder, ctlPath.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // It holds the keyboard once its line is in the lock file; then its reports go out, slowly.
    const std::string line = "zelvikctl\t" + std::to_string(holder) + "\twrite-keys\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (slurp(dir / "kbd.state.lock") != line && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(slurp(dir / "kbd.state.lock"), line);
    std::string busy;
    ASSERT_EQ(ctl("verify initial.pro", &busy), 4);
    EXPECT_EQ(busy,
              "The keyboard is busy: zelvikctl (process " + std::to_string(holder) + ") is writing keys.\n");

    ASSERT_EQ(kill(holder, SIGKILL), 0);
    int raw = 0;
    ASSERT_EQ(waitpid(holder, &raw, 0), holder);
    ASSERT_TRUE(WIFSIGNALED(raw));
    // Free at once (no --wait), and holding the layout from before: the key table is taken whole
    // or not at all.
    EXPECT_TRUE(holds("initial.pro"));
    std::string written;
    EXPECT_EQ(ctl("write-keys b.pro", &written), 0) << written;
    EXPECT_TRUE(holds("b.pro"));
}

} // namespace
} // namespace zelvik
