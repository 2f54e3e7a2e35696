/*
 * Drives the firmware window on a simulated keyboard, from choosing an image to the report of the
 * outcome. Tests write Intel HEX files into a temporary folder, hand their paths to the window
 * through a replaced file dialog and click its elements by number. Downloads and version reads
 * finish later through the event loop, so the helpers wait until the window is idle before a test
 * looks at messages, progress or the keyboard's records. Answers to dialogs are fixture members
 * read at the time of the question, which lets a test change them while the window is open.
 */
#include "forms/window_tables.h"
#include "model/texts.h"
#include "simulated_session.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/skin/device_message.h"
#include "ui_test_support.h"

#include <QDir>
#include <QFile>
#include <QAccessible>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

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
        // The sum covers the length, both address bytes and the type. The type of a data record is
        // 0 and adds nothing; the end record has only its type, 1.
        unsigned sum = end ? 0x01 : 0x10 + (address >> 8) + (address & 0xFF);
        char buffer[64];
        // snprintf returns the nine characters it wrote, and that count becomes the length of the
        // array, so the rest of the buffer is left out.
        QByteArray record = end ? QByteArray(":00000001") : QByteArray(buffer, std::snprintf(buffer, sizeof buffer, ":10%04X00", address));
        for (int i = 0; !end && i < 16; ++i) {
            const int byte = (line * 7 + i * 13) & 0xFF;
            record += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
            sum += static_cast<unsigned>(byte);
        }
        // The checksum makes all bytes of a record add up to 0 modulo 256. The end record sums to
        // 0x01 and gets 0xFF, hence ":00000001FF". The outer mask turns 0x100 into 0 when the low
        // byte of the sum is 0.
        unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
        // One more than the right value is wrong for any record, and the mask keeps it to two
        // digits when 0xFF wraps to 0.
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
    // The base class handles the event first, so the recorded value is the one the bar has after
    // the message. The type is tested before the cast, as other custom events may arrive here.
    void customEvent(QEvent* event) override {
        const bool progress = event->type() == DeviceMessageEvent::kType &&
                              static_cast<DeviceMessageEvent*>(event)->message == WM_DEVICE_PROGRESS;
        FirmwareWindow::customEvent(event);
        if (progress) steps.push_back(this->progress());
    }
};

// The firmware window on the simulated keyboard. Open chooses `chosen`; the offer to save is
// answered with `offer`.
class FirmwareDialogTest : public ::testing::Test, protected testing::SimulatedSession {
protected:
    void SetUp() override {
        // Without the folder neither the images nor the saved settings could be written, so the
        // test stops here.
        ASSERT_TRUE(folder.isValid());
        language = "en-US";
        services = testing::recordingServices(messages, &reports);
        services.chooseFirmwareFile = [this](QWidget*) {
            ++fileChoices;
            return chosen;
        };
        services.offerSave = [this](QWidget*, const QString&, std::string_view) {
            ++offers;
            return offer;
        };
        services.chooseSettingsFile = [this](QWidget*, bool) { return folder.filePath("before-update.pro"); };
        // The real save function is used, so a test can look for the file on disk.
        services.saveSettings = DialogServices::standard().saveSettings;
        reopen();
    }
    // Messages and reports start afresh with the window. The counters of questions and the state
    // of the keyboard carry on, and a test that needs them at zero resets them itself.
    void reopen() {
        messages.clear();
        reports.clear();
        dlg = std::make_unique<RecordingFirmwareDialog>(model, session, services, language);
        dlg->begin();
    }

    QString writeImage(const QByteArray& text, const char* name = "image.hex") {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file is closed and its data flushed when `file` goes out of scope, so the image is
        // complete before the window reads it. The same name written again replaces the old
        // content.
        return file.fileName();
    }
    void clickElement(int id) {
        // The id must belong to an element of this window, since the result is used without a
        // check.
        const KeyRect r = dlg->elementById(id)->rect;
        click(dlg.get(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // The path has to be set before the click, because the replaced file dialog returns it during
    // the click on Open.
    void choose(const QString& path) {
        chosen = path;
        clickElement(91);
    }
    // Update, then wait for the outcome.
    void update() {
        clickElement(92);
        EXPECT_TRUE(waitFor([this] { return dlg->activity() == FirmwareWindow::Activity::Idle; }));
    }
    // The field that shows the version, found by its accessible name.
    QLineEdit* versionField() const {
        // The name is compared in the fixture's current language, so after a change of language
        // the window must be reopened first. Null means that no field has that name.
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
    std::unique_ptr<RecordingFirmwareDialog> dlg;
};

const QString kDownloadedEnglish =
    "The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until three indicator lights flash "
    "simultaneously.\r\nThen firmware updated completely,pleased unplug the USB and plug in.";

TEST_F(FirmwareDialogTest, ImageOf300LinesMovesTheBarIn150StepsAndSaysItIsDownloaded) {
    choose(writeImage(hexImage(300)));
    EXPECT_EQ(dlg->progress(), 0);
    update();
    // Two lines of the image make one progress step, so 300 lines give 150.
    ASSERT_EQ(dlg->steps.size(), 150u);
    EXPECT_TRUE(std::is_sorted(dlg->steps.begin(), dlg->steps.end()));
    EXPECT_EQ(dlg->steps.front(), 0) << "wParam 1 of 150";
    // Index 74 is step 75 of 150, exactly half. The first step is less than one percent and shows
    // as 0.
    EXPECT_EQ(dlg->steps[74], 50);
    EXPECT_EQ(dlg->progress(), 100);
    EXPECT_EQ(dlg->barWidth(), 290);
    EXPECT_EQ(messages, QStringList{kDownloadedEnglish});
    const SimulatedKeyboard::Firmware firmware = keyboard->firmware();
    // The end record counts as well: 299 data records and one end record.
    EXPECT_EQ(firmware.records.size(), 300u);
    EXPECT_EQ(firmware.badRecords, 0);
    EXPECT_TRUE(firmware.endSeen);
}

TEST_F(FirmwareDialogTest, DamagedImageIsRefusedWithTheReasonAndTheKeyboardIsNotTouched) {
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
    EXPECT_EQ(keyboard->reportsReceived(), 0);
    EXPECT_EQ(offers, 0) << "no question about saving for an image that will be refused";
}

// A chosen file that is not there is a warning in both languages. Update without a chosen file asks
// for one, as Open does: cancelled, nothing happens; chosen, it is downloaded.
TEST_F(FirmwareDialogTest, UpdateWithoutAFileAsksForOneAndAMissingFileIsAWarning) {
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
    // The loop above opened the file dialog once per language, so the count is reset before the
    // part that depends on it.
    fileChoices = 0;
    chosen.clear(); // the file dialog is cancelled
    update();
    EXPECT_EQ(fileChoices, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(keyboard->reportsReceived(), 0);

    chosen = writeImage(hexImage(10));
    update();
    EXPECT_EQ(fileChoices, 2);
    EXPECT_EQ(dlg->firmwarePath(), chosen);
    EXPECT_EQ(keyboard->firmware().records.size(), 10u);
    // The list was not cleared after the cancelled attempt, so a single message also proves that
    // cancelling said nothing.
    EXPECT_EQ(messages, QStringList{kDownloadedEnglish});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, MessageKind::Information);
    EXPECT_EQ(reports[0].title, "Firmware downloaded");
}

TEST_F(FirmwareDialogTest, GetVersionShowsExactlyTheKeyboardsTextOrSaysItFailed) {
    keyboard->setVersionText("K108 V2.17");
    getVersion();
    EXPECT_EQ(dlg->versionText(), "K108 V2.17");
    EXPECT_TRUE(messages.empty());

    // The keyboard stops answering while the window still shows the version read before, which is
    // what the last check relies on.
    keyboard->setSilent(true);
    getVersion();
    EXPECT_EQ(messages, QStringList{"Failed on reading keyboard version infomation"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, MessageKind::Warning);
    EXPECT_EQ(dlg->versionText(), "K108 V2.17") << "a failed read leaves the display alone";
}

// The version field has a label in both languages, and shows what fits of a long version, cut with
// "…"; the whole text is its tooltip and, on the accessibility bus, its description.
TEST_F(FirmwareDialogTest, ALongVersionIsElidedWithTheWholeTextInTheTooltipAndOnTheBus) {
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
        bool fits;
    } cases[] = {
        {"K108 V2.17", true},
        {"ZELVIK K108 V1.00 (simulated)", false},
        {"ZELVIK K108 V1.00 (simulated) build 2024-05-17", false},
    };
    for (const Case& c : cases) {
        keyboard->setVersionText(c.version.toStdString());
        getVersion();
        EXPECT_EQ(dlg->versionText(), c.version);
        const QString shown = dlg->shownVersionText();
        QLineEdit* field = versionField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), shown);
        // The text is measured in the field's own font against the space inside its frame, so the
        // check does not depend on which font is installed.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->contentsRect().width()) << shown.toStdString();
        if (c.fits) {
            EXPECT_EQ(shown, c.version);
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // Without the closing ellipsis the shown text must be a true beginning of the version,
            // with nothing altered or left out in the middle.
            EXPECT_TRUE(c.version.startsWith(shown.chopped(1))) << shown.toStdString();
        }
        EXPECT_EQ(field->toolTip(), c.version);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->text(QAccessible::Description), c.version);
    }
}

TEST_F(FirmwareDialogTest, WhileADownloadRunsTheOtherCommandsAndClosingWait) {
    choose(writeImage(hexImage(40)));
    dlg->show();
    clickElement(92);
    ASSERT_EQ(dlg->activity(), FirmwareWindow::Activity::Downloading);
    // Nothing has been delivered yet: the outcome cannot have arrived before these clicks.
    clickElement(92);
    clickElement(90);
    clickElement(93);
    clickElement(89);
    dlg->reject(); // Escape and the window manager's close
    const QString running = "A firmware download is running. Please wait until it has finished.";
    // One refusal for each of the four clicks and one for reject(); the list constructor makes
    // five copies of the text.
    EXPECT_EQ(messages, QStringList(5, running));
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_TRUE(waitFor([this] { return dlg->activity() == FirmwareWindow::Activity::Idle; }));
    EXPECT_EQ(keyboard->firmware().records.size(), 40u) << "one download, nothing else on the keyboard";
    EXPECT_EQ(keyboard->answersRead(), 0) << "no version read";
    // The same element that was refused during the download closes the window now, and closing
    // sets the bar back to 0.
    clickElement(93);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->progress(), 0);
}

TEST_F(FirmwareDialogTest, OffersToSaveTheConfigurationOnceBeforeADownload) {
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
        // File and records from the previous case would otherwise make the existence and count
        // checks pass or fail for the wrong reason.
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
        EXPECT_EQ(keyboard->firmware().records.size(), c.downloaded ? 10u : 0u) << int(c.answer);
        update();
        // A second Update in the same window tells whether the answer was remembered. Save and
        // DontSave settle the question, so the count stays at 1; Cancel does not, and it rises to
        // 2.
        EXPECT_EQ(offers, c.downloaded ? 1 : 2) << "asked once a window, unless the download was called off";
    }
}

TEST_F(FirmwareDialogTest, AfterADownloadTheNewVersionIsShownOnceTheKeyboardIsBack) {
    const QString image = writeImage(hexImage(10));
    for (bool seenAway : {true, false}) {
        // The window saw the keyboard away, or only the main window did (it closes the session).
        SCOPED_TRACE(seenAway ? "seen away" : "closed by the main window");
        keyboard->setVersionText("V1.00");
        reopen();
        getVersion();
        choose(image);
        update();
        // A finished download leaves the window waiting for the keyboard to go away and return.
        ASSERT_TRUE(dlg->watchingKeyboard());
        EXPECT_EQ(dlg->versionText(), "") << "the old version is gone";
        keyboard->setVersionText("V2.00");

        // The keyboard has not been away yet, so this call must not start a version read; the
        // window stays idle.
        dlg->watchKeyboard(); // still the keyboard from before the download
        EXPECT_EQ(dlg->activity(), FirmwareWindow::Activity::Idle);
        keyboard->unplug();
        if (seenAway) dlg->watchKeyboard();
        else session.close();
        keyboard->plugIn();
        dlg->watchKeyboard();
        ASSERT_TRUE(waitFor([this] { return !dlg->watchingKeyboard(); }));
        EXPECT_EQ(dlg->versionText(), "V2.00");
        // The version read after the return is silent: the message of the download is still the
        // only one.
        EXPECT_EQ(messages, QStringList{kDownloadedEnglish});
    }
}

} // namespace
} // namespace zelvik
