// The window on a keyboard another program holds: a command does not start, the window says who
// holds the keyboard and doing what in its language, and offers to try again. And the window's
// write raced against zelvikctl write-keys on one simulated keyboard (a shared state file): they
// take turns, and the window, left open, never undoes what zelvikctl wrote.
#include "forms/window_tables.h"
#include "hwi/keyboard_lock.h"
#include "hwi/simulated/simulated_keyboard.h"
#include "model/texts.h"
#include "settings/settings_file.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main/main_window.h"
#include "ui_test_support.h"

#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zelvik {
namespace {

using std::chrono::milliseconds;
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

struct Asked {
    QString title, text;
};

// The window on a simulated keyboard whose state file other programs share.
class KeyboardBusyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        state = folder.filePath("kbd.state").toStdString();
        ASSERT_TRUE(keyboard->attachStateFile(state));
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        session = std::make_unique<KeyboardSession>(device, nullptr);
        DialogServices services = DialogServices::standard();
        services.message = [this](QWidget*, const QString& text) { messages.push_back(text); };
        services.report = [this](QWidget*, MessageKind, const QString&, const QString& text) {
            messages.push_back(text);
        };
        services.askTryAgain = [this](QWidget*, const QString& title, const QString& text, std::string_view) {
            asked.push_back({title, text});
            return tryAgain ? tryAgain() : false;
        };
        // Keys another program wrote are asked about before a write replaces them: the user agrees.
        services.confirm = [this](QWidget*, const Question&) {
            ++questions;
            if (onQuestion) onQuestion();
            return true;
        };
        window = std::make_unique<MainWindow>(*session, services, std::string(kLanguageChinese));
        ASSERT_TRUE(window->initDialog());
        window->show();
        Configuration mine = window->configuration();
        mine.keys[30][0].kind = KindSingle;
        mine.keys[30][0].code = 30;
        window->setConfiguration(mine);
    }
    void TearDown() override {
        window.reset();
        session.reset();
    }

    // Another program's claim on the keyboard, as zelvikctl's flash holds it.
    KeyboardClaim otherProgramHolds() {
        return KeyboardClaim::acquire(keyboard->lockFile(), KeyboardHolder{"zelvikctl", 999, "flash"},
                                      milliseconds(0));
    }
    void press(int id) { click(window.get(), buttonPoint(id)); }

    QTemporaryDir folder;
    std::string state;
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    std::unique_ptr<KeyboardSession> session;
    std::unique_ptr<MainWindow> window;
    QStringList messages;
    std::vector<Asked> asked;
    std::function<bool()> tryAgain;
    int questions = 0;
    std::function<void()> onQuestion;
};

TEST_F(KeyboardBusyTest, ACommandOnABusyKeyboardSaysWhoHoldsItAndTriesAgainWhenAsked) {
    KeyboardClaim other = otherProgramHolds();
    ASSERT_TRUE(other.locked());
    // Asked twice while the other still holds the keyboard; the second time it has let go.
    tryAgain = [&] {
        EXPECT_EQ(keyboard->reportsReceived(), 0) << "nothing was sent while it was busy";
        EXPECT_EQ(window->findChild<ProgressDialog*>(), nullptr)
            << "no progress window for a job that did not start";
        if (asked.size() == 2) other.release();
        return true;
    };
    press(tables::mainid::WriteKeys);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "键盘正忙");
    EXPECT_EQ(
        asked[0].text,
        "键盘正忙：zelvikctl（进程 999）正在升级固件。\n操作没有开始，键盘没有任何改变。请等它完成后重试。");
    EXPECT_EQ(messages, QStringList{"完成！已写入 1 个按键，读回检查无误。\r\n键盘上的变化：新增 1 个按键。"})
        << "tried again, and written";
    EXPECT_FALSE(keyboard->slotRecords(29).empty());

    // In English; the user gives up: nothing happens, and no failure is reported.
    press(tables::mainid::Language);
    other = otherProgramHolds();
    asked.clear();
    tryAgain = [] { return false; };
    const Configuration before = window->configuration();
    press(tables::mainid::ReadAll);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Keyboard busy");
    EXPECT_EQ(asked[0].text,
              "The keyboard is busy: zelvikctl (process 999) is updating the firmware.\n"
              "Nothing was started; the keyboard is unchanged. Try again once it has finished.");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(window->configuration() == before);

    // Compare with keyboard reads the keyboard too.
    window->compareWithKeyboard();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(window->comparing());
}

TEST_F(KeyboardBusyTest, TheFirmwareWindowOffersToTryAgainAndStartsNothing) {
    KeyboardClaim other = otherProgramHolds();
    DialogServices services;
    services.askTryAgain = [this](QWidget*, const QString& title, const QString& text, std::string_view) {
        asked.push_back({title, text});
        return false;
    };
    services.report = [this](QWidget*, MessageKind, const QString&, const QString& text) {
        messages.push_back(text);
    };
    FirmwareWindow firmware(window->configuration(), window->views(), *session, services,
                            std::string(kLanguageEnglish));
    firmware.begin();
    for (const auto& e : tables::firmwareElements()) {
        if (e.id == tables::firmwareid::GetVersion)
            click(&firmware, QPoint((e.rect.left + e.rect.right) / 2, (e.rect.top + e.rect.bottom) / 2));
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(
        asked[0].text.startsWith("The keyboard is busy: zelvikctl (process 999) is updating the firmware."))
        << asked[0].text.toStdString();
    EXPECT_EQ(firmware.activity(), FirmwareWindow::Activity::Idle);
    EXPECT_TRUE(messages.isEmpty()) << "given up: no failure to report";
    EXPECT_EQ(keyboard->reportsReceived(), 0);
}

// ---- the window's write raced against zelvikctl write-keys ----

class WindowAndZelvikctl : public KeyboardBusyTest {
protected:
    void SetUp() override {
        KeyboardBusyTest::SetUp();
        // zelvikctl's layout shares no key with the window's and has the window's colours, so that the
        // window's later backlight write leaves the keyboard holding exactly it.
        Configuration script = window->configuration();
        script.keys[30][0] = KeyAssignment{};
        for (int slot = 50; slot < 70; ++slot) {
            script.keys[slot][1].kind = KindSingle;
            script.keys[slot][1].code = slot;
        }
        ASSERT_TRUE(
            writeSettingsFile(script, ConfigurationViews(), folder.filePath("script.pro").toStdString())
                .ok());
        ASSERT_TRUE(writeSettingsFile(window->configuration(), ConfigurationViews(),
                                      folder.filePath("window.pro").toStdString())
                        .ok());
    }

    QString lockLine() {
        QFile file(QString::fromStdString(keyboard->lockFile().string()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString errors() {
        QFile file(folder.filePath("ctl.err"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // zelvikctl on the shared keyboard, in English, its errors in ctl.err.
    void startScript(QProcess& script, const QStringList& args) {
        script.setWorkingDirectory(folder.path());
        script.setStandardErrorFile(folder.filePath("ctl.err"));
        script.setStandardOutputFile(QProcess::nullDevice());
        script.start(ZELVIKCTL_PATH, QStringList{"--simulate=kbd.state", "--lang", "en-US"} + args);
        ASSERT_TRUE(script.waitForStarted());
    }
    int ctl(const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(folder.path());
        p.start(ZELVIKCTL_PATH, QStringList{"--simulate=kbd.state"} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.exitCode();
    }
};

TEST_F(WindowAndZelvikctl, TheyTakeTurnsAndTheWindowNeverUndoesWhatZelvikctlWrote) {
    const QString me = QString::number(currentProcessId());
    struct Row {
        const char* what;
        bool scriptFirst;
        bool secondWaits; // zelvikctl --wait, or the window's Try Again
        const char* holds;
    } rows[] = {
        {"zelvikctl first, the window tries again", true, true, "window.pro"},
        {"zelvikctl first, the window gives up", true, false, "script.pro"},
        {"the window first, zelvikctl waits", false, true, "script.pro"},
        {"the window first, zelvikctl says busy", false, false, "window.pro"},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + ", round " + std::to_string(round));
            messages.clear();
            asked.clear();
            QProcess script;
            if (row.scriptFirst) {
                // zelvikctl holds the keyboard (slowly) when the window's write starts.
                startScript(script, {"--simulate-fault=slow:5", "write-keys", "script.pro"});
                const QString pid = QString::number(script.processId());
                ASSERT_TRUE(waitFor([&] { return lockLine() == "zelvikctl\t" + pid + "\twrite-keys\n"; }));
                tryAgain = [&] {
                    if (!row.secondWaits) return false;
                    EXPECT_TRUE(waitFor([&] { return script.state() == QProcess::NotRunning; }));
                    return true;
                };
                press(tables::mainid::WriteKeys);
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_TRUE(asked[0].text.contains("zelvikctl（进程 " + pid + "）正在写入按键"))
                    << asked[0].text.toStdString();
                ASSERT_TRUE(waitFor([&] { return script.state() == QProcess::NotRunning; }));
                EXPECT_EQ(script.exitCode(), 0) << errors().toStdString();
            } else {
                // The window holds the keyboard (slowly) when zelvikctl starts; it speeds up once
                // zelvikctl has said that the keyboard is busy. The window reads the keyboard first and
                // asks about zelvikctl's keys, which it has not shown: its write is slow from there.
                questions = 0;
                const auto startTheScript = [&] {
                    ASSERT_TRUE(waitFor([&] { return lockLine() == "Zelvik\t" + me + "\twrite-keys\n"; }));
                    startScript(script, row.secondWaits
                                            ? QStringList{"--wait", "60", "write-keys", "script.pro"}
                                            : QStringList{"write-keys", "script.pro"});
                    ASSERT_TRUE(waitFor([&] {
                        return errors().startsWith("The keyboard is busy: Zelvik (process " + me +
                                                   ") is writing keys.");
                    }));
                    keyboard->setReportLatency(milliseconds(0));
                };
                // Started from the write's own progress window, once the question has been answered.
                onQuestion = [&] {
                    keyboard->setReportLatency(milliseconds(50));
                    QTimer::singleShot(0, window.get(), startTheScript);
                };
                press(tables::mainid::WriteKeys);
                onQuestion = nullptr;
                EXPECT_EQ(questions, 1) << "zelvikctl's keys are asked about";
                EXPECT_TRUE(asked.empty());
                ASSERT_TRUE(waitFor([&] { return script.state() == QProcess::NotRunning; }));
                EXPECT_EQ(script.exitCode(), row.secondWaits ? 0 : 4) << errors().toStdString();
            }
            EXPECT_EQ(messages.size(), row.scriptFirst && !row.secondWaits ? 0 : 1)
                << "the window wrote, unless it gave up";
            // The window, left open, writes the backlight: the keys stay what the last writer wrote.
            Configuration colours = window->configuration();
            ASSERT_EQ(ProgressDialog::runJob(DeviceJob::WriteBacklight, colours, *session, {},
                                             kLanguageEnglish, window.get()),
                      ProgressDialog::Succeeded);
            EXPECT_EQ(ctl({"verify", row.holds}), 0) << "the keyboard holds " << row.holds << " whole";
        }
    }
}

} // namespace
} // namespace zelvik
