// The keyboard session on the keyboard library: what opening finds, and a job's result reaching
// the model only through finishJob.
#include "jobs/device_session.h"

#include "hwi/simulated/simulated_keyboard.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "tests/jobs/jobs_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>

namespace zelvik {
namespace {

using RecordingTarget = test::JobRecorder;

// Finds a keyboard interface that cannot be opened, for the given reason.
class LockedConnector final : public DeviceConnector {
public:
    explicit LockedConnector(DeviceAccess access) : access_(access) {}
    // Detection succeeds although opening will not. The loop below relies on that combination to
    // tell a locked keyboard from an unplugged one: detect() stays true for both refusal reasons.
    bool detect() override { return true; }
    Opened open() override {
        return {SimulatedKeyboard::openTransport(std::make_shared<SimulatedKeyboard>()), access_};
    }

private:
    DeviceAccess access_;
};

// open() must name the reason, and the two other answers follow from it: isOpen() holds just for
// Present, and detect() fails just for Absent. For "no permission" that means NoAccess, not open,
// yet detected.
TEST(DeviceSessionTest, OpeningTellsAMissingKeyboardFromALockedOne) {
    struct Case {
        const char* what;
        // A factory instead of a connector, because a unique_ptr could not be moved out of the
        // const case that the loop sees.
        std::function<std::unique_ptr<DeviceConnector>()> connector;
        DeviceSession::Presence presence;
    } cases[] = {
        {"attached", [] { return SimulatedKeyboard::connector(std::make_shared<SimulatedKeyboard>()); },
         DeviceSession::Presence::Present},
        {"unplugged",
         [] {
             auto keyboard = std::make_shared<SimulatedKeyboard>();
             keyboard->unplug();
             return SimulatedKeyboard::connector(keyboard);
         },
         DeviceSession::Presence::Absent},
        {"no permission", [] { return std::make_unique<LockedConnector>(DeviceAccess::PermissionDenied); },
         DeviceSession::Presence::NoAccess},
        {"cannot open", [] { return std::make_unique<LockedConnector>(DeviceAccess::OpenFailed); },
         DeviceSession::Presence::OpenFailed},
    };
    for (const Case& c : cases) {
        auto device = std::make_shared<Keyboard>();
        device->useConnector(c.connector());
        KeyboardSession session(device, nullptr);
        EXPECT_EQ(session.open(), c.presence) << c.what;
        EXPECT_EQ(session.isOpen(), c.presence == DeviceSession::Presence::Present) << c.what;
        EXPECT_EQ(session.detect(), c.presence != DeviceSession::Presence::Absent) << c.what;
    }
}

// The tests start from a keyboard and a model that differ: slot 30 on layer 0 is assigned on the
// keyboard and not set in model. A read that reaches the model therefore shows up there, and one
// that must not reach it can be told by the slot staying KindNotSet.
class DeviceSessionJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.resetToDefaults();
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        ASSERT_EQ(session.open(), DeviceSession::Presence::Present);
        // The keyboard holds one assigned key.
        Configuration written = model;
        written.keys[30][0].kind = KindSingle;
        written.keys[30][0].code = 30;
        auto target = std::make_shared<RecordingTarget>();
        ASSERT_TRUE(session.startJob(DeviceJob::WriteKeys, written, target));
        // The outcome can be read from the target once the job has ended. Without this wait, at(0)
        // below could throw on a list that is still empty.
        session.waitForJob();
        // Finishing a write against model does not copy the written keys into it; the first test
        // still finds slot 30 unset there.
        ASSERT_TRUE(session.finishJob(model, test::outcomes(*target).at(0)));
    }

    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    Configuration model;
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    // Declared after device because members are initialised in declaration order and this one
    // takes device.
    KeyboardSession session{device, nullptr};
};

TEST_F(DeviceSessionJobTest, AReadReachesTheModelOnlyWhenFinished) {
    auto target = std::make_shared<RecordingTarget>();
    ASSERT_TRUE(session.startJob(DeviceJob::ReadAll, model, target));
    session.waitForJob();
    EXPECT_EQ(model.keys[30][0].kind, KindNotSet) << "the job works on a snapshot";
    const std::vector<JobFinished> done = target->all<JobFinished>();
    ASSERT_EQ(done, (std::vector<JobFinished>{{DeviceJob::ReadAll, JobOutcome::Succeeded}}));
    // The recorder supplies the outcome and the session the configuration it read. finishJob
    // brings the two together, and with that slot 30 changes from KindNotSet to KindSingle.
    EXPECT_TRUE(session.finishJob(model, done[0].outcome));
    EXPECT_EQ(model.keys[30][0].kind, KindSingle);
}

// A success says what was done: how many assigned keys went out (not the empty ones, nor a combination
// without keys), and whether they were read back and found as sent; how many a read found.
TEST_F(DeviceSessionJobTest, ASuccessSaysWhatWasDone) {
    // Assigns slots 1 to n on alternating layers, so a count must take in both: keys(2) sets slot
    // 1 on layer 1 and slot 2 on layer 0.
    const auto keys = [](int n) {
        Configuration c;
        for (int slot = 1; slot <= n; ++slot) {
            c.keys[slot][slot % 2].kind = KindSingle;
            c.keys[slot][slot % 2].code = 43;
        }
        // With this slot, keys(24) has 25 slots with a kind while the text says 24, and keys(0),
        // which has this slot alone, is told as no key assigned.
        c.keys[100][0].kind = KindCombo; // without keys: an empty slot
        return c;
    };
    struct Case {
        const char* what;
        DeviceJob job;
        Configuration configuration;
        bool verify;
        const char *english, *chinese;
    };
    // The order matters, since the keyboard keeps what the earlier cases wrote. The closing read
    // finds 2 keys because "not verified" wrote keys(2) and the backlight write after it left the
    // keys alone; the keys(0) passed to the read plays no part in that count.
    const Case cases[] = {
        {"24 keys", DeviceJob::WriteKeys, keys(24), true, "OK! 24 keys written and verified.",
         "完成！已写入 24 个按键，读回检查无误。"},
        {"one key", DeviceJob::WriteKeys, keys(1), true, "OK! 1 key written and verified.",
         "完成！已写入 1 个按键，读回检查无误。"},
        {"no key", DeviceJob::WriteKeys, keys(0), true, "OK! No key is assigned: the keyboard's keys were cleared and verified.",
         "完成！没有已设置的按键，键盘中的按键已全部清空，读回检查无误。"},
        {"not verified", DeviceJob::WriteKeys, keys(2), false, "OK! 2 keys written.", "完成！已写入 2 个按键。"},
        {"backlight", DeviceJob::WriteBacklight, keys(0), true,
         "OK! The colours of the three backlight areas written and verified.", "完成！已写入三个背光区域的颜色，读回检查无误。"},
        {"read", DeviceJob::ReadAll, keys(0), true, "OK! 2 assigned keys and the backlight colours read.",
         "完成！已读取 2 个已设置的按键和背光颜色。"},
    };
    for (const Case& c : cases) {
        session.setVerifyWrites(c.verify);
        auto target = std::make_shared<RecordingTarget>();
        ASSERT_TRUE(session.startJob(c.job, c.configuration, target));
        session.waitForJob();
        Configuration result = c.configuration;
        ASSERT_TRUE(session.finishJob(result, test::outcomes(*target).at(0))) << c.what;
        EXPECT_EQ(session.jobSuccessText(kLanguageEnglish), c.english) << c.what;
        EXPECT_EQ(session.jobSuccessText(kLanguageChinese), c.chinese) << c.what;
    }
}

TEST_F(DeviceSessionJobTest, AnAbandonedOrFailedReadChangesNothing) {
    auto target = std::make_shared<RecordingTarget>();
    ASSERT_TRUE(session.startJob(DeviceJob::ReadAll, model, target));
    session.abandonJob();
    session.waitForJob();
    // Succeeded is passed although the job was abandoned: the abandonment itself, not a bad
    // outcome, must keep the result out of the model.
    EXPECT_FALSE(session.finishJob(model, JobOutcome::Succeeded));
    EXPECT_EQ(model.keys[30][0].kind, KindNotSet);


    keyboard->failRead(3);
    auto failing = std::make_shared<RecordingTarget>();
    ASSERT_TRUE(session.startJob(DeviceJob::ReadAll, model, failing));
    session.waitForJob();
    const std::vector<JobOutcome> done = test::outcomes(*failing);
    ASSERT_EQ(done, std::vector<JobOutcome>{JobOutcome::Failed});
    EXPECT_FALSE(session.finishJob(model, done[0]));
    EXPECT_EQ(model.keys[30][0].kind, KindNotSet);
    EXPECT_FALSE(session.startJob(DeviceJob::Verify, model, failing)) << "a task is started as a task";
}

// A task ends under its own name, with the outcome it gives; what it found it keeps itself, so the
// session says no more of it than a job's plain end.
TEST_F(DeviceSessionJobTest, ATaskFinishesUnderItsOwnName) {
    auto target = std::make_shared<RecordingTarget>();
    ASSERT_TRUE(session.startTask(
        DeviceJob::Verify, [](Keyboard&, JobTarget*) { return JobOutcome::Differs; }, target));
    session.waitForJob();
    EXPECT_EQ(target->all<JobFinished>(), (std::vector<JobFinished>{{DeviceJob::Verify, JobOutcome::Differs}}));
    // There is no finishJob here, as the task has nothing for the model. The outcome was Differs,
    // yet the failure reason is empty and the success text is the plain kDone.
    EXPECT_EQ(session.jobFailureReason(kLanguageEnglish), "");
    EXPECT_EQ(session.jobSuccessText(kLanguageEnglish), texts::device::kDone.english);
}

// ---- one job at a time across programs ----

// Two programs on one simulated keyboard: each its own keyboard attached to the shared state file,
// its own device and session, as two processes have.
class TwoProgramsTest : public ::testing::Test {
protected:
    struct Program {
        Program(const std::filesystem::path& state, const char* name) {
            // EXPECT instead of ASSERT, because the ASSERT macros return from the function on
            // failure and do not compile in a constructor.
            EXPECT_TRUE(keyboard->attachStateFile(state));
            device->useConnector(SimulatedKeyboard::connector(keyboard));
            session.setProgramName(name);
            EXPECT_EQ(session.open(), DeviceSession::Presence::Present);
        }
        std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
        std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
        KeyboardSession session{device, nullptr};
    };

    void SetUp() override {
        // Process id and test name keep parallel runs from sharing a state file and holding up one
        // another.
        folder = std::filesystem::temp_directory_path() /
                 ("zelvik-programs-" + std::to_string(currentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        script = std::make_unique<Program>(folder / "keyboard.state", "zelvikctl");
        window = std::make_unique<Program>(folder / "keyboard.state", "Zelvik");
        model.resetToDefaults();
    }
    void TearDown() override {
        // The gate opens before the programs are destroyed, since a task left waiting by a failed
        // assertion would otherwise still be blocked. If this promise has already been opened,
        // set_value throws future_error, which is ignored here.
        try {
            gate.set_value(); // a task still held ends
        } catch (const std::future_error&) {
        }
        script.reset();
        window.reset();
        std::filesystem::remove_all(folder);
    }

    // The script starts a firmware update that holds the keyboard until the gate opens.
    void scriptHoldsTheKeyboard() {
        // get_future works once per promise, so a second hold needs a fresh gate. share() gives a
        // future that can be copied, and with it the lambda. A failed ASSERT ends this helper, not
        // the test that called it.
        ASSERT_TRUE(script->session.startTask(
            DeviceJob::UpdateFirmware,
            [opened = gate.get_future().share()](Keyboard&, JobTarget*) {
                opened.wait();
                return JobOutcome::Succeeded;
            },
            scriptTarget));
    }

    std::filesystem::path folder;
    std::unique_ptr<Program> script, window;
    Configuration model;
    std::promise<void> gate;
    std::shared_ptr<RecordingTarget> scriptTarget = std::make_shared<RecordingTarget>();
};

TEST_F(TwoProgramsTest, AJobOnABusyKeyboardDoesNotStartAndSaysWhoHoldsItDoingWhat) {
    scriptHoldsTheKeyboard();
    auto target = std::make_shared<RecordingTarget>();
    EXPECT_FALSE(window->session.startJob(DeviceJob::WriteKeys, model, target));
    EXPECT_FALSE(window->session.startTask(DeviceJob::ReadVersion, [](Keyboard&, JobTarget*) { return JobOutcome::Succeeded; },
                                           target));
    ASSERT_TRUE(window->session.keyboardBusy());
    const KeyboardBusy busy = *window->session.keyboardBusy();
    // Both programs live in the test's process, so the holder's id is the test's own. "flash" is
    // the word under which UpdateFirmware is told.
    EXPECT_EQ(busy.holder, (KeyboardHolder{"zelvikctl", currentProcessId(), "flash"}));
    const std::string pid = std::to_string(currentProcessId());
    EXPECT_EQ(describeBusy(busy, kLanguageEnglish), "The keyboard is busy: zelvikctl (process " + pid + ") is updating the firmware.");
    EXPECT_EQ(describeBusy(busy, kLanguageChinese), "键盘正忙：zelvikctl（进程 " + pid + "）正在升级固件。");
    EXPECT_EQ(window->keyboard->reportsReceived(), 0) << "nothing was sent";
    EXPECT_TRUE(target->posted().empty()) << "a job that did not start says nothing";

    // The holder lets go before anyone hears that its task ended: then the next job starts at once.
    gate.set_value();
    // Once this wait returns, the keyboard must already be free: the window has set no claim wait,
    // so its next start would be refused otherwise.
    script->session.waitForJob();
    gate = std::promise<void>();
    ASSERT_TRUE(window->session.startJob(DeviceJob::WriteKeys, model, target));
    EXPECT_FALSE(window->session.keyboardBusy());
    window->session.waitForJob();
    EXPECT_EQ(test::outcomes(*target), std::vector<JobOutcome>{JobOutcome::Succeeded});
}

TEST_F(TwoProgramsTest, AStartThatWaitsSaysWhoItWaitsForAndStartsWhenTheHolderLetsGo) {
    scriptHoldsTheKeyboard();
    std::vector<KeyboardBusy> told;
    // The callback records and releases: it opens the gate, the held update returns, and the
    // waiting start goes through. A second call would throw from set_value. The 20 seconds are an
    // upper limit, not a delay.
    window->session.setClaimWait(std::chrono::seconds(20), [&](const KeyboardBusy& busy) {
        told.push_back(busy);
        gate.set_value(); // the holder ends while the window waits
    });
    auto target = std::make_shared<RecordingTarget>();
    ASSERT_TRUE(window->session.startJob(DeviceJob::ReadAll, model, target));
    window->session.waitForJob();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].holder->job, "flash");
    EXPECT_EQ(test::outcomes(*target), std::vector<JobOutcome>{JobOutcome::Succeeded});
    gate = std::promise<void>();
}

TEST(BusyWords, EveryJobHasAWordAndWordsOfUnknownJobsOrHoldersStillMakeASentence) {
    // The round trip fails if two jobs share a word, since that word could lead back to just one
    // of them.
    for (const auto& [job, word] : kJobWords) EXPECT_EQ(jobOfWord(jobWord(job)), job) << word;
    EXPECT_FALSE(jobOfWord("defragment"));
    // An unknown word still leaves the name and the process id to tell; just the activity falls
    // back to "is using it".
    const KeyboardBusy later{KeyboardHolder{"Zelvik", 12, "defragment"}};
    EXPECT_EQ(describeBusy(later, kLanguageEnglish), "The keyboard is busy: Zelvik (process 12) is using it.");
    EXPECT_EQ(describeBusy(KeyboardBusy{}, kLanguageEnglish), "The keyboard is busy: another program is using it.");
    EXPECT_EQ(describeBusy(KeyboardBusy{}, kLanguageChinese), "键盘正忙：另一个程序正在使用它。");
    const KeyboardBusy writing{KeyboardHolder{"Zelvik", 1234, "write-keys"}};
    EXPECT_EQ(describeBusy(writing, kLanguageEnglish), "The keyboard is busy: Zelvik (process 1234) is writing keys.");
}

} // namespace
} // namespace zelvik
