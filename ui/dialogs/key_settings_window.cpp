#include "ui/dialogs/key_settings_window.h"

#include "model/texts.h"

#include <algorithm>

#include "forms/window_tables.h"
#include "hwi/notify_target.h"
#include "res/qt_rect.h"
#include "ui/dialogs/key_capture.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/device_message.h"
#include "ui/skin/skin_scroll_bar.h"
#include "ui/skin/skin_style.h"
#include "ui/skin/ui_text.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>

namespace zelvik {
namespace {

constexpr int kTooltipDelayMs = 100;
constexpr int kWheelNotch = 120; // QWheelEvent::angleDelta of one notch

SkinPictures pagePictures(KeySettingsPage page) {
    using tables::Look;
    using tables::picture::keySettings;
    const int tab = tabNumber(page);
    return {keySettings(tab, Look::Normal), keySettings(tab, Look::Hover), keySettings(tab, Look::Selected)};
}
// How far a tooltip stands right of the row of buttons it belongs to: clear of the focus mark.
constexpr int kTooltipGap = 8;
// The narrowest a long tooltip is wrapped to.
constexpr int kNarrowestTooltip = 160;

// The edits look like the displays: the dark ground and the accent text, without a frame.
QString editStyle(const char* widgetClass) {
    return QString("%1 { %2 border: none; padding: 0px; }").arg(widgetClass, displayColours());
}

bool isFunctionButton(int id) {
    using namespace keyid;
    return (id >= FirstMedia && id <= LastMedia) || (id >= FirstFunction && id <= LastFunction) ||
           (id >= FirstPower && id <= LastPower);
}

bool isReturn(const QKeyEvent& e) {
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

} // namespace

KeySettingsWindow::KeySettingsWindow(Configuration& configuration, ConfigurationViews& views, KeyOnLayer key,
                                     std::string language, DialogServices services, QWidget* parent,
                                     KeySettingsEditor::Clock clock)
    : SkinWindow(language, tables::kKeySettingsElementCount, parent), services_(std::move(services)),
      editor_(configuration, views, key, std::move(language), *this, std::move(clock)) {
    setModal(true);
    tooltipTimer_ = new QTimer(this);
    tooltipTimer_->setSingleShot(true);
    tooltipTimer_->setInterval(kTooltipDelayMs);
    connect(tooltipTimer_, &QTimer::timeout, this, &KeySettingsWindow::showTooltip);
    escapeTimer_ = new QTimer(this);
    escapeTimer_->setSingleShot(true);
    connect(escapeTimer_, &QTimer::timeout, this, [this] {
        if (closing_) return;
        editor_.escapeHoldElapsed();
        mirror();
    });
}

KeySettingsWindow::~KeySettingsWindow() {
    // The capture ends before the window it grabbed for goes away.
    capture_.reset();
}

QLineEdit* KeySettingsWindow::makeEdit(const char* objectName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setStyleSheet(editStyle("QLineEdit"));
    edit->setFrame(false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    if (const SkinResources* app = SkinResources::instance()) edit->setFont(app->font(SkinResources::kTextFont));
    edit->installEventFilter(this);
    edit->hide();
    return edit;
}

void KeySettingsWindow::begin() {
    setSkin(pagePictures(KeySettingsPage::SingleOrCombo), toQRgb(tables::kShapeRed));

    // The loop count and delay edits take digits only; the editor bounds the values.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
    loopEdit_ = makeEdit("loopCountEdit");
    loopEdit_->setValidator(digits);
    connect(loopEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString shown = toQString(editor_.loopEditChanged(text.toStdString()));
        if (shown != text) loopEdit_->setText(shown);
        mirror();
    });
    delayEdit_ = makeEdit("delayEdit");
    delayEdit_->setValidator(digits);
    connect(delayEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString shown = toQString(editor_.setDelayEditText(text.toStdString()));
        if (shown != text) delayEdit_->setText(shown);
        mirror();
    });
    renameEdit_ = makeEdit("renameEdit");
    renameEdit_->setAlignment(Qt::AlignCenter);
    connect(renameEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.setRenameText(text.toStdString()); });

    recordEdit_ = new QPlainTextEdit(this);
    recordEdit_->setObjectName("comboRecordEdit");
    recordEdit_->setReadOnly(true);
    recordEdit_->setFocusPolicy(Qt::NoFocus);
    recordEdit_->setTextInteractionFlags(Qt::NoTextInteraction); // never shows a caret
    recordEdit_->setFrameShape(QFrame::NoFrame);
    recordEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recordEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recordEdit_->setContextMenuPolicy(Qt::NoContextMenu);
    recordEdit_->setStyleSheet(editStyle("QPlainTextEdit"));
    recordEdit_->document()->setDocumentMargin(2);
    recordEdit_->viewport()->setCursor(Qt::ArrowCursor);
    if (const SkinResources* app = SkinResources::instance()) recordEdit_->setFont(app->font(SkinResources::kTextFont));
    recordEdit_->hide();

    for (SkinScrollBar** bar : {&entryBar_, &recordBar_}) {
        *bar = new SkinScrollBar(Qt::Vertical, this);
        (*bar)->setSkinPicture(tables::picture::kScrollBarSkin);
        (*bar)->installEventFilter(this); // the mouse wheel over a bar scrolls its list
        (*bar)->hide();
    }
    entryBar_->setObjectName("entryScrollBar");
    recordBar_->setObjectName("recordScrollBar");
    entryBar_->setAccessibleName(text(texts::kEntryScrollBar));
    recordBar_->setAccessibleName(text(texts::kRecordScrollBar));
    renameEdit_->setAccessibleName(text(texts::kNameEdit));
    delayEdit_->setAccessibleName(text(texts::accessNames::kDelayValueEdit));
    recordEdit_->setAccessibleName(text(texts::kRecordList)); // what its caption says
    connect(entryBar_, &SkinScrollBar::scrolled, this, [this](ScrollPart part, int position) {
        editor_.scroll(keyid::EntryScrollBar, part, position);
        mirror();
    });
    connect(recordBar_, &SkinScrollBar::scrolled, this, [this](ScrollPart part, int position) {
        editor_.scroll(keyid::RecordScrollBar, part, position);
        mirror();
    });

    tooltip_ = new QLabel(this, Qt::ToolTip);
    tooltip_->setObjectName("tooltip");
    tooltip_->setStyleSheet(QString("QLabel { color: %1; background: %2; border: 1px solid %3; padding: 1px 3px; }")
                                .arg(cssColour(tables::kTooltipText), cssColour(tables::kTooltipGround),
                                     cssColour(tables::kTooltipFrame)));
    if (const SkinResources* app = SkinResources::instance()) tooltip_->setFont(app->font(12));
    tooltip_->hide();

    editor_.open();
    mirror();
}

int KeySettingsWindow::run() {
    begin();
    return exec();
}

QLineEdit* KeySettingsWindow::lineEdit(int id) const {
    switch (id) {
    case keyid::LoopEdit:
        return loopEdit_;
    case keyid::DelayValueEdit:
        return delayEdit_;
    case keyid::RenameEdit:
        return renameEdit_;
    default:
        return nullptr;
    }
}

SkinScrollBar* KeySettingsWindow::scrollBar(int id) const {
    if (id == keyid::EntryScrollBar) return entryBar_;
    if (id == keyid::RecordScrollBar) return recordBar_;
    return nullptr;
}

QString KeySettingsWindow::tooltipText() const {
    return tooltip_ ? tooltip_->text() : QString();
}

bool KeySettingsWindow::tooltipShown() const {
    return tooltip_ && tooltip_->isVisible();
}

bool KeySettingsWindow::isActive(const SkinElement& e) const {
    return editor_.isActive(e);
}

bool KeySettingsWindow::busy() const {
    return editor_.recording() != KeySettingsEditor::Recording::None || editor_.renameActive() ||
           editor_.intervalEditActive();
}

// ---- Painting from the editor ----

void KeySettingsWindow::showPagePictures(KeySettingsPage page) {
    shownPage_ = page;
    hideTooltip();
    tooltipControl_ = 0;
    setPictures(pagePictures(page));
}

void KeySettingsWindow::mirror() {
    if (closing_) return;
    const std::vector<SkinElement>& controls = editor_.controls();
    for (size_t i = 0; i < elements_.size() && i < controls.size(); ++i) {
        const bool hover = elements_[i].hover; // the window's own: the editor never sees the pointer
        elements_[i] = controls[i];
        elements_[i].hover = hover;
    }
    if (editor_.page() != shownPage_) showPagePictures(editor_.page());
    mirrorChildren();
    // What lies under the record edit (the combination's rows) is shown by the edit, not drawn.
    if (recordEdit_ && !recordEdit_->isHidden()) {
        for (SkinElement& e : elements_) {
            if (e.row && toQRect(e.rect).intersects(recordEdit_->geometry())) e.visible = false;
        }
    }
    const QString title = toQString(editor_.title());
    if (windowTitle() != title) setWindowTitle(title);
    update();

    if (editor_.result() != KeySettingsEditor::Result::Open) {
        done(editor_.result() == KeySettingsEditor::Result::Accepted ? QDialog::Accepted : QDialog::Rejected);
    }
}

void KeySettingsWindow::mirrorChildren() {
    if (!loopEdit_) return;
    announceElementChanges();
    // The loop count edit holds the loop count of a macro and the delay of an emulation.
    loopEdit_->setAccessibleName(text(editor_.page() == KeySettingsPage::Emulation
                                          ? texts::accessNames::kEmulationDelayEdit
                                          : texts::accessNames::kLoopEdit));
    auto place = [](QWidget* w, const KeySettingsEditor::ChildState& s) {
        if (!s.rect.isEmpty() && w->geometry() != toQRect(s.rect)) w->setGeometry(toQRect(s.rect));
        w->setEnabled(s.enabled);
        w->setVisible(s.shown);
    };

    place(loopEdit_, editor_.child(keyid::LoopEdit));
    // What is typed until it is committed or discarded, then what is stored.
    const QString loop = toQString(editor_.editText(keyid::LoopEdit));
    if (loopEdit_->text() != loop) loopEdit_->setText(loop);

    KeySettingsEditor::ChildState delay = editor_.child(keyid::DelayValueEdit);
    delay.enabled = delay.enabled || editor_.intervalEditActive();
    place(delayEdit_, delay);

    if (!editor_.renameActive() && renameEdit_->isVisibleTo(this)) endRename();

    place(recordEdit_, editor_.child(keyid::RecordEdit));
    const QString record = toQString(editor_.editText(keyid::RecordEdit));
    if (recordEdit_->toPlainText() != record) recordEdit_->setPlainText(record);

    for (const int id : {keyid::EntryScrollBar, keyid::RecordScrollBar}) {
        SkinScrollBar* bar = scrollBar(id);
        const KeySettingsEditor::ChildState s = editor_.child(id);
        if (!s.rect.isEmpty()) {
            // The bar is one skin cell thick, whatever width its place has.
            const QRect r(s.rect.left, s.rect.top, bar->cell() > 0 ? bar->cell() : s.rect.width(),
                          s.rect.height());
            if (bar->geometry() != r) bar->setGeometry(r);
        }
        const KeySettingsEditor::ScrollRange range = editor_.scrollRange(id);
        const SkinScrollBar::ScrollInfo now = bar->scrollInfo();
        if (now.minimum != range.minimum || now.maximum != range.maximum || now.page != range.page ||
            now.position != range.position) {
            SkinScrollBar::ScrollInfo info;
            info.minimum = range.minimum;
            info.maximum = range.maximum;
            info.page = range.page;
            info.position = range.position;
            bar->setScrollInfo(info, SkinScrollBar::Range | SkinScrollBar::Page | SkinScrollBar::Position,
                               true);
        }
        bar->setEnabled(s.enabled || s.shown);
        bar->setVisible(s.shown);
    }
}

// ---- Input ----

// Clicks reach the editor from mouseReleaseEvent, empty spots included; this is the keyboard's and
// assistive technology's press.
void KeySettingsWindow::onCommand(int id) {
    // The capture field pressed starts the single-key capture, as its Record does; the emulation's
    // Delay takes the keys to its edit.
    if (id == keyid::SingleKeyArea) id = keyid::SingleRecord;
    if (id == keyid::EmulationDelayArea && loopEdit_ && loopEdit_->isVisible()) {
        loopEdit_->setFocus(Qt::TabFocusReason);
        loopEdit_->selectAll();
        return;
    }
    leftClick(id);
}

void KeySettingsWindow::leftClick(int id) {
    hideTooltip();
    editor_.click(id);
    mirror();
}

void KeySettingsWindow::rightClick(int id, const QPoint& globalPosition) {
    hideTooltip();
    const bool menu = editor_.rightClick(id);
    mirror();
    if (!menu || closing_) return;

    QMenu popup(this);
    for (const KeySettingsEditor::MenuItem& item : editor_.mouseMenu()) {
        if (item.items.empty()) {
            popup.addAction(toQString(item.text))->setData(item.command);
            continue;
        }
        QMenu* sub = popup.addMenu(toQString(item.text));
        for (const KeySettingsEditor::MenuItem& subItem : item.items) {
            sub->addAction(toQString(subItem.text))->setData(subItem.command);
        }
    }
    if (popup.isEmpty()) return; // a language without menu texts: no menu
    QAction* chosen = menuRunner_ ? menuRunner_(popup, globalPosition) : popup.exec(globalPosition);
    if (closing_ || !chosen) return;
    if (const int command = chosen->data().toInt(); command > 0) {
        editor_.menuCommand(command);
        mirror();
    }
}

void KeySettingsWindow::mousePressEvent(QMouseEvent* event) {
    hideTooltip();
    dragPress_ = false;
    if (event->button() != Qt::LeftButton) return SkinWindow::mousePressEvent(event);
    // An empty spot drags the window, except while a capture, recording, rename or delay edit runs:
    // then every click ends it, wherever it is released.
    if (hitTestAt(event->position().toPoint()) == HitAnswer::Caption && !busy()) {
        dragPress_ = true;
        SkinWindow::mousePressEvent(event);
    }
}

void KeySettingsWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const auto active = [this](const SkinElement& e) { return isActive(e); };
    if (event->button() == Qt::RightButton) {
        hitTestAt(p);
        rightClick(skinClickedId(elements_, p.x(), p.y(), active), event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || dragPress_) {
        dragPress_ = false;
        SkinWindow::mouseReleaseEvent(event);
        return;
    }
    // A click is where the button comes up, on a control or on an empty spot (id 0).
    const int id = skinClickedId(elements_, p.x(), p.y(), active);
    if (id > 0) focusClicked(id);
    leftClick(id);
}

int KeySettingsWindow::focusGroup(const SkinElement& e) const {
    if (e.id >= keyid::tab(1) && e.id <= keyid::tab(tables::kKeySettingsPageCount)) return 1;
    if (isFunctionButton(e.id)) return 2;
    if (e.id == keyid::SingleOption || e.id == keyid::ComboOption) return 3; // one radio pair
    if (e.row) return 1000 + e.rect.left; // the rows of one list stand in one column
    return 0;
}

std::vector<int> KeySettingsWindow::tabStops() const {
    const std::vector<int> all = stopsInTableOrder(); // one element per stop
    // In reading order along the bottom: Clear, OK, Cancel.
    auto rank = [this](int index) {
        const SkinElement& e = elements_[static_cast<size_t>(index)];
        if (focusGroup(e) == 1) return 0; // the page tabs
        if (e.id >= 100) return 1;        // the page's own controls
        if (e.id == keyid::Clear) return 2;
        if (e.id == keyid::Ok) return 3;
        if (e.id == keyid::Cancel) return 4;
        if (e.id == keyid::Close) return 6;
        return 5;
    };
    std::vector<int> stops = all;
    std::stable_sort(stops.begin(), stops.end(), [&](int a, int b) { return rank(a) < rank(b); });
    return stops;
}

int KeySettingsWindow::initialFocus() const {
    // The tab of the page shown.
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].id == keyid::tab(tabNumber(editor_.page())) && isReachable(elements_[i]))
            return static_cast<int>(i);
    }
    return SkinWindow::initialFocus();
}

KeyRect KeySettingsWindow::focusRect(const SkinElement& e) const {
    // The capture field's mark goes round the field that shows the key, not round its caption.
    if (e.id == keyid::SingleKeyArea) {
        if (const SkinElement* shown = elementById(keyid::CapturedKeyLabel)) {
            const KeyRect& r = shown->rect;
            return {r.left - 2, r.top - 3, r.right + 2, r.bottom + 3};
        }
    }
    return e.rect;
}

void KeySettingsWindow::focusMoved(int index) {
    // A focused function button shows its tooltip, under it, as the pointer over it does.
    const SkinElement* e = index >= 0 ? &elements_[static_cast<size_t>(index)] : nullptr;
    if (!e || !isFunctionButton(e->id) || closing_) {
        if (tooltipControl_ == 0) hideTooltip();
        return;
    }
    hideTooltip();
    tooltipControl_ = 0; // the pointer's tooltip shows again when the pointer moves to a button
    if (!isVisible()) return;
    placeTooltip(*e);
}

void KeySettingsWindow::placeTooltip(const SkinElement& control) {
    const QString tip = toQString(control.tooltip.in(language()));
    if (tip.isEmpty() || !tooltip_) return;
    tooltip_->setWordWrap(false);
    tooltip_->setText(tip);
    tooltip_->adjustSize();
    // Beside the row of buttons the control stands in, level with it: never over the row below,
    // nor over a button of its own row.
    int rowEnd = control.rect.right;
    for (const SkinElement& e : elements_) {
        if (isFunctionButton(e.id) && isActive(e) && e.rect.top < control.rect.bottom && control.rect.top < e.rect.bottom)
            rowEnd = std::max(rowEnd, e.rect.right);
    }
    QPoint place = mapToGlobal(QPoint(rowEnd + kTooltipGap, 0));
    if (const QScreen* screen = this->screen()) {
        // A long text is wrapped to the room the screen leaves beside the row; where even the
        // narrowest tip does not fit, it keeps to the screen's right edge.
        const QRect area = screen->availableGeometry();
        const int room = area.right() + 1 - place.x();
        if (tooltip_->width() > room) {
            const int width = std::max(room, kNarrowestTooltip);
            tooltip_->setWordWrap(true);
            tooltip_->resize(width, tooltip_->heightForWidth(width));
        }
        place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - tooltip_->width())));
    }
    const int middle = (control.rect.top + control.rect.bottom) / 2;
    place.setY(mapToGlobal(QPoint(0, middle)).y() - tooltip_->height() / 2);
    tooltip_->move(place);
    tooltip_->show();
}

SkinWindow::ElementAccess KeySettingsWindow::accessOf(const SkinElement& e) const {
    ElementAccess access = SkinWindow::accessOf(e);
    if (e.id >= keyid::tab(1) && e.id <= keyid::tab(tables::kKeySettingsPageCount)) {
        access.checked = e.id == keyid::tab(tabNumber(editor_.page()));
    } else if (isFunctionButton(e.id) || (e.id >= keyid::FirstMouse && e.id <= keyid::LastMouse)) {
        // A function's button is checked while it is the one chosen.
        access.checkable = true;
        access.checked = e.selected;
    } else if (e.id == keyid::SingleKeyArea) {
        // The capture field says the key it holds.
        const SkinElement* shown = elementById(keyid::CapturedKeyLabel);
        const std::string key = editor_.capturedKey() >= 0 && shown
                                    ? shown->caption.in(language())
                                    : std::string(texts::accessNames::kNoKeyCaptured.in(language()));
        access.name = toQString(withTexts(texts::accessNames::kCaptureField.in(language()), {key}));
        access.description = text(texts::accessNames::kCaptureFieldHelp);
    }
    return access;
}

void KeySettingsWindow::keyPressEvent(QKeyEvent* event) {
    // The Escape held to end a capture goes on repeating until it is let go: it must not close the
    // window then.
    if (escapeStillHeld_ && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    escapeStillHeld_ = false;
    keyPressing_ = event;
    const auto pressed = qScopeGuard([this] { keyPressing_ = nullptr; });
    // While a capture runs its filter takes every key before this; nothing here closes the window
    // or undoes anything then in any case (Ctrl+Z is recorded, not obeyed).
    if (capture_ || editor_.recording() != KeySettingsEditor::Recording::None) {
        event->accept();
        return;
    }
    if (handleHistoryKey(event)) return; // undo() and redo()
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp change the page.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool next = (event->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) ||
                      (event->key() == Qt::Key_PageDown && modifiers == Qt::ControlModifier);
    const bool previous = (event->key() == Qt::Key_Backtab && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                          (event->key() == Qt::Key_Tab && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
                          (event->key() == Qt::Key_PageUp && modifiers == Qt::ControlModifier);
    if (next || previous) {
        const int count = tables::kKeySettingsPageCount;
        const int page = (tabNumber(editor_.page()) - 1 + (next ? 1 : count - 1)) % count + 1;
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (elements_[i].id == keyid::tab(page)) {
                pressElement(static_cast<int>(i));
                focusElement(static_cast<int>(i));
                break;
            }
        }
        event->accept();
        return;
    }
    if (handleFocusKey(event)) return; // Tab, the arrows, Enter and Space for the focused control
    if (event->key() == Qt::Key_Escape || isReturn(*event)) {
        event->accept();
        reject();
        return;
    }
    SkinWindow::keyPressEvent(event);
}

void KeySettingsWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) escapeStillHeld_ = false;
    SkinWindow::keyReleaseEvent(event);
}

bool KeySettingsWindow::undo() {
    hideTooltip();
    const bool undone = editor_.undo();
    mirror();
    return undone;
}

bool KeySettingsWindow::redo() {
    hideTooltip();
    const bool redone = editor_.redo();
    mirror();
    return redone;
}

bool KeySettingsWindow::editKey(QLineEdit* edit, QKeyEvent& event) {
    const int id = edit == loopEdit_ ? keyid::LoopEdit : edit == delayEdit_ ? keyid::DelayValueEdit : keyid::RenameEdit;
    // Return commits what the edit holds and never closes the window.
    if (isReturn(event)) {
        if (id == keyid::LoopEdit) editor_.commitLoopEdit();
        if (id == keyid::DelayValueEdit) editor_.commitDelayEdit();
        if (id == keyid::RenameEdit) editor_.commitRename();
        mirror();
        return true;
    }
    // Escape discards the typing (a rename keeps the name it began with); in the loop edit with
    // nothing typed it closes the window as everywhere else.
    if (event.key() == Qt::Key_Escape) {
        if (id == keyid::LoopEdit && !editor_.typingPending(id)) return false;
        if (id == keyid::LoopEdit) editor_.discardLoopEdit();
        if (id == keyid::DelayValueEdit) editor_.discardDelayEdit();
        if (id == keyid::RenameEdit) editor_.discardRename();
        mirror();
        return true;
    }
    // Undo in a number edit takes back what is typed there first; with nothing typed, and redo, are
    // the window's. The rename edit keeps its own undo for its text.
    if (id == keyid::RenameEdit) return false;
    if (historyKey(event) == HistoryKey::Undo && editor_.typingPending(id)) {
        id == keyid::LoopEdit ? editor_.discardLoopEdit() : editor_.discardDelayEdit();
        mirror();
        return true;
    }
    return handleHistoryKey(&event);
}

bool KeySettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool ours = edit && (edit == loopEdit_ || edit == delayEdit_ || edit == renameEdit_);
    if (ours && event->type() == QEvent::FocusOut && !hidingEdit_) {
        // The focus leaving an edit commits it, as a click elsewhere does.
        if (edit == renameEdit_ && editor_.renameActive()) {
            editor_.commitRename();
            mirror();
        } else if (edit == loopEdit_ && editor_.typingPending(keyid::LoopEdit)) {
            editor_.commitLoopEdit();
            mirror();
        } else if (edit == delayEdit_ && editor_.intervalEditActive()) {
            editor_.commitDelayEdit();
            mirror();
        }
        return false;
    }
    if (ours && event->type() == QEvent::ShortcutOverride) {
        // Return and Escape are keys of the edit, never shortcuts elsewhere (it claims undo and redo
        // itself).
        auto* key = static_cast<QKeyEvent*>(event);
        if (isReturn(*key) || key->key() == Qt::Key_Escape) key->accept();
        return false;
    }
    if (ours && event->type() == QEvent::KeyPress) return editKey(edit, *static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::Wheel && (watched == entryBar_ || watched == recordBar_)) {
        wheel(watched == entryBar_ ? keyid::EntryScrollBar : keyid::RecordScrollBar,
              *static_cast<QWheelEvent*>(event));
        return true;
    }
    return SkinWindow::eventFilter(watched, event);
}

void KeySettingsWindow::wheelEvent(QWheelEvent* event) {
    const QPoint p = event->position().toPoint();
    if (const int bar = editor_.scrollBarAt(p.x(), p.y())) {
        wheel(bar, *event);
        return;
    }
    SkinWindow::wheelEvent(event);
}

void KeySettingsWindow::wheel(int scrollBarId, QWheelEvent& event) {
    event.accept();
    if (closing_) return;
    // One row per notch (120 eighths of a degree); finer wheels add up to notches.
    wheelDelta_ += event.angleDelta().y();
    while (wheelDelta_ >= kWheelNotch || wheelDelta_ <= -kWheelNotch) {
        const bool up = wheelDelta_ > 0;
        wheelDelta_ += up ? -kWheelNotch : kWheelNotch;
        editor_.scroll(scrollBarId, up ? ScrollPart::LineUp : ScrollPart::LineDown, 0);
    }
    mirror();
}

bool KeySettingsWindow::event(QEvent* event) {
    if (event->type() == DeviceNoticeEvent::eventType()) {
        const auto* key = std::get_if<KeyEvent>(&static_cast<const DeviceNoticeEvent*>(event)->notice);
        if (key != nullptr && !closing_) {
            editor_.keyHookEvent(*key);
            mirror();
        }
        return true;
    }
    return SkinWindow::event(event);
}

void KeySettingsWindow::done(int result) {
    if (!closing_) {
        closing_ = true;
        hideTooltip();
        // Escape, Return and the window manager close without the editor: it only stops what runs.
        if (editor_.result() == KeySettingsEditor::Result::Open) editor_.abandon();
        capture_.reset();
    }
    SkinWindow::done(result);
}

// ---- Tooltip ----

void KeySettingsWindow::afterHitTest() {
    const QPoint p = pointerPosition();
    int over = 0;
    for (const SkinElement& e : elements_) {
        if (isFunctionButton(e.id) && isActive(e) && e.contains(p.x(), p.y())) {
            over = e.id;
            break;
        }
    }
    if (over == tooltipControl_) return;
    hideTooltip();
    tooltipControl_ = over;
    if (over != 0) tooltipTimer_->start();
}

void KeySettingsWindow::showTooltip() {
    const SkinElement* control = elementById(tooltipControl_);
    if (!control || !tooltip_ || closing_) return;
    placeTooltip(*control);
}

void KeySettingsWindow::hideTooltip() {
    if (tooltipTimer_) tooltipTimer_->stop();
    if (tooltip_) tooltip_->hide();
}

void KeySettingsWindow::leaveEvent(QEvent* event) {
    hideTooltip();
    tooltipControl_ = 0;
    SkinWindow::leaveEvent(event);
}

// ---- Host ----

void KeySettingsWindow::startCapture() {
    capture_.reset(); // one source at a time
    capture_ = std::make_unique<KeyCapture>(this);
    escapeStillHeld_ = false;
    if (keyPressing_) capture_->keyAlreadyDown(*keyPressing_);
}

void KeySettingsWindow::stopCapture() {
    capture_.reset();
    escapeTimer_->stop();
}

void KeySettingsWindow::startEscapeTimer(std::chrono::milliseconds after) {
    escapeStillHeld_ = false;
    escapeTimer_->start(after);
}

void KeySettingsWindow::endedByHeldEscape() {
    escapeStillHeld_ = true;
}

void KeySettingsWindow::showMessage(const std::string& text) {
    // Shown once the editor's input has returned: a message box runs a loop of its own, which must
    // not hand the editor further input while it is inside one.
    pendingMessages_.push_back(text);
    if (pendingMessages_.size() > 1) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            while (!pendingMessages_.empty()) {
                const std::string next = pendingMessages_.front();
                if (services_.message) services_.message(this, toQString(next));
                pendingMessages_.erase(pendingMessages_.begin());
            }
        },
        Qt::QueuedConnection);
}

void KeySettingsWindow::beginRename(const KeyRect& rect, const std::string& text) {
    renameEdit_->setGeometry(toQRect(rect));
    renameEdit_->setText(toQString(text));
    renameEdit_->setEnabled(true);
    renameEdit_->show();
    renameEdit_->raise();
    renameEdit_->setFocus(Qt::OtherFocusReason);
    renameEdit_->selectAll();
}

void KeySettingsWindow::endRename() {
    // Hiding takes the focus away: that is the end of the rename, not a commit of its own. The
    // focus goes to the window, not on along the chain to the loop count, where the next digit
    // typed would change the cycles.
    hidingEdit_ = true;
    if (renameEdit_->hasFocus()) setFocus(Qt::OtherFocusReason);
    renameEdit_->hide();
    renameEdit_->setEnabled(false);
    hidingEdit_ = false;
}

void KeySettingsWindow::beginDelayEdit(const std::string& digits) {
    delayEdit_->setText(toQString(digits));
    delayEdit_->setEnabled(true);
    delayEdit_->setFocus(Qt::OtherFocusReason);
    delayEdit_->selectAll();
}

void KeySettingsWindow::endDelayEdit() {
    hidingEdit_ = true;
    if (delayEdit_->hasFocus()) setFocus(Qt::OtherFocusReason);
    delayEdit_->clear();
    delayEdit_->setEnabled(false);
    hidingEdit_ = false;
}

bool runKeySettings(QWidget* parent, Configuration& configuration, ConfigurationViews& views, KeyOnLayer key,
                    std::string_view language, DialogServices services) {
    KeySettingsWindow dialog(configuration, views, key, std::string(language), std::move(services), parent);
    return dialog.run() == QDialog::Accepted;
}

} // namespace zelvik
