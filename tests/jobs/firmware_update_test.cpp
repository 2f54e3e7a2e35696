// The firmware update with its backup, on the simulated keyboard: each outcome and its message in
// both languages, the backup's content, restoring it, and the pruning of old backups.
#include "jobs/firmware_update.h"

#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/verification.h"
#include "model/file_fault.h"
#include "model/texts.h"
#include "tests/jobs/jobs_test_support.h"

#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace zelvik {
namespace {

namespace fs = std::filesystem;
using RecordingTarget = test::JobRecorder;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The tests start from a simulated keyboard that already holds layout, and from a plan whose image
// is intact. The plan's saveBackup keeps the configuration in saved, so a test can compare what
// was backed up with what was on the keyboard.
class FirmwareUpdateTest : public ::testing::Test {
protected:
    // Also called by hand, once per case, in the first test. It therefore starts by emptying the
    // folder and sets again the plan fields that a case may have changed, backupFolder and
    // saveBackup among them.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("firmware-update-test-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            std::ofstream image(dir / "fw.hex", std::ios::binary);
            // These are Intel HEX records, whose checksum brings the sum of the record's bytes to
            // 0 modulo 256: 04+01+02+03+04 is 0E, so the first line ends in F2. The stream is
            // closed at the end of this block, which writes the text out before the update reads
            // it.
            image << ":0400000001020304F2\r\n:0400040005060708DE\r\n:00000001FF\r\n";
        }
        layout.resetToDefaults();
        // One key on either layer and one colour area, so that the wiped keyboard differs from the
        // backup in a combination, a macro and the backlight; the message for that case quotes
        // these very values.
        test::assignSequence(layout, 29, 0, KindCombo, {"Left CONTROL", "C"});
        test::assignSequence(layout, 30, 1, KindMacro, {"A Down", "<50 ms>", "A UP"}, 2, false);
        layout.areaColour[2] = {10, 20, 30};
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        ASSERT_TRUE(device->open());
        ASSERT_EQ(runWriteKeys(layout, *device, nullptr).outcome, JobOutcome::Succeeded);
        ASSERT_EQ(runWriteBacklight(layout, *device, nullptr).outcome, JobOutcome::Succeeded);

        plan.image = dir / "fw.hex";
        plan.backupFolder = dir / "backups";
        plan.returnTimeLimit = std::chrono::milliseconds(0); // the keyboard is back at once, or never
        plan.pollInterval = std::chrono::milliseconds(0);
        // An empty text reports success. The file itself stays empty, as the tests ask just
        // whether it exists; what would be in it is in saved.
        plan.saveBackup = [this](const Configuration& backup, const fs::path& path) -> TextByLanguage {
            saved = backup;
            std::ofstream file(path);
            return file ? TextByLanguage() : fileReadFault(path, errno);
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    // The keyboard holds the backup's keys and colours, by the rules of verified writes.
    bool holds(const Configuration& backup) { return runVerify(backup, *device, nullptr).outcome == JobOutcome::Succeeded; }

    fs::path dir;
    Configuration layout;
    Configuration saved;
    FirmwareUpdatePlan plan;
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
};

// Each outcome with its message in both languages; what the backup holds is what the keyboard held,
// and after a restore the keyboard holds it again.
TEST_F(FirmwareUpdateTest, EachOutcomeIsToldInBothLanguages) {
    struct Case {
        const char* name;
        // Applied after SetUp has written the layout, so a count such as failWrite(5) starts with
        // the update's own reports.
        std::function<void(SimulatedKeyboard&, FirmwareUpdatePlan&)> fault;
        UpdateOutcome outcome;
        bool backupKept;                       // a backup file was written
        bool downloaded;                       // the image reached the keyboard
        std::vector<std::string_view> english; // parts of the message
        std::vector<std::string_view> chinese;
    };
    // For the folder that cannot be made, the backup folder is put below fw.hex, a regular file,
    // which gives "Not a directory" whatever rights the test runs with.
    const Case cases[] = {
        {"unchanged", [](SimulatedKeyboard&, FirmwareUpdatePlan&) {}, UpdateOutcome::Unchanged, true, true,
         {"Firmware updated; your keys and colours are unchanged", "New firmware version: ZELVIK K108 V1.01 (simulated)",
          "backed up in: "},
         {"固件已更新；按键和背光设置没有变化", "新固件版本：ZELVIK K108 V1.01 (simulated)", "已备份到："}},
        {"wiped", [](SimulatedKeyboard& k, FirmwareUpdatePlan&) { k.wipeOnFlash(true); }, UpdateOutcome::Differs, true,
         true,
         {"no longer holds what the backup holds:", "Q, LevelUp (slot 29): Combo Left CONTROL | C → not set",
          "W, LevelDn (slot 30): Macro A,50,A (loop count 2, recorded delays) → not set",
          "Backlight area 2 (navigation block): 10, 20, 30 → 0, 0, 0",
          "New firmware version: "},
         {"固件已更新，但键盘中的设置与备份不同：", "新固件版本："}},
        {"no return", [](SimulatedKeyboard& k, FirmwareUpdatePlan&) { k.noReturnAfterFlash(true); },
         UpdateOutcome::NotBack, true, true,
         {"did not come back within 0 seconds", "open that file in Zelvik and write it", "zelvikctl write-keys "},
         {"键盘在 0 秒内没有重新连接", "在 Zelvik 中打开该文件并写入键盘", "zelvikctl write-keys "}},
        // The backup's read takes three reports (key table, backlight, version): the fifth is the second record.
        {"failed part-way", [](SimulatedKeyboard& k, FirmwareUpdatePlan&) { k.failWrite(5); },
         UpdateOutcome::DownloadFailed, true, false,
         {"failed part-way: the keyboard may hold a partial image", "download the firmware again", "backed up in: "},
         {"键盘中可能只有部分固件", "再次下载固件", "已备份在："}},
        {"backup not writable",
         [](SimulatedKeyboard&, FirmwareUpdatePlan& p) {
             p.saveBackup = [](const Configuration&, const fs::path&) { return systemErrorText(ENOSPC); };
         },
         UpdateOutcome::BackupNotWritten, false, false,
         {"The backup could not be saved (No space left on device), so the firmware was not downloaded"},
         {"无法保存备份（设备上没有空间），固件没有下载"}},
        {"backup folder not creatable",
         [this](SimulatedKeyboard&, FirmwareUpdatePlan& p) { p.backupFolder = dir / "fw.hex" / "backups"; },
         UpdateOutcome::BackupNotWritten, false, false, {"backups: Not a directory), so the firmware was not downloaded"},
         {"backups：不是目录），固件没有下载"}},
        {"keyboard not readable", [](SimulatedKeyboard& k, FirmwareUpdatePlan&) { k.failRead(1); },
         UpdateOutcome::BackupNotRead, false, false, {"no backup of your keys and colours was made"}, {"未能备份"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp connects and fills whatever pair keyboard and device point to, so both must be
        // replaced before it is called. Calling it alone would carry a fault such as wipeOnFlash
        // into the next case.
        keyboard = std::make_shared<SimulatedKeyboard>(); // a fresh keyboard holding the layout
        device = std::make_shared<Keyboard>();
        SetUp();
        c.fault(*keyboard, plan);
        const std::string versionBefore = keyboard->versionText();
        RecordingTarget progress;
        const FirmwareUpdateResult result = runFirmwareUpdate(plan, *device, &progress);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(!result.backupPath.empty() && fs::exists(result.backupPath), c.backupKept);
        // endSeen tells whether the image's end reached the keyboard. "failed part-way" has a
        // backup but no end, while "no return" has both although the keyboard stays away.
        EXPECT_EQ(keyboard->firmware().endSeen, c.downloaded);
        if (!c.downloaded) {
            EXPECT_EQ(keyboard->versionText(), versionBefore);
        }
        const std::string english = describeUpdate(result, "en-US", plan.returnTimeLimit);
        const std::string chinese = describeUpdate(result, "zh-CN", plan.returnTimeLimit);
        for (std::string_view part : c.english) EXPECT_TRUE(contains(english, part)) << part << "\n" << english;
        for (std::string_view part : c.chinese) EXPECT_TRUE(contains(chinese, part)) << part << "\n" << chinese;
        if (c.backupKept) {
            EXPECT_TRUE(contains(english, result.backupPath.string())) << english;
            EXPECT_TRUE(contains(chinese, result.backupPath.string())) << chinese;
            EXPECT_EQ(result.oldVersion, "ZELVIK K108 V1.00 (simulated)");
            // Just the tail is compared, as the name begins with the time of the run. The space
            // and bracket before "simulated" become one hyphen, and the closing bracket leaves
            // nothing.
            EXPECT_TRUE(contains(result.backupPath.filename().string(), "_ZELVIK-K108-V1.00-simulated.pro"));
            // What was saved is what the keyboard held.
            const ItemCodeIndex codes;
            // The two configurations are compared by what the keyboard is expected to hold, not
            // item by item: a macro read back has lost its Down and UP, so "A Down" in layout is
            // "A" in saved.
            EXPECT_EQ(expectedKeys(saved, codes), expectedKeys(layout, codes));
            EXPECT_EQ(expectedLight(saved), expectedLight(layout));
        }
        if (c.outcome == UpdateOutcome::Differs) {
            // Restore: the keyboard holds the backup again.
            const JobResult restored = restoreBackup(result.backup, *device, nullptr);
            EXPECT_EQ(restored.outcome, JobOutcome::Succeeded);
            EXPECT_TRUE(holds(layout));
            EXPECT_EQ(describeRestore(restored, result.backupPath, "en-US"),
                      "Your keys and colours are restored from the backup and checked.");
            EXPECT_EQ(describeRestore(restored, result.backupPath, "zh-CN"), "已从备份恢复按键和背光设置，并核对无误。");
        }
        if (c.outcome == UpdateOutcome::Unchanged) {
            EXPECT_TRUE(holds(layout));
        }
    }
}

// A wiped keyboard that is kept as it is: the backup stays, and the refused restore names it.
TEST_F(FirmwareUpdateTest, AFailedRestoreNamesTheBackup) {
    keyboard->wipeOnFlash(true);
    const FirmwareUpdateResult result = runFirmwareUpdate(plan, *device, nullptr);
    ASSERT_EQ(result.outcome, UpdateOutcome::Differs);
    // Set after the update, so that the backup and the comparison are unaffected and the fault
    // meets the restore's own write. The restore then finds other values than it sent, hence
    // Differs and not Failed.
    keyboard->corruptLightRecord(true);
    const JobResult restored = restoreBackup(result.backup, *device, nullptr);
    EXPECT_EQ(restored.outcome, JobOutcome::Differs);
    const std::string text = describeRestore(restored, result.backupPath, "en-US");
    EXPECT_TRUE(contains(text, "Restoring failed")) << text;
    EXPECT_TRUE(contains(text, result.backupPath.string())) << text;
    EXPECT_TRUE(contains(text, "Backlight area 1")) << text;
}

// A damaged image touches nothing: no backup, nothing sent.
TEST_F(FirmwareUpdateTest, ADamagedImageTouchesNothing) {
    {
        std::ofstream image(dir / "bad.hex", std::ios::binary);
        image << ":0400000001020304F3\r\n:00000001FF\r\n";
    }
    plan.image = dir / "bad.hex";
    // SetUp has already sent reports, so the count is compared with its value before the run, not
    // with zero. Equality rules out even the reads for a backup.
    const int reports = keyboard->reportsReceived();
    const FirmwareUpdateResult result = runFirmwareUpdate(plan, *device, nullptr);
    EXPECT_EQ(result.outcome, UpdateOutcome::ImageRefused);
    EXPECT_EQ(keyboard->reportsReceived(), reports);
    EXPECT_FALSE(fs::exists(plan.backupFolder));
    EXPECT_TRUE(contains(describeUpdate(result, "en-US"), "line 1")) << describeUpdate(result, "en-US");
}

// The steps come in order, with the download's progress between the second and the third.
TEST_F(FirmwareUpdateTest, PostsItsSteps) {
    RecordingTarget progress;
    runFirmwareUpdate(plan, *device, &progress);
    std::vector<TransferProgress> steps;
    bool downloadProgress = false;
    for (const JobProgress& p : progress.all<JobProgress>()) {
        if (p.phase == ProgressPhase::UpdateStep) steps.push_back(p.transfer);
        // Two steps seen means that StepDownload has begun and StepWaiting has not. The flag is
        // checked after the loop, because the check on the total would pass unnoticed if no such
        // notice came.
        if (p.phase == ProgressPhase::Whole && steps.size() == 2) {
            downloadProgress = true;
            EXPECT_EQ(p.transfer.total, 150) << "the download's own scale";
        }
    }
    EXPECT_EQ(steps, (std::vector<TransferProgress>{TransferProgress::step(StepBackup, kUpdateSteps),
                                                    TransferProgress::step(StepDownload, kUpdateSteps),
                                                    TransferProgress::step(StepWaiting, kUpdateSteps),
                                                    TransferProgress::step(StepComparing, kUpdateSteps)}));
    EXPECT_TRUE(downloadProgress);
    EXPECT_TRUE(progress.all<JobFinished>().empty()) << "the worker, not the update, says it has finished";
}

// As a device task the update succeeds only when the keyboard came back holding its layout.
TEST(FirmwareUpdateOutcome, AsATasksOutcome) {
    using enum UpdateOutcome;
    // NotBack counts as a failure although the image was downloaded: with the keyboard away,
    // nothing shows that it kept its layout.
    for (UpdateOutcome o : {ImageRefused, BackupNotRead, BackupNotWritten, DownloadFailed, NotBack, NotCompared}) {
        EXPECT_EQ(taskOutcome(o), JobOutcome::Failed) << static_cast<int>(o);
    }
    EXPECT_EQ(taskOutcome(Unchanged), JobOutcome::Succeeded);
    EXPECT_EQ(taskOutcome(Differs), JobOutcome::Differs);
}

TEST(BackupFiles, NamesAndPruning) {
    // Named by local date and time, and the version in characters every file system takes.
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 11 is December. With tm_isdst at -1, mktime
    // works out daylight saving itself, and the hour in the name stays 05 whatever time zone the
    // test runs in.
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 16, t.tm_hour = 5, t.tm_min = 4, t.tm_sec = 3, t.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
    EXPECT_EQ(backupFileName(when, "ZELVIK K108 V1.00 (simulated)"), "2026-12-16_050403_ZELVIK-K108-V1.00-simulated.pro");
    EXPECT_EQ(backupFileName(when, "a/b\\c:*"), "2026-12-16_050403_a-b-c.pro");
    EXPECT_EQ(backupFileName(when, ""), "2026-12-16_050403_unknown.pro");

    // 30 backups one hour apart, the newest now: the newest 20 stay, and so do the older ones of
    // the last day; other files are never touched.
    const fs::path dir = fs::temp_directory_path() / ("backup-pruning-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto now = std::chrono::system_clock::now();
    // File times have a clock of their own, so the present is taken from both: fileNow dates the
    // files, now is what pruning gets.
    const auto fileNow = fs::file_time_type::clock::now();
    for (int age = 0; age < 30; ++age) {
        const fs::path file = dir / ("backup-" + std::to_string(age) + ".pro");
        std::ofstream(file) << "x";
        // The extra minute moves the files off the limit of a day: backup-23 is 23 h 1 min old and
        // inside it, backup-24 is 24 h 1 min old and outside.
        fs::last_write_time(file, fileNow - std::chrono::hours(age) - std::chrono::minutes(1));
    }
    std::ofstream(dir / "notes.txt") << "x";
    fs::last_write_time(dir / "notes.txt", fileNow - std::chrono::hours(1000));

    // Ages 0 to 19 stay as the newest 20, and 20 to 23 because they are less than a day old. That
    // leaves 24 to 29, six files, to go.
    std::vector<fs::path> removed = pruneBackups(dir, now);
    std::sort(removed.begin(), removed.end());
    std::vector<fs::path> expected;
    for (int age = 24; age < 30; ++age) expected.push_back(dir / ("backup-" + std::to_string(age) + ".pro"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(fs::exists(dir / "backup-23.pro"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));

    // A day later the ones beyond the newest 20 go as well.
    removed = pruneBackups(dir, now + std::chrono::hours(48));
    EXPECT_EQ(removed.size(), 4u); // ages 20..23
    // With the clock moved on by 48 hours, the age rule protects none of the 24 files left;
    // backup-19 is then 67 hours old and stays by the count of 20 alone.
    EXPECT_TRUE(fs::exists(dir / "backup-19.pro"));
    fs::remove_all(dir);
}

} // namespace
} // namespace zelvik
