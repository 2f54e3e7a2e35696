/*
 * Drives the main window with synthetic mouse, key, tray and accessibility events, and checks its
 * configuration, information box, drawn pictures, undo history and the device jobs it starts. A
 * fixture gives the window a fake keyboard session and dialog services whose lambdas record what
 * the window asks for and answer from fields that a test sets. The window is built at the first
 * call of window(), so replaced services are set before that call, or the old window is dropped
 * first. A configuration change goes in either by a click, which can make an undo step, or by
 * edit(), which makes none. Where the standard services themselves are tested, a script on PATH or
 * a timer running inside the modal dialog plays the other side.
 */
#include "forms/window_tables.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "settings/settings_file.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main/main_window.h"
#include "ui/skin/skin_resources.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zelvik {
namespace {

using testing::click;
using testing::FakeSession;
using testing::mouseMove;
using testing::mousePress;
using testing::mouseRelease;

// Integer halves are enough here, because a click only has to land inside the rectangle. The point
// is in the window's own coordinates, as the layout's rectangles are.
QPoint centreOf(const KeyRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
QPoint keyPoint(int slot) { return centreOf(KeyLayout::rect(slot)); }
// The kind is compared as well as the id, so an element of another kind with the same id is passed
// over. An id without a button gives the point (0, 0), which lies in the corner that the first
// test finds outside the window's shape; nothing is reported here, so a wrong id shows up only as
// a click without effect.
QPoint buttonPoint(int id) {
    for (const auto& e : tables::mainWindowElements()) {
        if (e.id == id && e.kind == tables::ElementKind::Button) return centreOf(e.rect);
    }
    return {};
}

// The main window on a fake keyboard, with message boxes, file choices and help recorded.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.message = [this](QWidget*, const QString& text) { messages.push_back(text); };
        services.report = [this](QWidget*, MessageKind, const QString&, const QString& text) { messages.push_back(text); };
        // The counter goes up before the answer is given, so a cancelled choice, which is an empty
        // chosenFile, is counted too. A count of 0 therefore means that the window did not even
        // ask for a file.
        services.chooseSettingsFile = [this](QWidget*, bool save) {
            (save ? saves : opens)++;
            return chosenFile;
        };
        services.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return urlOpens;
        };
        // The copies are taken before saveWorks is looked at, so a save that reports CannotWrite
        // replaces stored and storedViews as well. What these two hold tells what the window
        // handed over, not whether the save succeeded. The reason carries both languages, which
        // lets a test see which one the window picks.
        services.saveSettings = [this](const Configuration& m, const ConfigurationViews& v, const std::string&) {
            stored = std::make_unique<Configuration>(m);
            storedViews = v;
            SettingsFileResult result;
            if (!saveWorks) {
                result.status = SettingsFileStatus::CannotWrite;
                result.reason = {"磁盘已满", "disk full"};
            }
            return result;
        };
        // Until something was saved, or a test filled stored itself, loading fails with
        // NotSettingsFile and leaves m and v as they were.
        services.loadSettings = [this](Configuration& m, ConfigurationViews& v, const std::string&) {
            SettingsFileResult result;
            if (!stored) {
                result.status = SettingsFileStatus::NotSettingsFile;
                result.reason = {"不是设置文件", "not a settings file"};
                return result;
            }
            m = *stored;
            v = storedViews;
            return result;
        };
        // The false answer stands for a key settings window left without OK, so the click is
        // recorded and the configuration stays as it is. Only the slot is kept, not the layer.
        // Tests that need a change put in a service of their own that edits the configuration and
        // returns true.
        services.keySettings = [this](QWidget*, Configuration&, ConfigurationViews&, KeyOnLayer key, std::string_view) {
            keyDialogs.push_back(key.slot);
            return false;
        };
        services.trayAvailable = [this] { return trayAvailable; };
        // The language arrives as a view, so it is copied into a string that can still be compared
        // after the call.
        services.offerSave = [this](QWidget*, const QString& question, std::string_view language) {
            questions.push_back(question);
            questionLanguages.emplace_back(language);
            return offerAnswer;
        };
        services.confirm = [this](QWidget*, const Question& question) {
            confirmations.push_back(question.text);
            return confirmAnswer;
        };
    }

    // Built at the first call and kept, so a test can set trayAvailable, a service or the session
    // beforehand. After dlg.reset() the next call builds a new window, again in Chinese. A failed
    // initDialog() is recorded but does not stop the test, so the cases where it has to fail build
    // their window themselves.
    MainWindow& window() {
        if (!dlg) {
            dlg = std::make_unique<MainWindow>(session, services, std::string(kLanguageChinese));
            EXPECT_TRUE(dlg->initDialog());
            dlg->show();
        }
        return *dlg;
    }
    // Reads the element's flag, not the pixels. The slot must have an element in the window, as
    // the pointer is used unchecked.
    bool keyDrawnSelected(int slot) { return window().elementById(tables::mainid::key(slot))->selected; }

    // Declared before dlg, so it is destroyed after the window that works on it. Tests change
    // presence, readBack and succeed on this same object while the window is open, and the
    // window's next device action meets the new behaviour.
    FakeSession session;
    DialogServices services;
    std::unique_ptr<MainWindow> dlg;
    QStringList messages;
    // The fake load and save ignore the path and work on stored, so the file need not exist. Its
    // last part still matters, as test.pro turns up in texts such as "Undone: Open test.pro". An
    // empty path means that the user cancelled the choice.
    QString chosenFile = "/nowhere/test.pro";
    int saves = 0, opens = 0;
    std::vector<QUrl> opened;
    bool urlOpens = true; // whether the desktop opens a URL
    // Plays the settings file: null as long as there is none, otherwise the configuration the next
    // Open loads. Tests may fill it directly to have something to open without a save.
    std::unique_ptr<Configuration> stored;
    ConfigurationViews storedViews;
    bool saveWorks = true;
    std::vector<int> keyDialogs;
    bool trayAvailable = false;
    QStringList questions;
    std::vector<std::string> questionLanguages;
    // With Cancel as the default, a test that ends a window with unsaved changes and sets no
    // answer finds the window still open.
    SaveOffer offerAnswer = SaveOffer::Cancel;
    QStringList confirmations;
    bool confirmAnswer = true;
};

// Changes the window's configuration as an edit in one of its windows would.
void edit(MainWindow& w, const std::function<void(Configuration&)>& change) {
    // The change is made on a copy that goes in as a whole through setConfiguration(). It counts
    // as unsaved and ends a running comparison, but the undo history gets no step from it. Tests
    // use this to prepare a state without disturbing the step counts they check.
    Configuration changed = w.configuration();
    change(changed);
    w.setConfiguration(std::move(changed));
}

// The ways the program ends: its exit button, the notification icon's Close, the window manager.
enum class Ending { ExitButton, IconMenu, WindowManager };

// IconMenu needs trayAvailable to be true, because Minimise must first hide the window behind its
// icon for the menu to be there. Action 1 is Close: the menu holds Show, Close, a separator and
// the key test, in that order, so an entry put in front of Close would make this trigger something
// else.
void end(MainWindow& w, Ending way) {
    switch (way) {
    case Ending::ExitButton: click(&w, buttonPoint(tables::mainid::Exit)); break;
    case Ending::IconMenu:
        click(&w, buttonPoint(tables::mainid::Minimise));
        w.trayIcon()->contextMenu()->actions()[1]->trigger();
        break;
    case Ending::WindowManager: w.close(); break;
    }
}

// Size and mask come from the window itself, while the title with its version and the 133 elements
// are fixed values. A new version text or one more element has to be entered here too.
TEST_F(MainWindowTest, OpensShapedSizedInChineseOnTheDefaultConfiguration) {
    MainWindow& w = window();
    EXPECT_EQ(w.size(), QSize(tables::kMainWindowSize.width, tables::kMainWindowSize.height));
    const QRegion shape = w.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "colour-keyed corner";
    EXPECT_TRUE(shape.contains(QPoint(600, 300)));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Zelvik 编程软件 [版本 1.0.2]"));
    EXPECT_EQ(w.configuration().keys[5][0].kind, KindNotSet) << "opening clears the configuration";
    EXPECT_EQ(w.currentLayer(), 0);
    EXPECT_EQ(w.elements().size(), 133u);
}

// The window is built here and not by window(), which expects initDialog() to succeed. Each case
// must give exactly one message, so the list is emptied before each. The missing permission is
// told apart from the missing keyboard by naming the rules file that grants access.
TEST_F(MainWindowTest, WithoutKeyboardTheWindowNeverOpens) {
    struct Case {
        DeviceSession::Presence presence;
        const char* says;
    } cases[] = {{DeviceSession::Presence::Absent, "键盘未连接！"},
                 {DeviceSession::Presence::OpenFailed, "键盘未连接！"},
                 {DeviceSession::Presence::NoAccess, "70-zelvik.rules"}};
    for (const Case& c : cases) {
        session.presence = c.presence;
        messages.clear();
        MainWindow w(session, services, std::string(kLanguageChinese));
        EXPECT_FALSE(w.initDialog());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
    }
}

TEST_F(MainWindowTest, LanguageButtonSwitchesAndTwiceReturnsToChinese) {
    MainWindow& w = window();
    mouseMove(&w, keyPoint(30));
    // rfind() with position 0 can match only at index 0, so a result of 0 means that the text
    // starts with the title. The same idiom is used for the other "starts with" checks on the
    // information box.
    ASSERT_EQ(w.infoText().rfind(std::string(texts::mainWindow::kTitle.chinese), 0), 0u);
    click(&w, buttonPoint(tables::mainid::Language));
    EXPECT_EQ(w.language(), "en-US");
    EXPECT_EQ(w.infoText().rfind(std::string(texts::mainWindow::kTitle.english), 0), 0u)
        << "the information box switches at once, though the pointer has left the key";
    // The selected flag of element 0 follows the language: set in English, clear in Chinese. The
    // caption below does the opposite and names the language a click would switch to, so it reads
    // 简体中文 while the window is English.
    EXPECT_TRUE(w.elements()[0].selected);
    EXPECT_EQ(w.windowTitle(), "Zelvik Programming Software [Ver 1.0.2]");
    EXPECT_EQ(w.elementById(65)->caption.in(w.language()), "简体中文");
    // The caption over the button passes the click to it.
    click(&w, QPoint(815, 105));
    EXPECT_EQ(w.language(), "zh-CN");
    EXPECT_FALSE(w.elements()[0].selected);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Zelvik 编程软件 [版本 1.0.2]"));
    EXPECT_EQ(w.elementById(65)->caption.in(w.language()), "English");
}

TEST_F(MainWindowTest, LayerSwitchChangesWhichKeysAreDrawnSelected) {
    MainWindow& w = window();
    // The first index is the slot and the second the layer, 0 for the upper and 1 for the lower
    // one. With one key assigned on each layer only, switching has to turn one key off and the
    // other on, so a window that ignored the layer would fail on both.
    edit(w, [](Configuration& c) { c.keys[30][0].kind = KindSingle; }); // only on the upper layer
    edit(w, [](Configuration& c) { c.keys[31][1].kind = KindMacro; });  // only on the lower layer
    w.grab();
    EXPECT_TRUE(keyDrawnSelected(30));
    EXPECT_FALSE(keyDrawnSelected(31));

    click(&w, buttonPoint(tables::mainid::Layer));
    EXPECT_EQ(w.currentLayer(), 1);
    // Element 11 shows the state of the layer switch: selected while layer 1 is shown, not
    // selected on layer 0.
    EXPECT_TRUE(w.elements()[11].selected);
    EXPECT_FALSE(keyDrawnSelected(30));
    EXPECT_TRUE(keyDrawnSelected(31));

    // The pixels agree: the selected picture under key 31, the normal one under key 30.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage selected = SkinResources::instance()->image(tables::picture::mainWindow(tables::Look::Selected));
    const QImage normal = SkinResources::instance()->image(tables::picture::mainWindow(tables::Look::Normal));
    // The same point is read from the screenshot and from the skin pictures, so these must share
    // the window's coordinates. It also needs a device pixel ratio of 1, because grab() gives
    // device pixels while the key points are in widget units. The conversion to RGB32 above makes
    // the screenshot opaque, so that whole pixel values can be compared.
    const QPoint p31 = keyPoint(31) + QPoint(0, 10), p30 = keyPoint(30) + QPoint(0, 10);
    EXPECT_EQ(shot.pixel(p31), selected.pixel(p31));
    EXPECT_EQ(shot.pixel(p30), normal.pixel(p30));

    click(&w, buttonPoint(tables::mainid::Layer));
    EXPECT_EQ(w.currentLayer(), 0);
    EXPECT_FALSE(w.elements()[11].selected);
}

TEST_F(MainWindowTest, HoveringAKeyShowsBothLayersInTheInformationBox) {
    MainWindow& w = window();
    edit(w, [](Configuration& c) { c.keys[43][0].kind = KindSingle; });
    edit(w, [](Configuration& c) { c.keys[43][0].code = 43; });
    edit(w, [](Configuration& c) { c.keys[43][1].kind = KindCombo; });
    edit(w, [](Configuration& c) { c.keys[43][1].sequence.appendRaw("Left CTRL", ItemList()); });
    edit(w, [](Configuration& c) { c.keys[43][1].sequence.appendRaw("C", ItemList()); });
    mouseMove(&w, keyPoint(43));
    // The name is taken from the catalogue rather than written out, so the test checks how the
    // text is put together and not how key 43 is called. The two combination items, in contrast,
    // appear as they were appended, joined by " | ".
    const std::string name = functionCatalogue().codeDisplayName(43);
    EXPECT_EQ(w.infoText(), "Zelvik 编程软件 [版本 1.0.2]\r\n\r\n上档键：单键 " + name +
                                "\r\n\r\n下档键：组合键 Left CTRL | C\r\n");

    // Over no key the box keeps its text; the layer shown does not matter.
    mouseMove(&w, QPoint(600, 140));
    click(&w, buttonPoint(tables::mainid::Layer));
    click(&w, buttonPoint(tables::mainid::Language));
    mouseMove(&w, keyPoint(1));
    // Both layers are listed although the lower one is shown now, and each block is set off by
    // CRLF pairs. Key 1 has no assignment, so both lines use the words for an unset key.
    EXPECT_EQ(w.infoText(), "Zelvik Programming Software [Ver 1.0.2]\r\n\r\nKey settings L1: Not set\r\n"
                            "\r\nKey settings L2: Not set\r\n");
}

// What a key does, on hover and on the accessibility bus, in the words of the key settings window's
// buttons and wholly in the window's language: no English function name in Chinese, no full-width
// colon in English, no kind said twice, an unset key as "Not set".
TEST_F(MainWindowTest, AKeyIsDescribedInTheWordsOfItsButtonInTheWindowsLanguage) {
    // The six assignments go one after another into the same key, and each is read back in two
    // places, the information box and the accessible description. Code 77 is the case where the
    // function bears the same name as its kind: the expected text is "Power", not "Power Power".
    MainWindow& w = window();
    struct Case {
        AssignmentKind kind;
        int32_t code;
        const char *english, *chinese;
    };
    const Case cases[] = {
        {KindPower, 76, "Key settings L1: Power Sleep", "上档键：电源键 睡眠"},
        {KindPower, 77, "Key settings L1: Power", "上档键：电源键"},
        {KindMouse, 130, "Key settings L1: Mouse Left Click", "上档键：鼠标键 左键"},
        {KindMultimedia, 113, "Key settings L1: Multimedia Volume Up", "上档键：多媒体键 音量加大"},
        {KindFunction, 153, "Key settings L1: Function Win Lock", "上档键：操控键 锁Win"},
        {KindNotSet, 0, "Key settings L1: Not set", "上档键：未设置"},
    };
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(tree, nullptr);
    // Looks the key up by its name at each call, so the description is read afresh after each
    // edit. If F5 is missing, the returned words make the comparison fail with a readable reason
    // instead of using a null pointer.
    const auto description = [&] {
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* child = tree->child(i);
            if (child && child->text(QAccessible::Name) == "F5") return child->text(QAccessible::Description).toStdString();
        }
        return std::string("(no key F5)");
    };
    for (const bool english : {false, true}) {
        for (const Case& c : cases) {
            edit(w, [&c](Configuration& m) {
                m.keys[6][0].kind = c.kind; // F5
                m.keys[6][0].code = c.code;
            });
            // In the round before, the pointer was already on key 6. Leaving the key and coming
            // back makes it a new hover, so the box must be composed from the assignment just set
            // and not keep the previous case's text.
            mouseMove(&w, QPoint(600, 140));
            mouseMove(&w, keyPoint(6));
            const std::string said = english ? c.english : c.chinese;
            const std::string info = w.infoText();
            // The line breaks on both sides make this a match of a whole line. Without them "Key
            // settings L1: Power" would also be found inside "Key settings L1: Power Sleep", and a
            // wrong description could pass.
            EXPECT_NE(info.find("\r\n" + said + "\r\n"), std::string::npos) << info;
            EXPECT_EQ(description(), said);
            if (english) {
                EXPECT_EQ(info.find("："), std::string::npos) << info;
            }
        }
        // Comes after the whole table, so the first round runs in Chinese, the second in English,
        // and the window ends in Chinese again. The flag of the loop is right only as long as the
        // window opens in Chinese.
        click(&w, buttonPoint(tables::mainid::Language));
    }
}

TEST_F(MainWindowTest, ClearResetsAndAKeyClickSetsTheCurrentKey) {
    MainWindow& w = window();
    // Clear is tried on the lower layer and on the predefined macros while the upper layer is
    // shown, so it must reset more than what is visible. The click lands on the caption, which has
    // to pass it on to the button.
    edit(w, [](Configuration& c) { c.keys[12][1].kind = KindPower; });
    edit(w, [](Configuration& c) { c.predefinedMacros.appendRaw("New Macro 1", ItemList()); });
    click(&w, QPoint(275, 105)); // the caption of Clear
    EXPECT_EQ(w.configuration().keys[12][1].kind, KindNotSet);
    EXPECT_TRUE(w.configuration().predefinedMacros.empty());

    click(&w, keyPoint(70));
    EXPECT_EQ(w.currentKey(), 70);
    EXPECT_EQ(keyDialogs, std::vector<int>{70});
}

TEST_F(MainWindowTest, GapBetweenKeysDoesNothingAndDragsTheWindow) {
    MainWindow& w = window();
    const QPoint gap(97, 240); // between "~" and "1"
    // slotAt() answers 0 where there is no key, so slot 0 is not a key and the drawn keys start at
    // 1. This also guards the test itself: if the layout moved and the point fell on a key, the
    // rest would mean nothing.
    ASSERT_EQ(KeyLayout::slotAt(gap.x(), gap.y()), 0);
    edit(w, [](Configuration& c) { c.keys[1][0].kind = KindSingle; });
    click(&w, gap);
    EXPECT_EQ(w.currentKey(), 0);
    EXPECT_TRUE(keyDialogs.empty());
    EXPECT_EQ(w.configuration().keys[1][0].kind, KindSingle);

    // The window follows the pointer by its distance from the press point, here 30 to the right
    // and 20 down. The press starts on the gap because a key would take it as a click; at the end
    // no key dialog may have been asked for.
    const QPoint before = w.pos();
    mousePress(&w, gap);
    mouseMove(&w, gap + QPoint(30, 20), Qt::LeftButton);
    mouseRelease(&w, gap + QPoint(30, 20));
    EXPECT_EQ(w.pos(), before + QPoint(30, 20));
    EXPECT_TRUE(keyDialogs.empty());
}

TEST_F(MainWindowTest, SaveAndOpenGoThroughTheFileChoiceAndReportFailures) {
    MainWindow& w = window();
    edit(w, [](Configuration& c) { c.keys[20][0].kind = KindSingle; });
    click(&w, buttonPoint(tables::mainid::Save));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(messages.empty()) << "a good save says nothing";
    // Clearing between Save and Open makes sure that key 20 comes back from the saved copy.
    // Without it the key would still be set in the window, and an Open that did nothing would
    // pass.
    click(&w, buttonPoint(tables::mainid::Clear));
    click(&w, buttonPoint(tables::mainid::Open));
    EXPECT_EQ(w.configuration().keys[20][0].kind, KindSingle);
    EXPECT_TRUE(keyDrawnSelected(20));

    // The earlier good save left no message, so the single one counted here belongs to the
    // failure. The fake gives its reason in Chinese and English, and the window must show the
    // Chinese one.
    saveWorks = false;
    click(&w, buttonPoint(tables::mainid::Save));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("磁盘已满"))) << "in the window's language: " << messages[0].toStdString();

    // Cancelled choices change nothing.
    chosenFile.clear();
    // An assignment that is in the window but not in the saved copy: had the cancelled Open loaded
    // anything, key 21 would be unset again. The message count stays at 1, so cancelling is not
    // reported as a failure either.
    edit(w, [](Configuration& c) { c.keys[21][1].kind = KindMouse; });
    click(&w, buttonPoint(tables::mainid::Open));
    EXPECT_EQ(w.configuration().keys[21][1].kind, KindMouse);
    EXPECT_EQ(messages.size(), 1);
}

// WriteKeys reads the keyboard first: what the write changes there is said after "OK!", and keys
// the window never showed (here key 50, which the window never read) are asked about first.
TEST_F(MainWindowTest, DeviceJobsEndInOkOrInTheFailureMessage) {
    MainWindow& w = window();
    // The fake puts key 50 into what a read brings back, while the window has that key unset.
    // Writing would therefore remove an assignment the user has not seen, which is the reason for
    // the question.
    session.readBack = [](Configuration& m) { m.keys[50][0].kind = KindFunction; };
    click(&w, buttonPoint(tables::mainid::WriteKeys));
    EXPECT_EQ(session.jobs, (std::vector<DeviceJob>{testing::kReadAll, testing::kWriteKeys}));
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_TRUE(confirmations[0].contains(QString::fromUtf8("功能 ")) || confirmations[0].contains("50"))
        << confirmations[0].toStdString();
    click(&w, buttonPoint(tables::mainid::ReadAll));
    EXPECT_EQ(session.jobs, (std::vector<DeviceJob>{testing::kReadAll, testing::kWriteKeys, testing::kReadAll}));
    const QString done = QString::fromUtf8(zelvik::texts::device::kDone.chinese.data());
    // The first text belongs to the write: done, and one key cleared, namely key 50, which the
    // keyboard had and the window had not. The second belongs to Read All and has nothing to add.
    // Reading also brings key 50 into the window, as the next check shows.
    EXPECT_EQ(messages, (QStringList{done + QString::fromUtf8("\r\n键盘上的变化：清除 1 个按键。"), done}));
    EXPECT_TRUE(keyDrawnSelected(50)) << "what was read is shown";
    EXPECT_EQ(w.infoText(), done.toStdString()) << "the message area says it too";

    // Refused, nothing is written.
    confirmAnswer = false;
    // Key 50 has been shown by now, so clearing it in the window is the user's own doing. Key 51
    // is the unknown one this time and brings the second question. The answer is no, so the last
    // job stays the read and the information box says that nothing was written.
    edit(w, [](Configuration& c) { c.keys[50][0].kind = KindNotSet; });
    session.readBack = [](Configuration& m) { m.keys[51][0].kind = KindFunction; }; // another program wrote 51
    click(&w, buttonPoint(tables::mainid::WriteKeys));
    EXPECT_EQ(confirmations.size(), 2);
    EXPECT_EQ(session.jobs.back(), testing::kReadAll);
    EXPECT_EQ(w.infoText(), "没有写入：键盘保留原来的按键。");

    session.succeed = false;
    click(&w, buttonPoint(tables::mainid::Language));
    click(&w, buttonPoint(tables::mainid::WriteKeys));
    click(&w, buttonPoint(tables::mainid::ReadAll));
    // Two messages came from the successful write and read, none from the refused write, and one
    // each from the two failures here, which makes four. In the failed write it is the read before
    // it that fails, so its text starts with that and then gives the same transfer message as the
    // plain read.
    ASSERT_EQ(messages.size(), 4);
    const QString failed = QString::fromUtf8(zelvik::texts::device::kTransferFailed.english.data());
    EXPECT_EQ(messages[2], "Could not read the keyboard before writing; nothing was written.\r\n" + failed);
    EXPECT_EQ(messages[3], failed);
    EXPECT_EQ(session.jobs.back(), testing::kReadAll) << "no write without the look first";
}

TEST_F(MainWindowTest, UnplugKeepsTheWindowAndTheEditsAndReplugReopens) {
    MainWindow& w = window();
    edit(w, [](Configuration& c) { c.keys[40][0].kind = KindMacro; });
    // The messages are counted through the whole test. The unplugging gives one, each button
    // pressed without a keyboard gives one more, which makes three, the missing permission makes
    // four, and the return of the keyboard adds none. Repeated device changes in the same state
    // must not add to these numbers.
    session.presence = DeviceSession::Presence::Absent;
    w.onDeviceChange();
    w.onDeviceChange(); // further changes while it is away say nothing more
    EXPECT_EQ(messages, QStringList{"键盘未连接"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(w.configuration().keys[40][0].kind, KindMacro);

    click(&w, buttonPoint(tables::mainid::WriteKeys));
    click(&w, buttonPoint(tables::mainid::ReadAll));
    // Without a keyboard the buttons end in a message before a job is started. The job list stays
    // empty up to the write at the end of the test, which can therefore compare the complete list.
    EXPECT_TRUE(session.jobs.empty());
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[2], "键盘未连接！");

    // Back, but without permission: explained once, naming the rule.
    session.presence = DeviceSession::Presence::NoAccess;
    w.onDeviceChange();
    w.onDeviceChange();
    ASSERT_EQ(messages.size(), 4);
    EXPECT_TRUE(messages[3].contains("70-zelvik.rules"));
    EXPECT_FALSE(session.isOpen());

    // Back: with unsaved changes the window asks before reading what the keyboard holds.
    confirmAnswer = false;
    // The edit of key 40 is still unsaved, so reading at once would overwrite it. The no set above
    // keeps the edit: the session is open again, but no job has run.
    session.presence = DeviceSession::Presence::Present;
    w.onDeviceChange();
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(messages.size(), 4) << "a returning keyboard is opened without a message";
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_TRUE(confirmations[0].startsWith(QString::fromUtf8("键盘已连接。"))) << confirmations[0].toStdString();
    EXPECT_TRUE(session.jobs.empty()) << "kept: nothing read";
    EXPECT_EQ(w.configuration().keys[40][0].kind, KindMacro);
    // confirmAnswer is still false, yet the write goes through. No readBack is set in this test,
    // so the read before the write brings nothing that would need a confirmation.
    click(&w, buttonPoint(tables::mainid::WriteKeys));
    EXPECT_EQ(session.jobs, (std::vector<DeviceJob>{testing::kReadAll, testing::kWriteKeys}));
    EXPECT_TRUE(messages.back().startsWith(QString::fromUtf8("完成！"))) << messages.back().toStdString();
}

// Help opens the guide of the window's language; where the desktop opens nothing, a message in that
// language says where the guide is, so that the user can open it by hand.
TEST_F(MainWindowTest, HelpOpensTheGuideOfTheLanguageOrSaysWhereItIs) {
    for (const bool desktopOpens : {true, false}) {
        SCOPED_TRACE(desktopOpens);
        urlOpens = desktopOpens;
        opened.clear();
        messages.clear();
        // Each round needs a new window, because the last one was left in English and the first
        // guide expected is the Chinese one.
        dlg.reset();
        MainWindow& w = window();
        click(&w, buttonPoint(tables::mainid::Help));
        click(&w, buttonPoint(tables::mainid::Language));
        click(&w, buttonPoint(tables::mainid::Help));
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_TRUE(opened[0].toLocalFile().endsWith("guide.zh-CN.html"));
        EXPECT_TRUE(opened[1].toLocalFile().endsWith("guide.en-US.html"));
        if (desktopOpens) {
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The path must stand on a line of its own and in the platform's spelling, so that it
            // can be copied into a file manager. Both messages are checked against the URL the
            // window tried to open, which ties the text to the real target.
            const QString path = QDir::toNativeSeparators(opened[static_cast<size_t>(i)].toLocalFile());
            EXPECT_TRUE(messages[i].contains("\r\n" + path + "\r\n")) << messages[i].toStdString();
        }
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("桌面没有打开用户指南"))) << messages[0].toStdString();
        EXPECT_TRUE(messages[1].startsWith("The desktop did not open the user guide")) << messages[1].toStdString();
    }
}

// The desktop's opener says whether it opened the guide: by how it ends, or by still running the
// program it found (on a desktop without a session of its own it waits for the browser to end).
TEST(DesktopOpenerTest, TellsWhetherTheDesktopOpenedTheGuide) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The temporary directory goes in front of the search path, so that the script written below
    // is found instead of the system's xdg-open. The change holds for the whole process, so the
    // old value is kept and put back after the cases.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    // An exit code of 0 counts as opened and any of the other listed codes as not opened, while a
    // program that still runs counts as opened. The sleeping case stands last: every case rewrites
    // the same script file, and a shell may read on in a script while it runs.
    struct Case {
        const char* opener; // what the desktop's xdg-open does
        bool opened;
    } cases[] = {
        {"exit 0", true},  // a program took it
        {"exit 3", false}, // no program for the file's type: no browser
        {"exit 4", false}, // the program failed
        {"sleep 5", true}, // the browser it started runs
    };
    const DialogServices services = DialogServices::standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        QFile script(bin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QByteArray("#!/bin/sh\n") + c.opener + "\n");
        // Closing writes out the buffered text before the script is started. A file created this
        // way has no execute permission, so that is set before the opener is called.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(services.openUrl(QUrl::fromLocalFile(bin.filePath("guide.en-US.html"))), c.opened);
    }
    qputenv("PATH", path);
    // The opener left running is forgotten when it ends.
    EXPECT_TRUE(testing::waitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
}

// An undo step of a key is named by the key in words, as screen readers name it, and its layer in
// words, in the window's language.
TEST_F(MainWindowTest, AKeysStepIsNamedByTheKeyAndItsLayerInWords) {
    // Stands for a key settings window closed with OK after a change. It is set before window() is
    // called, so the window is built with it. The layer in key is the one shown, which is how the
    // lower layer gets into the step's name.
    services.keySettings = [](QWidget*, Configuration& c, ConfigurationViews&, KeyOnLayer key, std::string_view) {
        c.keys[key.slot][key.layer].kind = KindSingle;
        return true;
    };
    MainWindow& w = window();
    struct Case {
        int slot;
        bool lower;
        const char* chinese;
        const char* english;
    } cases[] = {
        {30, false, "已撤销：按键设置：W，上档键", "Undone: Key settings: W, upper layer"},
        {63, true, "已撤销：按键设置：逗号和小于号，下档键", "Undone: Key settings: Comma and less than, lower layer"},
        {108, false, "已撤销：按键设置：小键盘 Enter，上档键", "Undone: Key settings: Keypad Enter, upper layer"},
    };
    for (const Case& c : cases) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.slot << (english ? " en" : " zh"));
            // The language and layer buttons are toggles, so they are clicked only when the
            // current state differs from the wanted one. Each case then holds whatever state the
            // one before left behind.
            if ((w.language() == kLanguageEnglish) != english) click(&w, buttonPoint(tables::mainid::Language));
            if ((w.currentLayer() == 1) != c.lower) click(&w, buttonPoint(tables::mainid::Layer));
            click(&w, keyPoint(c.slot));
            // Undo gives the text to check and also unsets the key again. That second effect is
            // needed: with the key still set, the next click would change nothing, and an OK
            // without a change makes no step to undo.
            ASSERT_TRUE(w.undo());
            EXPECT_EQ(w.infoText(), english ? c.english : c.chinese);
        }
    }
}

TEST_F(MainWindowTest, MinimiseToTheNotificationAreaAndBack) {
    trayAvailable = true;
    MainWindow& w = window();
    click(&w, buttonPoint(tables::mainid::Minimise));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.trayIconShown());
    w.restoreFromTray();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.trayIconShown());

    // The icon's menu item ends the program the way exit does, which removes the icon.
    click(&w, buttonPoint(tables::mainid::Minimise));
    ASSERT_TRUE(w.trayIconShown());
    // The click is sent straight to the window object and so reaches the button although the
    // window is hidden.
    click(&w, buttonPoint(tables::mainid::Exit));
    EXPECT_FALSE(w.trayIconShown());
}

TEST_F(MainWindowTest, ASingleClickOrADoubleClickOnTheIconShowsTheWindow) {
    trayAvailable = true;
    MainWindow& w = window();
    for (QSystemTrayIcon::ActivationReason reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        click(&w, buttonPoint(tables::mainid::Minimise));
        ASSERT_FALSE(w.isVisible());
        // Emitting the signal replaces a real notification area, which a test machine may not
        // have. Context is what opening the menu reports, so the window must tell the reasons
        // apart and not come back on just any activation.
        emit w.trayIcon()->activated(QSystemTrayIcon::Context); // opening the menu shows nothing
        EXPECT_FALSE(w.isVisible());
        emit w.trayIcon()->activated(reason);
        EXPECT_TRUE(w.isVisible()) << reason;
        EXPECT_FALSE(w.trayIconShown()) << reason;
    }
}

TEST_F(MainWindowTest, TheIconsMenuShowsOrClosesInTheCurrentLanguage) {
    trayAvailable = true;
    MainWindow& w = window();
    // Reads the actions afresh at each call, as their texts change with the language. A separator
    // is an action without text, which explains the empty third entry in the expected lists.
    auto menuTexts = [&w] {
        QStringList texts;
        for (const QAction* action : w.trayIcon()->contextMenu()->actions()) texts << action->text();
        return texts;
    };
    click(&w, buttonPoint(tables::mainid::Minimise));
    EXPECT_EQ(menuTexts(), (QStringList{QString::fromUtf8("显示"), QString::fromUtf8("关闭"), "", QString::fromUtf8("测试按键")}));
    w.trayIcon()->contextMenu()->actions()[0]->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.trayIconShown());

    click(&w, buttonPoint(tables::mainid::Language));
    click(&w, buttonPoint(tables::mainid::Minimise));
    EXPECT_EQ(menuTexts(), (QStringList{"Show", "Close", "", "Test keys"}));
    bool ended = false;
    // QDialog emits finished when the dialog ends by accept, reject or done, but not when it is
    // only hidden. That tells a real end from hiding in the notification area.
    QObject::connect(&w, &QDialog::finished, [&ended] { ended = true; });
    w.trayIcon()->contextMenu()->actions()[1]->trigger();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(w.trayIconShown());
}

TEST_F(MainWindowTest, EndingWithUnsavedChangesAsksFirstWhicheverWayItEnds) {
    trayAvailable = true;
    for (Ending way : {Ending::ExitButton, Ending::IconMenu, Ending::WindowManager}) {
        SCOPED_TRACE(static_cast<int>(way));
        questions.clear();
        // Each way of ending gets its own window, so the first part starts without unsaved
        // changes. The fixture's counters run on through the loop; only the questions are emptied.
        MainWindow w(session, services, std::string(kLanguageChinese));
        ASSERT_TRUE(w.initDialog());
        w.show();
        bool ended = false;
        QObject::connect(&w, &QDialog::finished, [&ended] { ended = true; });

        end(w, way);
        EXPECT_TRUE(ended) << "nothing changed: no question";
        EXPECT_TRUE(questions.empty());

        w.show();
        ended = false;
        edit(w, [](Configuration& c) { c.keys[20][0].kind = KindSingle; });
        offerAnswer = SaveOffer::Cancel;
        end(w, way);
        EXPECT_FALSE(ended) << "Cancel keeps the program";
        EXPECT_EQ(questions.size(), 1);
        // On the way through the icon's menu the window was already hidden by Minimise, and Cancel
        // leaves it hidden. On the other two ways it was visible and stays so.
        EXPECT_EQ(w.isVisible(), way != Ending::IconMenu) << "the window stays as it was";

        // Brings back the window that the icon's menu left hidden, so that the next ending starts
        // from the same state for all three ways.
        w.restoreFromTray();
        offerAnswer = SaveOffer::DontSave;
        end(w, way);
        EXPECT_TRUE(ended);
        EXPECT_EQ(questions.size(), 2);
        // Counted over all three ways: giving up the changes must not open a file choice.
        EXPECT_EQ(saves, 0);
        EXPECT_FALSE(w.trayIconShown());
    }
}

TEST_F(MainWindowTest, SavingBeforeTheEndMustSucceedForTheProgramToEnd) {
    MainWindow& w = window();
    bool ended = false;
    QObject::connect(&w, &QDialog::finished, [&ended] { ended = true; });
    click(&w, buttonPoint(tables::mainid::Language));
    edit(w, [](Configuration& c) { c.keys[33][1].kind = KindMouse; });
    offerAnswer = SaveOffer::Save;

    // Three tries to exit follow, each asking once, which gives the three questions at the end.
    // First the file choice is cancelled, then the write fails, then the save works. Only the last
    // may end the program, because before that the changes would be lost.
    chosenFile.clear(); // the file choice cancelled
    click(&w, buttonPoint(tables::mainid::Exit));
    EXPECT_FALSE(ended);
    saveWorks = false;
    chosenFile = "/nowhere/test.pro";
    click(&w, buttonPoint(tables::mainid::Exit));
    EXPECT_FALSE(ended);
    // Only the failed write is reported. Cancelling the file choice was the user's own decision
    // and adds no message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("disk full")) << "in the window's language: " << messages[0].toStdString();
    EXPECT_TRUE(w.isVisible());

    saveWorks = true;
    click(&w, buttonPoint(tables::mainid::Exit));
    EXPECT_TRUE(ended);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->keys[33][1].kind, KindMouse);
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[0].toStdString(), texts::mainWindow::kSaveBeforeClosing.english);
    EXPECT_EQ(questionLanguages[0], kLanguageEnglish);
}

TEST_F(MainWindowTest, SavingOpeningReadingAndWritingLeaveNothingUnsaved) {
    trayAvailable = true;
    bool firmwareWindowSaves = false;
    // Plays the firmware window. The first value of its result says whether the user saved the
    // configuration there, and the main window has to take its saved state from it.
    services.firmwareUpdate = [&firmwareWindowSaves](QWidget*, const Configuration&, const ConfigurationViews&,
                                                     DeviceSession&, std::string_view) {
        return FirmwareWindowResult{firmwareWindowSaves, {}};
    };
    MainWindow& w = window();
    EXPECT_FALSE(w.hasUnsavedChanges());
    session.readBack = [](Configuration& m) { m.keys[50][0].kind = KindFunction; };
    // The steps build on each other: Open can only succeed after Save has filled stored. In the
    // write step the read before it finds key 50, which the window does not have, and
    // confirmAnswer is true by default, so the write is carried out. Each step starts with a new
    // entry in the macro list, so that there is something unsaved to settle.
    struct Step {
        const char* name;
        int button;
    } steps[] = {{"save", tables::mainid::Save},
                 {"open", tables::mainid::Open},
                 {"write", tables::mainid::WriteKeys},
                 {"read", tables::mainid::ReadAll}};
    for (const Step& s : steps) {
        edit(w, [&s](Configuration& c) { c.predefinedMacros.appendRaw(s.name, ItemList()); });
        EXPECT_TRUE(w.hasUnsavedChanges()) << s.name;
        click(&w, buttonPoint(s.button));
        EXPECT_FALSE(w.hasUnsavedChanges()) << s.name;
    }
    // Saved when the firmware window offered it before a download; not saved there, still unsaved.
    for (const bool savedThere : {false, true}) {
        // The round without saving comes first and leaves its entry unsaved. The second round adds
        // another, and the save reported there settles both.
        firmwareWindowSaves = savedThere;
        edit(w, [](Configuration& c) { c.predefinedMacros.appendRaw("firmware", ItemList()); });
        click(&w, buttonPoint(tables::mainid::Firmware));
        EXPECT_EQ(w.hasUnsavedChanges(), !savedThere);
    }
    edit(w, [](Configuration& c) { c.keys[60][1].kind = KindPower; });
    click(&w, buttonPoint(tables::mainid::Minimise)); // hiding never asks
    EXPECT_TRUE(questions.empty());
    w.restoreFromTray();

    // What failed leaves the changes unsaved.
    saveWorks = false;
    session.succeed = false;
    // The change to key 60 is still unsaved from above. A failed save and a failed write must both
    // leave it so, or the program could end without asking and lose it.
    for (int button : {tables::mainid::Save, tables::mainid::WriteKeys}) {
        click(&w, buttonPoint(button));
        EXPECT_TRUE(w.hasUnsavedChanges()) << button;
    }
}

// Qt's own dialogs (here the standard save dialog) speak the program's language, switched with it.
TEST_F(MainWindowTest, QtsOwnDialogsSpeakTheProgramsLanguage) {
    MainWindow& w = window();
    const DialogServices standard = DialogServices::standard();
    // The chooser is modal and returns only when its dialog is closed. The timer is therefore
    // started first and fires in the dialog's own event loop, where it reads the texts and then
    // rejects the dialog. Without reject() the call below would not return.
    auto saveDialogTexts = [&w, &standard] {
        QStringList seen;
        QTimer::singleShot(0, [&seen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen << dialog->windowTitle();
            // Without the mnemonic, which the dialog adds once it has looked at its folder.
            for (const QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                // Chinese button texts carry the mnemonic in brackets at the end, English ones
                // inside the word. So "保存(&S)" loses the bracket and becomes "保存", and "&Save"
                // loses the ampersand and becomes "Save".
                seen << button->text().remove(QRegularExpression("\\(&.\\)")).remove('&');
            }
            dialog->reject();
        });
        EXPECT_TRUE(standard.chooseSettingsFile(&w, true).isEmpty());
        return seen;
    };
    const QStringList chinese{QString::fromUtf8("另存为"), QString::fromUtf8("保存"), QString::fromUtf8("取消")};
    EXPECT_EQ(saveDialogTexts(), chinese);
    click(&w, buttonPoint(tables::mainid::Language));
    EXPECT_EQ(saveDialogTexts(), (QStringList{"Save As", "Save", "Cancel"}));
    click(&w, buttonPoint(tables::mainid::Language));
    EXPECT_EQ(saveDialogTexts(), chinese);
}

// The firmware's file dialog offers firmware images first, then every file, in the window's
// language; an image named in capitals is one too.
TEST(FirmwareFileDialogTest, OffersFirmwareImagesFirst) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Three empty files are enough, as the filter goes by name alone. The one in capitals checks
    // that case is ignored, and the text file must be held back by the first filter.
    for (const char* name : {"new.hex", "OLD.HEX", "notes.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const DialogServices standard = DialogServices::standard();
    for (const std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
        SCOPED_TRACE(language);
        QStringList filters;
        QStringList shown;
        // As with the save dialog, this runs inside the modal dialog's event loop, before the call
        // below returns. It may write to the local lists by reference because they outlive that
        // call.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            dialog->setDirectory(folder.path());
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            const QModelIndex root = model->index(folder.path());
            // The file system model reads a directory in the background, so its rows arrive
            // through the event loop. Counting them at once could find none.
            testing::waitFor([&] { return !model->canFetchMore(root) && model->rowCount(root) > 0; });
            for (int row = 0; row < model->rowCount(root); ++row) {
                // The model keeps files the filter hides, disabled (QFileDialog's own look).
                const QModelIndex file = model->index(row, 0, root);
                if (model->flags(file) & Qt::ItemIsEnabled) shown << file.data().toString();
            }
            dialog->reject();
        });
        EXPECT_TRUE(standard.chooseFirmwareFile(nullptr, language).isEmpty());
        const QStringList expected = language == kLanguageEnglish
                                         ? QStringList{"Firmware images (*.hex)", "All files (*)"}
                                         : QStringList{QString::fromUtf8("固件映像 (*.hex)"), QString::fromUtf8("所有文件 (*)")};
        EXPECT_EQ(filters, expected);
        // The order in the model is not part of the check. QString sorts by character code,
        // capitals before small letters, so OLD.HEX comes before new.hex.
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"OLD.HEX", "new.hex"}));
    }
}

TEST_F(MainWindowTest, WithoutNotificationAreaMinimiseMinimises) {
    // trayAvailable is false unless a test sets it. Hiding the window here would leave the user no
    // way to bring it back, so it must be minimised in the ordinary way.
    MainWindow& w = window();
    click(&w, buttonPoint(tables::mainid::Minimise));
    EXPECT_FALSE(w.trayIconShown());
    EXPECT_TRUE(w.isMinimized());
}

TEST_F(MainWindowTest, HidingInTheNotificationAreaKeepsTheRunGoingUntilExit) {
    trayAvailable = true;
    MainWindow& w = window();
    bool stillRunning = false;
    // Both timers are set before run() blocks and fire inside its event loop. The first hides the
    // window and the second, 20 milliseconds later, shows it again and exits. A plain
    // QDialog::exec() returns as soon as its dialog is hidden, so run() has to outlast that;
    // otherwise the second timer would not have fired when it returns.
    QTimer::singleShot(0, &w, [&] { click(&w, buttonPoint(tables::mainid::Minimise)); });
    QTimer::singleShot(20, &w, [&] {
        stillRunning = true;
        w.restoreFromTray();
        click(&w, buttonPoint(tables::mainid::Exit));
    });
    EXPECT_EQ(w.run(), QDialog::Accepted);
    EXPECT_TRUE(stillRunning) << "the run ended when the window hid";
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.trayIconShown());
}

} // namespace
} // namespace zelvik

namespace zelvik {
namespace {

// Both events go straight to the widget and are handled before the function returns. They carry
// neither text nor a native scan code, so they suit shortcuts and navigation but not the key test,
// which needs sendKey().
void pressKeys(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Every change of the configuration made through the window is one step: Ctrl+Z gives back the
// configuration before it exactly, Ctrl+Shift+Z and Ctrl+Y the one after it, and the information
// box names the step in the window's language.
TEST_F(MainWindowTest, EveryChangeIsAStepThatTheShortcutsUndoAndRedo) {
    MainWindow& w = window();
    // Gives Open something to load that differs from the cleared configuration. The services below
    // are replaced for the same reason: each button has to cause a real change, or there is no
    // step to undo.
    stored = std::make_unique<Configuration>();
    stored->keys[9][1].kind = KindMouse;
    session.readBack = [](Configuration& m) { m.keys[50][0].kind = KindFunction; };
    services.keySettings = [](QWidget*, Configuration& c, ConfigurationViews&, KeyOnLayer key, std::string_view) {
        c.keys[key.slot][key.layer].kind = KindSingle;
        c.predefinedCombos.appendRaw("New Combo 1", ItemList());
        return true;
    };
    services.backlightSettings = [](QWidget*, Configuration& c, DeviceSession&, std::string_view) {
        c.areaColour[2] = {7, 8, 9};
        return BacklightOutcome::Kept;
    };
    // The first window was built before the services above were replaced, so it is dropped and a
    // new one is built. w refers to the destroyed window from here on; only shown may be used.
    dlg.reset(); // the window with these services
    MainWindow& shown = window();
    (void)w;
    edit(shown, [](Configuration& c) { c.keys[12][0].kind = KindPower; }); // no step: not through the window

    // The order matters, because each act must change what the one before it left. The key step
    // gives Clear something to remove, Clear makes Open a change, and Open brings back the stored
    // colours, so the backlight step is a change in the second round too.
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* undoneEnglish;
        const char* undoneChinese;
    } steps[] = {
        {"key", [&] { click(&shown, centreOf(KeyLayout::rect(30))); }, "Undone: Key settings: W, upper layer",
         "已撤销：按键设置：W，上档键"},
        {"clear", [&] { click(&shown, buttonPoint(tables::mainid::Clear)); }, "Undone: Clear", "已撤销：清空配置"},
        {"open", [&] { click(&shown, buttonPoint(tables::mainid::Open)); }, "Undone: Open test.pro", "已撤销：打开配置 test.pro"},
        {"read", [&] { click(&shown, buttonPoint(tables::mainid::ReadAll)); }, "Undone: ReadAll", "已撤销：读取配置"},
        {"backlight", [&] { click(&shown, buttonPoint(tables::mainid::Backlight)); }, "Undone: LightSet",
         "已撤销：设置背光"},
    };
    for (const bool english : {false, true}) {
        if (english) click(&shown, buttonPoint(tables::mainid::Language));
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            // Each step is undone, redone with Ctrl+Shift+Z, undone again and redone with Ctrl+Y.
            // Both redo shortcuts are thus tried from the same state, and the step ends redone, so
            // the next one builds on it and it stays in the history.
            const Configuration before = shown.configuration();
            s.act();
            const Configuration after = shown.configuration();
            ASSERT_FALSE(after == before);
            pressKeys(&shown, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(shown.configuration() == before);
            EXPECT_EQ(shown.infoText(), english ? s.undoneEnglish : s.undoneChinese);
            pressKeys(&shown, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_TRUE(shown.configuration() == after);
            pressKeys(&shown, Qt::Key_Z, Qt::ControlModifier);
            pressKeys(&shown, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_TRUE(shown.configuration() == after);
            // The lengths are in bytes: "Redone: " has 8, and 已重做： has four characters of 3 bytes
            // each in UTF-8, which makes 12.
            EXPECT_EQ(shown.infoText().substr(0, english ? 8 : 12), english ? "Redone: " : "已重做：");
        }
    }
    // Five steps in each of two languages. The edit made at the start is not among them.
    EXPECT_EQ(shown.history().undoCount(), 10u);
    // Writing and saving are no steps.
    click(&shown, buttonPoint(tables::mainid::WriteKeys));
    click(&shown, buttonPoint(tables::mainid::Save));
    EXPECT_EQ(shown.history().undoCount(), 10u);
    // Each call takes back one step, and the one that finds none returns false and says so in the
    // information box. Key 12 is still set afterwards, because undo goes back to the state before
    // the first step and not to an empty configuration.
    while (shown.undo()) {}
    EXPECT_EQ(shown.infoText(), "Nothing to undo");
    EXPECT_EQ(shown.configuration().keys[12][0].kind, KindPower) << "the first step's state before it";
}

// The views travel beside the configuration: Save writes where the key settings window left the
// lists after OK, and where they were before it after undo; Read All shows a sequence read at its
// last row; a change of views alone is no step.
TEST_F(MainWindowTest, SaveWritesTheViewsTheKeySettingsLeftAndUndoTakesThemBack) {
    // Changes the configuration and two views at once. The sequence view belongs to the key that
    // is changed; the macro view belongs to a list that stays as it was. Undo has to treat the two
    // differently.
    services.keySettings = [](QWidget*, Configuration& c, ConfigurationViews& v, KeyOnLayer key, std::string_view) {
        c.keys[key.slot][key.layer].kind = KindMacro;
        c.keys[key.slot][key.layer].sequence.appendRaw("A Down", ItemList());
        v.sequence(key).view = {9, 3, 2};
        v.sequence(key).children = {ListViewTree(9)};
        v.predefinedMacros.view = {9, 1, 1};
        return true;
    };
    session.readBack = [](Configuration& m) {
        m.keys[50][0].kind = KindMacro;
        // Appends 12 items, "B Down" at even and "<5 ms>" at odd positions, so that the sequence
        // has indexes 0 to 11.
        for (int i = 0; i < 12; ++i) m.keys[50][0].sequence.appendRaw(i % 2 ? "<5 ms>" : "B Down", ItemList());
    };
    MainWindow& w = window();
    const KeyOnLayer key{30, 0};
    const ConfigurationViews before = w.views();
    click(&w, centreOf(KeyLayout::rect(key.slot)));
    click(&w, buttonPoint(tables::mainid::Save));
    ASSERT_TRUE(stored);
    EXPECT_EQ(storedViews.sequence(key).view, (ListView{9, 3, 2}));
    EXPECT_EQ(storedViews.predefinedMacros.view, (ListView{9, 1, 1}));

    ASSERT_TRUE(w.undo());
    // The views reach storedViews only through a save, so the test saves after each undo and redo.
    // After undo the sequence has its old view again, while the macro list, which the step did not
    // touch, keeps the view it was left with.
    click(&w, buttonPoint(tables::mainid::Save));
    EXPECT_EQ(storedViews.sequence(key), before.sequence(key));
    EXPECT_EQ(storedViews.predefinedMacros.view, (ListView{9, 1, 1})) << "the list itself did not change";
    ASSERT_TRUE(w.redo());
    click(&w, buttonPoint(tables::mainid::Save));
    EXPECT_EQ(storedViews.sequence(key).view, (ListView{9, 3, 2}));

    // OK that changes nothing but the views stores them, without a step.
    services.keySettings = [](QWidget*, Configuration&, ConfigurationViews& v, KeyOnLayer key, std::string_view) {
        v.sequence(key).view.start = 0;
        return true;
    };
    dlg.reset();
    MainWindow& again = window();
    click(&again, centreOf(KeyLayout::rect(key.slot)));
    EXPECT_EQ(again.views().sequence(key).view.start, 0);
    EXPECT_EQ(again.history().undoCount(), 0u);

    click(&again, buttonPoint(tables::mainid::ReadAll));
    // The last of the 12 items read has index 11, which is 3 + 8 in the expected view.
    EXPECT_EQ(again.views().sequences[50][0].view, (ListView{9, 3, 8})) << "read row by row, at its last row";
}

// Undoing back to what was last saved leaves nothing unsaved; undoing past it is unsaved again.
TEST_F(MainWindowTest, UndoingBackToTheSavedStateLeavesNothingUnsaved) {
    MainWindow& w = window();
    click(&w, buttonPoint(tables::mainid::Clear)); // no change: no step
    EXPECT_FALSE(w.history().canUndo());
    // edit() makes the configuration differ without adding a step, and the save then makes this
    // state the reference. The Clear that follows is the only step, so one undo leads exactly to
    // the saved state and one redo away from it.
    edit(w, [](Configuration& c) { c.keys[20][0].kind = KindSingle; });
    click(&w, buttonPoint(tables::mainid::Save));
    EXPECT_FALSE(w.hasUnsavedChanges());
    click(&w, buttonPoint(tables::mainid::Clear));
    EXPECT_TRUE(w.hasUnsavedChanges());
    ASSERT_TRUE(w.undo());
    EXPECT_FALSE(w.hasUnsavedChanges()) << "back to what was saved";
    ASSERT_TRUE(w.redo());
    EXPECT_TRUE(w.hasUnsavedChanges());
}

} // namespace
} // namespace zelvik

namespace zelvik {
namespace {

// Builds an event that carries a native scan code, which the key test needs to tell which physical
// key was hit. XKB key codes are the evdev codes plus 8, so F with the evdev code 33 arrives as
// 41. repeat marks events that a held key produces by itself.
void sendKey(QWidget* w, QEvent::Type type, Qt::Key key, int evdevCode, Qt::KeyboardModifiers modifiers = {},
             bool repeat = false) {
    QKeyEvent event(type, key, modifiers, static_cast<quint32>(evdevCode + 8), 0, 0, QString(), repeat);
    QApplication::sendEvent(w, &event);
}

// Ctrl+T starts the key test: a held key is drawn pressed, keys seen stay marked, the information
// box lists the events; Tab and Escape are keys like the others, Escape held for a second ends the
// test, and the window is then exactly as before.
TEST_F(MainWindowTest, TheKeyTestShowsTheKeysAndLeavesTheWindowAsItWas) {
    MainWindow& w = window();
    edit(w, [](Configuration& c) { c.keys[30][0].kind = KindSingle; });
    // Puts a key's text into the information box and then keeps text and picture as the reference.
    // The pointer position belongs to that state, which is why the test returns to key 45 before
    // comparing the pictures.
    mouseMove(&w, keyPoint(45));
    const std::string infoBefore = w.infoText();
    const QImage before = w.grab().toImage();

    sendKey(&w, QEvent::KeyPress, Qt::Key_T, 20, Qt::ControlModifier);
    ASSERT_TRUE(w.keyTestRunning());
    EXPECT_EQ(w.infoText().rfind(std::string(texts::keyTest::kHowToLeave.chinese), 0), 0u) << w.infoText();
    EXPECT_FALSE(keyDrawnSelected(30)) << "assigned keys are not drawn pressed while testing";

    // The slot is taken from the scan code, so the test does not depend on where F lies in the
    // layout. Pressing draws the key selected and releasing draws it normal again, while seen()
    // keeps remembering it.
    const int f = KeyTester::slotOfScanCode(33 + 8); // KEY_F
    sendKey(&w, QEvent::KeyPress, Qt::Key_F, 33);
    EXPECT_TRUE(keyDrawnSelected(f));
    sendKey(&w, QEvent::KeyRelease, Qt::Key_F, 33);
    EXPECT_FALSE(keyDrawnSelected(f));
    EXPECT_TRUE(w.keyTester()->seen(f));
    sendKey(&w, QEvent::KeyPress, Qt::Key_Tab, 15);
    sendKey(&w, QEvent::KeyRelease, Qt::Key_Tab, 15);
    mouseMove(&w, keyPoint(50)); // hovering lists nothing and keeps the list
    EXPECT_NE(w.infoText().find("F 按下"), std::string::npos) << w.infoText();
    EXPECT_NE(w.infoText().find("TAB 松开"), std::string::npos) << w.infoText();
    EXPECT_TRUE(w.isVisible());

    // Pressed and released at once, Escape must not end the test, and the wait for a long press
    // has to be dropped with the release.
    sendKey(&w, QEvent::KeyPress, Qt::Key_Escape, 1);
    sendKey(&w, QEvent::KeyRelease, Qt::Key_Escape, 1);
    EXPECT_TRUE(w.keyTestRunning()) << "a single Escape is a key to test";
    EXPECT_TRUE(w.isVisible());
    sendKey(&w, QEvent::KeyPress, Qt::Key_Escape, 1);
    // A held key sends pairs of release and press events marked as repeats. If they were taken for
    // real ones, each release would break off the hold and the second would not be reached. The
    // wait allows up to 3 seconds, so a slow machine does not fail the test.
    sendKey(&w, QEvent::KeyRelease, Qt::Key_Escape, 1, {}, true); // the key repeating while held
    sendKey(&w, QEvent::KeyPress, Qt::Key_Escape, 1, {}, true);
    EXPECT_TRUE(testing::waitFor([&] { return !w.keyTestRunning(); }, 3000)) << "Escape held for a second";
    sendKey(&w, QEvent::KeyRelease, Qt::Key_Escape, 1);

    EXPECT_TRUE(keyDrawnSelected(30));
    EXPECT_EQ(w.infoText(), infoBefore);
    mouseMove(&w, keyPoint(45));
    EXPECT_EQ(w.grab().toImage(), before) << "the window looks as before";
}

TEST_F(MainWindowTest, TheKeyTestIsInTheKeyboardsMenuAndTheIconsMenu) {
    trayAvailable = true;
    MainWindow& w = window();
    QMenu* menu = w.keyboardMenu();
    // Emits the signal that comes before a menu is shown, so that the menu gets its entries
    // without being opened on the screen.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "测试按键");
    menu->actions()[0]->trigger();
    EXPECT_TRUE(w.keyTestRunning());
    sendKey(&w, QEvent::KeyPress, Qt::Key_T, 20, Qt::ControlModifier);
    EXPECT_FALSE(w.keyTestRunning()) << "Ctrl+T ends it";

    click(&w, buttonPoint(tables::mainid::Language));
    click(&w, buttonPoint(tables::mainid::Minimise));
    ASSERT_TRUE(w.trayIcon());
    QAction* test = nullptr;
    // The entry is looked up by its English text, which also shows that the icon's menu followed
    // the switch of language.
    for (QAction* a : w.trayIcon()->contextMenu()->actions())
        if (a->text() == "Test keys") test = a;
    ASSERT_NE(test, nullptr);
    test->trigger();
    EXPECT_TRUE(w.keyTestRunning());
    EXPECT_EQ(w.infoText().rfind(std::string(texts::keyTest::kHowToLeave.english), 0), 0u);
}

} // namespace
} // namespace zelvik

#include <QAccessible>

namespace zelvik {
namespace {

// Finds a direct child by its exact name and gives null if there is none or if the window has no
// accessible object. Names such as WriteKeys depend on the window's language, so callers pass the
// one for the current language; key labels such as F1 are found in both.
QAccessibleInterface* accessibleChild(QWidget* w, const QString& name) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    for (int i = 0; window && i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child && child->text(QAccessible::Name) == name) return child;
    }
    return nullptr;
}

// Every element the user can act on is an accessible object with a name in the window's language;
// a key says what it does on the shown layer, and its action opens its settings.
TEST_F(MainWindowTest, TheAccessibleTreeNamesEveryElementInBothLanguages) {
    MainWindow& w = window();
    edit(w, [](Configuration& c) {
        c.keys[2][0].kind = KindSingle; // F1
        c.keys[2][0].code = 4;
    });
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(tree, nullptr);
    for (const bool english : {false, true}) {
        if (english) click(&w, buttonPoint(tables::mainid::Language));
        // Both counts start again for each language, as a missing translation could affect only
        // one of them. A child with a role other than button or check box is still checked for its
        // name and index, but it is not counted as a button.
        int buttons = 0, keys = 0;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* child = tree->child(i);
            ASSERT_NE(child, nullptr);
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << "child " << i;
            EXPECT_EQ(tree->indexOfChild(child), i);
            if (child->role() == QAccessible::Button || child->role() == QAccessible::CheckBox) ++buttons;
            if (!child->text(QAccessible::Description).isEmpty()) ++keys;
        }
        EXPECT_EQ(keys, 104 + 3)
            << "every drawn key describes its assignment, the layer switch its layer, Open and More their menus";
        EXPECT_EQ(buttons, 104 + 12);
        QAccessibleInterface* f1 = accessibleChild(&w, "F1");
        ASSERT_NE(f1, nullptr);
        const std::string described = f1->text(QAccessible::Description).toStdString();
        const std::string language = english ? "en-US" : "zh-CN";
        // The expected text is put together from the catalogue's words for the kind and the code
        // in the same language. It fails if the window mixes languages or builds the line in
        // another order.
        EXPECT_EQ(described, std::string(english ? "Key settings L1: " : "上档键：") +
                                 functionCatalogue().kindName(KindSingle, language) + " " +
                                 functionCatalogue().codeWords(4, language));
        QAccessibleInterface* layer = accessibleChild(&w, english ? "LevelUp / LevelDn" : "上档键 / 下档键");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->role(), QAccessible::CheckBox);
        EXPECT_NE(accessibleChild(&w, english ? "WriteKeys" : "写入按键"), nullptr);
        EXPECT_NE(accessibleChild(&w, english ? "Close" : "关闭"), nullptr);
    }
    QAccessibleInterface* f3 = accessibleChild(&w, "F3");
    ASSERT_NE(f3, nullptr);
    ASSERT_NE(f3->actionInterface(), nullptr);
    // The action may be carried out later through the event loop, so the events are processed
    // before the result is checked. F3 is slot 4: Esc is slot 1 and the function keys follow from
    // 2.
    f3->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(keyDialogs, std::vector<int>{4}) << "the press action opens the key's settings";
}

// Compare with file and with keyboard, from the More menu: the keys that differ on the shown layer are
// marked and say what differs, the information box lists every difference, Escape or an edit ends it.
TEST_F(MainWindowTest, ACompareMarksDescribesAndListsWhatDiffersUntilEscape) {
    MainWindow& w = window();
    click(&w, buttonPoint(tables::mainid::Language)); // English
    edit(w, [](Configuration& c) {
        c.keys[2][0].kind = KindSingle; // F1
        c.keys[2][0].code = 43;
        c.keys[3][0].kind = KindSingle; // F2: the same in the file, but for its light
        c.keys[3][0].code = 43;
    });
    // The other side starts as a copy of the window's configuration and differs in four places:
    // the code of F1, the light of F2, key 30 on the lower layer, and one predefined combination.
    // Only F1 and key 30 are expected in the list of differing keys. The light does not count, and
    // the combination is no key, though the information box names it.
    Configuration file = w.configuration();
    file.keys[2][0].code = 44;
    file.keys[3][0].light = LightRed;
    file.keys[30][1].kind = KindSingle;
    file.keys[30][1].code = 43;
    file.predefinedCombos.appendRaw("Mine", ItemList());
    stored = std::make_unique<Configuration>(file);
    const Configuration before = w.configuration();

    w.showMoreMenu();
    QMenu* menu = w.moreMenu();
    // After the picture's Export picture… and Print…, and a separator; before the keyboard layout.
    ASSERT_EQ(menu->actions().size(), 7);
    EXPECT_TRUE(menu->actions()[2]->isSeparator());
    // Entries are taken by position, so a new entry in front of them shifts these indexes. The
    // texts are checked next and would show it.
    QAction* withFile = menu->actions()[3];
    QAction* withKeyboard = menu->actions()[4];
    EXPECT_EQ(withFile->text(), "Compare with file…");
    EXPECT_EQ(withKeyboard->text(), "Compare with keyboard");
    withFile->trigger();
    menu->close();
    EXPECT_EQ(opens, 1);
    ASSERT_TRUE(w.comparing());
    EXPECT_EQ(w.configuration(), before) << "a comparison changes nothing";
    EXPECT_EQ(differingKeyList(w.comparison()), (std::vector<KeyOnLayer>{{2, 0}, {30, 1}}));
    const std::string info = w.infoText();
    EXPECT_EQ(info.find("Compare: the window's configuration → test.pro"), 0u) << info;
    EXPECT_NE(info.find("F1, LevelUp (slot 2): Single A → Single "), std::string::npos) << info;
    EXPECT_NE(info.find("Predefined combinations, entry 1: no entry → Mine"), std::string::npos) << info;
    const auto described = [&](const char* key) {
        QAccessibleInterface* a = accessibleChild(&w, key);
        return a ? a->text(QAccessible::Description) : QString("(no key)");
    };
    EXPECT_TRUE(described("F1").startsWith("Differs: F1, LevelUp (slot 2): Single A → Single ")) << described("F1").toStdString();
    EXPECT_FALSE(described("F2").startsWith("Differs")) << "a key's light is no difference";
    // Pointing at a key keeps the listing.
    mouseMove(&w, buttonPoint(tables::mainid::key(2)));
    EXPECT_EQ(w.infoText(), info);

    pressKeys(&w, Qt::Key_Escape, {});
    EXPECT_FALSE(w.comparing());
    EXPECT_FALSE(described("F1").startsWith("Differs"));

    // The keyboard, read into a copy; an edit ends the comparison it no longer matches.
    session.readBack = [](Configuration& m) { m.keys[2][0].code = 45; };
    w.showMoreMenu();
    menu->actions()[4]->trigger();
    menu->close();
    ASSERT_TRUE(w.comparing());
    EXPECT_EQ(w.configuration(), before);
    EXPECT_EQ(differingKeyList(w.comparison()), (std::vector<KeyOnLayer>{{2, 0}}));
    EXPECT_EQ(w.infoText().find("Compare: the window's configuration → what the keyboard holds"), 0u) << w.infoText();
    click(&w, buttonPoint(tables::mainid::Language)); // the listing follows the language
    EXPECT_EQ(w.infoText().find("比较："), 0u) << w.infoText();
    // The edit sets F1 to the very code the keyboard holds. The comparison ends all the same, as
    // its list was made for the earlier configuration.
    edit(w, [](Configuration& c) { c.keys[2][0].code = 45; });
    EXPECT_FALSE(w.comparing());

    // Nothing differs: said so, nothing marked.
    w.compareWith(w.configuration(), "same.pro");
    // An empty comparison still has to be announced, or the user could not tell it from one that
    // did not run. The text is Chinese because the language was switched twice.
    EXPECT_TRUE(w.comparison().empty());
    EXPECT_EQ(w.infoText(), "窗口中的配置与 same.pro 相同。");
}

// Tab moves between the tool buttons, the switches and the drawn keyboard; the arrows move to the
// nearest key in their direction, and stay at the keyboard's edge; Enter opens the focused key.
TEST_F(MainWindowTest, TheKeyboardAloneReachesAndOpensAKey) {
    MainWindow& w = window();
    // The keyboard focus only takes effect in the active window, so the window is made active
    // before it gets the focus.
    QApplication::setActiveWindow(&w);
    w.setFocus();
    // focusedIndex() is a position in elements() and is negative without a focused element, so it
    // is turned into an id here before any comparison.
    auto focusedId = [&w] { return w.focusedIndex() < 0 ? -1 : w.elements()[static_cast<size_t>(w.focusedIndex())].id; };
    using namespace tables::mainid;
    std::vector<int> order{focusedId()}; // the window opens with the focus on its first stop
    for (int i = 0; i < 13; ++i) {
        pressKeys(&w, Qt::Key_Tab, Qt::NoModifier);
        order.push_back(focusedId());
    }
    // The first stop and 13 presses of Tab give 14 entries. The whole drawn keyboard is a single
    // stop, entered at key 1; the other keys are reached with the arrows.
    EXPECT_EQ(order, (std::vector<int>{Save, Open, Clear, WriteKeys, Backlight, ReadAll, Firmware, Language, More,
                                       Layer, key(1), Minimise, Help, Exit}));

    // From Exit, three steps back pass Help and Minimise and reach the keyboard.
    pressKeys(&w, Qt::Key_Backtab, Qt::ShiftModifier);
    pressKeys(&w, Qt::Key_Backtab, Qt::ShiftModifier);
    pressKeys(&w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedId(), key(1)) << "Esc";
    // The table is one continuous path, each move starting where the last one ended. It tries the
    // edges as well: Left and Up on Esc and the second Down on Alt stay where they are.
    struct Move {
        Qt::Key key;
        const char* label; // of the key focused afterwards
    } moves[] = {{Qt::Key_Left, "Esc"}, {Qt::Key_Up, "Esc"},  {Qt::Key_Right, "F1"}, {Qt::Key_Right, "F2"},
                 {Qt::Key_Down, "3"},   {Qt::Key_Down, "W"},  {Qt::Key_Left, "Q"},   {Qt::Key_Down, "A"},
                 {Qt::Key_Down, "Z"},   {Qt::Key_Down, "Alt"}, {Qt::Key_Down, "Alt"}};
    for (const Move& m : moves) {
        pressKeys(&w, m.key, Qt::NoModifier);
        const int id = focusedId();
        // Key ids run on from key(0), so subtracting it gives the slot, whose label is compared.
        EXPECT_EQ(KeyLayout::label(id - key(0)), m.label) << "the nearest key that way, staying at the edge";
    }
    // The way up is not the way down reversed. The arrows came down from Q by A and Z to Alt, but
    // three steps up from Alt end on W, as each step looks for the nearest key from where it
    // stands.
    pressKeys(&w, Qt::Key_Up, Qt::NoModifier);
    pressKeys(&w, Qt::Key_Up, Qt::NoModifier);
    pressKeys(&w, Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(KeyLayout::label(focusedId() - key(0)), "W");
    // W is left and entered again. The keyboard must remember its last focused key, or the focus
    // would land on key 1.
    pressKeys(&w, Qt::Key_Tab, Qt::NoModifier);
    pressKeys(&w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedId(), key(30)) << "back into the keyboard where its focus was";
    EXPECT_EQ(w.infoText(), w.composeInfoText(30)) << "the focused key's information, as hover shows it";
    // The picture is taken with and without the focus, and the focus is then put back for the
    // checks that follow. The unfocused picture is used once more at the end, to show that
    // removing the focus leaves no trace of the mark.
    const QImage marked = w.grab().toImage();
    const int onW = w.focusedIndex();
    w.focusElement(-1);
    const QImage unfocused = w.grab().toImage();
    w.focusElement(onW);
    EXPECT_NE(marked, unfocused) << "the focus mark shows";
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&w)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "W");
    EXPECT_TRUE(focused->state().focused);

    pressKeys(&w, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(keyDialogs, std::vector<int>{30});
    // QDialog closes on Escape by default, so the window has to take this key itself.
    pressKeys(&w, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(w.isVisible()) << "Escape does not end the program";
    w.focusElement(-1);
    EXPECT_EQ(w.grab().toImage(), unfocused) << "no mark without a focused element";
}

// A click moves the focus mark to what it lands on, as a clicked button takes the focus on the
// desktop, and Tab goes on from there.
TEST_F(MainWindowTest, AClickTakesTheFocusAlong) {
    MainWindow& w = window();
    QApplication::setActiveWindow(&w);
    w.setFocus();
    auto focusedId = [&w] { return w.focusedIndex() < 0 ? -1 : w.elements()[static_cast<size_t>(w.focusedIndex())].id; };
    click(&w, buttonPoint(tables::mainid::Layer));
    EXPECT_EQ(focusedId(), tables::mainid::Layer);
    // Tab goes on from the switch that was clicked. No key has had the focus in this window yet,
    // so the keyboard is entered at key 1.
    pressKeys(&w, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(focusedId(), tables::mainid::key(1));
    click(&w, buttonPoint(tables::mainid::key(30)));
    EXPECT_EQ(focusedId(), tables::mainid::key(30));
    // The click on the key both moves the focus and opens the settings. The single entry shows
    // that moving the focus by Tab opened nothing.
    EXPECT_EQ(keyDialogs, std::vector<int>{30});
}

} // namespace
} // namespace zelvik
