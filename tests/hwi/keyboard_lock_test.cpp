// One job at a time on a keyboard across programs: the claim's lock and the line naming its holder,
// and the simulated keyboard that programs sharing a state file see as one.
#include "hwi/keyboard.h"
#include "hwi/keyboard_lock.h"
#include "hwi/simulated/simulated_keyboard.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zelvik {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class KeyboardLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory =
            fs::temp_directory_path() / ("zelvik-lock-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string contents(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path directory;
    const KeyboardHolder window{"Zelvik", 4242, "write-keys"};
    const KeyboardHolder script{"zelvikctl", 77, "read"};
};

TEST(HolderLine, ReadsBackWhatItWritesAndRefusesWhatIsNoLine) {
    const KeyboardHolder holder{"zelvik ctl", 1234, "write-keys"};
    EXPECT_EQ(holderLine(holder), "zelvik ctl\t1234\twrite-keys\n");
    EXPECT_EQ(parseHolderLine(holderLine(holder)), holder);
    // Separators in a name cannot break the line apart.
    EXPECT_EQ(holderLine({"a\tb\nc", 5, "x\ny"}), "a b c\t5\tx y\n");
    const struct {
        std::string_view line;
        const char* says;
    } refused[] = {
        {"", "empty: a holder that has not written yet"},
        {"Zelvik\t12\twrite-keys", "without its line end: not written whole yet"},
        {"\t12\twrite-keys\n", "no program"},
        {"Zelvik\t\twrite-keys\n", "no process"},
        {"Zelvik\t-3\twrite-keys\n", "a process that cannot be"},
        {"Zelvik\t12x\twrite-keys\n", "not a number"},
        {"Zelvik 12 write-keys\n", "no tabs"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(parseHolderLine(r.line)) << r.says;
}

TEST_F(KeyboardLockTest, SecondClaimIsBusyAndNamesTheHolderUntilItLetsGo) {
    const fs::path file = directory / "keyboard.lock";
    KeyboardClaim first = KeyboardClaim::acquire(file, window, milliseconds(0));
    ASSERT_TRUE(first.claimed());
    EXPECT_TRUE(first.locked());
    EXPECT_EQ(contents(file), holderLine(window));

    KeyboardClaim second = KeyboardClaim::acquire(file, script, milliseconds(0));
    EXPECT_TRUE(second.busy());
    EXPECT_FALSE(second.locked());
    EXPECT_EQ(second.holder(), window);
    EXPECT_EQ(contents(file), holderLine(window)) << "a busy claim leaves the holder's line alone";

    first.release();
    EXPECT_EQ(contents(file), "") << "no line stays behind for a holder that is gone";
    KeyboardClaim third = KeyboardClaim::acquire(file, script, milliseconds(0));
    EXPECT_TRUE(third.claimed());
    EXPECT_EQ(contents(file), holderLine(script));
}

TEST_F(KeyboardLockTest, AClaimThatWaitsGetsTheKeyboardWhenTheHolderLetsGo) {
    const fs::path file = directory / "keyboard.lock";
    KeyboardClaim first = KeyboardClaim::acquire(file, window, milliseconds(0));
    ASSERT_TRUE(first.claimed());
    KeyboardClaim waited;
    std::thread other([&] { waited = KeyboardClaim::acquire(file, script, std::chrono::seconds(20)); });
    first.release();
    other.join();
    EXPECT_TRUE(waited.claimed());
    EXPECT_EQ(contents(file), holderLine(script));
}

TEST_F(KeyboardLockTest, ReleaseActionRunsOnceBeforeTheLockGoesAndMovesWithTheClaim) {
    const fs::path file = directory / "keyboard.lock";
    int released = 0;
    bool lockedWhileReleasing = false;
    {
        KeyboardClaim claim = KeyboardClaim::acquire(file, window, milliseconds(0));
        claim.onRelease([&] {
            ++released;
            lockedWhileReleasing = KeyboardClaim::acquire(file, script, milliseconds(0)).busy();
        });
        KeyboardClaim moved = std::move(claim);
        claim.release(); // the moved-from claim holds nothing
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(lockedWhileReleasing);
}

TEST_F(KeyboardLockTest, ALockFileThatCannotBeMadeDoesNotKeepTheJobFromTheKeyboard) {
    KeyboardClaim claim = KeyboardClaim::acquire("/proc/zelvik-keyboard.lock", window, milliseconds(0));
    EXPECT_TRUE(claim.claimed());
    EXPECT_FALSE(claim.locked());
    EXPECT_NE(claim.error(), 0);
}

// Two programs sharing a state file: each a simulated keyboard of its own, attached to the file, as
// two processes are. Each job starts from what the file holds and saves before the lock goes.
TEST_F(KeyboardLockTest, ProgramsSharingAStateFileSeeOneKeyboard) {
    const fs::path state = directory / "keyboard.state";
    auto windowKeyboard = std::make_shared<SimulatedKeyboard>();
    auto scriptKeyboard = std::make_shared<SimulatedKeyboard>();
    ASSERT_TRUE(windowKeyboard->attachStateFile(state));
    ASSERT_TRUE(scriptKeyboard->attachStateFile(state));
    EXPECT_EQ(windowKeyboard->lockFile(), directory / "keyboard.state.lock");
    Keyboard windowDevice(SimulatedKeyboard::connector(windowKeyboard));
    Keyboard scriptDevice(SimulatedKeyboard::connector(scriptKeyboard));
    ASSERT_TRUE(windowDevice.open());
    ASSERT_TRUE(scriptDevice.open());

    const std::vector<int> single = {0, 1, 0x04}; // A on its own
    {
        KeyboardClaim claim = scriptDevice.claim(script);
        ASSERT_TRUE(claim.locked());
        EXPECT_TRUE(windowDevice.claim(window).busy()) << "one keyboard: the window waits its turn";
        ASSERT_TRUE(scriptDevice.prepare());
        ASSERT_TRUE(scriptDevice.setKeyConfiguration(0, 5, single.data(), 3));
        ASSERT_TRUE(scriptDevice.writeKeyConfigurationToDev(nullptr));
    }
    // The window, open all along, writes the backlight: it starts from the key table the script
    // wrote and does not bring back its own older memory.
    {
        KeyboardClaim claim = windowDevice.claim(window);
        ASSERT_TRUE(claim.claimed());
        const int area[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        ASSERT_TRUE(windowDevice.setKeyboardLightArea(area));
        ASSERT_FALSE(windowKeyboard->slotRecords(4).empty()) << "the script's key, read from the file";
    }
    {
        KeyboardClaim claim = scriptDevice.claim(script);
        EXPECT_FALSE(scriptKeyboard->slotRecords(4).empty()) << "the window did not undo the script's key";
        EXPECT_EQ(scriptKeyboard->lightRecord()[8], 9) << "what the window wrote";
    }
    // Without a state file no other program can reach the keyboard: no lock is needed.
    auto alone = std::make_shared<SimulatedKeyboard>();
    EXPECT_TRUE(alone->lockFile().empty());
    Keyboard aloneDevice(SimulatedKeyboard::connector(alone));
    KeyboardClaim claim = aloneDevice.claim(window);
    EXPECT_TRUE(claim.claimed());
    EXPECT_FALSE(claim.locked());
}

} // namespace
} // namespace zelvik
