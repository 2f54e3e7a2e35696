// KeySettingsWindow: what one key does on one layer, in seven pages (single key or
// combination, macro, emulation, multimedia, mouse, keyboard function, power).
//
// Everything the window knows and decides lives in its KeySettingsEditor; the window paints the
// editor's state (page pictures, the controls' selected, visible and caption states, the child
// windows), hit-tests only the controls of the page shown, and forwards its input: left clicks by
// control id (0 for an empty spot), right clicks, the edits' texts, the scroll bars and the mouse
// wheel over the lists, the mouse-action menu's commands and, while a capture or recording runs,
// every key (KeyCapture). While one runs no key closes the window or undoes anything; otherwise
// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo the editor's steps, and Escape and Return outside the
// edits close it like Cancel. In the edits Return and the focus leaving commit, Escape discards the
// typing.
//
// Over the function buttons a tooltip (blue on yellow) names the function after 100 ms.
#pragma once

#include "editor/key_settings_editor.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/skin/skin_window.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QWheelEvent;

namespace zelvik {

class SkinScrollBar;
class KeyCapture;

class KeySettingsWindow : public SkinWindow, private KeySettingsEditor::Host {
    Q_OBJECT

public:
    // Shows the mouse-action menu at a global position and returns the chosen action, or nullptr.
    // Tests replace it to read the menu without a nested loop.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

    // Edits `key` of `configuration` shown with `views` (both must outlive the window); OK stores the
    // key's assignment and the page's predefined list into it, and their views into `views`.
    KeySettingsWindow(Configuration& configuration, ConfigurationViews& views, KeyOnLayer key, std::string language,
                      DialogServices services, QWidget* parent = nullptr,
                      KeySettingsEditor::Clock clock = KeySettingsEditor::steadyClock());
    ~KeySettingsWindow() override;

    // Opening for the key: shapes, sizes and centres the window,
    // builds the child windows and shows the page the key's kind belongs to.
    void begin();
    // begin(), then the modal loop. Accepted after OK, Rejected after Cancel, Close and Escape.
    int run();

    const KeySettingsEditor& editor() const { return editor_; }
    void setMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }

    // The child windows, by their ids in the window table (keyid::LoopEdit, DelayValueEdit, RenameEdit;
    // EntryScrollBar, RecordScrollBar), and the combination record's edit.
    QLineEdit* lineEdit(int id) const;
    QPlainTextEdit* recordEdit() const { return recordEdit_; }
    SkinScrollBar* scrollBar(int id) const;
    // The tooltip: its text, and whether it is shown.
    QString tooltipText() const;
    bool tooltipShown() const;
    // The running capture, or nullptr.
    const KeyCapture* capture() const { return capture_.get(); }

    void done(int result) override;

    ElementAccess accessOf(const SkinElement& e) const override;

    // Undo and redo the editor's steps (the skinned window's keys, Ctrl+Z; Ctrl+Shift+Z, Ctrl+Y).
    bool undo() override;
    bool redo() override;

protected:
    // The page tabs are one stop, each list's rows one, the function buttons of a page one.
    int focusGroup(const SkinElement& e) const override;
    // The page tabs, the page's own controls, then Clear, OK, Cancel and Close.
    std::vector<int> tabStops() const override;
    // The tab of the page shown.
    int initialFocus() const override;
    // Round the captured key's field for the capture field.
    KeyRect focusRect(const SkinElement& e) const override;
    // A focused function button shows its tooltip.
    void focusMoved(int index) override;
    void onCommand(int id) override;
    bool isActive(const SkinElement& e) const override;
    void afterHitTest() override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // KeySettingsEditor::Host
    void startCapture() override;
    void stopCapture() override;
    void showMessage(const std::string& text) override;
    void beginRename(const KeyRect& rect, const std::string& text) override;
    void endRename() override;
    void beginDelayEdit(const std::string& digits) override;
    void endDelayEdit() override;
    void startEscapeTimer(std::chrono::milliseconds after) override;
    void endedByHeldEscape() override;

    QLineEdit* makeEdit(const char* objectName);
    // Brings every drawn state and child window in line with the editor, and closes the window when
    // the editor has ended.
    void mirror();
    void mirrorChildren();
    void showPagePictures(KeySettingsPage page);
    void leftClick(int id);
    void rightClick(int id, const QPoint& globalPosition);
    void hideTooltip();
    void showTooltip();
    // Shows the control's tooltip beside its row.
    void placeTooltip(const SkinElement& control);
    bool busy() const;
    // A key pressed in one of the edits: true when it was handled here.
    bool editKey(QLineEdit* edit, QKeyEvent& event);
    // The mouse wheel over a list or its bar.
    void wheel(int scrollBarId, QWheelEvent& event);

    DialogServices services_;
    // Declared before the editor: an editor destroyed while a capture runs stops it through the host.
    std::unique_ptr<KeyCapture> capture_;
    KeySettingsEditor editor_;
    MenuRunner menuRunner_;
    QLineEdit* loopEdit_ = nullptr;        // a macro's loop count, an emulation's delay
    QLineEdit* delayEdit_ = nullptr;       // the delay row being edited
    QLineEdit* renameEdit_ = nullptr;      // the entry being renamed
    QPlainTextEdit* recordEdit_ = nullptr; // the combination record
    SkinScrollBar* entryBar_ = nullptr;
    SkinScrollBar* recordBar_ = nullptr;
    QLabel* tooltip_ = nullptr;
    QTimer* tooltipTimer_ = nullptr;
    QTimer* escapeTimer_ = nullptr; // Escape held in a capture: when the editor wants to know again
    bool escapeStillHeld_ = false; // a held Escape ended a capture: its repeats and release are no commands
    const QKeyEvent* keyPressing_ = nullptr; // the key press being handled, which may start a capture
    int tooltipControl_ = 0; // the function button the tooltip is for
    std::optional<KeySettingsPage> shownPage_; // none until the first mirror()
    bool dragPress_ = false; // the left button went down on an empty spot and drags the window
    bool closing_ = false;
    bool hidingEdit_ = false; // an edit the editor ends loses the focus: no commit of its own
    int wheelDelta_ = 0;      // wheel movement short of a notch
    std::vector<std::string> pendingMessages_;
};

// Runs the key settings for `key` of `configuration` (shown with `views`) over `parent`, modally:
// true when OK stored the key's assignment.
bool runKeySettings(QWidget* parent, Configuration& configuration, ConfigurationViews& views, KeyOnLayer key,
                    std::string_view language, DialogServices services = DialogServices::standard());

} // namespace zelvik
