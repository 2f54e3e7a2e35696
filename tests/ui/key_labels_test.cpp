// The keys labelled as a keyboard layout types them: the choice in the main window's More menu, at
// once and after a restart, in the key's description, tooltip and key test, and in the picture of
// the layout; and the window that chooses a layout from the keyboard.
#include "model/texts.h"
#include "res/zelvik_res.h"
#include "ui/dialogs/keyboard_layout_window.h"
#include "ui/dialogs/layout_picture_window.h"
#include "ui/dialogs/preferences.h"
#include "ui/main/main_window.h"
#include "ui_test_support.h"

#include <QAction>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <optional>

namespace zelvik {
namespace {

QAccessibleInterface* accessibleChild(QWidget* w, const QString& name) {
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w);
    for (int i = 0; tree && i < tree->childCount(); ++i) {
        if (QAccessibleInterface* child = tree->child(i); child && child->text(QAccessible::Name) == name) return child;
    }
    return nullptr;
}

QPoint keyPoint(int slot) {
    const KeyRect r = KeyLayout::rect(slot);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void sendKey(QWidget* w, QEvent::Type type, Qt::Key key, int evdevCode, const QString& text = {}) {
    QKeyEvent event(type, key, Qt::NoModifier, static_cast<quint32>(evdevCode + 8), 0, 0, text);
    QApplication::sendEvent(w, &event);
}

void mouseMoveOver(QWidget& w, int slot) {
    testing::mouseMove(&w, QPoint(600, 140));
    testing::mouseMove(&w, keyPoint(slot));
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The main window with its choices kept in a store of its own; the layout window answers at once.
class KeyLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (LayoutList::load().empty()) GTEST_SKIP() << "no layout data (xkb-data) on this machine";
        ASSERT_TRUE(dir.isValid());
        services.preferences = std::make_shared<Preferences>(dir.filePath("zelvik.conf"));
        services.chooseKeyboardLayout = [this](QWidget*, const LayoutList& list, const std::string& current,
                                               const std::string& session, std::string_view) {
            offered.push_back(current);
            sessionName = session;
            listed = list.entries().size();
            return answer;
        };
        services.choosePictureFile = [this](QWidget*, const QString&, const QString&, std::string_view) {
            return dir.filePath("layout.svg");
        };
    }
    void TearDown() override {
        window.reset();
        res::setKeyCaps(KeyCaps()); // the other tests' caps
    }

    MainWindow& open() {
        window = std::make_unique<MainWindow>(session, services, std::string(kLanguageChinese));
        EXPECT_TRUE(window->initDialog());
        window->show();
        return *window;
    }

    QTemporaryDir dir;
    testing::FakeSession session;
    DialogServices services;
    std::unique_ptr<MainWindow> window;
    std::vector<std::string> offered;
    std::string sessionName;
    size_t listed = 0; // the rows of the list the window was given
    std::optional<std::string> answer = "de";
};

TEST_F(KeyLabelsTest, TheChosenLayoutLabelsTheKeysAtOnceAndAfterARestart) {
    MainWindow& w = open();
    // The tests' session is US (XKB_DEFAULT_LAYOUT, set by the test main).
    EXPECT_EQ(res::keyCaps().text(34), "Y");
    EXPECT_EQ(accessibleChild(&w, "Y")->text(QAccessible::Description).toStdString().find("键帽"), std::string::npos);
    const QImage us = w.grab().toImage();

    w.showMoreMenu();
    ASSERT_TRUE(testing::waitFor([&] { return w.moreMenu()->isVisible(); }));
    QAction* command = w.moreMenu()->actions().back();
    EXPECT_EQ(command->text().toStdString(), texts::keyboardLayout::kMenuItem.chinese);
    w.moreMenu()->hide();
    command->trigger();
    EXPECT_EQ(offered, std::vector<std::string>{""});
    EXPECT_EQ(sessionName, "English (US)");
    EXPECT_GT(listed, 500u) << "the system's layouts and variants";

    // German: Z and Y exchanged, Ö where US has the semicolon, drawn at once, said in the box, kept.
    EXPECT_EQ(res::keyCaps().text(34), "Z");
    EXPECT_EQ(res::keyCaps().text(52), "Ö");
    EXPECT_NE(w.grab().toImage(), us);
    EXPECT_EQ(w.infoText(), withTexts(texts::keyboardLayout::kLabelledAs.chinese, {"德语"}));
    EXPECT_EQ(services.preferences->keyLabels(), "de");

    // The key says its cap and the name files keep, where they differ; F5 and Esc only what they do.
    const std::string described = accessibleChild(&w, "Y")->text(QAccessible::Description).toStdString();
    EXPECT_EQ(described.rfind(withTexts(texts::keyboardLayout::kCapAndName.chinese, {"Z", "Y"}) + " 上档键：", 0), 0u)
        << described;
    EXPECT_EQ(accessibleChild(&w, "F5")->text(QAccessible::Description).toStdString(), "上档键：未设置");
    QHelpEvent help(QEvent::ToolTip, keyPoint(34), w.mapToGlobal(keyPoint(34)));
    QApplication::sendEvent(&w, &help);
    EXPECT_EQ(QToolTip::text().toStdString(), withTexts(texts::keyboardLayout::kCapAndName.chinese, {"Z", "Y"}));
    QHelpEvent noTip(QEvent::ToolTip, keyPoint(6), w.mapToGlobal(keyPoint(6)));
    QApplication::sendEvent(&w, &noTip);
    EXPECT_TRUE(testing::waitFor([] { return !QToolTip::isVisible(); }, 3000));

    // The key test lists the key by its cap.
    w.setKeyTest(true);
    sendKey(&w, QEvent::KeyPress, Qt::Key_Z, KEY_Y);
    sendKey(&w, QEvent::KeyRelease, Qt::Key_Z, KEY_Y);
    EXPECT_NE(w.infoText().find("Z 按下"), std::string::npos) << w.infoText();
    w.setKeyTest(false);

    // The picture of the layout is labelled as the window.
    Configuration model;
    LayoutPictureWindow picture(model, "mine.pro", services, std::string(kLanguageEnglish), PictureCommand::Export);
    ASSERT_TRUE(picture.exportPicture());
    QFile svg(dir.filePath("layout.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray drawn = svg.readAll();
    EXPECT_TRUE(drawn.contains(">Ö</text>"));
    EXPECT_TRUE(drawn.contains(">ß ?</text>"));

    // Cancel changes nothing; a restart starts labelled as chosen.
    answer = std::nullopt;
    w.chooseKeyboardLayout();
    EXPECT_EQ(res::keyCaps().text(34), "Z");
    window.reset();
    res::setKeyCaps(KeyCaps());
    MainWindow& again = open();
    EXPECT_EQ(again.keyLabels().choice(), "de");
    EXPECT_EQ(res::keyCaps().text(34), "Z");

    // Back to the desktop's: nothing is kept.
    answer = "";
    again.chooseKeyboardLayout();
    EXPECT_EQ(offered.back(), "de");
    EXPECT_EQ(res::keyCaps().text(34), "Y");
    EXPECT_EQ(services.preferences->keyLabels(), "");
}

TEST_F(KeyLabelsTest, ALayoutChosenBeforeThatIsGoneGivesTheDesktopsAndSaysSo) {
    services.preferences->setKeyLabels("xx");
    MainWindow& w = open();
    EXPECT_EQ(w.infoText(), withTexts(texts::keyboardLayout::kChosenLayoutGone.chinese, {"xx"}));
    EXPECT_EQ(res::keyCaps().text(34), "Y");
    EXPECT_EQ(res::keyCaps().text(14), "` ~");
}

TEST_F(KeyLabelsTest, WithoutLayoutDataTheKeysShowTheProgramsLabelsAndSaySoOnce) {
    QTemporaryDir empty;
    const QByteArray before = qgetenv("XKB_CONFIG_ROOT");
    qputenv("XKB_CONFIG_ROOT", empty.path().toUtf8());
    MainWindow& w = open();
    EXPECT_EQ(w.infoText(), texts::keyboardLayout::kNoLayoutData.chinese);
    EXPECT_EQ(res::keyCaps(), KeyCaps()) << "the program's own labels";
    EXPECT_EQ(accessibleChild(&w, "Y")->text(QAccessible::Description).toStdString(), "上档键：未设置");
    w.chooseKeyboardLayout(); // answers de, which cannot be drawn either
    EXPECT_EQ(w.infoText(), texts::keyboardLayout::kNoLayoutData.chinese);
    EXPECT_EQ(res::keyCaps(), KeyCaps());
    mouseMoveOver(w, 34);
    EXPECT_NE(w.infoText(), texts::keyboardLayout::kNoLayoutData.chinese) << "said, then the box goes on as always";
    w.chooseKeyboardLayout();
    EXPECT_NE(w.infoText(), texts::keyboardLayout::kNoLayoutData.chinese) << "said once";
    if (before.isNull()) {
        qunsetenv("XKB_CONFIG_ROOT");
    } else {
        qputenv("XKB_CONFIG_ROOT", before);
    }
}

// A list of its own, so that what the window shows does not depend on the machine's data.
const LayoutList& smallList() {
    static const LayoutList list = LayoutList::fromText("! layout\n"
                                                        "  us              English (US)\n"
                                                        "  de              German\n"
                                                        "  fr              French\n"
                                                        "! variant\n"
                                                        "  dvorak          us: English (Dvorak)\n"
                                                        "  nodeadkeys      de: German (no dead keys)\n");
    return list;
}

TEST(KeyboardLayoutWindow, TypingNarrowsTheListTheArrowsChooseAndEnterTakes) {
    KeyboardLayoutWindow w(smallList(), "de", "German", std::string(kLanguageEnglish));
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), texts::keyboardLayout::kWindowTitle.english);
    EXPECT_EQ(w.layoutList()->count(), 6);
    EXPECT_EQ(w.layoutList()->item(0)->text().toStdString(), "As the desktop (German)");
    EXPECT_EQ(w.layoutList()->item(3)->text().toStdString(), "German  (de)");
    EXPECT_EQ(w.choice(), "de") << "opens on the current choice";
    ASSERT_TRUE(testing::waitFor([&] { return w.searchField()->hasFocus(); }, 3000));
    EXPECT_EQ(w.searchField()->accessibleName().toStdString(), "Search");
    EXPECT_EQ(w.layoutList()->accessibleName().toStdString(), "Keyboard layouts");

    // Words in any order and case, in the names and descriptions.
    type(w.searchField(), "DVORAK");
    EXPECT_EQ(w.choice(), "us(dvorak)");
    w.searchField()->clear();
    type(w.searchField(), "german dead");
    EXPECT_EQ(w.choice(), "de(nodeadkeys)");
    w.searchField()->clear();
    type(w.searchField(), "xyz");
    EXPECT_EQ(w.choice(), std::nullopt);
    EXPECT_FALSE(w.okButton()->isEnabled());
    EXPECT_NE(w.findChildren<QLabel*>().size(), 0);
    bool told = false;
    for (const QLabel* label : w.findChildren<QLabel*>()) told |= label->text().toStdString() == texts::keyboardLayout::kNoMatch.english;
    EXPECT_TRUE(told);

    // From the search field the arrows move in the list; Enter takes the row.
    w.searchField()->clear();
    type(w.searchField(), "f");
    EXPECT_EQ(w.choice(), "fr") << "the first row that matches";
    w.searchField()->clear();
    type(w.searchField(), "us");
    EXPECT_EQ(w.choice(), "us") << "a layout's name typed whole chooses it";
    w.searchField()->clear();
    type(w.searchField(), "fr");
    EXPECT_EQ(w.choice(), "fr");
    w.searchField()->clear();
    EXPECT_EQ(w.choice(), "fr") << "the chosen row stays while it shows";
    sendKey(w.searchField(), QEvent::KeyPress, Qt::Key_Up, KEY_UP);
    EXPECT_EQ(w.choice(), "de(nodeadkeys)");
    sendKey(w.searchField(), QEvent::KeyPress, Qt::Key_Return, KEY_ENTER, "\r");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.choice(), "de(nodeadkeys)");
}

TEST(KeyboardLayoutWindow, SpeaksChineseAndOffersTheDesktopsFirst) {
    KeyboardLayoutWindow w(smallList(), "", "French", std::string(kLanguageChinese));
    EXPECT_EQ(w.windowTitle().toStdString(), texts::keyboardLayout::kWindowTitle.chinese);
    EXPECT_EQ(w.searchField()->accessibleName().toStdString(), "搜索");
    EXPECT_EQ(w.layoutList()->accessibleName().toStdString(), "键盘布局");
    EXPECT_EQ(w.layoutList()->item(0)->text().toStdString(), "跟随桌面（French）");
    EXPECT_EQ(w.choice(), "");
    type(w.searchField(), "跟随");
    EXPECT_EQ(w.choice(), "") << "the desktop's row is found by its own words";
}

} // namespace
} // namespace zelvik
