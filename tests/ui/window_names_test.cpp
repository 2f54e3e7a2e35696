/*
 * Opens the program's windows in Chinese and English and checks their titles and what they expose
 * through QAccessible: names, roles and checked states. `showing` takes a snapshot of a window's
 * accessible children, `shownNamed` looks a name up in it, and `expectTrueNames` applies the
 * naming rules to it, using the captions `otherPagesLabels` forbids on a key settings page. A
 * snapshot holds raw interface pointers into its window, so the window has to outlive it, and it
 * has to be taken again after a page switch. Windows are started with `begin` or `initDialog`
 * before they are inspected.
 */
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "ui/dialogs/backlight_window.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/dialog_services.h"
#include "ui_test_support.h"

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace zelvik {
namespace {

using testing::FakeSession;

// Each window is titled with its own name in the language it opens in, so task lists and window
// managers can tell them apart.
TEST(WindowNamesTest, EveryDialogIsTitledWithItsOwnNameInItsLanguage) {
    Configuration model;
    ConfigurationViews views;
    FakeSession session;
    session.holdDone = true;
    // One row per language, with the title expected of each window. The texts are UTF-8, so they
    // are compared through `QString::fromUtf8`.
    struct Case {
        const char* language;
        const char* backlight;
        const char* firmware;
        const char* progress;
    } cases[] = {{"zh-CN", "背光设置面板", "键盘固件升级", "读写进度"},
                 {"en-US", "BackLight Settings", "Firmware Update", "Progress"}};
    for (const Case& c : cases) {
        BacklightWindow backlight(model, session, DialogServices{}, c.language);
        backlight.begin();
        EXPECT_EQ(backlight.windowTitle(), QString::fromUtf8(c.backlight));
        FirmwareWindow firmware(model, views, session, DialogServices{}, c.language);
        firmware.begin();
        EXPECT_EQ(firmware.windowTitle(), QString::fromUtf8(c.firmware));
        ProgressDialog progress(model, session, c.language);
        progress.setJob(testing::kWriteKeys);
        ASSERT_TRUE(progress.begin());
        EXPECT_EQ(progress.windowTitle(), QString::fromUtf8(c.progress));
    }
}

// The standard message box and the question about saving carry the program's name.
TEST(WindowNamesTest, MessageBoxesAreTitledWithTheProgramsName) {
    const DialogServices services = DialogServices::standard();
    QStringList titles;
    // Has to be called before the box opens: the call that shows the box does not return until the
    // box is closed. The zero timer fires inside the box's own event loop, when the box is the
    // active modal widget. Queued afterwards, it would come too late and the test would hang.
    auto closeNextBox = [&titles] {
        QTimer::singleShot(0, [&titles] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titles << box->windowTitle();
            // Closes the box as Escape would, which the save question below is expected to report
            // as Cancel.
            box->reject();
        });
    };
    closeNextBox();
    services.message(nullptr, "OK!");
    closeNextBox();
    EXPECT_EQ(services.offerSave(nullptr, "?", kLanguageEnglish), SaveOffer::Cancel);
    // Two entries in this order show that each timer met its own box; a box that was missed would
    // leave the list short.
    EXPECT_EQ(titles, (QStringList{"Zelvik", "Zelvik"}));
}

} // namespace
} // namespace zelvik

#include "forms/window_tables.h"
#include "ui/dialogs/key_settings_window.h"
#include "ui/main/main_window.h"
#include "ui/skin/ui_text.h"

#include <QAccessible>
#include <QRegularExpression>

#include <functional>
#include <set>

namespace zelvik {
namespace {

// What assistive technology finds showing in a window now: its elements and child widgets.
struct Shown {
    QString name;
    QAccessible::Role role;
    bool checked; // or selected, as a list row or the tab of the page shown
    // Borrowed, not freed here; used by the tests while the window it came from is still alive.
    QAccessibleInterface* object;
};
// Goes one level deep, over the direct children in tree order, and reads each state once at the
// time of the call. A window without an accessible interface gives an empty vector.
std::vector<Shown> showing(QWidget* w) {
    std::vector<Shown> out;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w);
    for (int i = 0; tree && i < tree->childCount(); ++i) {
        QAccessibleInterface* child = tree->child(i);
        if (!child || child->state().invisible) continue;
        const QAccessible::State state = child->state();
        // Buttons report `checked` while tabs and list rows report `selected`; merging the two
        // lets one expectation cover both.
        out.push_back({child->text(QAccessible::Name), child->role(), state.checked || state.selected, child});
    }
    return out;
}
// Matches the whole name, case included, and returns the first hit or nullptr. The pointer leads
// into the caller's vector, which must stay alive and unchanged while it is used.
const Shown* shownNamed(const std::vector<Shown>& shown, const QString& name) {
    for (const Shown& s : shown) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// The captions the key settings table draws only on pages other than `page`.
std::set<QString> otherPagesLabels(int page, std::string_view language) {
    std::set<QString> own, other;
    for (const tables::ElementEntry& e : tables::keySettingsElements()) {
        // Labels with no text in this language are skipped, since an empty caption could not be
        // told from a missing name.
        if (e.kind != tables::ElementKind::Label || e.caption.in(language).empty()) continue;
        (tables::isOnKeySettingsPage(e.id, page) ? own : other).insert(toQString(e.caption.in(language)));
    }
    // A caption drawn on this page too is not foreign. For example, a text on pages 1 and 3 lands
    // in both sets when `page` is 1, and is erased from `other` here.
    for (const QString& text : own) other.erase(text);
    return other;
}

// The faults a name can have where it is shown: none at all, one another control there has (list
// rows hold what the user typed or recorded, which may repeat), another page's caption, and in
// English full-width punctuation or a word said twice.
void expectTrueNames(const std::vector<Shown>& shown, const std::set<QString>& foreign, std::string_view language) {
    std::set<QString> seen;
    // Covers CJK punctuation such as U+3001 and the full-width forms up to U+FF65. Being static,
    // both patterns are built once and reused by later calls.
    static const QRegularExpression fullWidth("[\u3000-\u303F\uFF00-\uFF65]");
    // Finds a whole word repeated after one space, in any case: "Stop stop" matches, while "key
    // keyboard" does not, because the closing \b needs the second word to end there.
    static const QRegularExpression doubled("\\b(\\w+) \\1\\b", QRegularExpression::CaseInsensitiveOption);
    for (const Shown& s : shown) {
        // Trimmed first, so a name made of spaces counts as no name.
        EXPECT_FALSE(s.name.trimmed().isEmpty()) << "an unnamed " << s.role;
        // Comes after the empty check, so list rows still need a name but are let off the rules
        // below.
        if (s.role == QAccessible::ListItem) continue;
        // `insert` returns false in `second` when the name was already there, which makes the
        // second control of a pair the one reported.
        EXPECT_TRUE(seen.insert(s.name).second) << "two controls named " << s.name.toStdString();
        // Windows without pages pass an empty set, so this holds for them at once.
        EXPECT_EQ(foreign.count(s.name), 0u) << s.name.toStdString() << " is another page's caption";
        // Chinese names may hold full-width punctuation, as the colon in "请输入一个单键：A" does, so the
        // last two rules are kept to English.
        if (language != kLanguageEnglish) continue;
        EXPECT_FALSE(fullWidth.match(s.name).hasMatch()) << s.name.toStdString();
        EXPECT_FALSE(doubled.match(s.name).hasMatch()) << s.name.toStdString();
    }
}

// Every window, and every page of the key settings, as assistive technology sees it in both
// languages: every control named by its own words, no two alike, none by another page's caption.
TEST(WindowNamesTest, EveryShownControlOfEveryWindowHasATrueNameOfItsOwn) {
    Configuration model;
    ConfigurationViews views;
    FakeSession session;
    session.holdDone = true;
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        MainWindow main(session, DialogServices{}, language);
        ASSERT_TRUE(main.initDialog());
        {
            // The expectations fail inside the shared helper, whose line does not tell which
            // window was examined; the traces add the language and the window to the message.
            SCOPED_TRACE("main window");
            expectTrueNames(showing(&main), {}, language);
        }
        BacklightWindow backlight(model, session, DialogServices{}, language);
        backlight.begin();
        {
            SCOPED_TRACE("backlight");
            expectTrueNames(showing(&backlight), {}, language);
        }
        FirmwareWindow firmware(model, views, session, DialogServices{}, language);
        firmware.begin();
        {
            SCOPED_TRACE("firmware");
            expectTrueNames(showing(&firmware), {}, language);
        }
        ProgressDialog progress(model, session, language);
        progress.setJob(testing::kWriteKeys);
        ASSERT_TRUE(progress.begin());
        {
            SCOPED_TRACE("progress");
            expectTrueNames(showing(&progress), {}, language);
        }
        // Opens on key 30 of layer 0.
        KeySettingsWindow keys(model, views, {30, 0}, language, DialogServices{});
        keys.begin();
        // Qt reports child widgets as invisible until their window is shown, and `showing` would
        // then leave them out.
        keys.show();
        // Tabs are numbered from 1, so the last page is included in the loop.
        for (int tab = 1; tab <= tables::kKeySettingsPageCount; ++tab) {
            SCOPED_TRACE(::testing::Message() << "key settings page " << tab);
            const SkinElement* page = keys.elementById(keyid::tab(tab));
            // Asserted because the next statement does pointer arithmetic on the result.
            ASSERT_NE(page, nullptr);
            // `pressElement` takes an index, while `elementById` returns a pointer into the same
            // array. Subtracting the array's start converts one to the other: the third element
            // gives 2.
            keys.pressElement(static_cast<int>(page - keys.elements().data()));
            expectTrueNames(showing(&keys), otherPagesLabels(tab, language), language);
        }
    }
}

// What assistive technology is told a control is: radio buttons for the option pair, a window for
// the main window, the keys of the drawing in words, Close for every close button.
TEST(WindowNamesTest, RolesAndNamesSayWhatEachControlIs) {
    Configuration model;
    ConfigurationViews views;
    FakeSession session;
    session.holdDone = true;
    struct Case {
        const char* window; // "main", "backlight", "firmware", "progress" or "keys" with its page
        // Tab number from 1 for "keys"; for the other windows it is 0 and appears just in the
        // trace.
        int page;
        const char* language;
        const char* name;
        QAccessible::Role role;
        bool checked;
    } cases[] = {
        {"main", 0, "en-US", "Left Shift", QAccessible::Button, false},
        {"main", 0, "en-US", "Right Shift", QAccessible::Button, false},
        {"main", 0, "en-US", "Left Ctrl", QAccessible::Button, false},
        {"main", 0, "en-US", "Right Alt", QAccessible::Button, false},
        {"main", 0, "en-US", "Grave accent and tilde", QAccessible::Button, false},
        {"main", 0, "en-US", "Comma and less than", QAccessible::Button, false},
        {"main", 0, "en-US", "Slash and question mark", QAccessible::Button, false},
        {"main", 0, "zh-CN", "右 Ctrl", QAccessible::Button, false},
        {"main", 0, "zh-CN", "斜杠和问号", QAccessible::Button, false},
        {"main", 0, "en-US", "Close", QAccessible::Button, false},
        {"main", 0, "zh-CN", "关闭", QAccessible::Button, false},
        {"main", 0, "en-US", "LevelUp / LevelDn", QAccessible::CheckBox, false},
        {"backlight", 0, "en-US", "Close", QAccessible::Button, false},
        {"backlight", 0, "zh-CN", "关闭", QAccessible::Button, false},
        {"backlight", 0, "en-US", "Area 2", QAccessible::Button, false},
        {"firmware", 0, "en-US", "Close", QAccessible::Button, false},
        {"firmware", 0, "en-US", "Open a backup…", QAccessible::Link, false},
        {"firmware", 0, "zh-CN", "打开备份…", QAccessible::Link, false},
        {"firmware", 0, "zh-CN", "进度", QAccessible::ProgressBar, false},
        {"progress", 0, "zh-CN", "关闭", QAccessible::Button, false},
        {"progress", 0, "en-US", "Progress", QAccessible::ProgressBar, false},
        {"keys", 1, "en-US", "Close", QAccessible::Button, false},
        {"keys", 1, "en-US", "Uniques", QAccessible::RadioButton, true},
        {"keys", 1, "en-US", "Combo", QAccessible::RadioButton, false},
        {"keys", 1, "zh-CN", "单键", QAccessible::RadioButton, true},
        {"keys", 1, "zh-CN", "组合键", QAccessible::RadioButton, false},
        {"keys", 1, "en-US", "Record key", QAccessible::Button, false},
        {"keys", 1, "en-US", "Record combination", QAccessible::Button, false},
        {"keys", 1, "zh-CN", "开始录制单键", QAccessible::Button, false},
        {"keys", 1, "en-US", "Press a key: none", QAccessible::Button, false},
        {"keys", 1, "en-US", "Uni/Combo", QAccessible::PageTab, true},
        {"keys", 2, "en-US", "Interval", QAccessible::CheckBox, false},
        {"keys", 2, "en-US", "Record macro", QAccessible::Button, false},
        {"keys", 3, "en-US", "Record emulation", QAccessible::Button, false},
        {"keys", 4, "zh-CN", "停止", QAccessible::Button, false},
        {"keys", 4, "zh-CN", "停止加载", QAccessible::Button, false},
        {"keys", 5, "en-US", "Move Left", QAccessible::Button, false},
        {"keys", 5, "en-US", "Left Double Click", QAccessible::Button, false},
        {"keys", 7, "en-US", "Wake", QAccessible::Button, false},
    };
    // Each row opens a window of its own, so a page chosen for one row does not carry over to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window << " " << c.page << " " << c.language << " " << c.name);
        // Declared outside the branches so that the window lives on while its snapshot is examined
        // below.
        std::unique_ptr<SkinWindow> w;
        // A std::string, so that == compares the text and not the addresses of two literals.
        const std::string window = c.window;
        if (window == "main") {
            // Kept under its concrete type until it has been started, then moved into the base
            // pointer; the other branches do the same.
            auto main = std::make_unique<MainWindow>(session, DialogServices{}, c.language);
            ASSERT_TRUE(main->initDialog());
            w = std::move(main);
        } else if (window == "backlight") {
            auto backlight = std::make_unique<BacklightWindow>(model, session, DialogServices{}, c.language);
            backlight->begin();
            w = std::move(backlight);
        } else if (window == "firmware") {
            auto firmware = std::make_unique<FirmwareWindow>(model, views, session, DialogServices{}, c.language);
            firmware->begin();
            w = std::move(firmware);
        } else if (window == "progress") {
            auto progress = std::make_unique<ProgressDialog>(model, session, c.language);
            progress->setJob(testing::kWriteKeys);
            ASSERT_TRUE(progress->begin());
            w = std::move(progress);
        } else {
            // The type `KeyOnLayer` is spelled out because `make_unique` cannot deduce a braced
            // list.
            auto keys = std::make_unique<KeySettingsWindow>(model, views, KeyOnLayer{30, 0}, c.language,
                                                            DialogServices{});
            keys->begin();
            const SkinElement* tab = keys->elementById(keyid::tab(c.page));
            keys->pressElement(static_cast<int>(tab - keys->elements().data()));
            w = std::move(keys);
        }
        const std::vector<Shown> shown = showing(w.get());
        const Shown* s = shownNamed(shown, QString::fromUtf8(c.name));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->role, c.role);
        EXPECT_EQ(s->checked, c.checked);
        // Asks the window itself, not one of its children: the main window must answer Window and
        // the others Dialog.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.get())->role(),
                  window == "main" ? QAccessible::Window : QAccessible::Dialog);
    }
}

// Pressed by its name, a control does what its name says.
TEST(WindowNamesTest, AControlPressedByItsNameDoesWhatItsNameSays) {
    Configuration model;
    ConfigurationViews views;
    struct Case {
        int page;
        const char* name;
        // The page whose selection the editor is asked for after the press.
        KeySettingsPage chosenOn;
        int code; // the code chosen
    } cases[] = {
        {5, "Move Left", KeySettingsPage::Mouse, 126},   {5, "Left Double Click", KeySettingsPage::Mouse, 199},
        {4, "Play/Pause", KeySettingsPage::Multimedia, 111}, {4, "WWW Stop", KeySettingsPage::Multimedia, 123},
        {6, "Win Lock", KeySettingsPage::Function, 153}, {7, "Sleep", KeySettingsPage::Power, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeySettingsWindow keys(model, views, {30, 0}, "en-US", DialogServices{});
        keys.begin();
        const SkinElement* tab = keys.elementById(keyid::tab(c.page));
        keys.pressElement(static_cast<int>(tab - keys.elements().data()));
        const std::vector<Shown> shown = showing(&keys);
        const Shown* s = shownNamed(shown, QString::fromUtf8(c.name));
        ASSERT_NE(s, nullptr);
        // Qt returns null here for an object that offers no actions, and the next line
        // dereferences it.
        ASSERT_NE(s->object->actionInterface(), nullptr);
        // Goes through the accessibility action, as a screen reader would, without any mouse
        // event.
        s->object->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Lets work queued by the press run before the editor is asked.
        QApplication::processEvents();
        EXPECT_EQ(keys.editor().selectedCode(c.chosenOn), c.code);
        // Reads the state again from the live object; `s->checked` still holds the value from
        // before the press.
        EXPECT_TRUE(s->object->state().checked) << "checked once chosen";
    }
}

// A Record button is named Stop while it records, in both languages; the capture field says the
// key it holds.
TEST(WindowNamesTest, RecordIsStopWhileItRecordsAndTheCaptureFieldSaysItsKey) {
    Configuration model;
    ConfigurationViews views;
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        const bool english = std::string_view(language) == kLanguageEnglish;
        KeySettingsWindow keys(model, views, {30, 0}, language, DialogServices{});
        keys.begin();
        keys.show();
        // Looks the element up and asks for its name at each call, so the answer follows the
        // current recording state. The id must exist in this window, as the result is dereferenced
        // directly.
        const auto nameOf = [&keys](int id) {
            const SkinElement* e = keys.elementById(id);
            return keys.accessOf(*e).name;
        };
        const QString recordKey = english ? "Record key" : "开始录制单键";
        EXPECT_EQ(nameOf(keyid::SingleRecord), recordKey);
        keys.pressElement(static_cast<int>(keys.elementById(keyid::SingleKeyArea) - keys.elements().data()));
        // Asserted because the names expected below depend on a capture being under way.
        ASSERT_EQ(keys.editor().recording(), KeySettingsEditor::Recording::SingleKey)
            << "the capture field pressed starts the capture";
        EXPECT_EQ(nameOf(keyid::SingleRecord), toQString(texts::kStopRecording.in(language)));
        // Just the button of the running recording changes; the combination's button keeps its own
        // name.
        EXPECT_EQ(nameOf(keyid::ComboRecord), english ? "Record combination" : "开始录制组合键");
        // The native scan code passed is 30 + 8 = 38: X11 keycodes lie 8 above the Linux input
        // codes, where A is 30. The native virtual key and modifiers are left at 0.
        QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 30 + 8, 0, 0, "a");
        QApplication::sendEvent(&keys, &a);
        QKeyEvent aUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 30 + 8, 0, 0, "a");
        QApplication::sendEvent(&keys, &aUp);
        QApplication::processEvents();
        // The same button that started out as Record now acts as Stop, so this press must end the
        // recording and bring its first name back.
        keys.pressElement(static_cast<int>(keys.elementById(keyid::SingleRecord) - keys.elements().data()));
        EXPECT_EQ(keys.editor().recording(), KeySettingsEditor::Recording::None) << "Stop pressed stops";
        EXPECT_EQ(nameOf(keyid::SingleRecord), recordKey);
        // The captured key stays in the field's name after the recording has ended; an empty field
        // reads "Press a key: none", as the roles test expects.
        EXPECT_EQ(nameOf(keyid::SingleKeyArea), english ? "Press a key: A" : "请输入一个单键：A");
    }
}

} // namespace
} // namespace zelvik
