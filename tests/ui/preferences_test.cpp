// What the configurator keeps between runs: the language a run starts in (the session's, the one
// chosen last, --lang), the recent files of the Open button's menu, and settings files opened from
// it or at start, told when they are incomplete.
#include "forms/window_tables.h"
#include "model/texts.h"
#include "settings/settings_file.h"
#include "ui/dialogs/preferences.h"
#include "ui/main/main_window.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace zelvik {
namespace {

using testing::FakeSession;

// The centre of a main window element.
QPoint centreOf(const MainWindow& w, int id) {
    const KeyRect& r = w.elementById(id)->rect;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

const QString kChineseTitle = QString::fromUtf8("Zelvik 编程软件 [版本 1.0.2]");
const QString kEnglishTitle = "Zelvik Programming Software [Ver 1.0.2]";

// The locale variables, put back as they were at the end.
class SessionLanguage {
public:
    SessionLanguage() {
        for (int i = 0; i < 3; ++i) {
            if (const char* v = std::getenv(kNames[i])) saved_[i] = v, had_[i] = true;
        }
    }
    ~SessionLanguage() {
        for (int i = 0; i < 3; ++i) had_[i] ? setenv(kNames[i], saved_[i].c_str(), 1) : unsetenv(kNames[i]);
    }
    // nullptr: not set.
    void set(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) values[i] ? setenv(kNames[i], values[i], 1) : unsetenv(kNames[i]);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved_[3];
    bool had_[3] = {};
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        preferences = std::make_shared<Preferences>(dir.filePath("zelvik.conf"));
        services.message = [this](QWidget*, const QString& text) { messages << text; };
        services.chooseSettingsFile = [this](QWidget*, bool) { return chosenFile; };
        services.loadSettings = DialogServices::standard().loadSettings;
        services.saveSettings = DialogServices::standard().saveSettings;
        services.preferences = preferences;
    }

    std::unique_ptr<MainWindow> window(const std::string& language) {
        auto w = std::make_unique<MainWindow>(session, services, language);
        EXPECT_TRUE(w->initDialog());
        w->show();
        return w;
    }
    // A settings file of the cleared configuration with key `slot` set, named `name` in the folder.
    QString settingsFile(const QString& name, int slot = 5) {
        Configuration c;
        c.resetToDefaults();
        c.keys[slot][0].kind = KindSingle;
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeSettingsFile(c, ConfigurationViews(), path.toStdString()).ok());
        return path;
    }
    QStringList menuTexts(MainWindow& w) {
        emit w.recentFilesMenu()->aboutToShow();
        QStringList texts;
        for (const QAction* a : w.recentFilesMenu()->actions()) texts << a->text();
        return texts;
    }

    QTemporaryDir dir;
    std::shared_ptr<Preferences> preferences;
    FakeSession session;
    DialogServices services;
    QStringList messages;
    QString chosenFile;
};

// The first window's language: --lang; else the one chosen last; else the session's, by the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty: Chinese for zh*, English otherwise.
TEST_F(PreferencesTest, TheFirstWindowSpeaksTheLanguageGivenChosenLastOrOfTheSession) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* stored; // by the language button of an earlier run; nullptr: never pressed
        const char* given;  // --lang
        bool chinese;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "", false},
        {nullptr, nullptr, "zh_CN.UTF-8", nullptr, "", true},
        {nullptr, nullptr, "zh_TW.UTF-8", nullptr, "", true},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, "", false},
        {nullptr, nullptr, "C.UTF-8", nullptr, "", false},
        {nullptr, "en_US.UTF-8", "zh_CN.UTF-8", nullptr, "", false},
        {nullptr, "zh_CN.UTF-8", "en_GB.UTF-8", nullptr, "", true},
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", nullptr, "", true},
        {"fr_FR.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", nullptr, "", false},
        {"", "", "zh_CN.UTF-8", nullptr, "", true}, // set but empty counts as not set
        {nullptr, nullptr, "zh_CN.UTF-8", "en-US", "", false},
        {"en_US.UTF-8", nullptr, nullptr, "zh-CN", "", true},
        {nullptr, nullptr, "zh_CN.UTF-8", "fr-FR", "", true}, // nothing this program wrote: not a choice
        {nullptr, nullptr, "zh_CN.UTF-8", "zh-CN", "en-US", false},
        {nullptr, nullptr, "en_US.UTF-8", "en-US", "zh-CN", true},
    };
    SessionLanguage session;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") + " LC_MESSAGES=" +
                     (c.lcMessages ? c.lcMessages : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)") +
                     " stored=" + (c.stored ? c.stored : "(none)") + " --lang=" + c.given);
        session.set(c.lcAll, c.lcMessages, c.lang);
        QFile::remove(dir.filePath("zelvik.conf"));
        {
            Preferences earlier(dir.filePath("zelvik.conf"));
            if (c.stored) earlier.setLanguage(c.stored);
        }
        const Preferences stored(dir.filePath("zelvik.conf"));
        std::unique_ptr<MainWindow> w = window(startLanguage(c.given, stored));
        EXPECT_EQ(w->windowTitle(), c.chinese ? kChineseTitle : kEnglishTitle);
    }
}

// The language button's choice is the next start's; --lang holds for its run only. The user's store
// is in the XDG configuration folder.
TEST_F(PreferencesTest, TheLanguageButtonsChoiceIsRememberedAndLangIsNot) {
    SessionLanguage session;
    session.set(nullptr, nullptr, "zh_CN.UTF-8");
    {
        std::unique_ptr<MainWindow> w = window(startLanguage("en-US", *preferences)); // --lang en-US
        EXPECT_EQ(w->windowTitle(), kEnglishTitle);
    }
    EXPECT_EQ(preferences->language(), "") << "--lang is not stored";
    {
        std::unique_ptr<MainWindow> w = window(startLanguage("", *preferences));
        EXPECT_EQ(w->windowTitle(), kChineseTitle) << "the session's";
        testing::click(w.get(), centreOf(*w, tables::mainid::Language));
        EXPECT_EQ(w->windowTitle(), kEnglishTitle);
    }
    EXPECT_EQ(startLanguage("", Preferences(dir.filePath("zelvik.conf"))), "en-US") << "the next run";
    {
        std::unique_ptr<MainWindow> w = window(startLanguage("", *preferences));
        EXPECT_EQ(w->windowTitle(), kEnglishTitle);
        testing::click(w.get(), centreOf(*w, tables::mainid::Language));
    }
    EXPECT_EQ(startLanguage("", Preferences(dir.filePath("zelvik.conf"))), "zh-CN");

    // The user's own store: <XDG_CONFIG_HOME>/zelvik/zelvik.conf (the tests' own folder here).
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(home.isEmpty());
    Preferences user;
    user.setLanguage("en-US");
    EXPECT_TRUE(QFile::exists(home + "/zelvik/zelvik.conf"));
    EXPECT_EQ(Preferences().language(), "en-US");
}

// The last eight files opened or saved, newest first, each once, those that still exist.
TEST_F(PreferencesTest, RecentFilesAreTheLastEightThatStillExist) {
    QStringList files;
    for (int i = 0; i < 10; ++i) files << settingsFile(QString("keys %1.pro").arg(i));
    for (const QString& f : files) preferences->addRecentFile(f);
    preferences->addRecentFile(files[4]);
    EXPECT_EQ(preferences->recentFiles(),
              (QStringList{files[4], files[9], files[8], files[7], files[6], files[5], files[3], files[2]}));
    QFile::remove(files[8]);
    QFile::remove(files[2]);
    EXPECT_EQ(preferences->recentFiles(), (QStringList{files[4], files[9], files[7], files[6], files[5], files[3]}));
    preferences->clearRecentFiles();
    EXPECT_TRUE(preferences->recentFiles().isEmpty());
}

// Files opened or saved in the window come into the Open button's menu; choosing one opens it as
// Open does; the menu comes from a right click on Open, Shift+F10 or the menu key on the focused
// Open button, and is named for screen readers in the window's language.
TEST_F(PreferencesTest, TheOpenButtonsMenuListsAndOpensTheRecentFiles) {
    const QString first = settingsFile("first.pro", 5);
    const QString second = settingsFile("second & more.pro", 6);
    std::unique_ptr<MainWindow> w = window("en-US");
    const QStringList empty = menuTexts(*w);
    EXPECT_EQ(empty, (QStringList{"(no recent files)", "", "Clear list"}));
    EXPECT_FALSE(w->recentFilesMenu()->actions()[0]->isEnabled());

    chosenFile = first;
    testing::click(w.get(), centreOf(*w, tables::mainid::Open));
    chosenFile = second;
    testing::click(w.get(), centreOf(*w, tables::mainid::Open));
    chosenFile = dir.filePath("saved.pro");
    testing::click(w.get(), centreOf(*w, tables::mainid::Save));
    const QString folder = "(" + QDir::toNativeSeparators(dir.path()) + ")";
    EXPECT_EQ(menuTexts(*w), (QStringList{"&1 saved.pro  " + folder, "&2 second && more.pro  " + folder,
                                         "&3 first.pro  " + folder, "", "Clear list"}));

    w->recentFilesMenu()->actions()[2]->trigger();
    EXPECT_EQ(w->configuration().keys[5][0].kind, KindSingle) << "first.pro opened";
    EXPECT_EQ(w->configuration().keys[6][0].kind, KindNotSet);
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(menuTexts(*w)[0], "&1 first.pro  " + folder) << "now the newest";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    QFile::remove(second);
    EXPECT_EQ(menuTexts(*w).size(), 4) << "a file that is gone is dropped";

    // From the keyboard: the window opens on Save, Tab to Open, then Shift+F10, or the menu key.
    QApplication::setActiveWindow(w.get());
    w->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &tab);
    ASSERT_EQ(w->elements()[static_cast<size_t>(w->focusedIndex())].id, tables::mainid::Open);
    QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QApplication::sendEvent(w.get(), &shiftF10);
    ASSERT_TRUE(testing::waitFor([&] { return w->recentFilesMenu()->isVisible(); }));
    EXPECT_EQ(w->recentFilesMenu()->activeAction(), w->recentFilesMenu()->actions()[0]) << "the newest, ready for Enter";
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(w->recentFilesMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name), "Recent files");
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), "1 first.pro  " + folder);
    w->recentFilesMenu()->hide();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(600, 300), w->mapToGlobal(QPoint(600, 300)));
    QApplication::sendEvent(w.get(), &menuKey);
    EXPECT_TRUE(w->recentFilesMenu()->isVisible());
    w->recentFilesMenu()->hide();

    // The Open button says how to reach the menu; in Chinese all of it speaks Chinese.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w.get());
    QString described;
    for (int i = 0; i < tree->childCount(); ++i)
        if (tree->child(i)->text(QAccessible::Name) == "Open") described = tree->child(i)->text(QAccessible::Description);
    EXPECT_EQ(described, "Shift+F10 or the menu key: recent files");
    testing::click(w.get(), centreOf(*w, tables::mainid::Language));
    EXPECT_EQ(menuTexts(*w).last(), QString::fromUtf8("清除列表"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w->recentFilesMenu())->text(QAccessible::Name),
              QString::fromUtf8("最近打开的文件"));
    w->recentFilesMenu()->actions().last()->trigger();
    EXPECT_TRUE(preferences->recentFiles().isEmpty()) << "Clear list";
}

// A file given at start (or chosen from the menu) that lacks sections opens with the rest and says
// what it lacks; one with nothing this program reads changes nothing and says so; both in the
// window's language.
TEST_F(PreferencesTest, OpeningAnIncompleteFileTellsWhatItLacks) {
    const QString full = settingsFile("full.pro", 7);
    QFile in(full);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    const qsizetype from = bytes.indexOf("<PredefinedMacro>");
    const qsizetype to = bytes.indexOf("<PredefinedEmu>");
    bytes.remove(from, to - from);
    QFile out(dir.filePath("part.pro"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    QFile none(dir.filePath("none.pro"));
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    none.write("<?xml version=\"1.0\"?>\r\n<Zelvik><Keys/></Zelvik>\r\n");
    none.close();

    std::unique_ptr<MainWindow> w = window("zh-CN");
    EXPECT_TRUE(w->openSettingsFile(dir.filePath("part.pro")));
    EXPECT_EQ(w->configuration().keys[7][0].kind, KindSingle);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("设置文件不完整，缺少预定义宏列表（PredefinedMacro）。其余部分已读取；"
                                             "缺少的部分为清空配置后的状态。"));
    EXPECT_FALSE(w->openSettingsFile(dir.filePath("none.pro")));
    EXPECT_EQ(w->configuration().keys[7][0].kind, KindSingle) << "unchanged";
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QString::fromUtf8("打开设置文件失败：其中没有本程序能读取的部分，缺少预定义组合键列表")))
        << messages[1].toStdString();
    EXPECT_EQ(preferences->recentFiles(), QStringList{dir.filePath("part.pro")}) << "only what was read";
    EXPECT_FALSE(w->openSettingsFile(dir.filePath("gone.pro")));
    EXPECT_EQ(messages[2], QString::fromUtf8("打开设置文件失败：无法读取“") + dir.filePath("gone.pro") +
                               QString::fromUtf8("”：没有那个文件或目录"));
}

} // namespace
} // namespace zelvik
