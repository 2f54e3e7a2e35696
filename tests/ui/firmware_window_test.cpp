/*
 * Tests the firmware window through a whole update: check of the image, offer to save, backup of
 * the keyboard, download, return of the keyboard and comparison of its layout. Clicks start the
 * work on a simulated keyboard whose faults a test sets beforehand, and the helpers wait for the
 * idle state before results are read. Replaced dialog services supply files and answers and count
 * or record the questions. Files go into a temporary folder, including the backups. The last tests
 * follow the link to the backups, first in the window alone and then through the main window,
 * which opens the chosen file.
 */
#include "forms/window_tables.h"
#include "model/texts.h"
#include "settings/settings_file.h"
#include "simulated_session.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/main/main_window.h"
#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace zelvik {
namespace {

using testing::click;
using testing::waitFor;

// An Intel HEX image of `lines` lines (data records, then the end record), CR LF line ends. The
// checksum of line `badLine` (1-based; 0 for none) is wrong.
QByteArray hexImage(int lines, int badLine = 0) {
    QByteArray text;
    for (int line = 1; line <= lines; ++line) {
        const bool end = line == lines;
        const int address = (line - 1) * 16;
        unsigned sum = end ? 0x01 : 0x10 + (address >> 8) + (address & 0xFF);
        char buffer[64];
        QByteArray record = end ? QByteArray(":00000001") : QByteArray(buffer, std::snprintf(buffer, sizeof buffer, ":10%04X00", address));
        for (int i = 0; !end && i < 16; ++i) {
            const int byte = (line * 7 + i * 13) & 0xFF;
            record += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
            sum += static_cast<unsigned>(byte);
        }
        unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
        if (line == badLine) checksum = (checksum + 1) & 0xFF;
        record += QByteArray::number(checksum, 16).rightJustified(2, '0').toUpper();
        text += record + "\r\n";
    }
    return text;
}

// Records every progress value the window takes, in order.
class RecordingFirmwareDialog : public FirmwareWindow {
public:
    using FirmwareWindow::FirmwareWindow;
    std::vector<int> steps;

protected:
    // The base class takes the progress first, so the value recorded is the one the window then
    // shows. An update also reports its own steps through this method; counting them would spoil
    // the number of steps per image line that the tests expect.
    void jobProgress(const JobProgress& progress) override {
        FirmwareWindow::jobProgress(progress);
        // The download's progress, not the update's steps.
        if (progress.phase != ProgressPhase::UpdateStep) steps.push_back(this->progress());
    }
};

// The firmware window on the simulated keyboard. Open chooses `chosen`; the offer to save is
// answered with `offer`.
class FirmwareWindowTest : public ::testing::Test, protected testing::SimulatedSession {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        language = "en-US";
        services = testing::recordingServices(messages, &reports);
        // `chosen` is read when the window asks, so a test can set it after the window was built.
        // An empty string stands for a cancelled dialog.
        services.chooseFirmwareFile = [this](QWidget*, std::string_view) {
            ++fileChoices;
            return chosen;
        };
        services.offerSave = [this](QWidget*, const QString&, std::string_view) {
            ++offers;
            return offer;
        };
        services.chooseSettingsFile = [this](QWidget*, bool) { return folder.filePath("before-update.pro"); };
        // Saving uses the real function, so the settings offered for saving end up as a file that
        // a test can find.
        services.saveSettings = DialogServices::standard().saveSettings;
        // The backups lie inside the temporary folder and disappear with it, and no test touches
        // the user's own backups.
        services.backupFolder = QDir(folder.path()).filePath("backups").toStdString();
        // The limit also appears in the message about a keyboard that stays away, which therefore
        // speaks of 0 seconds.
        services.firmwareReturnLimit = std::chrono::milliseconds(0); // back at once, or never
        // Title and text are kept together as one entry, so the size of `questions` is the number
        // of times the window asked whether to restore.
        services.askRestore = [this](QWidget*, const QString& title, const QString& text, std::string_view) {
            questions.push_back(title + "\n" + text);
            return restoreAnswer;
        };
        reopen();
    }
    // The window is built from the current services and language, so a test changes those first
    // and then calls this. Counters, recorded questions and the keyboard's state are left as they
    // are.
    void reopen() {
        messages.clear();
        reports.clear();
        dlg = std::make_unique<RecordingFirmwareDialog>(model, views, session, services, language);
        dlg->begin();
    }

    QString writeImage(const QByteArray& text, const char* name = "image.hex") {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The data reaches the disk when `file` is destroyed at the end of the function, which is
        // before the caller can click Open.
        file.write(text);
        return file.fileName();
    }
    void clickElement(int id) {
        // Ids are fixed numbers of the window's table. An id that is not in it must not be passed,
        // as the result is used directly.
        const KeyRect r = dlg->elementById(id)->rect;
        click(dlg.get(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    void choose(const QString& path) {
        chosen = path;
        clickElement(91);
    }
    // Update, then wait for the outcome.
    void update() {
        clickElement(92);
        // The wait runs the event loop, which is what delivers the job's progress and outcome.
        // Checks placed before this point would see the state at the start of the work.
        EXPECT_TRUE(waitFor([this] { return dlg->activity() == FirmwareWindow::Activity::Idle; }));
    }
    // The field that shows the version, found by its accessible name.
    QLineEdit* versionField() const {
        // The label in the fixture's language is the key, so the window must have been opened in
        // that same language; otherwise the result is null.
        for (QLineEdit* field : dlg->findChildren<QLineEdit*>()) {
            if (field->accessibleName().toStdString() == texts::kFirmwareVersion.in(language)) return field;
        }
        return nullptr;
    }
    void getVersion() {
        clickElement(90);
        EXPECT_TRUE(waitFor([this] { return dlg->activity() == FirmwareWindow::Activity::Idle; }));
    }

    QTemporaryDir folder;
    DialogServices services;
    QStringList messages;
    std::vector<testing::RecordedReport> reports;
    QString chosen;
    int fileChoices = 0;
    SaveOffer offer = SaveOffer::DontSave;
    int offers = 0;
    QStringList questions;
    bool restoreAnswer = false;
    std::unique_ptr<RecordingFirmwareDialog> dlg;
};

// The update's message when the keyboard came back holding what it held: the new version and the backup.
bool saysUnchanged(const QStringList& messages) {
    // The comparison ends where the path of the backup begins, as that differs from run to run.
    // The version is fixed at V1.01, so this fits the first update of a fixture's keyboard and not
    // a later one.
    return messages.size() == 1 && messages[0].startsWith("Firmware updated; your keys and colours are unchanged\n"
                                                          "New firmware version: ZELVIK K108 V1.01 (simulated)\n"
                                                          "Your keys and colours are backed up in: ");
}

TEST_F(FirmwareWindowTest, ImageOf300LinesMovesTheBarIn150StepsAndSaysItIsDownloaded) {
    choose(writeImage(hexImage(300)));
    EXPECT_EQ(dlg->progress(), 0);
    update();
    // The image has 300 lines and one step covers two of them. The steps of the surrounding update
    // are left out by the recording class.
    ASSERT_EQ(dlg->steps.size(), 150u);
    EXPECT_TRUE(std::is_sorted(dlg->steps.begin(), dlg->steps.end()));
    EXPECT_EQ(dlg->steps.front(), 0) << "step 1 of 150";
    // Step 75 of 150 is one half, shown as 50.
    EXPECT_EQ(dlg->steps[74], 50);
    EXPECT_EQ(dlg->progress(), 100);
    EXPECT_EQ(dlg->barWidth(), 290);
    EXPECT_TRUE(saysUnchanged(messages)) << messages.join("|").toStdString();
    // The keyboard's own record is checked too, since a full bar alone would not prove that the
    // whole image arrived.
    const SimulatedKeyboard::Firmware firmware = keyboard->firmware();
    EXPECT_EQ(firmware.records.size(), 300u);
    EXPECT_EQ(firmware.badRecords, 0);
    EXPECT_TRUE(firmware.endSeen);
}

TEST_F(FirmwareWindowTest, DamagedImageIsRefusedWithTheReasonAndTheKeyboardIsNotTouched) {
    struct Case {
        const char* language;
        QString said;
    } cases[] = {
        {"en-US", "Firmware download failed.\r\nline 2 has a wrong checksum"},
        {"zh-CN", "固件下载失败!\r\n第 2 行的校验和错误"},
    };
    const QString path = writeImage(hexImage(300, 2));
    for (const Case& c : cases) {
        language = c.language;
        reopen();
        choose(path);
        update();
        EXPECT_EQ(messages, QStringList{c.said}) << c.language;
    }
    // Nothing was sent in either pass, not even for a backup: the image is checked before the
    // keyboard is used.
    EXPECT_EQ(keyboard->reportsReceived(), 0);
    EXPECT_EQ(offers, 0) << "no question about saving for an image that will be refused";
}

// A chosen file that is not there is a warning in both languages. Update without a chosen file asks
// for one, as Open does: cancelled, nothing happens; chosen, it is downloaded.
TEST_F(FirmwareWindowTest, UpdateWithoutAFileAsksForOneAndAMissingFileIsAWarning) {
    struct Case {
        const char* language;
        QString said, title;
    } cases[] = {
        {"en-US", "Can't open firmware file", "Problem updating the firmware"},
        {"zh-CN", "打开固件文件失败", "固件升级出现问题"},
    };
    for (const Case& c : cases) {
        language = c.language;
        reopen();
        choose(folder.filePath("gone.hex"));
        update();
        EXPECT_EQ(messages, QStringList{c.said}) << c.language;
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].kind, MessageKind::Warning);
        EXPECT_EQ(reports[0].title, c.title);
    }
    EXPECT_EQ(offers, 0) << "no question about saving for a file that is not there";
    EXPECT_EQ(keyboard->reportsReceived(), 0);

    language = "en-US";
    reopen();
    // Choosing the missing file in the loop has already raised the count to 2, so it starts again
    // from zero here.
    fileChoices = 0;
    chosen.clear(); // the file dialog is cancelled
    update();
    EXPECT_EQ(fileChoices, 1);
    EXPECT_TRUE(messages.isEmpty());
    // A cancelled choice ends the update before any backup or download touches the keyboard.
    EXPECT_EQ(keyboard->reportsReceived(), 0);

    chosen = writeImage(hexImage(10));
    update();
    EXPECT_EQ(fileChoices, 2);
    EXPECT_EQ(dlg->firmwarePath(), chosen);
    EXPECT_EQ(keyboard->firmware().records.size(), 10u);
    // A single message is required here, and the cancelled attempt in the same window would have
    // left another one if it had spoken.
    EXPECT_TRUE(saysUnchanged(messages)) << messages.join("|").toStdString();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, MessageKind::Information);
    EXPECT_EQ(reports[0].title, "Firmware downloaded");
}

TEST_F(FirmwareWindowTest, GetVersionShowsExactlyTheKeyboardsTextOrSaysItFailed) {
    keyboard->setVersionText("K108 V2.17");
    getVersion();
    EXPECT_EQ(dlg->versionText(), "K108 V2.17");
    EXPECT_TRUE(messages.empty());

    keyboard->setSilent(true);
    getVersion();
    // The list was empty after the successful read, so this one entry belongs to the failed read.
    EXPECT_EQ(messages, QStringList{"Failed on reading keyboard version infomation"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, MessageKind::Warning);
    EXPECT_EQ(dlg->versionText(), "K108 V2.17") << "a failed read leaves the display alone";
}

// The version field has a label in both languages and shows the version whole, in a smaller type
// where that makes it fit; only a version too long even then is cut with "…". Screen readers read the
// whole text in the field's description and in Get Version's, which Tab reaches; no tooltip holds it.
TEST_F(FirmwareWindowTest, TheVersionIsShownWholeWhereItFitsAndReadWholeOnTheBus) {
    // The label is looked up in both languages before the measurements, as the field is later
    // found by that label.
    for (const char* lang : {"en-US", "zh-CN"}) {
        language = lang;
        reopen();
        const SkinElement* caption = dlg->elementById(tables::firmwareid::VersionCaption);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->caption.in(language), texts::firmware::kVersion.in(language));
        ASSERT_NE(versionField(), nullptr) << "a field named " << texts::kFirmwareVersion.in(language);
    }
    struct Case {
        QString version;
        bool whole;
        bool smaller; // drawn in a smaller type than the text's
    } cases[] = {
        {"K108 V2.17", true, false},
        {"ZELVIK K108 V1.00 (simulated)", true, true},
        {"ZELVIK K108 V1.00 (simulated) build 2024-05-17 for keypads", false, true}, // 58 of 62 bytes
    };
    // The loop ends in Chinese. The description compared at the end of the test is English, so the
    // language is set back and the window opened again.
    language = "en-US";
    reopen();
    dlg->show();
    // The size is taken before a version has been read, so it is the normal size against which a
    // reduced one is measured.
    const int textFont = versionField()->font().pixelSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        keyboard->setVersionText(c.version.toStdString());
        getVersion();
        EXPECT_EQ(dlg->versionText(), c.version);
        const QString shown = dlg->shownVersionText();
        QLineEdit* field = versionField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), shown);
        // Whether the text was reduced or cut, it has to fit the inner width of the field in the
        // font the field now uses.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->contentsRect().width());
        EXPECT_EQ(field->font().pixelSize() < textFont, c.smaller);
        // Reduction has a lower limit. A version that would need less than 10 pixels is cut
        // instead, as the third case shows: smaller and not whole.
        EXPECT_GE(field->font().pixelSize(), 10) << "still readable";
        if (c.whole) {
            EXPECT_EQ(shown, c.version);
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // Taking away the ellipsis must leave the beginning of the version, unchanged.
            EXPECT_TRUE(c.version.startsWith(shown.chopped(1))) << shown.toStdString();
        }
        EXPECT_TRUE(field->toolTip().isEmpty()) << "nothing only the pointer reaches";
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(access, nullptr);
        // The description holds the full version in every case, also where the field shows a cut
        // one.
        EXPECT_EQ(access->text(QAccessible::Description), c.version);
        // Get Version, a stop of the Tab order, says what it read.
        const auto* get = dlg->elementById(tables::firmwareid::GetVersion);
        EXPECT_TRUE(dlg->isReachable(*get));
        EXPECT_EQ(dlg->accessOf(*get).description, "Firmware version: " + c.version);
    }
}

TEST_F(FirmwareWindowTest, WhileADownloadRunsTheOtherCommandsAndClosingWait) {
    choose(writeImage(hexImage(40)));
    dlg->show();
    clickElement(92);
    // The activity changes during the click itself, before the event loop has run, so the commands
    // below meet a running download.
    ASSERT_EQ(dlg->activity(), FirmwareWindow::Activity::Downloading);
    // Nothing has been delivered yet: the outcome cannot have arrived before these clicks.
    clickElement(92);
    clickElement(90);
    clickElement(93);
    clickElement(89);
    dlg->reject(); // Escape and the window manager's close
    const QString running = "A firmware download is running. Please wait until it has finished.";
    // Four clicks and one reject() give five refusals with the same text. A command that got
    // through would leave fewer.
    EXPECT_EQ(messages, QStringList(5, running));
    EXPECT_TRUE(dlg->isVisible());
    // Only now does the event loop run, and the download that was started first comes to its end
    // undisturbed.
    ASSERT_TRUE(waitFor([this] { return dlg->activity() == FirmwareWindow::Activity::Idle; }));
    EXPECT_EQ(keyboard->firmware().records.size(), 40u) << "one download, nothing else on the keyboard";
    clickElement(93);
    EXPECT_FALSE(dlg->isVisible());
    // Closing clears the bar, so a finished update does not show through the next time.
    EXPECT_EQ(dlg->progress(), 0);
}

TEST_F(FirmwareWindowTest, OffersToSaveTheConfigurationOnceBeforeADownload) {
    struct Case {
        SaveOffer answer;
        bool saved, downloaded;
    } cases[] = {
        {SaveOffer::Save, true, true},
        {SaveOffer::DontSave, false, true},
        {SaveOffer::Cancel, false, false},
    };
    const QString image = writeImage(hexImage(10));
    const QString saved = folder.filePath("before-update.pro");
    for (const Case& c : cases) {
        // The name of the settings file is the same in each case, so a file left by Save would
        // make the DontSave case look as if it had saved.
        QFile::remove(saved);
        keyboard->clearFirmware();
        offer = c.answer;
        offers = 0;
        reopen();
        choose(image);
        update();
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(QFileInfo::exists(saved), c.saved) << int(c.answer);
        EXPECT_EQ(dlg->savedSettings(), c.saved) << int(c.answer);
        // Cancel stops the update altogether: the keyboard receives no record, where the other two
        // answers let all 10 through.
        EXPECT_EQ(keyboard->firmware().records.size(), c.downloaded ? 10u : 0u) << int(c.answer);
        update();
        // Save and DontSave hold for the life of the window, so the second update asks nothing.
        // After Cancel the question is still open and comes again.
        EXPECT_EQ(offers, c.downloaded ? 1 : 2) << "asked once a window, unless the download was called off";
    }
}

// Each outcome of an update through the window, in both languages: the backup named, the new version
// shown, Restore writing the backup back and Keep leaving the keyboard as it is.
TEST_F(FirmwareWindowTest, AnUpdateKeepsABackupAndTellsHowTheLayoutFared) {
    // One row describes an update from the fault set on the keyboard to the state it leaves.
    // `said` is a part of the last message, and holdsLayout tells whether the written colours are
    // still on the keyboard at the end.
    struct Case {
        const char* name;
        const char* language;
        std::function<void(SimulatedKeyboard&)> fault;
        bool restore;       // the answer to Restore or Keep, when asked
        MessageKind kind;   // of the last report
        QString said;       // in the last report
        bool holdsLayout;   // afterwards
    };
    // The five outcomes appear once per language. A wiped keyboard appears with both answers:
    // restored, it holds the layout again; kept, it does not.
    const Case cases[] = {
        {"unchanged", "en-US", [](SimulatedKeyboard&) {}, false, MessageKind::Information,
         "Firmware updated; your keys and colours are unchanged", true},
        {"unchanged", "zh-CN", [](SimulatedKeyboard&) {}, false, MessageKind::Information, "固件已更新；按键和背光设置没有变化",
         true},
        {"wiped, restored", "en-US", [](SimulatedKeyboard& k) { k.wipeOnFlash(true); }, true, MessageKind::Information,
         "Your keys and colours are restored from the backup and checked.", true},
        {"wiped, restored", "zh-CN", [](SimulatedKeyboard& k) { k.wipeOnFlash(true); }, true, MessageKind::Information,
         "已从备份恢复按键和背光设置，并核对无误。", true},
        {"wiped, kept", "en-US", [](SimulatedKeyboard& k) { k.wipeOnFlash(true); }, false, MessageKind::Information,
         "The keyboard is left as it is; the backup stays in: ", false},
        {"wiped, kept", "zh-CN", [](SimulatedKeyboard& k) { k.wipeOnFlash(true); }, false, MessageKind::Information,
         "键盘保持现状；备份仍在：", false},
        {"no return", "en-US", [](SimulatedKeyboard& k) { k.noReturnAfterFlash(true); }, false, MessageKind::Warning,
         "did not come back within 0 seconds", true},
        {"no return", "zh-CN", [](SimulatedKeyboard& k) { k.noReturnAfterFlash(true); }, false, MessageKind::Warning,
         "键盘在 0 秒内没有重新连接", true},
        {"failed part-way", "en-US", [](SimulatedKeyboard& k) { k.failWrite(5); }, false, MessageKind::Warning,
         "the keyboard may hold a partial image", true},
        {"failed part-way", "zh-CN", [](SimulatedKeyboard& k) { k.failWrite(5); }, false, MessageKind::Warning,
         "键盘中可能只有部分固件", true},
    };
    // The keyboard holds a layout before each update.
    Configuration layout;
    layout.resetToDefaults();
    // The first area gets a colour that differs from the defaults, so a keyboard that was wiped
    // can be told from one that kept its layout.
    layout.areaColour[1] = {1, 2, 3};
    const QString image = writeImage(hexImage(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.language);
        // A case without return leaves the keyboard unplugged, and the two flash settings are
        // switched off one by one in addition to the general clearing of faults. Without these
        // lines a case would inherit the trouble of the one before.
        keyboard->plugIn();
        keyboard->clearFaults();
        keyboard->wipeOnFlash(false);
        keyboard->noReturnAfterFlash(false);
        // Closing and opening again makes the session find the keyboard anew, whatever the last
        // update did to the connection.
        session.close();
        ASSERT_EQ(session.open(), DeviceSession::Presence::Present);
        // The layout is written by the job directly, without a window, so no message or question
        // from it gets into the lists.
        ASSERT_EQ(runWriteBacklight(layout, *device, nullptr).outcome, JobOutcome::Succeeded);
        // The fault comes after the layout is written. Set earlier, failWrite could hit that write
        // and not the download.
        c.fault(*keyboard);
        language = c.language;
        restoreAnswer = c.restore;
        // reopen() does not clear the questions, and they are counted per case below.
        questions.clear();
        reopen();
        choose(image);
        update();
        if (c.restore) {
            ASSERT_TRUE(waitFor([this] { return dlg->activity() == FirmwareWindow::Activity::Idle; }));
        }
        ASSERT_FALSE(reports.empty());
        // The last report is the one that tells the outcome; after a question about restoring, the
        // window reports again.
        EXPECT_EQ(reports.back().kind, c.kind);
        EXPECT_TRUE(messages.back().contains(c.said)) << messages.join("|").toStdString();
        // The backup is named, and holds the colours the keyboard held.
        ASSERT_FALSE(dlg->backupPath().isEmpty());
        // Where the path is named depends on the outcome: in a message, or in the question about
        // restoring. Both lists are searched together.
        EXPECT_TRUE((messages.join("\n") + questions.join("\n")).contains(dlg->backupPath()));
        Configuration backup;
        ConfigurationViews backupViews;
        // The file is read back with the settings reader, which shows that the backup is a
        // complete settings file and can be opened as one.
        ASSERT_TRUE(readSettingsFile(backup, backupViews, dlg->backupPath().toStdString()).ok());
        EXPECT_EQ(backup.areaColour[1], layout.areaColour[1]);
        const bool wiped = std::string(c.name).starts_with("wiped");
        // The user is asked only when the keyboard came back with another layout; a missing
        // keyboard or a failed download brings a warning and no question.
        EXPECT_EQ(questions.size(), wiped ? 1 : 0);
        // After a case without return there is no keyboard to look at, so its light record is left
        // out.
        if (keyboard->isPlugged()) {
            // The record begins with area 1, so the first two values are 1 and 2 if the layout 1,
            // 2, 3 is there.
            EXPECT_EQ(keyboard->lightRecord()[0] == 1 && keyboard->lightRecord()[1] == 2, c.holdsLayout);
        }
        if (std::string(c.name) == "unchanged") {
            // Only the start of the version is compared because this keyboard is updated more than
            // once and its version moves on. It must differ from V1.00, which it had before the
            // first update.
            EXPECT_TRUE(dlg->versionText().startsWith("ZELVIK K108 V1.0")) << dlg->versionText().toStdString();
            EXPECT_NE(dlg->versionText(), "ZELVIK K108 V1.00 (simulated)");
        }
    }
}


// "Open a backup…" asks for a file in the backups folder, and not while a download runs. Cancelled,
// the window stays; a backup chosen (here from the keyboard) closes it with the file.
TEST_F(FirmwareWindowTest, OpenABackupAsksForAFileInTheBackupsFolder) {
    std::vector<std::filesystem::path> askedIn;
    QString answer;
    // Both locals are captured by reference, so changing `answer` later changes what the same open
    // window is told.
    services.chooseBackupFile = [&](QWidget*, const std::filesystem::path& folder) {
        askedIn.push_back(folder);
        return answer;
    };
    // The window made in SetUp was given the services before this callback existed, so a new one
    // is needed.
    reopen();
    dlg->show();
    // The pointer leads into the elements of this window, so it must be fetched after reopen() and
    // is not valid for another one.
    const SkinElement* link = dlg->elementById(tables::firmwareid::OpenBackup);
    ASSERT_NE(link, nullptr);
    const SkinWindow::ElementAccess access = dlg->accessOf(*link);
    EXPECT_EQ(access.name.toStdString(), texts::firmwareUpdate::kOpenBackups.english);
    EXPECT_EQ(access.role, QAccessible::Link);

    clickElement(tables::firmwareid::OpenBackup);
    // The first click finds `answer` still empty, which counts as cancelled. The folder offered is
    // the configured one, although nothing has created it in this test.
    EXPECT_EQ(askedIn, std::vector<std::filesystem::path>{services.backupFolder});
    EXPECT_TRUE(dlg->isVisible()) << "nothing chosen: the window stays";
    EXPECT_TRUE(dlg->backupToOpen().isEmpty());

    // No such file is written here. The window passes the chosen path on and does not read it
    // itself.
    answer = folder.filePath("backups/2024-05-06 070809 V1.00.pro");
    // focusElement takes an index, which is the distance of the element from the start of the
    // list.
    dlg->focusElement(static_cast<int>(link - dlg->elements().data()));
    // The second try uses the Return key on the focused link, so the test covers the keyboard as
    // well as the mouse.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_EQ(askedIn.size(), 2u);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->backupToOpen(), answer);
}

// Through the main window: Firmware, then the link (pressed as a screen reader presses it), and the
// backup chosen is opened as Open opens a file: the window shows it, it is one step of the history,
// and nothing is unsaved.
TEST_F(FirmwareWindowTest, ABackupChosenThereIsOpenedByTheMainWindow) {
    Configuration backup;
    // One key gets a multimedia code, which the main window's starting configuration does not
    // have; it shows whether the backup was really loaded.
    backup.keys[30][0].kind = KindMultimedia;
    backup.keys[30][0].code = 111;
    // The folder does not exist until a backup is made, and writing the file needs it.
    std::filesystem::create_directories(services.backupFolder);
    const std::filesystem::path file = services.backupFolder / "2024-05-06 070809 V1.00.pro";
    ASSERT_TRUE(writeSettingsFile(backup, ConfigurationViews(), file).ok());
    std::vector<std::filesystem::path> askedIn;
    services.chooseBackupFile = [&](QWidget*, const std::filesystem::path& folder) {
        askedIn.push_back(folder);
        return QString::fromStdString(file.string());
    };
    // The main window must really read the file, so the standard loader takes the place of the
    // recording one.
    services.loadSettings = DialogServices::standard().loadSettings;
    bool sawLink = false;
    // Stands between the main window and the firmware window so that the test can act while the
    // latter is open. It then runs the real update with the test's services and returns its result
    // to the main window.
    services.firmwareUpdate = [&](QWidget* parent, const Configuration& c, const ConfigurationViews& v, DeviceSession& s,
                                  std::string_view l) {
        // The modal window blocks until it is closed, so the press has to be queued before it
        // opens. The timer fires inside the window's own event loop, when it is the active modal
        // widget.
        QTimer::singleShot(0, [&sawLink] {
            auto* firmware = qobject_cast<FirmwareWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(firmware, nullptr);
            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(firmware);
            for (int i = 0; i < window->childCount(); ++i) {
                QAccessibleInterface* child = window->child(i);
                if (child->role() != QAccessible::Link) continue;
                sawLink = true;
                // The press goes through the accessibility interface, the path a screen reader
                // uses, and leads to the replaced file dialog and the closing of the window.
                child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        });
        return runFirmwareUpdate(parent, c, v, s, l, services);
    };
    MainWindow main(session, services, language);
    ASSERT_TRUE(main.initDialog());
    main.show();
    const SkinElement* firmwareButton = main.elementById(tables::mainid::Firmware);
    ASSERT_NE(firmwareButton, nullptr);
    // The click returns after the firmware window has closed and the backup is open, so the
    // results can be checked without waiting.
    click(&main, QPoint((firmwareButton->rect.left + firmwareButton->rect.right) / 2,
                        (firmwareButton->rect.top + firmwareButton->rect.bottom) / 2));
    // Guards against a silent pass: had the link not been found, the loop would simply have ended
    // without pressing anything.
    EXPECT_TRUE(sawLink);
    EXPECT_EQ(askedIn, std::vector<std::filesystem::path>{services.backupFolder});
    EXPECT_EQ(main.configuration().keys[30][0].kind, KindMultimedia);
    EXPECT_EQ(main.configuration().keys[30][0].code, 111);
    EXPECT_FALSE(main.hasUnsavedChanges());
    // The first undo takes back the whole opening, and key 30 is unset again. The second finds
    // nothing, so opening added exactly one step to the history.
    EXPECT_TRUE(main.undo()) << "opening it was one step";
    EXPECT_EQ(main.configuration().keys[30][0].kind, KindNotSet);
    EXPECT_FALSE(main.undo());
}

} // namespace
} // namespace zelvik
