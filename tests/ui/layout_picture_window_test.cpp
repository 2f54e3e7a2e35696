// The picture of the layout from the main window: the More button's menu, Ctrl+P, and the window
// that shows the pages, exports them (SVG, PNG, PDF) and prints them, with its choices kept.
#include "forms/window_tables.h"
#include "model/texts.h"
#include "res/layout_picture.h"
#include "settings/settings_file.h"
#include "tests/model/model_test_support.h"
#include "ui/dialogs/layout_picture_window.h"
#include "ui/main/main_window.h"
#include "ui/skin/focus_mark.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace zelvik {
namespace {

using testing::FakeSession;

// The cell's other fields stay untouched, which is enough for the multimedia and power keys used
// below.
void single(Configuration& model, int slot, int layer, AssignmentKind kind, int32_t code) {
    model.keys[slot][layer].kind = kind;
    model.keys[slot][layer].code = code;
}

// Delivers press and release straight to the widget and returns when both are handled, so neither
// an active window nor the keyboard focus is needed.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

// One call of the layoutPicture service as the test received it. The language is copied into a
// string, since the view handed over need not outlive the call.
struct Opened {
    PictureCommand command;
    QString title;
    std::string language;
};

TEST(PictureFromTheMainWindow, TheMoreMenuAndCtrlP) {
    FakeSession session;
    DialogServices services;
    std::vector<Opened> opened;
    // Stands in for the picture window: it records the call and shows nothing.
    services.layoutPicture = [&](QWidget*, const Configuration&, const QString& title, PictureCommand command,
                                 std::string_view language) { opened.push_back({command, title, std::string(language)}); };
    Configuration file;
    // Whatever path is asked for, the load gives the configuration in `file` and an empty result,
    // which counts as success. `file` is captured by reference, so what the test puts into it
    // later is what gets loaded.
    services.loadSettings = [&](Configuration& m, ConfigurationViews&, const std::string&) {
        m = file;
        return SettingsFileResult{};
    };
    MainWindow w(session, services, std::string(kLanguageEnglish));
    ASSERT_TRUE(w.initDialog());
    w.show();

    // A button that opens a menu, named, reached with Tab after the language button.
    const SkinElement* more = w.elementById(tables::mainid::More);
    // The element is dereferenced next, so a missing one has to end the test here.
    ASSERT_NE(more, nullptr);
    const SkinWindow::ElementAccess access = w.accessOf(*more);
    EXPECT_EQ(access.name, "More");
    EXPECT_EQ(access.role, QAccessible::ButtonMenu);
    // Focus is set and read by position in the element list, while the tables name elements by id;
    // this turns an id into its position, or -1 when there is none.
    const auto indexOf = [&](int id) {
        for (size_t i = 0; i < w.elements().size(); ++i) {
            if (w.elements()[i].id == id) return static_cast<int>(i);
        }
        return -1;
    };
    w.focusElement(indexOf(tables::mainid::Language));
    pressKey(&w, Qt::Key_Tab);
    EXPECT_EQ(w.focusedIndex(), indexOf(tables::mainid::More));

    // Enter on it shows the menu with its first command chosen; its commands open the picture.
    pressKey(&w, Qt::Key_Return);
    // The menu may not be up yet when the key event returns, so the test waits for it.
    ASSERT_TRUE(testing::waitFor([&] { return w.moreMenu()->isVisible(); }));
    // An ASSERT, because the lines below index into the actions.
    ASSERT_EQ(w.moreMenu()->actions().size(), 7); // then the two comparisons and the keyboard layout, each after a separator
    EXPECT_EQ(w.moreMenu()->activeAction(), w.moreMenu()->actions()[0]);
    EXPECT_EQ(w.moreMenu()->actions()[0]->text(), "Export picture…");
    EXPECT_EQ(w.moreMenu()->actions()[1]->text(), "Print…");
    EXPECT_EQ(w.moreMenu()->actions()[1]->shortcut(), QKeySequence(QKeySequence::Print));
    // Triggering runs the command without closing the menu, so the menu is hidden by hand before
    // the window gets further input.
    w.moreMenu()->actions()[0]->trigger();
    w.moreMenu()->hide();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].command, PictureCommand::Export);
    // No file has been opened yet, so there is no name for a title.
    EXPECT_EQ(opened[0].title, "");
    EXPECT_EQ(opened[0].language, kLanguageEnglish);

    // Ctrl+P prints, titled with the file last opened; in the language shown.
    single(file, 2, 0, KindMultimedia, 111);
    // The path need not exist, since the load is replaced above. The title keeps its last part:
    // "/somewhere/mine.pro" gives "mine.pro".
    ASSERT_TRUE(w.openSettingsFile("/somewhere/mine.pro"));
    // Clicks the middle of the language button, which switches the window to Chinese; the command
    // and the menu below have to follow.
    testing::click(&w, [&] {
        const KeyRect r = w.elementById(tables::mainid::Language)->rect;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }());
    pressKey(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].command, PictureCommand::Print);
    EXPECT_EQ(opened[1].title, "mine.pro");
    EXPECT_EQ(opened[1].language, kLanguageChinese);
    w.showMoreMenu();
    ASSERT_TRUE(testing::waitFor([&] { return w.moreMenu()->isVisible(); }));
    // The menu was first shown in English, so its texts have to be renewed after the switch.
    EXPECT_EQ(w.moreMenu()->actions()[0]->text(), "导出图片…");
    EXPECT_EQ(w.moreMenu()->accessibleName(), "更多");
    w.moreMenu()->hide();
}

// The window on a configuration of one assigned key per layer, its choices in a store of its own.
class PictureWindowTest : public ::testing::Test {
protected:
    // The services are replaced by ones that record what they are asked and answer from the
    // fixture's fields, so no dialog waits for a user.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        single(model, 2, 0, KindMultimedia, 111);
        single(model, 3, 1, KindPower, 77);
        // The macro's steps are what bring a legend page. The second layer holds a power key alone
        // and needs none, which the page counts in the tests rely on.
        test::assignSequence(model, 4, 0, KindMacro, {"A Down", "<20 ms>", "A UP"});
        // The preferences file lies in the temporary folder, so the tests neither read nor change
        // the user's own choices.
        services.preferences = std::make_shared<Preferences>(dir.filePath("zelvik.conf"));
        // Any message other than a warning fails the test at once; the text is kept for the tests
        // to look at.
        services.report = [this](QWidget*, MessageKind kind, const QString& title, const QString& text) {
            reports.push_back(title + ": " + text);
            EXPECT_EQ(kind, MessageKind::Warning);
        };
        // An empty `chosen` plays the cancelled dialog.
        services.choosePictureFile = [this](QWidget*, const QString& folder, const QString& name, std::string_view) {
            asked.push_back({folder, name});
            return chosen;
        };
        // The printer is turned to a PDF file before the answer is given, even for a refusal. A
        // missing file then shows that nothing was printed, not that the output went elsewhere.
        services.askPrint = [this](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("printed.pdf"));
            return printAnswer;
        };
    }

    std::unique_ptr<LayoutPictureWindow> open(PictureCommand command, std::string_view language = kLanguageEnglish) {
        auto w = std::make_unique<LayoutPictureWindow>(model, "mine.pro", services, std::string(language), command);
        w->show();
        return w;
    }

    // Declared first and so destroyed last, after the services whose preferences lie in it.
    QTemporaryDir dir;
    Configuration model;
    DialogServices services;
    QStringList reports;
    std::vector<std::pair<QString, QString>> asked;
    QString chosen;
    bool printAnswer = true;
};

TEST_F(PictureWindowTest, OpensOnTheCommandsButtonWithNamedChoices) {
    auto w = open(PictureCommand::Export);
    EXPECT_EQ(w->windowTitle(), "Picture of the layout");
    EXPECT_TRUE(w->exportButton()->isDefault());
    // The focus arrives with the window's activation, which takes a turn of the event loop.
    EXPECT_TRUE(testing::waitFor([&] { return w->focusWidget() == w->exportButton(); }));
    EXPECT_EQ(w->layerChoice()->accessibleName(), "Layers");
    EXPECT_EQ(w->lookChoice()->accessibleName(), "Look");
    EXPECT_EQ(w->paperChoice()->accessibleName(), "Paper");
    EXPECT_EQ(w->scaleChoice()->accessibleName(), "PNG scale");
    EXPECT_EQ(w->layerChoice()->itemText(2), "LevelDn");
    EXPECT_EQ(w->pageCount(), 3) << "two layers and the legend of the macro";

    auto zh = open(PictureCommand::Print, kLanguageChinese);
    EXPECT_EQ(zh->windowTitle(), "键盘布局图");
    // The default button follows the command the window was opened with, which is why the export
    // button has to give it up here.
    EXPECT_TRUE(zh->printButton()->isDefault());
    EXPECT_FALSE(zh->exportButton()->isDefault());
    EXPECT_EQ(zh->printButton()->text(), "打印…");
    EXPECT_EQ(zh->layerChoice()->accessibleName(), "层");
}

TEST_F(PictureWindowTest, ChoicesRedrawAndAreKept) {
    {
        // The window lives in a block of its own, so it is closed and gone before the preferences
        // are read.
        auto w = open(PictureCommand::Print);
        w->layerChoice()->setCurrentIndex(2); // LevelDn alone: no macro, no legend
        EXPECT_EQ(w->pageCount(), 1);
        EXPECT_EQ(w->picture().legendEntries(), 0);
        w->lookChoice()->setCurrentIndex(1);
        w->paperChoice()->setCurrentIndex(1);
        w->scaleChoice()->setValue(3);
    }
    const PictureChoices kept = services.preferences->pictureChoices();
    // The second entry of the look list is dark and that of the paper list is Letter; the layer is
    // kept as the list's index.
    EXPECT_EQ(kept, (PictureChoices{.layer = 2, .dark = true, .letter = true, .pngScale = 3}));
    // Opened for the other command on purpose: the choices are shared by both.
    auto again = open(PictureCommand::Export);
    EXPECT_EQ(again->layerChoice()->currentIndex(), 2);
    EXPECT_EQ(again->lookChoice()->currentIndex(), 1);
    EXPECT_EQ(again->paperChoice()->currentIndex(), 1);
    EXPECT_EQ(again->scaleChoice()->value(), 3);
}

TEST_F(PictureWindowTest, ExportsInTheFormatTheNameAsksForAndRemembersTheFolder) {
    auto w = open(PictureCommand::Export);
    // A cancelled dialog makes exportPicture return false, without a report, though the dialog was
    // asked.
    chosen.clear(); // cancelled
    EXPECT_FALSE(w->exportPicture());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "") << "no picture exported yet";
    // The proposed name is that of the settings file with its suffix replaced: "mine.pro" becomes
    // "mine.pdf".
    EXPECT_EQ(asked[0].second, "mine.pdf");

    w->scaleChoice()->setValue(2);
    const struct {
        QString name;
        // The first bytes show which format was really written, whatever the file is called.
        QByteArray start;
    } files[] = {{"a.svg", "<?xml"}, {"a.png", "\x89PNG"}, {"a.pdf", "%PDF-"}, {"no-suffix", "%PDF-"}};
    for (const auto& f : files) {
        chosen = dir.filePath(f.name);
        ASSERT_TRUE(w->exportPicture()) << f.name.toStdString();
        // A name without a suffix is written as PDF and gets ".pdf" added; the status line has to
        // name the file as written.
        const QString written = f.name == "no-suffix" ? chosen + ".pdf" : chosen;
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        // Eight bytes are enough for the longest of the expected beginnings, which has five.
        EXPECT_TRUE(file.read(8).startsWith(f.start)) << f.name.toStdString();
        EXPECT_EQ(w->statusText(), "Picture exported: " + written);
    }
    // The scale of 2 chosen above reaches the PNG: its width is twice the picture's, rounded up.
    EXPECT_EQ(QImage(dir.filePath("a.png")).width(), static_cast<int>(std::ceil(w->picture().size().width() * 2)));
    // The last dialog was offered the folder of the export before it, where the first had none to
    // offer.
    EXPECT_EQ(asked.back().first, dir.path()) << "the folder of the last export";
    EXPECT_TRUE(reports.isEmpty());

    // The folder does not exist, so the write fails; the window has to return false and give one
    // report, with the dialog's title before the reason.
    chosen = "/nonexistent-folder/a.svg";
    EXPECT_FALSE(w->exportPicture());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Export the picture of the layout: Could not export the picture: ")) << reports[0].toStdString();
}

TEST_F(PictureWindowTest, PrintsThePagesAfterThePrintDialog) {
    auto w = open(PictureCommand::Print);
    // First the refusal, while no printed file exists yet; after a real print its absence could
    // not be checked.
    printAnswer = false;
    EXPECT_FALSE(w->print());
    EXPECT_FALSE(QFile::exists(dir.filePath("printed.pdf")));
    printAnswer = true;
    EXPECT_TRUE(w->print());
    EXPECT_EQ(w->statusText(), "Sent to the printer.");
    QFile printed(dir.filePath("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    // Without pdfinfo the page count is skipped and the rest of the test still counts.
    if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
        // The $ ends the match at the line's end, so 3 pages are not mistaken for 30.
        const std::string command = "pdfinfo '" + dir.filePath("printed.pdf").toStdString() + "' | grep -q '^Pages: *" +
                                    std::to_string(w->pageCount()) + "$'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "a page per layer and the legend's";
    }
}

// Qt's windows under the program's style: the focus mark as the skinned windows draw it. The style
// the tests had comes back afterwards.
class PictureWindowKeyboardTest : public PictureWindowTest {
protected:
    void SetUp() override {
        PictureWindowTest::SetUp();
        // QApplication deletes the old style when a new one is set, so a pointer to it would
        // dangle; its name is kept and the style created anew in TearDown.
        styleBefore = QApplication::style()->name();
        // QApplication takes ownership of the new style.
        QApplication::setStyle(new FocusMarkStyle());
        marks = std::make_unique<FocusMarks>();
    }
    void TearDown() override {
        // The marks go first, while the style they were made under is still in place.
        marks.reset();
        QApplication::setStyle(QStyleFactory::create(styleBefore));
    }

    // A key as the display delivers it: to the window, which hands it to its focused control.
    static void key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // windowHandle() is null until the window has a native one, so `w` has to be a top-level
        // window already shown.
        QApplication::sendEvent(w->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(w->windowHandle(), &release);
    }
    // Whether the ring runs along the line 3 pixels above `r` (its rounded ends left out): white
    // dashes with black between them, on any ground.
    static bool ringAbove(const QImage& shot, QRect r) {
        int white = 0, black = 0, length = 0;
        // Window coordinates are used as pixels of the image, which fits a device pixel ratio of
        // 1.
        for (int x = r.left() + 6; x < r.right() - 6; ++x, ++length) {
            const QColor c = shot.pixelColor(x, r.top() - 3);
            if (c.red() > 235 && c.green() > 235 && c.blue() > 235) ++white;
            if (c.red() < 20 && c.green() < 20 && c.blue() < 20) ++black;
        }
        // For a control 100 pixels wide, 87 are looked at: more than 29 have to be white and more
        // than 17 black. Asking for both colours keeps a plain white or plain black ground from
        // passing, and a control too narrow to give any pixels counts as having no ring.
        return white > length / 3 && black > length / 5;
    }
    // The window, shown and active, as the desktop gives it the keys.
    std::unique_ptr<LayoutPictureWindow> openActive(PictureCommand command, std::string_view language = kLanguageEnglish) {
        auto w = open(command, language);
        // Activated explicitly, since the focus checks need the application's active window and
        // show() alone need not make it so.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(testing::waitFor([&] { return w->isActiveWindow(); }));
        return w;
    }
    static QRect placeIn(const QWidget* w, const QWidget* control) {
        // Gives the place in the coordinates of `w`, the same as those of its grabbed image; `w`
        // has to be an ancestor of the control.
        return QRect(control->mapTo(w, QPoint(0, 0)), control->size());
    }

    QString styleBefore;
    std::unique_ptr<FocusMarks> marks;
    // Counts the calls of the print dialog in the test that replaces askPrint.
    int prints = 0;
};

// Enter presses the focused button (Print… prints in the window opened for export), and the default
// button while the focus is on no button; the focused control wears the white dashed ring, which the
// default button alone does not.
TEST_F(PictureWindowKeyboardTest, EnterPressesTheFocusedButtonWhichWearsTheRing) {
    printAnswer = false; // the print dialog cancelled: only whether it was asked counts
    // Replaces the fixture's answer before any window is opened: it counts the call and cancels,
    // so nothing is printed.
    services.askPrint = [this](QWidget*, QPrinter&) {
        ++prints;
        return false;
    };
    for (const std::string_view language : {kLanguageEnglish, kLanguageChinese}) {
        SCOPED_TRACE(language);
        // Both records start afresh for each language, so the counts below belong to one window.
        prints = 0;
        asked.clear();
        auto w = openActive(PictureCommand::Export, language);
        ASSERT_TRUE(testing::waitFor([&] { return QApplication::focusWidget() == w->exportButton(); }));
        key(w.get(), Qt::Key_Tab); // Print…
        ASSERT_EQ(w->focusWidget(), w->printButton());
        EXPECT_EQ(marks->markedWidget(), w->printButton());
        // One image serves both checks, so the ring on one button and its absence on the other are
        // seen at the same moment.
        const QImage shot = w->grab().toImage();
        EXPECT_TRUE(ringAbove(shot, placeIn(w.get(), w->printButton()))) << "the ring round Print…";
        EXPECT_FALSE(ringAbove(shot, placeIn(w.get(), w->exportButton()))) << "none round the default button";
        key(w.get(), Qt::Key_Return);
        EXPECT_EQ(prints, 1) << "Enter on Print… asks the print dialog";
        EXPECT_TRUE(asked.empty()) << "and exports nothing";

        // On a choice, Enter presses the button the window was opened for.
        w->layerChoice()->setFocus();
        ASSERT_TRUE(testing::waitFor([&] { return marks->markedWidget() == w->layerChoice(); }));
        EXPECT_TRUE(ringAbove(w->grab().toImage(), placeIn(w.get(), w->layerChoice())));
        key(w.get(), Qt::Key_Return);
        // `chosen` is still empty, so the export ends as cancelled after the dialog was asked, and
        // no file is written.
        EXPECT_EQ(asked.size(), 1u) << "Export picture… asks for a file";
        EXPECT_EQ(prints, 1);
    }
}

// The pages are a stop of the Tab order with the ring, named for screen readers, and scroll by the
// keyboard.
TEST_F(PictureWindowKeyboardTest, ThePagesTakeTheFocusWithTheRingAndScrollByTheKeyboard) {
    auto w = openActive(PictureCommand::Print);
    // The PNG scale is the stop before the pages, so one Tab leads to them.
    w->scaleChoice()->setFocus();
    key(w.get(), Qt::Key_Tab);
    QWidget* pages = w->focusWidget();
    ASSERT_NE(pages, nullptr);
    // The preview passes its focus to an inner widget, so the name, the ring and the keys concern
    // that widget and not the preview itself.
    EXPECT_EQ(w->preview()->focusProxy(), pages);
    EXPECT_EQ(pages->accessibleName(), "Preview");
    EXPECT_EQ(marks->markedWidget(), pages);
    EXPECT_TRUE(ringAbove(w->grab().toImage(), placeIn(w.get(), pages)));
    auto* view = qobject_cast<QGraphicsView*>(pages);
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    // Makes sure that there is more than one page step to scroll; otherwise the key checks below
    // would prove little.
    ASSERT_GT(bar->maximum(), bar->minimum() + bar->pageStep()) << "three pages do not fit";
    const int top = bar->value();
    key(w.get(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), top);
    key(w.get(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    key(w.get(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), bar->minimum());
    // The pages must not keep the Tab key to themselves, or the keyboard could not reach the
    // buttons after them.
    key(w.get(), Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), w->exportButton()) << "then the buttons";
}

} // namespace
} // namespace zelvik
