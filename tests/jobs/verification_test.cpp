// Writes that prove themselves: after a write the keyboard is read back and compared with what was
// sent, key by key on both layers and area by area, at the level of the keyboard's own records.
#include "jobs/device_jobs.h"
#include "jobs/device_session.h"
#include "jobs/verification.h"

#include "hwi/simulated/simulated_keyboard.h"
#include "model/function_catalogue.h"
#include "tests/jobs/jobs_test_support.h"
#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zelvik {
namespace {

using RecordingTarget = test::JobRecorder;
using Items = std::vector<std::string>;

// A macro of `steps` steps with recorded delays between them.
Items delayedMacro(int steps) {
    Items items;
    for (int i = 0; i < steps; ++i) {
        items.push_back(i % 2 == 0 ? "A Down" : "A UP");
        if (i + 1 < steps) items.push_back("<" + std::to_string(20 + i) + " ms>");
    }
    return items;
}

// Every kind of key the program assigns, each on a slot of its own.
struct KindCase {
    const char* name;
    int slot;
    std::function<void(Configuration&, int slot, int layer)> assign;
};

void single(Configuration& model, int slot, int layer, AssignmentKind kind, int32_t code) {
    model.keys[slot][layer].kind = kind;
    model.keys[slot][layer].code = code;
}

const std::vector<KindCase>& everyKind() {
    static const std::vector<KindCase> kinds = {
        {"single", 2, [](Configuration& m, int s, int l) { single(m, s, l, KindSingle, 43); }},
        {"combination", 3,
         [](Configuration& m, int s, int l) { test::assignSequence(m, s, l, KindCombo, {"Left CONTROL", "Left Alt", "DEL"}); }},
        {"macro with delays and cycles", 4,
         [](Configuration& m, int s, int l) {
             test::assignSequence(m, s, l, KindMacro, {"A Down", "<50 ms>", "A UP", "<120 ms>", "B Down"}, 3);
         }},
        {"macro at the automatic interval", 5,
         [](Configuration& m, int s, int l) { test::assignSequence(m, s, l, KindMacro, {"C Down", "C UP"}, 2, true); }},
        {"macro over five records", 6,
         [](Configuration& m, int s, int l) { test::assignSequence(m, s, l, KindMacro, delayedMacro(64), 250); }},
        {"emulation with a delay", 7,
         [](Configuration& m, int s, int l) {
             test::assignSequence(m, s, l, KindEmulation, {"H", "I"});
             m.keys[s][l].sequence.setDelay(80);
         }},
        {"multimedia", 8, [](Configuration& m, int s, int l) { single(m, s, l, KindMultimedia, 110); }},
        {"mouse", 9, [](Configuration& m, int s, int l) { single(m, s, l, KindMouse, 130); }},
        {"left double click", 10, [](Configuration& m, int s, int l) { single(m, s, l, KindMouse, kHwCodeLeftDoubleClick); }},
        {"function", 11, [](Configuration& m, int s, int l) { single(m, s, l, KindFunction, 156); }},
        {"power", 12, [](Configuration& m, int s, int l) { single(m, s, l, KindPower, 77); }},
        {"not set", 13, [](Configuration& m, int s, int l) { m.keys[s][l].kind = KindNotSet; }},
    };
    return kinds;
}

class VerifiedWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.resetToDefaults();
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        ASSERT_TRUE(device->open());
    }

    // The number (from 1) of a key's first record among the key records of the table the keyboard
    // last stored, which this configuration's table is laid out as.
    int firstRecordOf(int slot, int layer) const {
        int records = 0;
        for (int index = 0; index < keyTableIndex(slot, layer); ++index) {
            records += static_cast<int>(keyboard->slotRecords(index).size()) / kRecordSize;
        }
        return records + 1;
    }

    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    Configuration model;
};

// Each kind on both layers is written and found as sent; one byte stored wrongly in any of them is
// found, and only that key is named.
TEST_F(VerifiedWriteTest, EveryKindOnBothLayersIsVerifiedAndAWrongByteInItIsFound) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (const KindCase& kind : everyKind()) kind.assign(model, kind.slot, layer);
    }
    // "Not set" is tried on a key the keyboard held something for.
    Configuration before = model;
    single(before, 13, 0, KindSingle, 44);
    single(before, 13, 1, KindSingle, 44);
    ASSERT_EQ(runWriteKeys(before, *device, nullptr).outcome, JobOutcome::Succeeded);

    const JobResult written = runWriteKeys(model, *device, nullptr);
    EXPECT_EQ(written.outcome, JobOutcome::Succeeded);
    EXPECT_TRUE(written.differences.empty());

    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (const KindCase& kind : everyKind()) {
            keyboard->corruptKeyRecord(firstRecordOf(kind.slot, layer));
            const JobResult result = runWriteKeys(model, *device, nullptr);
            EXPECT_EQ(result.outcome, JobOutcome::Differs) << kind.name << " on layer " << layer;
            ASSERT_EQ(result.differences.keys.size(), 1u) << kind.name << " on layer " << layer;
            EXPECT_TRUE(result.differences.areas.empty());
            const KeyDifference& found = result.differences.keys[0];
            EXPECT_EQ(found.key, (KeyOnLayer{kind.slot, layer})) << kind.name;
        }
    }
}

// The keyboard stores the n-th key record wrongly: the first, one in the middle and the last record
// of the table are each found and named by label and layer, with what was sent and what the keyboard
// holds instead, in both languages and in the words of the key settings window's buttons.
TEST_F(VerifiedWriteTest, AWrongRecordFirstInTheMiddleOrLastIsNamedWithWhatTheKeyboardHolds) {
    single(model, 1, 0, KindSingle, 43);                                              // record 1
    test::assignSequence(model, 108, 0, KindMacro, {"A Down", "<50 ms>", "A UP"}, 3); // record 108
    test::assignSequence(model, 1, 1, KindEmulation, {"H", "I"});                     // record 109
    model.keys[1][1].sequence.setDelay(80);
    single(model, 108, 1, KindPower, 77); // record 216
    ASSERT_EQ(runWriteKeys(model, *device, nullptr).outcome, JobOutcome::Succeeded);
    ASSERT_EQ(firstRecordOf(108, 1), 216);

    const std::string a42 = functionCatalogue().codeDisplayName(42); // 43, A, with its lowest bit altered
    const std::string i37 = functionCatalogue().codeDisplayName(37);
    struct Case {
        int record;
        int slot, layer;
        std::string english, chinese; // the line naming the key
    };
    const Case cases[] = {
        {1, 1, 0, "Esc, LevelUp (slot 1): Single A → Single " + a42, "Esc，上档键（键位 1）：单键 A → 单键 " + a42},
        {108, 108, 0,
         "KPEnter, LevelUp (slot 108): Macro A,50,A (loop count 3, recorded delays) → Macro A,50," + a42 +
             " (loop count 3, recorded delays)",
         "KPEnter，上档键（键位 108）：宏键 A,50,A（循环次数 3，录制的延时） → 宏键 A,50," + a42 + "（循环次数 3，录制的延时）"},
        {109, 1, 1, "Esc, LevelDn (slot 1): Emulation H | I (delay 80 ms) → Emulation H | " + i37 + " (delay 80 ms)",
         "Esc，下档键（键位 1）：模拟击键 H | I（延时 80 ms） → 模拟击键 H | " + i37 + "（延时 80 ms）"},
        // Power (77) altered to Sleep (76): "Power" is said once.
        {216, 108, 1, "KPEnter, LevelDn (slot 108): Power → Power Sleep", "KPEnter，下档键（键位 108）：电源键 → 电源键 睡眠"},
    };
    for (const Case& c : cases) {
        keyboard->corruptKeyRecord(c.record);
        const JobResult result = runWriteKeys(model, *device, nullptr);
        ASSERT_EQ(result.outcome, JobOutcome::Differs) << c.record;
        ASSERT_EQ(result.differences.keys.size(), 1u) << c.record;
        EXPECT_EQ(result.differences.keys[0].key, (KeyOnLayer{c.slot, c.layer})) << c.record;
        EXPECT_EQ(describeDifferences(result.differences, "en-US"),
                  "Written, but the keyboard does not hold what was sent: write again. Each line: what was sent → what "
                  "the keyboard holds.\n" +
                      c.english);
        EXPECT_EQ(describeDifferences(result.differences, "zh-CN"),
                  "已写入，但读回检查发现键盘保存的内容与发送的不同，请重新写入。下列各项为：写入的内容 → 键盘中现在的内容。\n" +
                      c.chinese);
    }
    EXPECT_EQ(runWriteKeys(model, *device, nullptr).outcome, JobOutcome::Succeeded) << "written again, it holds what was sent";
}

// Reading back fails, or the keyboard goes away while it is read: the write is "not verified", never a
// success, though everything went out.
TEST_F(VerifiedWriteTest, AReadBackThatFailsIsNotVerified) {
    single(model, 30, 1, KindSingle, 43);
    model.areaColour[2] = {1, 2, 3};
    struct Case {
        const char* name;
        DeviceJob job;
        std::function<void()> fault;
        bool unplugWhileReading;
    };
    const Case cases[] = {
        {"the first answer", DeviceJob::WriteKeys, [this] { keyboard->failRead(1); }, false},
        {"the end of the table", DeviceJob::WriteKeys, [this] { keyboard->failRead(217); }, false},
        {"a keyboard that does not answer", DeviceJob::WriteKeys, [this] { keyboard->setSilent(true); }, false},
        {"a keyboard unplugged while it is read", DeviceJob::WriteKeys, [] {}, true},
        {"the backlight record", DeviceJob::WriteBacklight, [this] { keyboard->failRead(1); }, false},
        {"the backlight's end", DeviceJob::WriteBacklight, [this] { keyboard->failRead(2); }, false},
    };
    for (const Case& c : cases) {
        keyboard->clearFaults();
        keyboard->plugIn();
        device->close();
        ASSERT_TRUE(device->open());
        ASSERT_EQ(runWriteKeys(Configuration(), *device, nullptr).outcome, JobOutcome::Succeeded);
        ASSERT_EQ(runWriteBacklight(Configuration(), *device, nullptr).outcome, JobOutcome::Succeeded);
        c.fault();
        FunctionTarget<JobNotice> target([&](const JobNotice& notice) {
            const auto* progress = std::get_if<JobProgress>(&notice);
            if (c.unplugWhileReading && progress != nullptr && progress->phase == ProgressPhase::Verifying &&
                progress->transfer.position == 100)
                keyboard->unplug();
        });
        const JobResult result = c.job == DeviceJob::WriteKeys ? runWriteKeys(model, *device, &target)
                                                               : runWriteBacklight(model, *device, &target);
        EXPECT_EQ(result.outcome, JobOutcome::NotVerified) << c.name;
        EXPECT_TRUE(result.differences.empty()) << c.name;
        if (c.job == DeviceJob::WriteKeys) {
            EXPECT_EQ(keyboard->slotRecords(108 + 29).at(6), 43) << c.name << ": the table went out";
        } else {
            EXPECT_EQ(keyboard->lightRecord()[3], 1) << c.name << ": the record went out";
        }
    }
}

TEST_F(VerifiedWriteTest, ABacklightRecordStoredWronglyIsFoundAndNamed) {
    EXPECT_EQ(runWriteBacklight(model, *device, nullptr).outcome, JobOutcome::Succeeded);
    keyboard->corruptLightRecord(true);
    const JobResult result = runWriteBacklight(model, *device, nullptr);
    ASSERT_EQ(result.outcome, JobOutcome::Differs);
    EXPECT_TRUE(result.differences.keys.empty());
    EXPECT_EQ(result.differences.areas, (std::vector<AreaDifference>{{1, {1, 137, 225}, {0, 137, 225}}}));
    EXPECT_EQ(describeDifferences(result.differences, "en-US"),
              std::string(texts::device::kWrittenDiffers.english) + "\nBacklight area 1 (main block): 0, 137, 225 → 1, 137, 225");
    EXPECT_EQ(describeDifferences(result.differences, "zh-CN"),
              std::string(texts::device::kWrittenDiffers.chinese) + "\n背光区域 1 (主键区): 0, 137, 225 → 1, 137, 225");
    EXPECT_EQ(runWriteBacklight(model, *device, nullptr).outcome, JobOutcome::Succeeded);
}

// Without verification a write reads nothing back, and a wrong byte goes unseen.
TEST_F(VerifiedWriteTest, WithoutVerificationNothingIsReadBack) {
    keyboard->corruptKeyRecord(1);
    keyboard->corruptLightRecord(true);
    EXPECT_EQ(runWriteKeys(model, *device, nullptr, false).outcome, JobOutcome::Succeeded);
    EXPECT_EQ(runWriteBacklight(model, *device, nullptr, false).outcome, JobOutcome::Succeeded);
    EXPECT_EQ(keyboard->answersRead(), 0);
    EXPECT_EQ(runVerify(model, *device, nullptr).outcome, JobOutcome::Differs) << "the keyboard holds it all the same";
}

// What the keyboard keeps differently by design is no difference: the file `compared` against the
// keyboard after `written` went to it. Everything its records carry is.
TEST_F(VerifiedWriteTest, WhatTheKeyboardKeepsDifferentlyByDesignIsNoDifference) {
    using Assign = std::function<void(Configuration&)>;
    const auto macro = [](Items items, int32_t cycles = 1, bool automatic = false) -> Assign {
        return [=](Configuration& m) { test::assignSequence(m, 20, 1, KindMacro, items, cycles, automatic); };
    };
    const auto sequence = [](AssignmentKind kind, Items items, int32_t delay = 30) -> Assign {
        return [=](Configuration& m) {
            test::assignSequence(m, 20, 1, kind, items);
            m.keys[20][1].sequence.setDelay(delay);
        };
    };
    const auto code = [](AssignmentKind kind, int32_t c) -> Assign { return [=](Configuration& m) { single(m, 20, 1, kind, c); }; };
    const Assign nothing = [](Configuration&) {};
    ASSERT_EQ(runWriteBacklight(Configuration(), *device, nullptr).outcome, JobOutcome::Succeeded); // the colours match
    struct Case {
        const char* rule;
        Assign written, compared;
        bool same;
    };
    const Case cases[] = {
        {"a macro's key directions", macro({"A Down", "<50 ms>", "A UP"}), macro({"A UP", "<50 ms>", "A"}), true},
        {"the kind a single code is filed under", code(KindMultimedia, 110), code(KindSingle, 110), true},
        {"a combination of one key is a single key", code(KindSingle, 43), sequence(KindCombo, {"A"}), true},
        {"a combination without keys is an empty slot", sequence(KindCombo, {}), nothing, true},
        {"a macro without steps leaves the slot empty", macro({}, 4), nothing, true},
        {"an emulation without keys keeps no delay", sequence(KindEmulation, {}, 0), sequence(KindEmulation, {}, 80), true},
        {"a delay after a macro's last key is not sent", macro({"A Down"}), macro({"A Down", "<70 ms>"}), true},
        {"a macro's emulation delay is not sent", sequence(KindMacro, {"A"}, 10), sequence(KindMacro, {"A"}, 90), true},
        {"another loop count", macro({"A"}, 2), macro({"A"}, 3), false},
        {"the automatic interval against recorded delays", macro({"A", "B"}, 1, true), macro({"A", "B"}), false},
        {"another delay", macro({"A", "<50 ms>", "B"}), macro({"A", "<60 ms>", "B"}), false},
        {"another emulation delay", sequence(KindEmulation, {"H"}, 80), sequence(KindEmulation, {"H"}, 90), false},
        {"another order", sequence(KindCombo, {"A", "B"}), sequence(KindCombo, {"B", "A"}), false},
        {"another key", code(KindSingle, 43), code(KindSingle, 44), false},
        {"a key where there is none", code(KindSingle, 43), nothing, false},
        {"a combination against a macro of the same keys", sequence(KindCombo, {"A", "B"}), macro({"A", "B"}, 1, true), false},
    };
    for (const Case& c : cases) {
        Configuration written;
        c.written(written);
        ASSERT_EQ(runWriteKeys(written, *device, nullptr, false).outcome, JobOutcome::Succeeded) << c.rule;
        Configuration compared;
        c.compared(compared);
        // Neither the key lights nor the predefined lists go to the keyboard.
        compared.keys[20][1].light = LightRed;
        compared.predefinedMacros.appendRaw("Mine", ItemList());
        const JobResult result = runVerify(compared, *device, nullptr);
        EXPECT_EQ(result.outcome, c.same ? JobOutcome::Succeeded : JobOutcome::Differs) << c.rule;
        EXPECT_EQ(result.differences.keys.size(), c.same ? 0u : 1u) << c.rule;
        // Two files compare by the same rules: as the keyboard would hold them, to the same differences.
        const Differences files = compareConfigurations(compared, written);
        EXPECT_EQ(files.keys, result.differences.keys) << c.rule;
        EXPECT_TRUE(files.areas.empty()) << c.rule;
        // What a file keeps and the keyboard does not: the predefined entries (the key lights are not).
        ASSERT_EQ(files.entries.size(), 1u) << c.rule;
        EXPECT_EQ(describeEntryDifference(files.entries[0], "en-US"), "Predefined macros, entry 1: Mine → no entry") << c.rule;
    }

    // Colours keep their low 8 bits.
    Configuration colours;
    ASSERT_EQ(runWriteKeys(colours, *device, nullptr).outcome, JobOutcome::Succeeded);
    colours.areaColour[3] = {256 + 5, 6, 7};
    ASSERT_EQ(runWriteBacklight(colours, *device, nullptr).outcome, JobOutcome::Succeeded);
    colours.areaColour[3] = {5, 6, 7};
    EXPECT_EQ(runVerify(colours, *device, nullptr).outcome, JobOutcome::Succeeded);
    colours.areaColour[3] = {5, 6, 8};
    EXPECT_EQ(runVerify(colours, *device, nullptr).differences.areas, (std::vector<AreaDifference>{{3, {5, 6, 7}, {5, 6, 8}}}));
}

// The session: a write that differs or is not verified fails, leaves the configuration alone, and says
// why in the user's language.
TEST_F(VerifiedWriteTest, TheSessionSaysWhyAVerifiedWriteFailed) {
    KeyboardSession session(device, nullptr);
    ASSERT_EQ(session.open(), DeviceSession::Presence::Present);
    single(model, 2, 0, KindSingle, 43);
    const Configuration edited = model;
    struct Case {
        std::function<void()> fault;
        JobOutcome outcome;
        std::string english, chinese;
    };
    const Case cases[] = {
        {[this] { keyboard->corruptKeyRecord(2); }, JobOutcome::Differs, "F1, LevelUp (slot 2): Single A → Single ",
         "F1，上档键（键位 2）：单键 A → 单键 "},
        {[this] { keyboard->failRead(3); }, JobOutcome::NotVerified, std::string(texts::device::kNotVerified.english),
         std::string(texts::device::kNotVerified.chinese)},
        {[] {}, JobOutcome::Succeeded, "", ""},
    };
    for (const Case& c : cases) {
        c.fault();
        auto target = std::make_shared<RecordingTarget>();
        ASSERT_TRUE(session.startJob(DeviceJob::WriteKeys, model, target));
        session.waitForJob();
        ASSERT_EQ(test::outcomes(*target), std::vector<JobOutcome>{c.outcome});
        EXPECT_EQ(session.finishJob(model, c.outcome), c.outcome == JobOutcome::Succeeded);
        EXPECT_TRUE(model == edited);
        const std::string english = session.jobFailureReason("en-US");
        const std::string chinese = session.jobFailureReason("zh-CN");
        EXPECT_NE(english.find(c.english), std::string::npos) << english;
        EXPECT_NE(chinese.find(c.chinese), std::string::npos) << chinese;
        EXPECT_EQ(english.empty(), c.outcome == JobOutcome::Succeeded);
    }

    // Told not to verify, the session's writes read nothing back.
    session.setVerifyWrites(false);
    keyboard->corruptKeyRecord(2);
    const int answers = keyboard->answersRead();
    auto target = std::make_shared<RecordingTarget>();
    ASSERT_TRUE(session.startJob(DeviceJob::WriteKeys, model, target));
    session.waitForJob();
    EXPECT_EQ(test::outcomes(*target), std::vector<JobOutcome>{JobOutcome::Succeeded});
    EXPECT_EQ(keyboard->answersRead(), answers);
}

// A keyboard that takes every report and answers a key table request from a script, at once.
class ScriptedKeyboard final : public KeyboardTransport {
public:
    std::deque<std::vector<std::uint8_t>> answers;
    int storePauseMs(int) const override { return 0; }

protected:
    bool sendReport(const std::uint8_t*) override { return true; }
    int receivePayload(std::uint8_t* payload, int timeoutMs) override {
        if (answers.empty() || timeoutMs == 0) return 0;
        std::copy_n(answers.front().begin(), kPayloadSize, payload);
        answers.pop_front();
        return kPayloadSize;
    }
};

class ScriptedConnector final : public DeviceConnector {
public:
    explicit ScriptedConnector(std::unique_ptr<KeyboardTransport> transport) : transport_(std::move(transport)) {}
    bool detect() override { return true; }
    Opened open() override { return {std::move(transport_), DeviceAccess::Opened}; }

private:
    std::unique_ptr<KeyboardTransport> transport_;
};

// A keyboard that leaves a key out of its answer holds nothing there: the key is named as not set
// rather than taken for what was sent. And the other way round: a key sent empty that comes back
// with a key code the catalogue does not name.
TEST(VerifiedWriteAgainstAScript, AKeyTheKeyboardSendsNothingForIsNotSet) {
    auto transport = std::make_unique<ScriptedKeyboard>();
    for (int index = 0; index < kSlotCount; ++index) {
        if (index == keyTableIndex(30, 0)) continue;
        std::vector<std::uint8_t> empty(kPayloadSize, 0);
        empty[1] = 0xF0;
        empty[2] = static_cast<std::uint8_t>(index / KeyLayout::slotCount + 1);
        empty[3] = static_cast<std::uint8_t>(index % KeyLayout::slotCount + 1);
        transport->answers.push_back(empty);
    }
    transport->answers.push_back(test::payload("F6"));
    Keyboard device(std::make_unique<ScriptedConnector>(std::move(transport)));
    ASSERT_TRUE(device.open());
    Configuration model;
    single(model, 30, 0, KindSingle, 43);

    const JobResult result = runWriteKeys(model, device, nullptr);
    EXPECT_EQ(result.outcome, JobOutcome::Differs);
    ASSERT_EQ(result.differences.keys.size(), 1u);
    EXPECT_EQ(result.differences.keys[0].held, (std::vector<int32_t>{kDefinitionPlain, 0}));
    const std::string place = std::string(KeyLayout::label(30)) + ", LevelUp (slot 30): ";
    EXPECT_EQ(describeDifferences(result.differences, "en-US"),
              std::string(texts::device::kWrittenDiffers.english) + "\n" + place + "Single A → not set");
    EXPECT_EQ(describeKeyDifference({{30, 0}, {kDefinitionPlain, 1, 0}, {kDefinitionPlain, 0}}, "en-US"),
              place + "not set → Single unknown code 0");
    EXPECT_EQ(describeKeyDifference({{30, 0}, {kDefinitionPlain, 1, 0}, {kDefinitionPlain, 0}}, "zh-CN"),
              std::string(KeyLayout::label(30)) + "，上档键（键位 30）：未设置 → 单键 未知代码 0");
}

TEST(VerifiedJobProgress, TheWriteFillsTheFirstHalfAndTheReadBackTheSecond) {
    using enum ProgressPhase;
    struct Case {
        TransferProgress transfer;
        ProgressPhase phase;
        int percent;
    };
    // A key table counts the slot just handled: slot index 0 is 1 of 216 done.
    const Case cases[] = {
        {TransferProgress::slot(0, 216), Writing, 0},       {TransferProgress::slot(107, 216), Writing, 25},
        {TransferProgress::slot(215, 216), Writing, 50},    {TransferProgress::slot(0, 216), Verifying, 50},
        {TransferProgress::slot(215, 216), Verifying, 100}, {TransferProgress::slot(299, 216), Verifying, 100},
        {TransferProgress::step(150, 150), Writing, 50},    {TransferProgress::step(150, 150), Verifying, 100},
        {TransferProgress::step(150, 150), Whole, 0},       {TransferProgress::step(2, 4), UpdateStep, 0},
        {TransferProgress::step(0, 0), Verifying, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verifiedJobPercent(JobProgress{c.phase, c.transfer}), c.percent)
            << c.transfer.position << "/" << c.transfer.total << " in phase " << static_cast<int>(c.phase);
    }
}

} // namespace
} // namespace zelvik

namespace zelvik {
namespace {

// A value beyond the field its record gives it is never compared by its low bits: the comparison
// is refused, as the write is, by key and with the field named.
TEST(VerificationFieldsTest, AValueBeyondItsFieldIsRefusedNotCompared) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    auto device = std::make_shared<Keyboard>();
    device->useConnector(SimulatedKeyboard::connector(keyboard));
    ASSERT_TRUE(device->open());
    Configuration c;
    test::assignSequence(c, 20, 1, KindMacro, {"A"}, 300, true);
    EXPECT_EQ(runVerify(c, *device, nullptr).outcome, JobOutcome::Refused);
    EXPECT_EQ(runWriteKeys(c, *device, nullptr).outcome, JobOutcome::Refused);
}

} // namespace
} // namespace zelvik
