/*
 * Runs device jobs on a DeviceWorker against a simulated keyboard and checks three sides of each
 * run: the notices posted to the target, the reports and records the keyboard saw, and the result
 * the worker keeps. A test fills the Configuration, starts a job, waits for the worker, and only
 * then looks at the target, because the job runs on another thread. Data read from the keyboard
 * does not reach the configuration by itself: the caller takes the result from the worker and
 * applies it. Stored records are indexed from 0 as 108 * layer + slot - 1, while the model counts
 * slots from 1.
 */
#include "jobs/device_jobs.h"

#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/key_vectors.h"
#include "model/function_catalogue.h"
#include "tests/jobs/jobs_test_support.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace zelvik {
namespace {

using RecordingTarget = test::JobRecorder;

// The keyboard keeps an empty slot as a plain record without codes.
bool holdsNothing(const std::vector<uint8_t>& records) {
    // Byte 4 is the record's kind and byte 5 its count. Both must be zero: a combination of two
    // keys also has kind 0 but count 2, and a macro or emulation has a non-zero kind. The size
    // check comes first so that neither byte is read past the end.
    return records.empty() || (records.size() >= 6 && records[4] == 0 && records[5] == 0);
}

// Members are destroyed in reverse order, so the worker goes first, before the device and model
// that its jobs were given. Keep it declared last. The simulated keyboard is shared with the
// connector, which lets a test set faults and inspect records while the device holds its
// connection.
class DeviceJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.resetToDefaults();
        // The connector has to be in place before open(), which uses it to reach the simulated
        // keyboard. Opening sends no report, so tests that expect a count of 0 afterwards can
        // compare with 0 directly.
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        ASSERT_TRUE(device->open());
    }

    void assign(int slot, int layer, AssignmentKind kind, const std::vector<std::string>& items, int32_t cycles = 1,
                bool automatic = false) {
        test::assignSequence(model, slot, layer, kind, items, cycles, automatic);
    }

    // Runs a job through the worker and waits for it to finish: its outcome, nothing when it did not say.
    std::optional<JobOutcome> runJob(DeviceJob job, RecordingTarget& target) {
        // The target must outlive the job, and its notices are read only after wait(), when the
        // worker no longer posts to it.
        worker.start(job, model, *device, &target);
        worker.wait();
        const std::vector<JobFinished> done = target.all<JobFinished>();
        // EXPECT rather than ASSERT, since ASSERT macros need a function returning void. The empty
        // check below therefore has to return by itself, or back() would be called on an empty
        // vector.
        EXPECT_EQ(done.size(), 1u);
        if (done.empty()) return std::nullopt;
        EXPECT_EQ(done.back().job, job);
        return done.back().outcome;
    }

    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    Configuration model;
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    DeviceWorker worker;
};

// The write, then (unless told not to) the read-back, each reporting every slot as its phase of the job.
TEST_F(DeviceJobsTest, WritingAnEmptyConfigurationSendsOnlyEmptySlotsThenReadsThemBack) {
    for (bool verify : {true, false}) {
        // The second pass uses the same keyboard, whose counters keep running, so the checks
        // compare differences.
        const int reports = keyboard->reportsReceived(), answers = keyboard->answersRead();
        RecordingTarget target;
        worker.start(DeviceJob::WriteKeys, model, *device, &target, verify);
        worker.wait();
        // The table takes one start report, 216 slot records and one end marker, 218 in all.
        // Verifying adds a single read request, making 219, which the keyboard answers with 216
        // records and an end marker, 217.
        EXPECT_EQ(keyboard->reportsReceived() - reports, verify ? 219 : 218) << "the table, then the request to read it";
        EXPECT_EQ(keyboard->answersRead() - answers, verify ? 217 : 0) << "every slot and the end";
        std::vector<JobNotice> expected;
        for (int i = 0; i < 216; ++i) {
            // Without a read-back the write is the entire job and its progress is posted as Whole;
            // with one it is the Writing phase. The order matters too, as the whole list is
            // compared.
            expected.push_back(test::slotProgress(i, verify ? ProgressPhase::Writing : ProgressPhase::Whole));
        }
        for (int i = 0; verify && i < 216; ++i) expected.push_back(test::slotProgress(i, ProgressPhase::Verifying));
        expected.push_back(JobFinished{DeviceJob::WriteKeys, JobOutcome::Succeeded});
        EXPECT_EQ(target.posted(), expected) << verify;
        for (int i = 0; i < 216; ++i) EXPECT_TRUE(holdsNothing(keyboard->slotRecords(i))) << i;
    }
}

TEST_F(DeviceJobsTest, EveryKindRoundTripsThroughTheKeyboard) {
    assign(29, 0, KindCombo, {"Left CONTROL", "C"});
    assign(30, 0, KindMacro, {"A Down", "<50 ms>", "A UP"}, 2, false);
    assign(31, 1, KindMacro, {"B Down", "B UP"}, 3, true);
    assign(32, 1, KindEmulation, {"H", "I"});
    model.keys[32][1].sequence.setDelay(45);
    // Kinds that are stored as one code. Slot 71 has the same function on both layers and slot 108
    // is the last one, so a mix-up of layers or an index off by one shows up.
    const struct { int slot, layer; AssignmentKind kind; int32_t code; } singles[] = {
        {33, 0, KindSingle, 43},   {34, 0, KindMultimedia, 110}, {35, 0, KindMouse, 199},
        {36, 0, KindMouse, 130},   {71, 0, KindFunction, 156},   {71, 1, KindFunction, 156},
        {37, 1, KindPower, 77},    {108, 1, KindSingle, 107},
    };
    for (const auto& s : singles) {
        model.keys[s.slot][s.layer].kind = s.kind;
        model.keys[s.slot][s.layer].code = s.code;
    }
    RecordingTarget writeTarget;
    ASSERT_EQ(runJob(DeviceJob::WriteKeys, writeTarget), JobOutcome::Succeeded);

    // The model is reset so that whatever is found later must come from the keyboard; the copy
    // keeps the original for comparing descriptions. The colour {9, 9, 9} makes sure the zeros
    // expected at the end were really read.
    Configuration before = model;
    model.resetToDefaults();
    model.areaColour[1] = {9, 9, 9};
    RecordingTarget readTarget;
    ASSERT_EQ(runJob(DeviceJob::ReadAll, readTarget), JobOutcome::Succeeded);
    // The worker keeps what it read until the caller applies it.
    EXPECT_EQ(model.keys[29][0].kind, KindNotSet);
    // Taking the result empties the worker, so a second take gives nothing. The light is changed
    // between the read and applyTo to show that applying does not overwrite it.
    std::optional<ReadAllResult> result = worker.takeReadResult();
    ASSERT_TRUE(result);
    // The keyboard keeps no key lights: the configuration's stay, also one changed since the read began.
    model.keys[30][0].light = LightRed;
    result->applyTo(model);
    EXPECT_FALSE(worker.takeReadResult());
    EXPECT_EQ(model.keys[30][0].light, LightRed);

    for (const auto& s : singles) {
        EXPECT_EQ(model.keys[s.slot][s.layer].kind, s.kind) << s.slot;
        EXPECT_EQ(model.keys[s.slot][s.layer].code, s.code) << s.slot;
    }
    EXPECT_EQ(model.keys[29][0].sequence.items(), (std::vector<std::string>{"Left CONTROL", "C"}));
    // The direction words do not come back in the items: "A Down" and "A UP" both read as "A". The
    // description of the key is still the same as before the round trip, as checked at the end.
    EXPECT_EQ(model.keys[30][0].sequence.items(), (std::vector<std::string>{"A", "<50 ms>", "A"}));
    EXPECT_EQ(model.keys[30][0].sequence.cycles(), 2);
    EXPECT_EQ(model.keys[31][1].sequence.items(), (std::vector<std::string>{"B", "B"}));
    EXPECT_TRUE(model.keys[31][1].sequence.autoInterval());
    EXPECT_EQ(model.keys[31][1].sequence.cycles(), 3);
    EXPECT_EQ(model.keys[32][1].kind, KindEmulation);
    EXPECT_EQ(model.keys[32][1].sequence.delay(), 45);
    int assigned = 0;
    for (int s = 1; s <= 108; ++s) assigned += (model.keys[s][0].kind > 0) + (model.keys[s][1].kind > 0);
    // Four sequences and eight single codes make 12. Any other total means that a slot was lost or
    // that an empty one came back as assigned.
    EXPECT_EQ(assigned, 12);
    // The keyboard had never been given colours: it reports zeros.
    EXPECT_EQ(model.areaColour[1], (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(describeAssignment(model.keys[30][0], kLanguageEnglish), describeAssignment(before.keys[30][0], kLanguageEnglish));
}

TEST_F(DeviceJobsTest, BacklightWriteSendsTheRecordAndReadsBack) {
    RecordingTarget target;
    EXPECT_EQ(runJob(DeviceJob::WriteBacklight, target), JobOutcome::Succeeded);
    // The backlight is a single step, so each phase posts one notice that is already full, 150 of
    // 150.
    EXPECT_EQ(target.posted(), (std::vector<JobNotice>{test::stepProgress(150, 150, ProgressPhase::Writing),
                                                       test::stepProgress(150, 150, ProgressPhase::Verifying),
                                                       JobFinished{DeviceJob::WriteBacklight, JobOutcome::Succeeded}}));
    const LightRecord record = keyboard->lightRecord();
    const std::vector<uint8_t> bytes(record.begin(), record.end());
    // Three bytes for each of three areas, in order. The last three, A1 48 75, are 161, 72 and
    // 117, which is areaColour[3] as read back below.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0x89, 0xE1, 0x00, 0x90, 0x49, 0xA1, 0x48, 0x75}));

    // Cleared so that the colours checked below can only come from the keyboard.
    model.areaColour = {};
    RecordingTarget readTarget;
    ASSERT_EQ(runJob(DeviceJob::ReadAll, readTarget), JobOutcome::Succeeded);
    worker.takeReadResult()->applyTo(model);
    EXPECT_EQ(model.areaColour[3], (std::array<int32_t, 3>{161, 72, 117}));
}

TEST_F(DeviceJobsTest, FailuresAreReportedAndLeaveNothingToApply) {
    struct Case { const char* name; DeviceJob job; int failWrite, failRead; bool silent; };
    // The numbers say which report or answer fails, counted from 1; 0 sets no fault. In a write
    // the start request is report 1, so slot 216 is report 217 and the end marker 218. In a read
    // the answers 1 to 216 are slots, 217 is the end marker and 218 belongs to the backlight.
    const Case cases[] = {
        {"write request", DeviceJob::WriteKeys, 1, 0, false},
        {"write last slot", DeviceJob::WriteKeys, 217, 0, false},
        {"write end marker", DeviceJob::WriteKeys, 218, 0, false},
        {"backlight record", DeviceJob::WriteBacklight, 2, 0, false},
        {"read request", DeviceJob::ReadAll, 1, 0, false},
        {"read first answer", DeviceJob::ReadAll, 0, 1, false},
        {"read end marker", DeviceJob::ReadAll, 0, 217, false},
        {"read backlight", DeviceJob::ReadAll, 0, 218, false},
        {"silent keyboard", DeviceJob::ReadAll, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Faults of the previous case are cleared first, so that each case fails for its own
        // reason and counts from its own start.
        keyboard->clearFaults();
        keyboard->failWrite(c.failWrite);
        keyboard->failRead(c.failRead);
        keyboard->setSilent(c.silent);
        RecordingTarget target;
        EXPECT_EQ(runJob(c.job, target), JobOutcome::Failed) << c.name;
        EXPECT_FALSE(worker.takeReadResult()) << c.name;
    }
}

TEST_F(DeviceJobsTest, AnUnpluggedKeyboardFailsEveryJob) {
    // The device was already opened in SetUp, so the jobs start with a connection that has since
    // gone dead.
    keyboard->unplug();
    for (DeviceJob job : {DeviceJob::WriteKeys, DeviceJob::ReadAll, DeviceJob::WriteBacklight}) {
        RecordingTarget target;
        EXPECT_EQ(runJob(job, target), JobOutcome::Failed);
    }
}

// Sequences of n items for each kind of key and its limit: combinations of 58 keys, emulations of 56,
// macros of 255 data bytes (255 steps without delays; 64 steps, that is 127 items, with recorded ones).
struct LimitCase {
    const char* name;
    AssignmentKind kind;
    bool automatic;
    int items;
    int32_t size; // what the refusal names: keys, or a macro's data bytes
    int32_t limit;
};
// Without delays a macro step takes one data byte. With delays, 127 items are 64 keys and 63
// delays, and at 1 and 3 bytes they make 64 + 189 = 253; 129 items make 65 + 192 = 257, over the
// limit of 255.
constexpr LimitCase kLimitCases[] = {
    {"combination at the limit", KindCombo, false, 58, 58, 58},
    {"combination over it", KindCombo, false, 59, 59, 58},
    {"emulation at the limit", KindEmulation, false, 56, 56, 56},
    {"emulation over it", KindEmulation, false, 57, 57, 56},
    {"macro without delays at the limit", KindMacro, true, 255, 255, 255},
    {"macro without delays over it", KindMacro, true, 256, 256, 255},
    {"macro with delays at the limit", KindMacro, false, 127, 253, 255},
    {"macro with delays over it", KindMacro, false, 129, 257, 255},
};

std::vector<std::string> itemsFor(const LimitCase& c) {
    std::vector<std::string> items;
    // Delays go at the odd positions, so an odd number of items ends with a key. The kind is
    // tested as well because combinations and emulations also have automatic set to false.
    for (int i = 0; i < c.items; ++i) items.push_back(!c.automatic && c.kind == KindMacro && i % 2 == 1 ? "<20 ms>" : "A");
    return items;
}

// A key the keyboard cannot hold stops the whole write before its first report: the keyboard keeps
// the table it had, and the worker names the key with its size and limit. At the limit it is written.
TEST_F(DeviceJobsTest, KeysTheKeyboardCannotHoldStopTheWriteBeforeAnythingIsSent) {
    model.keys[2][0].kind = KindSingle;
    model.keys[2][0].code = 43;
    RecordingTarget first;
    ASSERT_EQ(runJob(DeviceJob::WriteKeys, first), JobOutcome::Succeeded);
    const std::vector<uint8_t> before = keyboard->slotRecords(1);

    for (const LimitCase& c : kLimitCases) {
        // Slot 2 changes from 43 to 44 in each case as a marker: it fits by itself, so if a
        // refused write sent anything of the table, the stored record would no longer equal the
        // one saved before the loop.
        model.keys[2][0].code = 44;
        assign(40, 1, c.kind, itemsFor(c), 1, c.automatic);
        const int reports = keyboard->reportsReceived();
        RecordingTarget target;
        const std::optional<JobOutcome> outcome = runJob(DeviceJob::WriteKeys, target);
        if (c.size <= c.limit) {
            EXPECT_EQ(outcome, JobOutcome::Succeeded) << c.name;
            EXPECT_TRUE(worker.keysOverLimit().empty()) << c.name;
            EXPECT_FALSE(holdsNothing(keyboard->slotRecords(108 + 39))) << c.name;
            EXPECT_EQ(keyboard->slotRecords(1)[6], 44) << c.name;
            model.keys[2][0].code = 43; // back to the table the refusals must leave alone
            RecordingTarget restore;
            ASSERT_EQ(runJob(DeviceJob::WriteKeys, restore), JobOutcome::Succeeded);
            continue;
        }
        EXPECT_EQ(outcome, JobOutcome::Refused) << c.name;
        EXPECT_EQ(worker.keysOverLimit(), (std::vector<KeyOverLimit>{{{40, 1}, c.kind, c.size, c.limit}})) << c.name;
        EXPECT_EQ(keyboard->reportsReceived(), reports) << c.name << ": nothing may be sent";
        EXPECT_TRUE(target.all<JobProgress>().empty()) << c.name;
        EXPECT_EQ(keyboard->slotRecords(1), before) << c.name;
    }
}

TEST_F(DeviceJobsTest, TheRefusalNamesEveryKeyThatDoesNotFitInBothLanguages) {
    assign(4, 0, KindCombo, std::vector<std::string>(59, "A"));
    std::vector<std::string> steps;
    for (int i = 0; i < 129; ++i) steps.push_back(i % 2 == 1 ? "<20 ms>" : "B");
    assign(88, 1, KindMacro, steps);
    assign(5, 1, KindEmulation, std::vector<std::string>(56, "C")); // fits
    RecordingTarget target;
    ASSERT_EQ(runJob(DeviceJob::WriteKeys, target), JobOutcome::Refused);
    const std::vector<KeyOverLimit> keys = worker.keysOverLimit();
    EXPECT_EQ(describeKeysOverLimit(keys, "en-US"),
              "Not written: the keyboard cannot hold the keys below. Nothing was sent; it keeps its previous settings.\n"
              "F3, LevelUp (slot 4): a combination of 59 keys, at most 58\n"
              "-, LevelDn (slot 88): a macro of 257 data bytes, at most 255 (255 steps without delays, 64 with delays)");
    EXPECT_EQ(describeKeysOverLimit(keys, "zh-CN"),
              "未写入：键盘装不下下列按键的内容，没有发送任何数据，键盘保留原来的设置。\n"
              "F3，上档键（键位 4）：组合键有 59 个键，最多 58 个\n"
              "-，下档键（键位 88）：宏键有 257 字节数据，最多 255 字节（不带延时 255 步，带延时 64 步）");
    EXPECT_EQ(describeKeyOverLimit({{5, 1}, KindEmulation, 57, 56}, "en-US"), "an emulation of 57 keys, at most 56");
    EXPECT_EQ(describeKeyOverLimit({{5, 1}, KindEmulation, 57, 56}, "zh-CN"), "模拟击键有 57 个键，最多 56 个");
    // The free function finds the same keys from the model alone, without running a job.
    EXPECT_EQ(keysOverLimit(model), keys);

    // The next job starts without the old refusal.
    model.resetToDefaults();
    RecordingTarget next;
    EXPECT_EQ(runJob(DeviceJob::WriteKeys, next), JobOutcome::Succeeded);
    EXPECT_TRUE(worker.keysOverLimit().empty());
}

// The system may have no thread to give: the job is reported as failed, nothing waits for it, and the
// worker runs the next job once threads can be had again.
TEST_F(DeviceJobsTest, AJobWhoseThreadCannotStartFailsAndTheWorkerStaysUsable) {
    // Throws the error that the std::thread constructor gives when the system is out of threads.
    worker.setThreadFactory([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    for (DeviceJob job : {DeviceJob::WriteKeys, DeviceJob::ReadAll, DeviceJob::WriteBacklight}) {
        RecordingTarget target;
        EXPECT_EQ(runJob(job, target), JobOutcome::Failed);
        EXPECT_FALSE(worker.busy());
        EXPECT_FALSE(worker.takeReadResult());
    }
    RecordingTarget task;
    // The task itself would return Succeeded, so the Failed outcome shows that it was not run.
    worker.startTask(DeviceJob::ReadVersion, [](JobTarget*) { return JobOutcome::Succeeded; }, &task);
    worker.wait();
    EXPECT_EQ(task.all<JobFinished>(), (std::vector<JobFinished>{{DeviceJob::ReadVersion, JobOutcome::Failed}}));
    EXPECT_EQ(keyboard->reportsReceived(), 0);

    // A null factory brings back ordinary thread creation, as the successful write below shows.
    worker.setThreadFactory(nullptr);
    RecordingTarget target;
    EXPECT_EQ(runJob(DeviceJob::WriteKeys, target), JobOutcome::Succeeded);
}

TEST_F(DeviceJobsTest, AbandonedJobsPostNothingMoreAndKeepNoResult) {
    // The delay keeps the read running long enough for abandon() to arrive before it ends; a job
    // that had already finished would have posted its JobFinished.
    keyboard->setReportLatency(std::chrono::milliseconds(1));
    RecordingTarget target;
    worker.start(DeviceJob::ReadAll, model, *device, &target);
    worker.abandon();
    worker.wait();
    EXPECT_TRUE(target.all<JobFinished>().empty());
    EXPECT_FALSE(worker.takeReadResult());
    EXPECT_FALSE(worker.busy());
}

TEST_F(DeviceJobsTest, AJobWorksOnTheConfigurationAsItWasWhenItStarted) {
    keyboard->setReportLatency(std::chrono::milliseconds(1));
    model.keys[5][0].kind = KindSingle;
    model.keys[5][0].code = 43;
    RecordingTarget first;
    worker.start(DeviceJob::WriteKeys, model, *device, &first);
    model.keys[5][0].code = 44; // the user edits while the job runs
    // A second job waits for the first one.
    RecordingTarget second;
    worker.start(DeviceJob::WriteBacklight, model, *device, &second);
    worker.wait();
    EXPECT_EQ(test::outcomes(first), (std::vector<JobOutcome>{JobOutcome::Succeeded}));
    EXPECT_EQ(test::outcomes(second), (std::vector<JobOutcome>{JobOutcome::Succeeded}));
    // Index 4 is slot 5 on the first layer. Its count is 1 and its code 43, the value at the
    // start, not the 44 set while the job ran. The backlight job leaves key records alone.
    const std::vector<uint8_t> record = keyboard->slotRecords(4);
    ASSERT_GE(record.size(), 7u);
    EXPECT_EQ(record[5], 1);
    EXPECT_EQ(record[6], 43);
}

TEST_F(DeviceJobsTest, OtherDeviceTasksShareTheWorker) {
    RecordingTarget target;
    // The worker passes the task's own progress on as it is, then posts JobFinished with whatever
    // outcome the function returned, here one that is neither success nor failure.
    worker.startTask(DeviceJob::UpdateFirmware, [](JobTarget* progress) {
        progress->post(JobProgress{ProgressPhase::Whole, TransferProgress::step(75, 150)});
        return JobOutcome::Differs;
    }, &target);
    worker.wait();
    EXPECT_EQ(target.posted(), (std::vector<JobNotice>{test::stepProgress(75, 150, ProgressPhase::Whole),
                                                       JobFinished{DeviceJob::UpdateFirmware, JobOutcome::Differs}}));
    EXPECT_EQ(worker.lastOutcome(), JobOutcome::Differs);
}

// A loop count or delay that does not fit its field stops the write before anything is sent, as a
// key over its limit does: the keyboard never gets its low bits (256 cycles would arrive as 0).
TEST_F(DeviceJobsTest, ValuesOutsideTheirFieldsStopTheWriteBeforeAnythingIsSent) {
    // Both sequences have one item, well under the size limits, so only the loop count and the
    // delay can cause the refusal. Cut to 16 bits, 70000 would become 4464.
    assign(12, 0, KindMacro, {"A Down"}, 256, true);
    assign(13, 1, KindEmulation, {"A"});
    model.keys[13][1].sequence.setDelay(70000);
    RecordingTarget target;
    EXPECT_EQ(runJob(DeviceJob::WriteKeys, target), JobOutcome::Refused);
    EXPECT_EQ(keyboard->reportsReceived(), 0);
    EXPECT_EQ(describeKeysOverLimit(worker.keysOverLimit(), "en-US"),
              "Not written: the keyboard cannot hold the keys below. Nothing was sent; it keeps its previous settings.\n"
              "F11, LevelUp (slot 12): a macro loop count of 256, which must be 0 to 255\n"
              "F12, LevelDn (slot 13): an emulation delay of 70000 ms, which must be 0 to 65535 ms");
}

TEST(DeviceJobKinds, OnlyTheThreeJobsMoveTheConfiguration) {
    // The kinds are listed by hand, so a new DeviceJob has to be added to one of the two lists to
    // be covered.
    for (DeviceJob job : {DeviceJob::WriteKeys, DeviceJob::ReadAll, DeviceJob::WriteBacklight}) {
        EXPECT_TRUE(isConfigurationJob(job));
    }
    for (DeviceJob task : {DeviceJob::ReadVersion, DeviceJob::UpdateFirmware, DeviceJob::RestoreBackup, DeviceJob::Verify}) {
        EXPECT_FALSE(isConfigurationJob(task));
    }
}

} // namespace
} // namespace zelvik
