// The main window on the keyboard library with the simulated keyboard, and on real settings files.
#include "forms/window_tables.h"
#include "hwi/simulated/simulated_keyboard.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "settings/settings_file.h"
#include "tests/model/model_test_support.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main/main_window.h"
#include "ui_test_support.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelvik {
namespace {

using testing::click;
using testing::waitFor;

QPoint buttonPoint(int id) {
    for (const auto& e : tables::mainWindowElements()) {
        if (e.id == id && e.kind == tables::ElementKind::Button) {
            return QPoint((e.rect.left + e.rect.right) / 2, (e.rect.top + e.rect.bottom) / 2);
        }
    }
    return {};
}

// Another program on the same keyboard: a handle of its own.
std::shared_ptr<Keyboard> otherProgram(const std::shared_ptr<SimulatedKeyboard>& keyboard) {
    auto other = std::make_shared<Keyboard>();
    other->useConnector(SimulatedKeyboard::connector(keyboard));
    EXPECT_TRUE(other->open());
    return other;
}

void assign(Configuration& model, int slot, int layer, int32_t code) {
    model.keys[slot][layer].kind = KindSingle;
    model.keys[slot][layer].code = code;
}

// What the keyboard holds, read through another handle.
Configuration held(const std::shared_ptr<SimulatedKeyboard>& keyboard) {
    Configuration read;
    read.resetToDefaults();
    ReadAllResult result;
    EXPECT_TRUE(runReadAll(read, *otherProgram(keyboard), nullptr, result));
    result.applyTo(read);
    return read;
}

// How many waiting reads reading the keyboard whole takes now: the most reads a fault may skip and a read
// still succeed.
int readsOfARead(const std::shared_ptr<SimulatedKeyboard>& keyboard) {
    const auto readsWith = [&](int failing) {
        keyboard->failRead(failing);
        Configuration read;
        ReadAllResult result;
        const bool ok = runReadAll(read, *otherProgram(keyboard), nullptr, result);
        keyboard->failRead(0);
        return ok;
    };
    int low = 1, high = 4096; // the read fails with failRead(low); it succeeds with failRead(high)
    EXPECT_FALSE(readsWith(low));
    EXPECT_TRUE(readsWith(high));
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (readsWith(middle) ? high : low) = middle;
    }
    return low;
}

class KeyboardSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        session = std::make_unique<KeyboardSession>(device, nullptr);
        DialogServices services = DialogServices::standard();
        services.message = [this](QWidget*, const QString& text) { messages.push_back(text); };
        services.report = [this](QWidget*, MessageKind kind, const QString& title, const QString& text) {
            messages.push_back(text);
            reports.push_back({kind, title.toStdString()});
        };
        services.chooseSettingsFile = [this](QWidget*, bool) { return chosenFile; };
        services.confirm = [this](QWidget*, const Question& question) {
            questions.push_back(question.text);
            return confirmAnswer;
        };
        window = std::make_unique<MainWindow>(*session, services, std::string(kLanguageChinese));
        ASSERT_TRUE(window->initDialog());
        window->show();
    }
    void TearDown() override {
        window.reset();
        session.reset();
    }

    void assignSome() {
        Configuration model = window->configuration();
        model.keys[30][0].kind = KindSingle;
        model.keys[30][0].code = 30;
        model.keys[31][1].kind = KindCombo;
        model.keys[31][1].sequence.appendRaw("A", ItemList());
        model.keys[31][1].sequence.appendRaw("C", ItemList());
        model.keys[107][0].kind = KindMultimedia;
        model.keys[107][0].code = 111;
        window->setConfiguration(model);
    }
    void expectAssigned() {
        const Configuration& model = window->configuration();
        EXPECT_EQ(model.keys[30][0].kind, KindSingle);
        EXPECT_EQ(model.keys[30][0].code, 30);
        EXPECT_EQ(model.keys[31][1].kind, KindCombo);
        EXPECT_EQ(model.keys[31][1].sequence.items(), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(model.keys[107][0].kind, KindMultimedia);
        EXPECT_EQ(model.keys[107][0].code, 111);
    }
    void press(int id) { click(window.get(), buttonPoint(id)); }

    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    std::unique_ptr<KeyboardSession> session;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
    // The kind and title of every report, in order.
    std::vector<std::pair<MessageKind, std::string>> reports;
    QString chosenFile;
    QStringList questions;
    bool confirmAnswer = true;
};

using Reports = std::vector<std::pair<MessageKind, std::string>>;
constexpr MessageKind kInformation = MessageKind::Information;
constexpr MessageKind kWarning = MessageKind::Warning;

// A success is an information titled with what was done, and says it after "OK!".
TEST_F(KeyboardSessionTest, WriteKeysThenReadAllBringsTheConfigurationBack) {
    assignSome();
    press(tables::mainid::WriteKeys);
    EXPECT_EQ(messages, QStringList{"完成！已写入 3 个按键，读回检查无误。\r\n键盘上的变化：新增 3 个按键。"});
    EXPECT_FALSE(keyboard->slotRecords(29).empty()) << "slot 30 of layer 0 holds its definition";
    EXPECT_TRUE(questions.isEmpty()) << "keys given to empty slots replace nothing";

    press(tables::mainid::Clear);
    press(tables::mainid::Language);
    press(tables::mainid::ReadAll);
    EXPECT_EQ(messages.last(), "OK! 3 assigned keys and the backlight colours read.");
    EXPECT_EQ(reports, (Reports{{kInformation, "按键已写入"}, {kInformation, "Configuration read"}}));
    expectAssigned();
}

// The keyboard stores a record wrongly while answering as if all went well: WriteKeys reads it back
// and warns, naming the key by label and layer with what was sent and what the keyboard holds, in the
// window's language, and leaves the configuration as it was and not saved. A read-back that fails is
// "written, not verified", a warning too. Written again on a sound keyboard: "OK!", and saved.
TEST_F(KeyboardSessionTest, WriteKeysNamesAKeyTheKeyboardHoldsWronglyAndChangesNothing) {
    assignSome();
    const Configuration edited = window->configuration();
    ASSERT_TRUE(window->hasUnsavedChanges());
    const std::string label30(KeyLayout::label(30)), label31(KeyLayout::label(31));
    const std::string sent30 = functionCatalogue().codeDisplayName(30);
    const std::string held31 = functionCatalogue().codeDisplayName(30 ^ 1);
    const std::string heldC = functionCatalogue().codeDisplayName(58 ^ 1);

    keyboard->corruptKeyRecord(30); // slot 30 of layer 0
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), std::string(texts::device::kWrittenDiffers.chinese) + "\n" + label30 +
                                             "，上档键（键位 30）：单键 " + sent30 + " → 单键 " + held31);
    EXPECT_TRUE(window->configuration() == edited);
    EXPECT_TRUE(window->hasUnsavedChanges()) << "the keyboard does not hold it: not saved";

    press(tables::mainid::Language);
    keyboard->corruptKeyRecord(108 + 31); // slot 31 of layer 1: the combination's last key
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].toStdString(), std::string(texts::device::kWrittenDiffers.english) + "\n" + label31 +
                                             ", LevelDn (slot 31): Combo A | C → Combo A | " + heldC);
    EXPECT_TRUE(window->hasUnsavedChanges());

    // The read before the write fails: nothing is written. The read-back fails: written, not verified.
    keyboard->failRead(1);
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[2].startsWith("Could not read the keyboard before writing; nothing was written."));
    keyboard->failRead(readsOfARead(keyboard) + 1); // the first read after the look before writing
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[3].toStdString(), zelvik::texts::device::kNotVerified.english);
    EXPECT_TRUE(window->hasUnsavedChanges());

    press(tables::mainid::WriteKeys);
    EXPECT_EQ(messages.last(), "OK! 3 keys written and verified.\r\nNothing changed on the keyboard: it already held these keys.");
    EXPECT_EQ(reports, (Reports{{kWarning, "写入按键出现问题"},
                                {kWarning, "Problem writing keys"},
                                {kWarning, "Problem writing keys"},
                                {kWarning, "Problem writing keys"},
                                {kInformation, "Keys written"}}));
    EXPECT_TRUE(window->configuration() == edited);
    EXPECT_FALSE(window->hasUnsavedChanges()) << "the keyboard holds what the window shows";
}

TEST_F(KeyboardSessionTest, FailedJobsSayTheyFailedAndAFailedReadChangesNothing) {
    assignSome();
    keyboard->failWrite(5);
    press(tables::mainid::WriteKeys);
    keyboard->setSilent(true);
    press(tables::mainid::ReadAll);
    const QString failed = QString::fromUtf8(zelvik::texts::device::kTransferFailed.chinese.data());
    EXPECT_EQ(messages, (QStringList{failed, failed}));
    EXPECT_EQ(reports, (Reports{{kWarning, "写入按键出现问题"}, {kWarning, "读取配置出现问题"}}));
    expectAssigned();
}

TEST_F(KeyboardSessionTest, CancelledReadChangesNothingAndTheNextJobWaitsForIt) {
    assignSome();
    press(tables::mainid::WriteKeys);
    press(tables::mainid::Clear);
    Configuration edited = window->configuration();
    edited.keys[5][0].kind = KindPower;
    window->setConfiguration(edited);
    keyboard->setReportLatency(std::chrono::milliseconds(3)); // the read takes a while
    QTimer::singleShot(30, window.get(), [this] {
        auto* progress = window->findChild<ProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        click(progress, QPoint(282, 215)); // Cancel
    });
    press(tables::mainid::ReadAll);
    EXPECT_EQ(messages, QStringList{"完成！已写入 3 个按键，读回检查无误。\r\n键盘上的变化：新增 3 个按键。"})
        << "a cancelled job says nothing";
    EXPECT_EQ(window->configuration().keys[30][0].kind, KindNotSet);
    EXPECT_EQ(window->configuration().keys[5][0].kind, KindPower);

    keyboard->setReportLatency(std::chrono::microseconds(0));
    press(tables::mainid::ReadAll);
    EXPECT_EQ(messages.size(), 2);
    expectAssigned();
}

TEST_F(KeyboardSessionTest, UnplugKeepsTheWindowAndReplugOpensTheKeyboardAgain) {
    assignSome();
    keyboard->unplug();
    window->onDeviceChange();
    EXPECT_EQ(messages, QStringList{"键盘未连接"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(session->isOpen());
    press(tables::mainid::WriteKeys);
    EXPECT_EQ(messages.last(), "键盘未连接！");
    expectAssigned();

    confirmAnswer = false; // keep the edits rather than show what the keyboard holds
    keyboard->plugIn();
    window->onDeviceChange();
    EXPECT_TRUE(session->isOpen());
    EXPECT_EQ(questions.size(), 1);
    press(tables::mainid::WriteKeys);
    EXPECT_EQ(messages.last(), "完成！已写入 3 个按键，读回检查无误。\r\n键盘上的变化：新增 3 个按键。");
    EXPECT_FALSE(keyboard->slotRecords(29).empty());
}

TEST_F(KeyboardSessionTest, SaveThenOpenRoundTripsAndBadFilesChangeNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    assignSome();
    chosenFile = dir.filePath("mine.pro");
    press(tables::mainid::Save);
    EXPECT_TRUE(messages.isEmpty());
    press(tables::mainid::Clear);
    press(tables::mainid::Open);
    EXPECT_TRUE(messages.isEmpty());
    expectAssigned();

    QFile foreign(dir.filePath("foreign.pro"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("<?xml version=\"1.0\"?><Other/>");
    foreign.close();
    chosenFile = foreign.fileName();
    press(tables::mainid::Open);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(zelvik::texts::device::kOpenFailed.chinese.data())))
        << messages[0].toStdString();
    expectAssigned();

    chosenFile = dir.filePath("no/such/folder/mine.pro");
    press(tables::mainid::Save);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QString::fromUtf8(zelvik::texts::device::kSaveFailed.chinese.data())))
        << messages[1].toStdString();
}

// A settings file holding a key the keyboard cannot hold opens as any other; writing it sends nothing
// and the failure box names the key and its limit instead of blaming the connection. At the limit
// the write goes through.
TEST_F(KeyboardSessionTest, WritingKeysTheKeyboardCannotHoldNamesThemAndSendsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    chosenFile = dir.filePath("keys.pro");
    auto items = [](int n, bool delays) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(delays && i % 2 == 1 ? "<20 ms>" : "A");
        return v;
    };
    struct Case {
        AssignmentKind kind;
        bool automatic;
        int items;
        const char* refusal; // after the key's place; empty when the key fits
    };
    const Case cases[] = {
        {KindCombo, false, 58, ""},
        {KindCombo, false, 59, "组合键有 59 个键，最多 58 个"},
        {KindEmulation, false, 56, ""},
        {KindEmulation, false, 57, "模拟击键有 57 个键，最多 56 个"},
        {KindMacro, true, 255, ""},
        {KindMacro, true, 256, "宏键有 256 字节数据，最多 255 字节（不带延时 255 步，带延时 64 步）"},
        {KindMacro, false, 127, ""},
        {KindMacro, false, 129, "宏键有 257 字节数据，最多 255 字节（不带延时 255 步，带延时 64 步）"},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.items);
        Configuration file;
        file.resetToDefaults();
        test::assignSequence(file, 40, 1, c.kind, items(c.items, c.kind == KindMacro && !c.automatic), 1, c.automatic);
        ASSERT_TRUE(writeSettingsFile(file, ConfigurationViews(), chosenFile.toStdString()).ok());

        messages.clear();
        press(tables::mainid::Open);
        ASSERT_TRUE(messages.isEmpty()) << name;
        ASSERT_EQ(window->configuration().keys[40][1].kind, c.kind) << name;
        const int reports = keyboard->reportsReceived();
        press(tables::mainid::WriteKeys);
        ASSERT_EQ(messages.size(), 1) << name;
        if (*c.refusal == '\0') {
            EXPECT_TRUE(messages[0].startsWith("完成！已写入 1 个按键，读回检查无误。\r\n")) << name;
            EXPECT_FALSE(keyboard->slotRecords(108 + 39).empty()) << name;
            continue;
        }
        EXPECT_EQ(messages[0].toStdString(),
                  "未写入：键盘装不下下列按键的内容，没有发送任何数据，键盘保留原来的设置。\n]，下档键（键位 40）：" +
                      std::string(c.refusal))
            << name;
        EXPECT_EQ(keyboard->reportsReceived(), reports) << name << ": nothing may be sent";
    }
    // In English too, and a failure of the keyboard itself still says so.
    press(tables::mainid::Language);
    messages.clear();
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Not written: the keyboard cannot hold the keys below.")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("], LevelDn (slot 40): a macro of 257 data bytes, at most 255 (255 steps without "
                                     "delays, 64 with delays)"))
        << messages[0].toStdString();
    window->setConfiguration(Configuration());
    keyboard->failWrite(3);
    press(tables::mainid::WriteKeys);
    EXPECT_EQ(messages.last().toStdString(), zelvik::texts::device::kTransferFailed.english);
}

// The keyboard holds a layout and colours when the window starts: the window shows them as its
// starting point (no step, nothing unsaved), and a write of one more key keeps every key and colour the
// keyboard held. When another program writes meanwhile, the next write lists the keys it would replace
// and asks; refused, the keyboard keeps them.
TEST_F(KeyboardSessionTest, TheWindowStartsFromWhatTheKeyboardHoldsAndAWriteKeepsTheRest) {
    Configuration layout;
    layout.resetToDefaults();
    assign(layout, 10, 0, 43);
    assign(layout, 20, 1, 44);
    layout.areaColour[1] = {10, 20, 30};
    layout.areaColour[3] = {40, 50, 60};
    {
        const auto other = otherProgram(keyboard);
        ASSERT_EQ(runWriteKeys(layout, *other, nullptr, false).outcome, JobOutcome::Succeeded);
        ASSERT_EQ(runWriteBacklight(layout, *other, nullptr, false).outcome, JobOutcome::Succeeded);
    }

    ASSERT_TRUE(window->startFromKeyboard());
    EXPECT_TRUE(compareConfigurations(window->configuration(), layout).empty());
    EXPECT_EQ(window->configuration().areaColour, layout.areaColour) << "a backlight write keeps area 1";
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_FALSE(window->history().canUndo()) << "the starting point is no step";
    EXPECT_EQ(window->infoText(), "显示的是键盘中的配置：2 个已设置的按键和三个背光区域的颜色。");
    EXPECT_TRUE(messages.isEmpty());

    Configuration edited = window->configuration();
    assign(edited, 5, 0, 45);
    window->setConfiguration(edited);
    press(tables::mainid::WriteKeys);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(messages.last(), "完成！已写入 3 个按键，读回检查无误。\r\n键盘上的变化：新增 1 个按键。");
    EXPECT_TRUE(compareConfigurations(held(keyboard), edited).empty()) << "every other key and colour as it was";

    // Another program gives key 60 of layer 2 something and changes key 10.
    Configuration theirs = edited;
    assign(theirs, 60, 1, 46);
    assign(theirs, 10, 0, 47);
    ASSERT_EQ(runWriteKeys(theirs, *otherProgram(keyboard), nullptr, false).outcome, JobOutcome::Succeeded);
    assign(edited, 6, 0, 48);
    window->setConfiguration(edited);
    confirmAnswer = false;
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QString::fromStdString(std::string(KeyLayout::label(60)) + "，下档键（键位 60）")))
        << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains(QString::fromStdString(std::string(KeyLayout::label(10)) + "，上档键（键位 10）")))
        << questions[0].toStdString();
    EXPECT_EQ(window->infoText(), "没有写入：键盘保留原来的按键。");
    EXPECT_TRUE(compareConfigurations(held(keyboard), theirs).empty()) << "refused: the keyboard keeps their keys";
    EXPECT_TRUE(window->hasUnsavedChanges());

    // Shown in the question, they are seen: the next WriteKeys goes ahead and says what it changed.
    press(tables::mainid::WriteKeys);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(messages.last(), "完成！已写入 4 个按键，读回检查无误。\r\n键盘上的变化：新增 1 个按键，更改 1 个按键，清除 1 个按键。");
    EXPECT_TRUE(compareConfigurations(held(keyboard), edited).empty());
}

// The keyboard comes back (here after another computer changed it): without unsaved changes the window
// shows what it holds as a step that undo takes back; with unsaved changes it asks first.
TEST_F(KeyboardSessionTest, AReturningKeyboardIsShownAsItHoldsAskingFirstOverUnsavedChanges) {
    Configuration layout;
    layout.resetToDefaults();
    assign(layout, 10, 0, 43);
    ASSERT_EQ(runWriteKeys(layout, *otherProgram(keyboard), nullptr, false).outcome, JobOutcome::Succeeded);
    ASSERT_TRUE(window->startFromKeyboard());

    for (const bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved ? "unsaved changes" : "nothing unsaved");
        questions.clear();
        if (unsaved) {
            Configuration edited = window->configuration();
            assign(edited, 90, 0, 50);
            window->setConfiguration(edited);
        }
        keyboard->unplug();
        window->onDeviceChange();
        assign(layout, 11, 1, unsaved ? 44 : 45);
        keyboard->plugIn();
        ASSERT_EQ(runWriteKeys(layout, *otherProgram(keyboard), nullptr, false).outcome, JobOutcome::Succeeded);
        const Configuration before = window->configuration();
        confirmAnswer = false;
        window->onDeviceChange();
        EXPECT_TRUE(session->isOpen());
        EXPECT_EQ(questions.size(), unsaved ? 1 : 0);
        if (unsaved) {
            EXPECT_TRUE(window->configuration() == before) << "kept";
            confirmAnswer = true;
            keyboard->unplug();
            window->onDeviceChange();
            keyboard->plugIn();
            window->onDeviceChange();
            EXPECT_EQ(questions.size(), 2);
        }
        EXPECT_TRUE(compareConfigurations(window->configuration(), layout).keys.empty());
        EXPECT_FALSE(window->hasUnsavedChanges());
        ASSERT_TRUE(window->undo());
        EXPECT_TRUE(window->configuration() == before) << "one undo takes the read back";
        ASSERT_TRUE(window->redo());
    }
}

TEST(FileChoiceTest, DialogsOfferTheTwoFiltersTheDefaultSuffixAndTheOverwriteQuestion) {
    const DialogServices services = DialogServices::standard();
    for (bool save : {true, false}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog->defaultSuffix(), "pro");
            EXPECT_EQ(dialog->nameFilters(), (QStringList{"pro(*.pro)", "All Files(*)"})) << "*.* hides names without a dot";
            EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            dialog->reject();
        });
        EXPECT_TRUE(services.chooseSettingsFile(nullptr, save).isEmpty()) << "cancelled: no file";
        EXPECT_TRUE(seen);
    }
}

// The standard report: the kind's icon, the title on the frame and heading the box (a desktop without
// a window manager draws no frame), the text as it is (plain, "<" and all), a line that differs whole.
TEST(ReportBoxTest, AWarningAndAnInformationShowTheirIconTitleAndText) {
    const DialogServices services = DialogServices::standard();
    const QString line = "KPEnter, LevelDn (slot 108): Combo Left CONTROL | Left Alt | < → Combo Left CONTROL | Left Alt | <b>";
    struct Case {
        MessageKind kind;
        QMessageBox::Icon icon;
        QString title, text;
    } cases[] = {
        {MessageKind::Warning, QMessageBox::Warning, "Problem writing keys",
         QString::fromUtf8(texts::device::kWrittenDiffers.english.data()) + "\r\n" + line},
        {MessageKind::Information, QMessageBox::Information, "按键已写入", "完成！已写入 24 个按键，读回检查无误。"},
    };
    for (const Case& c : cases) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), c.title);
            auto* heading = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(heading, nullptr);
            EXPECT_TRUE(heading->text().contains(c.title.toHtmlEscaped())) << heading->text().toStdString();
            auto* body = box->findChild<QLabel*>("qt_msgbox_informativelabel");
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->textFormat(), Qt::PlainText);
            EXPECT_EQ(body->text(), QString(c.text).replace("\r\n", "\n"));
            // The last line, a key that differs, is not wrapped (a longer first line may be).
            const QString last = body->text().split('\n').last();
            EXPECT_LE(body->fontMetrics().horizontalAdvance(last), body->width()) << last.toStdString();
            box->accept();
        });
        services.report(nullptr, c.kind, c.title, c.text);
        EXPECT_TRUE(seen) << c.title.toStdString();
    }
}

} // namespace
} // namespace zelvik
