// MainWindow: the main window. The keyboard picture with the keys assigned on the shown layer drawn
// selected, the information box describing the key under the pointer on both layers, and the
// toolbar: language, help, minimise to the notification area, exit, Save, Open, Clear, write
// keys, backlight, read all, firmware update and the layer switch. A click on a key opens the key
// settings for it.
//
// Every change of the configuration (a key stored by OK, Clear, Open, Read All, the backlight
// colours, the predefined lists) is one step of the window's history: Ctrl+Z undoes it, Ctrl+Shift+Z
// and Ctrl+Y redo it, and the information box says which step. Writing and saving are no steps.
//
// The key test (the drawn keyboard's context menu, the notification icon's menu, Ctrl+T) lights the
// key of every key event the window receives while it is held, marks the keys seen, and lists the
// last events in the information box; Escape held for a second also ends it. Nothing is grabbed: it
// sees what the desktop gives the window. Ending it restores the window as it was.
//
// The More button beside the language button opens a menu (also Shift+F10 or the menu key on it):
// Export picture… and Print… (Ctrl+P) show the picture of the layout as it prints and exports
// (ui/dialogs/layout_picture_window.h), titled with the settings file last opened or saved.
// Compare with file… and Compare with keyboard compare the window's configuration with a settings
// file or with what the keyboard holds (read as Read All reads it), by the rules of zelvikctl diff
// (jobs/verification.h). The keys that differ on the shown layer get a frame of their own on the
// drawn keyboard, their accessible description says what differs, and the information box lists
// every difference until Escape ends the comparison (so does any change of the configuration).
//
// The keys are labelled as the user's keyboard layout types them (ui/dialogs/keyboard_layout_window.h):
// the desktop's, or the one chosen with the More menu's "Keyboard layout of the labels…", kept
// between runs. A key whose cap then differs from the name files keep says both in its accessible
// description and its tooltip. A machine without layout data draws a US keyboard's labels and says
// so once in the information box.
//
// The settings files opened or saved last are kept between runs (Preferences): the Open button's
// menu (a right click on it, or Shift+F10 or the menu key while it has the focus) lists the last
// eight that still exist, newest first. The language the language button chooses is kept too.
//
// Ending the program (exit, the icon's menu, the window manager, the session's end) while the
// configuration differs from what was last opened, saved, read from or written to the keyboard
// asks whether to save it first; hiding in the notification area never asks.
//
// The window starts from what the keyboard holds: once shown, it reads the keyboard as Read All does
// (startFromKeyboard), and that is the starting point, no step of the history and nothing unsaved.
// The keyboard may come and go while the window is open: a removal is reported and the window
// stays with every edit; the device commands then say the keyboard is not connected, and the
// keyboard is opened again when it returns. A returning keyboard is read and shown as at start
// (a step that undo takes back), after asking when the window holds unsaved changes.
//
// The keyboard's key table is written whole, so WriteKeys first reads what the keyboard holds now:
// it asks before replacing keys that the window has not shown (neither read from the keyboard nor
// sent to it by this window: another program wrote them, or they were never read here), and says
// afterwards what the write changed on the keyboard.
//
// The title names the settings file last opened or saved, marked while the configuration has
// unsaved changes; Save, Open, Clear and every write leave their own message in the information box.
#pragma once

#include "editor/key_tester.h"
#include "jobs/device_session.h"
#include "jobs/keyboard_changes.h"
#include "jobs/verification.h"
#include "model/configuration.h"
#include "model/configuration_history.h"
#include "model/configuration_views.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/skin/skin_window.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QTimer;
class QPlainTextEdit;
class QSocketNotifier;
class QSystemTrayIcon;

namespace zelvik {

class KeyLabels;

class MainWindow : public SkinWindow {
    Q_OBJECT

public:
    // A window speaking `language` on the keyboard of `session`.
    MainWindow(DeviceSession& session, DialogServices services, std::string language, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opening: opens the keyboard, shapes, sizes and centres the window, fills the elements, shows
    // layer 0 of the default configuration. False when the keyboard cannot be opened (after
    // saying why); the run then ends without showing the window.
    bool initDialog();
    // Once shown: reads the keyboard as Read All does and shows what it holds as the starting point
    // (no step of the history, nothing unsaved). False when it could not be read or the read was
    // cancelled: the window then keeps the empty configuration and says so in the information box.
    bool startFromKeyboard();
    // What the window knows the keyboard held: what it last read and what it last sent.
    const KeyboardKnowledge& keyboardKnowledge() const { return keyboard_; }
    // Shows the window and runs until it ends (exit, the icon's menu); its result. Unlike
    // QDialog::exec() it goes on while the window hides in the notification area.
    int run();

    // The information box's text, exactly as composed (lines end in "\r\n").
    const std::string& infoText() const { return infoText_; }
    // The information text for a slot in the current language.
    std::string composeInfoText(int slot) const;
    // The title for the current language.
    QString titleText() const;
    bool trayIconShown() const;
    // The notification icon once the window has hidden there (its menu: show, close), or nullptr.
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }
    // The configuration the window shows and edits.
    const Configuration& configuration() const { return configuration_; }
    // Where its lists are scrolled: kept beside it, opened and saved with it, shown by the key
    // settings and stored by their OK, taken back by undo with the parts it takes back.
    const ConfigurationViews& views() const { return views_; }
    // Replaces it (the views stay): the keys drawn selected and the information box follow, and
    // configurationChanged() is emitted when it differs. Not a step of the history.
    void setConfiguration(Configuration configuration);
    // Replaces it and its views as one step of the history called `name`.
    void changeConfiguration(Configuration configuration, ConfigurationViews views, const TextByLanguage& name);
    // Undo and redo the steps (Ctrl+Z; Ctrl+Shift+Z, Ctrl+Y); false when there was none.
    bool undo() override;
    bool redo() override;
    const ConfigurationHistory& history() const { return history_; }
    // The key test: on and off, and its state while on (nullptr while off).
    void setKeyTest(bool on);
    bool keyTestRunning() const { return tester_ != nullptr; }
    const KeyTester* keyTester() const { return tester_.get(); }
    // The menu of the drawn keyboard (its one item turns the key test on and off).
    QMenu* keyboardMenu() const { return keyboardMenu_; }
    // The layer shown (0 upper, 1 lower) and the key last opened in the key settings (0: none yet).
    int currentLayer() const { return currentLayer_; }
    int currentKey() const { return currentKey_; }
    // Opens a settings file as Open does, as one step of the history (a file given at start, a
    // recent file): says why when it cannot, and what the file lacks when it is incomplete. True
    // when it was read.
    bool openSettingsFile(const QString& path);
    // The Open button's menu of recent files (filled when it shows), and showing it under the button.
    QMenu* recentFilesMenu() const { return recentFilesMenu_; }
    void showRecentFiles();
    // Whether the configuration differs from what was last opened, saved, read or written.
    bool hasUnsavedChanges() const;
    // Before the program ends: with unsaved changes asks Save / Don't Save / Cancel. True when it
    // may end (no changes, Don't Save, or saved); false after Cancel or a save cancelled or failed.
    bool mayEnd();
    // The help file the help command opens.
    static QString helpFilePath(const std::string& language);
    // The More button's menu (filled when it shows), and showing it under the button.
    QMenu* moreMenu() const { return moreMenu_; }
    void showMoreMenu();
    // Export picture… and Print… of that menu (Ctrl+P prints).
    void showPicture(PictureCommand command);
    // Compare with file… (asks for the file) and Compare with keyboard (reads it under the progress
    // window); compareWith shows the comparison with `other`, named `name` (empty: the keyboard).
    void compareWithFile();
    void compareWithKeyboard();
    void compareWith(const Configuration& other, const QString& name);
    // Escape: the window as before the comparison.
    void endComparison();
    bool comparing() const { return comparing_; }
    const Differences& comparison() const { return comparison_; }
    // "Keyboard layout of the labels…" of the More menu: asks for a layout
    // (services.chooseKeyboardLayout), labels the keys as it types them at once and keeps the choice.
    void chooseKeyboardLayout();
    // The layout the keys are labelled as now (set by initDialog; call it only afterwards).
    const KeyLabels& keyLabels() const { return *keyLabels_; }

signals:
    // The configuration changed (an edit, Clear, Open, Read All).
    void configurationChanged();

public slots:
    // A device arrived or left: check for the keyboard.
    void onDeviceChange();
    // Shows the window again and removes the notification icon.
    void restoreFromTray();

protected:
    void onCommand(int id) override;
    void afterHitTest() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    int focusGroup(const SkinElement& e) const override;
    std::vector<int> tabStops() const override;
    void focusMoved(int index) override;

public:
    ElementAccess accessOf(const SkinElement& e) const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Window; }

protected:
    void paintExtras(QPainter& painter) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Shows the configuration (the keys drawn selected, the information box) and says when it changed.
    void showConfiguration(Configuration configuration, ConfigurationViews views);
    void redraw();
    void updateSelection();
    void updateInfoBox(int slot);
    void applyLanguage();
    void minimise();
    void exitProgram();
    void removeTrayIcon();
    void fillTrayMenu();
    // Save (true) or Open: chooses a settings file and writes the configuration to it or reads it. True when
    // it was written or read.
    bool useSettingsFile(bool save);
    bool saveSettingsFile(const QString& path);
    void fillRecentFilesMenu();
    // The menu of the focused element, for the menu key and Shift+F10; false when it has none.
    bool showMenuOfFocus();
    void readAll();
    void writeKeys();
    // Reads the keyboard into `read` (a copy of the configuration) under the progress window, without
    // a report; the dialog's outcome.
    int readKeyboard(Configuration& read);
    // Shows what was read: the lists' views as read, the file name gone, the keyboard known.
    void showFromKeyboard(Configuration read, bool asStep);
    bool confirmUnseen(const KeyChanges& unseen);
    void keyboardReturned();
    void updateTitle();
    void rememberSaved();
    bool requireKeyboard();
    void say(const QString& text);
    void showNotice(const std::string& text);
    void showKeyTest();
    void testKey(QKeyEvent* event, bool down);
    void testMouseButton(Qt::MouseButton button, bool down);
    QAction* keyTestAction(QMenu* menu);
    TextByLanguage keyStepName(int slot, int layer) const;
    // Labels the keys as `choice` (empty: the desktop's layout) types them. The pictures are drawn
    // again when the window already holds them.
    void applyKeyLabels(const std::string& choice);
    // Says in the information box what went wrong (no layout data: once), or after a choice
    // (`chosen`) what the keys are labelled as now.
    void tellKeyLabels(bool chosen);
    // A key's cap and the name files keep, where they differ; empty where they do not.
    QString capAndName(int slot) const;

    DeviceSession& session_;
    DialogServices services_;
    QPlainTextEdit* infoBox_ = nullptr;
    std::string infoText_;
    int infoSlot_ = 0; // the key the information box describes; 0 while it shows something else
    Configuration configuration_;
    ConfigurationViews views_;
    Configuration saved_; // the configuration last opened, saved, read or written
    bool changedBesideHistory_ = false; // setConfiguration changed it since
    ConfigurationHistory history_;
    std::unique_ptr<KeyTester> tester_;
    std::string infoBeforeTest_;
    QTimer* escapeHeld_ = nullptr;    // Escape held this long ends the key test
    QTimer* escapeReleased_ = nullptr; // a release not followed by a press (a repeating key's pairs)
    bool escapeDown_ = false;
    QMenu* keyboardMenu_ = nullptr;
    QMenu* recentFilesMenu_ = nullptr;
    QMenu* moreMenu_ = nullptr;
    QString pictureTitle_; // the settings file last opened or saved, or what the keyboard holds
    // The comparison shown: what differs from the window's configuration to the file or keyboard.
    void showComparison();
    bool keyDiffers(int slot) const;
    bool comparing_ = false;
    Differences comparison_;
    QString comparedWith_; // the file's name; empty for the keyboard
    int currentLayer_ = 0;
    int currentKey_ = 0;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QMenu* trayMenu_ = nullptr;
    QSocketNotifier* changeNotifier_ = nullptr;
    std::unique_ptr<KeyLabels> keyLabels_;
    bool noLayoutDataSaid_ = false;
    bool keyboardLost_ = false;    // its removal has been reported
    bool accessExplained_ = false; // the missing permission has been reported
    KeyboardKnowledge keyboard_;
    QString documentName_;       // the settings file last opened or saved; empty when none
    bool readWhenFree_ = false;  // the keyboard returned while another window was open
};

} // namespace zelvik
