// The key settings window on Qt's offscreen platform: opened from the main window, pages and child
// windows, tooltips, the edits, scroll bars and menu reaching the editor, and keys captured by the
// window itself (no keyboard devices here, so the hook never captures system-wide).
#include "forms/window_tables.h"
#include "model/function_catalogue.h"
#include "ui/dialogs/key_settings_window.h"
#include "ui/dialogs/key_capture.h"
#include "ui/main/main_window.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_scroll_bar.h"
#include "ui_test_support.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <memory>

namespace zelvik {
namespace {

using namespace std::chrono_literals;
using testing::click;
using testing::mouseMove;
using testing::waitFor;
using Page = KeySettingsPage;

QPoint centreOf(const KeyRect& r) {
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The middle of a control of the key settings window (its button or row, not a label over it).
QPoint controlPoint(int id) {
    for (const auto& e : tables::keySettingsElements()) {
        if (e.id == id && e.kind != tables::ElementKind::Label) return centreOf(e.rect);
    }
    ADD_FAILURE() << "no control " << id;
    return {};
}
QPoint tabPoint(Page page) {
    return controlPoint(keyid::tab(tabNumber(page)));
}

// A key event as the display delivers it: X11 native scan code = evdev code + 8.
void sendKey(QWidget* to, QEvent::Type type, int evdevCode, bool autoRepeat = false) {
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, static_cast<quint32>(evdevCode + 8), 0, 0,
                    QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}
void pressKey(QWidget* to, int evdevCode) {
    sendKey(to, QEvent::KeyPress, evdevCode);
    sendKey(to, QEvent::KeyRelease, evdevCode);
}
// Typing into a focused edit (no capture running).
void type(QWidget* to, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
    }
}
void typeKey(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
}
// The mouse wheel turned by `notches` (positive: away from the user, up) at a point of `to`.
void turnWheel(QWidget* to, QPoint at, int notches) {
    QWheelEvent wheel(QPointF(at), QPointF(to->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(to, &wheel);
}

std::string rowText(const KeySettingsWindow& d, int id) {
    const SkinElement* e = d.elementById(id);
    return e ? e->caption.in(d.language()) : std::string();
}

class KeySettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.resetToDefaults();
        services.message = [this](QWidget*, const QString& text) { messages.push_back(text); };
    }

    KeySettingsWindow& dialog() {
        if (!dlg) {
            dlg =
                std::make_unique<KeySettingsWindow>(model, views, KeyOnLayer{30, 0}, language, services, nullptr,
                                                    [this] { return now; });
            dlg->begin();
            dlg->show();
            dlg->activateWindow();
            waitFor([this] { return dlg->isActiveWindow(); }, 2000);
        }
        return *dlg;
    }
    // Lets the posted hook messages reach the window.
    void settle() { QApplication::processEvents(); }
    // Records keys through the window's own capture on the macro page's selected entry.
    void recordMacro(std::initializer_list<int> evdevCodes) {
        KeySettingsWindow& d = dialog();
        click(&d, controlPoint(keyid::MacroRecord));
        for (int code : evdevCodes)
            pressKey(&d, code);
        settle();
        click(&d, QPoint(290, 340));
    }
    // New entry on the macro page named `name` (the rename edit is typed into and committed with
    // Return).
    void newMacro(const QString& name) {
        KeySettingsWindow& d = dialog();
        click(&d, controlPoint(keyid::MacroNew));
        QLineEdit* rename = d.lineEdit(keyid::RenameEdit);
        rename->selectAll();
        type(rename, name);
        typeKey(rename, Qt::Key_Return);
    }

    Configuration model;

    ConfigurationViews views;
    std::string language = "zh-CN";
    DialogServices services;
    QStringList messages;
    std::chrono::steady_clock::duration now{};
    std::unique_ptr<KeySettingsWindow> dlg;
};

TEST(KeySettingsFromMainWindowTest, AClickOnAKeyOpensTheDialogAndOkStoresTheAssignment) {
    testing::FakeSession session;
    DialogServices services = DialogServices::standard();
    services.message = [](QWidget*, const QString&) {};
    services.report = [](QWidget*, MessageKind, const QString&, const QString&) {};
    MainWindow main(session, services, std::string(kLanguageChinese));
    const Configuration& model = main.configuration();
    ASSERT_TRUE(main.initDialog());
    main.show();

    const int slot = 30;
    bool sawDialog = false;
    // Inside the dialog's own loop: the multimedia page, Play/Pause, OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<KeySettingsWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        sawDialog = true;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("按键设置面板 - ") + QString::fromUtf8(KeyLayout::label(slot)) +
                                        QString::fromUtf8("（上档键）"))
            << "names the key and layer";
        EXPECT_EQ(d->editor().page(), Page::SingleOrCombo);
        click(d, tabPoint(Page::Multimedia));
        click(d, controlPoint(402));
        click(d, controlPoint(keyid::Ok));
    });
    click(&main, centreOf(KeyLayout::rect(slot)));
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(main.currentKey(), slot);
    EXPECT_EQ(model.keys[slot][0].kind, KindMultimedia);
    EXPECT_EQ(model.keys[slot][0].code, 111);
    EXPECT_TRUE(main.elements()[tables::kMainKeyIndexBase + slot].selected);
    const std::string name = functionCatalogue().codeWords(111, kLanguageChinese); // the button pressed: "播放/暂停"
    EXPECT_NE(main.infoText().find("上档键：多媒体键 " + name), std::string::npos) << main.infoText();

    // Cancel leaves it as it is.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<KeySettingsWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->editor().page(), Page::Multimedia) << "opens on the page of the key's kind";
        click(d, controlPoint(403));
        click(d, controlPoint(keyid::Cancel));
    });
    click(&main, centreOf(KeyLayout::rect(slot)));
    EXPECT_EQ(model.keys[slot][0].code, 111);
}

TEST_F(KeySettingsWindowTest, OpensShapedOnItsPageAndTabsSwitchThePictureAndChildWindows) {
    KeySettingsWindow& d = dialog();
    EXPECT_EQ(d.size(), QSize(tables::kKeySettingsSize.width, tables::kKeySettingsSize.height));
    EXPECT_FALSE(d.mask().contains(QPoint(0, 0))) << "colour-keyed corner";
    EXPECT_TRUE(d.mask().contains(QPoint(290, 200)));
    d.focusElement(-1); // the focus mark would lie over the tabs compared below

    struct Child {
        const char* name; // the child window's object name, its role
        bool shown;
        QPoint at; // top left when shown
    };
    struct PageCase {
        Page page;
        std::vector<Child> children;
    };
    const QPoint entryBar1(358, 137), entryBar(181, 115), recordBar(357, 115), loop(475, 117),
        delay(476, 187), record(380, 138);
    const char *loopEdit = "loopCountEdit", *delayEdit = "delayEdit", *recordEdit = "comboRecordEdit",
               *entryScrollBar = "entryScrollBar", *recordScrollBar = "recordScrollBar";
    const std::vector<Child> none{{loopEdit, false, {}},
                                  {delayEdit, false, {}},
                                  {recordEdit, false, {}},
                                  {entryScrollBar, false, {}},
                                  {recordScrollBar, false, {}}};
    const PageCase pages[] = {
        {Page::Macro,
         {{loopEdit, true, loop},
          {delayEdit, true, delay},
          {recordEdit, false, {}},
          {entryScrollBar, true, entryBar},
          {recordScrollBar, true, recordBar}}},
        {Page::Emulation,
         {{loopEdit, true, loop},
          {delayEdit, false, {}},
          {recordEdit, false, {}},
          {entryScrollBar, true, entryBar},
          {recordScrollBar, true, recordBar}}},
        {Page::Multimedia, none},
        {Page::Mouse, none},
        {Page::Function, none},
        {Page::Power, none},
        {Page::SingleOrCombo,
         {{loopEdit, false, {}},
          {delayEdit, false, {}},
          {recordEdit, true, record},
          {entryScrollBar, true, entryBar1},
          {recordScrollBar, false, {}}}},
    };
    // The window hands out the same child windows by their table ids.
    EXPECT_EQ(d.findChild<QWidget*>(loopEdit), d.lineEdit(keyid::LoopEdit));
    EXPECT_EQ(d.findChild<QWidget*>(delayEdit), d.lineEdit(keyid::DelayValueEdit));
    EXPECT_EQ(d.findChild<QWidget*>("renameEdit"), d.lineEdit(keyid::RenameEdit));
    EXPECT_EQ(d.findChild<QWidget*>(recordEdit), d.recordEdit());
    EXPECT_EQ(d.findChild<QWidget*>(entryScrollBar), d.scrollBar(keyid::EntryScrollBar));
    EXPECT_EQ(d.findChild<QWidget*>(recordScrollBar), d.scrollBar(keyid::RecordScrollBar));
    for (const PageCase& p : pages) {
        SCOPED_TRACE(::testing::Message() << "page " << tabNumber(p.page));
        click(&d, tabPoint(p.page));
        EXPECT_EQ(d.editor().page(), p.page);
        for (const Child& c : p.children) {
            const QWidget* w = d.findChild<QWidget*>(c.name);
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->isVisible(), c.shown) << c.name;
            if (c.shown) {
                EXPECT_EQ(w->pos(), c.at) << c.name;
            }
        }
        EXPECT_FALSE(d.lineEdit(keyid::RenameEdit)->isVisible());
        // The page's own picture: the tabs' top edge shows which tab is open (without the focus
        // mark the click left around the tab).
        EXPECT_EQ(d.elements()[static_cast<size_t>(d.focusedIndex())].id, keyid::tab(tabNumber(p.page)));
        d.focusElement(-1);
        mouseMove(&d, QPoint(290, 340));
        const QImage shot = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture =
            SkinResources::instance()->image(tables::picture::keySettings(tabNumber(p.page), tables::Look::Normal));
        const QRect tabEdge(18, 48, 546, 7);
        EXPECT_EQ(shot.copy(tabEdge), picture.copy(tabEdge).convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_EQ(d.lineEdit(keyid::DelayValueEdit)->isEnabled(), false);

    // Only the page shown is hit: a click where the function page has a button does nothing on the
    // multimedia page.
    click(&d, tabPoint(Page::Multimedia));
    click(&d, controlPoint(601));
    EXPECT_EQ(d.editor().selectedCode(Page::Function), -1);
    click(&d, controlPoint(401));
    EXPECT_EQ(d.editor().selectedCode(Page::Multimedia), 115);
    EXPECT_TRUE(d.elementById(401)->selected);
    // The focus mark follows the clicks: the tab, then the function button.
    auto focusedId = [&d] { return d.focusedIndex() < 0 ? -1 : d.elements()[static_cast<size_t>(d.focusedIndex())].id; };
    EXPECT_EQ(focusedId(), 401);
    click(&d, tabPoint(Page::Macro));
    EXPECT_EQ(focusedId(), keyid::tab(tabNumber(Page::Macro)));
}

TEST_F(KeySettingsWindowTest, AnEmptySpotDragsTheWindowWhileNothingRuns) {
    KeySettingsWindow& d = dialog();
    const QPoint before = d.pos();
    testing::mousePress(&d, QPoint(290, 340));
    mouseMove(&d, QPoint(320, 360), Qt::LeftButton);
    testing::mouseRelease(&d, QPoint(320, 360));
    EXPECT_EQ(d.pos(), before + QPoint(30, 20));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.editor().page(), Page::SingleOrCombo);
}

TEST_F(KeySettingsWindowTest, HoverOnAFunctionButtonShowsItsTooltipInTheLanguage) {
    struct Case {
        const char* language;
        Page page;
        int id;
        const char* tip; // empty: no tooltip
    } cases[] = {
        {"zh-CN", Page::Multimedia, 401, "播放器"},
        {"en-US", Page::Multimedia, 411, "WWW Stop"},
        {"zh-CN", Page::Function, 613, "下档组合键,按键的上下档键须同时设置"},
        {"en-US", Page::Function, 628, "Backlight All Color Regulate"},
        {"zh-CN", Page::Power, 701, "唤醒"},
        {"en-US", Page::Power, 703, "Power"},
        {"en-US", Page::Mouse, 506, ""}, // mouse actions have no tooltip
        {"zh-CN", Page::Multimedia, keyid::Ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.language << " " << c.id);
        language = c.language;
        dlg.reset();
        KeySettingsWindow& d = dialog();
        click(&d, tabPoint(c.page));
        mouseMove(&d, QPoint(5, 360)); // off every control
        mouseMove(&d, controlPoint(c.id));
        EXPECT_FALSE(d.tooltipShown()) << "not before 100 ms";
        if (*c.tip) {
            EXPECT_TRUE(waitFor([&] { return d.tooltipShown(); }, 2000));
            EXPECT_EQ(d.tooltipText(), QString::fromUtf8(c.tip));
            mouseMove(&d, QPoint(290, 340)); // the free ground between Clear and OK
            EXPECT_FALSE(d.tooltipShown());
        } else {
            QApplication::processEvents(QEventLoop::AllEvents, 300);
            waitFor([] { return false; }, 300);
            EXPECT_FALSE(d.tooltipShown());
        }
    }
}

TEST_F(KeySettingsWindowTest, RenameEditSitsOverItsRowCommitsOnReturnOrFocusLossAndEscapeKeepsTheName) {
    language = "en-US";
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    click(&d, controlPoint(keyid::MacroNew));
    QLineEdit* rename = d.lineEdit(keyid::RenameEdit);
    ASSERT_TRUE(rename->isVisible());
    EXPECT_TRUE(rename->hasFocus());
    EXPECT_EQ(rename->geometry(), QRect(37, 114, 141, 13)) << "over the first row";
    EXPECT_EQ(rename->text(), "New Macro 1");
    rename->selectAll();
    type(rename, "Greeting");
    EXPECT_EQ(d.editor().editText(keyid::RenameEdit), "Greeting") << "every change is reported";
    typeKey(rename, Qt::Key_Return);
    EXPECT_FALSE(rename->isVisible());
    EXPECT_TRUE(d.isVisible()) << "Return in the edit never closes the window";
    EXPECT_EQ(d.editor().macroList().itemAt(d.editor().entryViews(KeySettingsEditor::Page::Macro).view, 0), "Greeting");
    EXPECT_EQ(rowText(d, 221), "Greeting");

    // A click on the selected entry renames it again; the focus moving to the loop edit commits.
    click(&d, controlPoint(221));
    ASSERT_TRUE(rename->isVisible());
    rename->selectAll();
    type(rename, "Hello");
    d.lineEdit(keyid::LoopEdit)->setFocus();
    EXPECT_FALSE(rename->isVisible());
    EXPECT_EQ(d.editor().macroList().itemAt(d.editor().entryViews(KeySettingsEditor::Page::Macro).view, 0), "Hello");

    // Escape in the edit gives back the name it began with and leaves the window open.
    click(&d, controlPoint(221));
    ASSERT_TRUE(rename->isVisible());
    rename->selectAll();
    type(rename, "Oops");
    typeKey(rename, Qt::Key_Escape);
    EXPECT_FALSE(rename->isVisible());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.editor().macroList().itemAt(d.editor().entryViews(KeySettingsEditor::Page::Macro).view, 0), "Hello");
}

// The number edits take digits only and keep to their bounds as typed; what they hold sticks on
// Return and on the focus leaving, and Escape gives back what was stored.
TEST_F(KeySettingsWindowTest, NumberEditsCommitOnReturnOrFocusLossAndEscapeDiscards) {
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    newMacro("m");
    QLineEdit* loop = d.lineEdit(keyid::LoopEdit);
    EXPECT_EQ(loop->text(), "1");
    loop->setFocus();
    loop->selectAll();
    type(loop, "3x0-0");
    EXPECT_EQ(loop->text(), "250") << "digits only, at most 250";
    EXPECT_EQ(d.editor().macroRecord().cycles(), 1) << "not stored while typed";
    typeKey(loop, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.editor().macroRecord().cycles(), 250);
    EXPECT_EQ(d.editor().macroList().child(0).cycles(), 250);
    // Escape discards the typing and keeps the window open; Escape again, with nothing typed, is
    // the window's.
    loop->selectAll();
    type(loop, "7");
    typeKey(loop, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(loop->text(), "250");
    EXPECT_EQ(d.editor().macroRecord().cycles(), 250);
    // The focus leaving commits.
    loop->selectAll();
    type(loop, "12");
    d.setFocus();
    EXPECT_EQ(d.editor().macroRecord().cycles(), 12);

    // A delay row: Return stores what the edit shows, up to the keyboard's largest delay.
    click(&d, controlPoint(keyid::MacroRecord));
    pressKey(&d, KEY_A);
    settle();
    click(&d, QPoint(290, 340));
    click(&d, controlPoint(242));
    click(&d, controlPoint(keyid::DelayEdit));
    QLineEdit* delay = d.lineEdit(keyid::DelayValueEdit);
    ASSERT_TRUE(delay->isEnabled());
    EXPECT_TRUE(delay->hasFocus());
    delay->selectAll();
    type(delay, "70000");
    EXPECT_EQ(delay->text(), "65535");
    typeKey(delay, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(delay->isEnabled());
    EXPECT_EQ(d.editor().macroRecord().item(1), "<65535 ms>");
    // Escape in it ends it without storing.
    click(&d, controlPoint(keyid::DelayEdit));
    delay->selectAll();
    type(delay, "5");
    typeKey(delay, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.editor().intervalEditActive());
    EXPECT_EQ(d.editor().macroRecord().item(1), "<65535 ms>");

    // Page 3's loop edit is the emulation delay.
    click(&d, tabPoint(Page::Emulation));
    click(&d, controlPoint(keyid::EmulationNew));
    typeKey(d.lineEdit(keyid::RenameEdit), Qt::Key_Return);
    loop->setFocus();
    loop->selectAll();
    type(loop, "7000");
    EXPECT_EQ(loop->text(), "6000");
    typeKey(loop, Qt::Key_Return);
    EXPECT_EQ(d.editor().emulationRecord().delay(), 6000);
}

// Recording a macro through the window's own capture: every key goes to the editor, auto-repeat
// counts as held, and nothing closes the window until a click stops the recording.
TEST_F(KeySettingsWindowTest, RecordingTakesEveryKeyUntilAClickAndFillsTheRows) {
    language = "en-US";
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    newMacro("typing");
    click(&d, controlPoint(keyid::MacroRecord));
    ASSERT_NE(d.capture(), nullptr);
    EXPECT_FALSE(d.capture()->systemWide());
    EXPECT_TRUE(d.elementById(keyid::MacroRecord)->selected);

    now = 1000ms;
    sendKey(&d, QEvent::KeyPress, KEY_A);
    settle();
    for (int repeat = 0; repeat < 3; ++repeat) {
        now += 40ms;
        sendKey(&d, QEvent::KeyRelease, KEY_A, true); // dropped
        sendKey(&d, QEvent::KeyPress, KEY_A, true);   // a further key down: no new row
        settle();
    }
    now += 30ms;
    sendKey(d.lineEdit(keyid::LoopEdit), QEvent::KeyRelease, KEY_A); // whichever widget it reaches
    settle();
    now += 200ms;
    sendKey(&d, QEvent::KeyPress, KEY_ESC);
    settle();
    now += 50ms;
    sendKey(&d, QEvent::KeyRelease, KEY_ESC);
    settle();
    now += 10ms;
    pressKey(&d, KEY_ENTER);
    settle();
    EXPECT_TRUE(d.isVisible()) << "Escape and Return are recorded, not obeyed";

    auto down = [&](int vk) { return functionCatalogue().eventName(vk, true); };
    auto up = [&](int vk) { return functionCatalogue().eventName(vk + 512, true); };
    // The delay before A's release is the whole hold: repeats do not move the time it counts from.
    const std::vector<std::string> rows{down('A'), "<150 ms>", up('A'),  "<200 ms>", down(27), "<50 ms>",
                                        up(27),    "<10 ms>", down(13), "<0 ms>",   up(13)};
    const ItemList& record = d.editor().macroRecord();
    ASSERT_EQ(record.count(), static_cast<int>(rows.size()));
    for (int i = 0; i < record.count(); ++i)
        EXPECT_EQ(record.item(i), rows[static_cast<size_t>(i)]) << i;

    click(&d, QPoint(290, 340)); // an empty spot stops it
    EXPECT_EQ(d.capture(), nullptr);
    EXPECT_FALSE(d.elementById(keyid::MacroRecord)->selected);
    EXPECT_EQ(d.editor().macroList().child(0).count(), 11) << "written back into the entry";
    EXPECT_EQ(d.scrollBar(keyid::RecordScrollBar)->scrollInfo().maximum, 11 + 9 - 1);

    // Now Escape closes like Cancel, and nothing reaches the model.
    typeKey(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(model.predefinedMacros.empty());
}

TEST_F(KeySettingsWindowTest, SingleKeyCaptureKeepsTheLastKeyAndOkStoresIt) {
    KeySettingsWindow& d = dialog();
    // A click is where the button comes up: pressed on a tab, released on an empty spot, it only
    // stops the capture.
    click(&d, controlPoint(keyid::SingleRecord));
    ASSERT_NE(d.capture(), nullptr);
    testing::mousePress(&d, tabPoint(Page::Macro));
    testing::mouseRelease(&d, QPoint(290, 340));
    EXPECT_EQ(d.capture(), nullptr);
    EXPECT_EQ(d.editor().page(), Page::SingleOrCombo);

    click(&d, controlPoint(keyid::SingleRecord));
    ASSERT_NE(d.capture(), nullptr);
    for (int key : {KEY_Q, KEY_RIGHTSHIFT, KEY_KPENTER})
        pressKey(&d, key);
    settle();
    EXPECT_EQ(rowText(d, keyid::CapturedKeyLabel), functionCatalogue().eventName(269, false)) << "keypad Enter, not Enter";
    // OK stops the capture and stores the last key.
    click(&d, controlPoint(keyid::Ok));
    EXPECT_EQ(d.capture(), nullptr);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(model.keys[30][0].kind, KindSingle);
    EXPECT_EQ(model.keys[30][0].code, functionCatalogue().hwCodeByVk[269]);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KeySettingsWindowTest, ScrollBarsMoveTheSelectionThroughTheEditor) {
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    for (int i = 1; i <= 11; ++i)
        newMacro(QString("m%1").arg(i));
    SkinScrollBar* entries = d.scrollBar(keyid::EntryScrollBar);
    EXPECT_EQ(entries->scrollInfo().maximum, 11 + 9 - 1);
    EXPECT_EQ(entries->scrollInfo().page, 9);

    // The up arrow: one entry up from the last.
    const int selectedBefore = static_cast<int>(d.editor().entryViews(KeySettingsEditor::Page::Macro).view.selected());
    EXPECT_EQ(selectedBefore, 10);
    const QPoint up(entries->width() / 2, entries->cell() / 2);
    testing::mousePress(entries, up);
    testing::mouseRelease(entries, up);
    const ListView& listView = d.editor().entryViews(KeySettingsEditor::Page::Macro).view;
    EXPECT_EQ(listView.selected(), d.editor().scrollRange(keyid::EntryScrollBar).position);
    EXPECT_EQ(entries->scrollInfo().position, d.editor().scrollRange(keyid::EntryScrollBar).position);
    EXPECT_NE(listView.selected(), selectedBefore);

    // The record list's bar: a recorded entry, then a row further down.
    click(&d, controlPoint(keyid::MacroRecord));
    for (int key : {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F})
        pressKey(&d, key);
    settle();
    click(&d, QPoint(290, 340));
    SkinScrollBar* record = d.scrollBar(keyid::RecordScrollBar);
    ASSERT_EQ(d.editor().macroRecord().count(), 23);
    const QPoint down(record->width() / 2, record->height() - record->cell() / 2);
    testing::mousePress(record, down);
    testing::mouseRelease(record, down);
    EXPECT_EQ(record->scrollInfo().position, d.editor().scrollRange(keyid::RecordScrollBar).position);
    EXPECT_EQ(d.editor().recordViews(KeySettingsEditor::Page::Macro).view.selected(), d.editor().scrollRange(keyid::RecordScrollBar).position);
}

// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo the editor's steps, showing the step's page; while a
// recording runs Ctrl+Z is a key recorded like any other. In a number edit Ctrl+Z first takes back
// what is typed there.
TEST_F(KeySettingsWindowTest, TheUndoKeysUndoAndRedoTheEditorsStepsButAreRecordedDuringARecording) {
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    newMacro("m");
    recordMacro({KEY_A});
    ASSERT_EQ(d.editor().macroRecord().count(), 3);
    click(&d, controlPoint(keyid::MacroRecord));
    sendKey(&d, QEvent::KeyPress, KEY_LEFTCTRL);
    pressKey(&d, KEY_Z);
    sendKey(&d, QEvent::KeyRelease, KEY_LEFTCTRL);
    settle();
    click(&d, QPoint(290, 340));
    EXPECT_EQ(d.editor().macroRecord().count(), 7) << "Ctrl, Z, Z, Ctrl with the delays between them";
    EXPECT_EQ(d.editor().undoCount(), 3u);

    click(&d, tabPoint(Page::Power));
    typeKey(&d, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.editor().page(), Page::Macro) << "the step's page";
    EXPECT_EQ(d.editor().macroRecord().count(), 3);
    EXPECT_EQ(rowText(d, 243), d.editor().macroRecord().item(2));
    typeKey(&d, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(d.editor().macroRecord().empty());
    typeKey(&d, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.editor().macroRecord().count(), 3);
    typeKey(&d, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(d.editor().macroRecord().count(), 7);

    // In the loop edit: the typing first, then the steps.
    QLineEdit* loop = d.lineEdit(keyid::LoopEdit);
    loop->setFocus();
    loop->selectAll();
    type(loop, "42");
    typeKey(loop, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(loop->text(), "1");
    EXPECT_EQ(d.editor().macroRecord().count(), 7);
    typeKey(loop, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.editor().macroRecord().count(), 3);
    EXPECT_TRUE(d.isVisible());

    // Cancel after all that stores nothing.
    click(&d, controlPoint(keyid::Cancel));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(model.predefinedMacros.empty());
}

// The mouse wheel over a list or its bar scrolls it a row per notch; after a recording the record's
// bar is where its view is, and the next notch moves one row from there.
TEST_F(KeySettingsWindowTest, TheWheelScrollsTheListUnderThePointerARowPerNotch) {
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    for (int i = 1; i <= 11; ++i)
        newMacro(QString("m%1").arg(i));
    recordMacro({KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F});
    SkinScrollBar* record = d.scrollBar(keyid::RecordScrollBar);
    const ItemList& rows = d.editor().macroRecord();
    const ListView& rowsView = d.editor().recordViews(KeySettingsEditor::Page::Macro).view;
    ASSERT_EQ(rows.count(), 23);
    EXPECT_EQ(record->scrollInfo().position, rowsView.start) << "the thumb shows the rows in view";
    EXPECT_EQ(rowsView.start, 14);

    turnWheel(&d, controlPoint(245), -1); // over the record rows, towards the user
    EXPECT_EQ(record->scrollInfo().position, 15);
    EXPECT_EQ(rowsView.selected(), 15);
    turnWheel(record, QPoint(record->width() / 2, record->height() / 2), 2); // over its bar, up
    EXPECT_EQ(record->scrollInfo().position, 13);

    // The entries, after New at the end of the list: one row up from the view, the selection with it.
    const ListView& entriesView = d.editor().entryViews(KeySettingsEditor::Page::Macro).view;
    const int top = entriesView.start;
    ASSERT_EQ(top, 2);
    EXPECT_EQ(d.scrollBar(keyid::EntryScrollBar)->scrollInfo().position, top);
    turnWheel(&d, controlPoint(225), 1);
    EXPECT_EQ(entriesView.start, top - 1);
    EXPECT_EQ(entriesView.selected(), top - 1);
    EXPECT_EQ(d.scrollBar(keyid::EntryScrollBar)->scrollInfo().position, top - 1);
    EXPECT_EQ(rows.items(), d.editor().macroList().child(top - 1).items()) << "that entry's record";
    turnWheel(&d, QPoint(460, 300), 1); // over no list: nothing
    EXPECT_EQ(entriesView.selected(), top - 1);
}

// What the keyboard cannot take is said, not dropped: a key it cannot send in the single-key
// capture (the key before it stays), a full record on the tip line, and OK on a key it cannot hold.
TEST_F(KeySettingsWindowTest, LimitsAreSaidInTheWindowsLanguage) {
    for (const char* lang : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(lang);
        language = lang;
        dlg.reset();
        messages.clear();
        KeySettingsWindow& d = dialog();
        const bool english = language == "en-US";
        click(&d, controlPoint(keyid::SingleRecord));
        pressKey(&d, KEY_Q);
        pressKey(&d, KEY_PLAYPAUSE);
        settle();
        click(&d, QPoint(290, 340));
        settle();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().startsWith(english ? "This key cannot be assigned: " : "不能指定此键："))
            << messages.front().toStdString();
        EXPECT_TRUE(messages.front().endsWith("a=179, b=0, c=1023")) << messages.front().toStdString();
        EXPECT_EQ(rowText(d, keyid::CapturedKeyLabel), "Q");

        // A combination of six keys fills its record.
        click(&d, controlPoint(keyid::ComboOption));
        click(&d, controlPoint(keyid::ComboNew));
        typeKey(d.lineEdit(keyid::RenameEdit), Qt::Key_Return);
        click(&d, controlPoint(keyid::ComboRecord));
        for (int key : {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G})
            pressKey(&d, key);
        settle();
        click(&d, QPoint(290, 340));
        EXPECT_EQ(d.editor().comboRecord().count(), 6);
        EXPECT_EQ(rowText(d, keyid::ComboTip),
                  english ? "A combination holds at most 6 keys: no more are taken." : "组合键最多 6 个键，不再录入更多按键。");

        // A macro of 65 events with delays: OK keeps the window open and says why.
        click(&d, tabPoint(Page::Macro));
        newMacro("long");
        click(&d, controlPoint(keyid::AutoInterval));
        click(&d, controlPoint(keyid::MacroRecord));
        for (int i = 0; i < 33; ++i)
            pressKey(&d, i % 2 ? KEY_A : KEY_B);
        settle();
        click(&d, QPoint(290, 340));
        ASSERT_EQ(d.editor().macroRecord().count(), 66);
        click(&d, controlPoint(keyid::AutoInterval));
        messages.clear();
        click(&d, controlPoint(keyid::Ok));
        settle();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().startsWith(english ? "The keyboard cannot hold this key: a macro of 261 data bytes"
                                                        : "键盘装不下此键：宏键有 261 字节数据"))
            << messages.front().toStdString();
        EXPECT_EQ(model.keys[30][0].kind, KindNotSet);
        typeKey(&d, Qt::Key_Z, Qt::ControlModifier); // automatic interval back on
        click(&d, controlPoint(keyid::Ok));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(model.keys[30][0].kind, KindMacro);
        model.resetToDefaults();
    }
}

TEST_F(KeySettingsWindowTest, RightClickOnARecordedRowOffersTheMouseActionsOfTheLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> items;
        std::vector<std::string> leftItems;
    } cases[] = {
        {"zh-CN", {"鼠标左键", "鼠标右键", "鼠标中键", "滚轮", "删除"}, {"按下", "释放", "点击"}},
        {"en-US",
         {"Left Click", "Right Click", "Middle Click", "Wheel", "Deleta"},
         {"Press", "Release", "Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        language = c.language;
        dlg.reset();
        KeySettingsWindow& d = dialog();
        click(&d, tabPoint(Page::Macro));
        newMacro("m");
        click(&d, controlPoint(keyid::MacroRecord));
        pressKey(&d, KEY_A);
        settle();
        click(&d, QPoint(290, 340));
        ASSERT_EQ(d.editor().macroRecord().count(), 3);

        std::vector<std::string> items, leftItems;
        d.setMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* leftClick = nullptr;
            for (QAction* a : menu.actions())
                items.push_back(a->text().toStdString());
            if (QMenu* left = menu.actions().front()->menu()) {
                for (QAction* a : left->actions())
                    leftItems.push_back(a->text().toStdString());
                leftClick = left->actions().at(2);
            }
            return leftClick;
        });
        testing::sendMouse(&d, QEvent::MouseButtonPress, controlPoint(241), Qt::RightButton, Qt::RightButton);
        testing::sendMouse(&d, QEvent::MouseButtonRelease, controlPoint(241), Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(leftItems, c.leftItems);
        // Click before the first event, without automatic interval: name, delay, name, delay.
        EXPECT_EQ(d.editor().macroRecord().count(), 7);
        EXPECT_EQ(d.editor().macroRecord().item(0), functionCatalogue().codeDisplayName(130));
        EXPECT_EQ(rowText(d, 242), "<0 ms>");
    }

    // Another language has no menu texts: no menu at all.
    language = "fr-FR";
    dlg.reset();
    KeySettingsWindow& d = dialog();
    click(&d, tabPoint(Page::Macro));
    click(&d, controlPoint(keyid::MacroNew));
    typeKey(d.lineEdit(keyid::RenameEdit), Qt::Key_Return);
    click(&d, controlPoint(keyid::MacroRecord));
    pressKey(&d, KEY_A);
    settle();
    click(&d, QPoint(290, 340));
    bool shown = false;
    d.setMenuRunner([&](QMenu&, const QPoint&) -> QAction* {
        shown = true;
        return nullptr;
    });
    testing::sendMouse(&d, QEvent::MouseButtonPress, controlPoint(241), Qt::RightButton, Qt::RightButton);
    testing::sendMouse(&d, QEvent::MouseButtonRelease, controlPoint(241), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace zelvik

#include "model/texts.h"
#include "ui/skin/ui_text.h"

#include <QAccessible>

namespace zelvik {
namespace {

void keyWithModifiers(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
}

// The pages are page tabs named in the window's language; Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown
// and Ctrl+PageUp change the page; Tab and the arrows reach a function, Space chooses it and Enter
// on OK stores it: the whole window works from the keyboard.
TEST_F(KeySettingsWindowTest, PagesAndControlsFromTheKeyboardAlone) {
    for (const char* lang : {"zh-CN", "en-US"}) {
        language = lang;
        dlg.reset();
        KeySettingsWindow& d = dialog();
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&d);
        QStringList tabs;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* child = tree->child(i);
            if (child->role() == QAccessible::PageTab) tabs << child->text(QAccessible::Name);
        }
        QStringList expected;
        for (const BilingualText& page : texts::keySettings::kPages) expected << toQString(page.in(language));
        EXPECT_EQ(tabs, expected) << lang;
    }
    KeySettingsWindow& d = dialog();
    keyWithModifiers(&d, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.editor().page(), Page::Macro);
    keyWithModifiers(&d, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(d.editor().page(), Page::Emulation);
    keyWithModifiers(&d, Qt::Key_PageUp, Qt::ControlModifier);
    keyWithModifiers(&d, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(d.editor().page(), Page::SingleOrCombo);
    keyWithModifiers(&d, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.editor().page(), Page::Power) << "round from the first page to the last";
    keyWithModifiers(&d, Qt::Key_Tab, Qt::ControlModifier);
    keyWithModifiers(&d, Qt::Key_Tab, Qt::ControlModifier);
    keyWithModifiers(&d, Qt::Key_Tab, Qt::ControlModifier);
    keyWithModifiers(&d, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(d.editor().page(), Page::Multimedia);

    // Tab to the page's functions, one to the right, Space chooses it.
    const auto focusedId = [&d] { return d.focusedIndex() < 0 ? -1 : d.elements()[static_cast<size_t>(d.focusedIndex())].id; };
    for (int i = 0; i < 40 && !(focusedId() > 400 && focusedId() < 500); ++i) keyWithModifiers(&d, Qt::Key_Tab, {});
    ASSERT_GT(focusedId(), 400) << "Tab reaches the multimedia functions";
    keyWithModifiers(&d, Qt::Key_Right, {});
    const int chosen = focusedId();
    keyWithModifiers(&d, Qt::Key_Space, {});
    EXPECT_EQ(d.editor().selectedCode(Page::Multimedia), d.elementById(chosen)->code);
    // Tab round to OK, then Enter.
    for (int i = 0; i < 40 && focusedId() != keyid::Ok; ++i) keyWithModifiers(&d, Qt::Key_Tab, {});
    ASSERT_EQ(focusedId(), keyid::Ok);
    keyWithModifiers(&d, Qt::Key_Return, {});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(model.keys[30][0].kind, KindMultimedia);
    EXPECT_EQ(model.keys[30][0].code, d.elementById(chosen)->code);
}

} // namespace
} // namespace zelvik

namespace zelvik {
namespace {

// The Clear of one key has its own words, on its caption and for screen readers, apart from the main
// window's Clear of everything.
TEST_F(KeySettingsWindowTest, ClearOnOneKeyIsNamedApartFromClearingEverything) {
    for (const char* lang : {"zh-CN", "en-US"}) {
        language = lang;
        dlg.reset();
        KeySettingsWindow& d = dialog();
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&d);
        ASSERT_NE(tree, nullptr);
        QStringList names;
        for (int i = 0; i < tree->childCount(); ++i) names << tree->child(i)->text(QAccessible::Name);
        EXPECT_TRUE(names.contains(toQString(texts::keySettings::kClearKey.in(language)))) << lang;
        EXPECT_FALSE(names.contains(toQString(texts::kClear.in(language)))) << lang;
        EXPECT_NE(texts::keySettings::kClearKey.in(language), texts::kClear.in(language));
    }
}

} // namespace
} // namespace zelvik
