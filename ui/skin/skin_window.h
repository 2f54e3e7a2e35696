// SkinWindow: the protocol every skinned window follows. A frameless dialog shaped by the outline
// of its background picture, centred on the primary screen, drawn from a normal, a hover and a
// selected picture with its SkinElements over them, dragged by any point that is not an element,
// and acting on an element when the left button is released over it.
//
// The window holds one picture while it shows, at its own device pixel ratio: its normal picture,
// drawn when it first paints (again when the ratio changes, as on a move to another screen), with
// the hover or pressed look painted in under each element that shows one, when it comes to show
// it. It lets the picture go when it is hidden. Rectangles, hit tests and the shape are in logical
// pixels at every ratio.
#pragma once

#include "forms/skin_element.h"
#include "forms/window_tables.h"
#include "model/language.h"

#include <QAccessible>
#include <QDialog>
#include <QImage>

#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelvik {

// The pictures a window is drawn from, one per look. A window without a separate look for a state
// names the same picture twice; it is then drawn once.
struct SkinPictures {
    tables::PictureId normal;
    tables::PictureId hover;
    tables::PictureId selected;
};

class SkinWindow : public QDialog {
    Q_OBJECT

public:
    // A window speaking `language` ("zh-CN" or "en-US") with room for `elementCount` elements.
    SkinWindow(std::string language, size_t elementCount, QWidget* parent = nullptr);

    std::span<const SkinElement> elements() const { return elements_; }
    // The first element with this id, or nullptr.
    const SkinElement* elementById(int id) const;
    // The pointer position the last hit test recorded, in client coordinates.
    QPoint pointerPosition() const { return pointer_; }
    // The language the window speaks; its texts, captions and tooltips follow it.
    const std::string& language() const { return language_; }
    // A text of model/texts.h in the window's language.
    QString text(const BilingualText& t) const;

    // The window protocol's hit test at a client point: records the pointer, updates the hover
    // flags (repainting elements whose flag changed when the window asks for it) and answers.
    HitAnswer hitTestAt(QPoint client);

    // The memory the window's picture takes now: from its first paint until it is hidden.
    qsizetype pictureBytes() const { return shown_.sizeInBytes(); }

    // Qt's wayland platform: the windows are drawn translucent where the colour key is, are placed
    // by the compositor and are moved only by it.
    static bool onWayland();

    // ---- Keyboard focus and accessibility (skin_window_access.cpp) ----
    // Tab and Shift+Tab move between the window's stops; the arrow keys move between the elements of
    // one stop (the keys of the drawn keyboard, the rows of a list) to the nearest in that direction;
    // Enter and Space press the focused element. A window opens with the focus on its first stop.
    // The focused element carries a mark apart from every look (a white dashed ring on a black one);
    // nothing is drawn while no element has the focus. Every element the user can act on is an
    // accessible object (role, name in the window's language, states, the press action).

    // How an element shows itself to assistive technology.
    struct ElementAccess {
        QAccessible::Role role = QAccessible::Button;
        QString name;
        QString description;
        bool checkable = false;
        bool checked = false;
    };
    // The element with the keyboard focus (an index of elements()), or -1.
    int focusedIndex() const { return focused_; }
    // Gives an element the keyboard focus (-1: none); repaints the marks and tells assistive
    // technology. Elements that cannot take the focus are refused.
    void focusElement(int index);
    // The element a click lands on takes the focus, as a clicked button does on the desktop, so that
    // Tab goes on from there; nothing when it is no focus stop.
    void focusClicked(int id);
    // Presses an element as a click does; false when it cannot be pressed now.
    bool pressElement(int index);
    // Whether an element is shown and can be acted on now.
    bool isAvailable(const SkinElement& e) const;
    // The element as assistive technology sees it, from its own table entry only: a button by its
    // name (its selected name while selected), a row by its text, else by its tooltip, which is
    // its description when it says something else; the role follows its look (an option a radio
    // button, a switch a check box, a tab a page tab, a row a list item).
    virtual ElementAccess accessOf(const SkinElement& e) const;
    // What the window is to assistive technology: a dialog, unless it is the main window.
    virtual QAccessible::Role accessibleRole() const { return QAccessible::Dialog; }
    // A value the window draws apart from its elements (the progress windows' bar): assistive
    // technology sees it as one more object after the elements, with this role, name and place and
    // the value, read only. None by default.
    struct ValueAccess {
        QAccessible::Role role = QAccessible::ProgressBar;
        QString name;
        KeyRect rect;
        int value = 0;
        int minimum = 0;
        int maximum = 100;
    };
    virtual std::optional<ValueAccess> accessibleValue() const { return std::nullopt; }
    // The elements assistive technology sees, in order (indexes of elements()): every element that
    // can be clicked, also while it is not shown (another page of the key settings), so that the
    // tree keeps its shape; those not shown now are reported invisible. The keyboard reaches the
    // ones shown.
    std::vector<int> accessibleElements() const;
    virtual bool isAccessible(const SkinElement& e) const { return e.isHittable() && !e.rect.isEmpty(); }
    // After the window changed its elements: tells assistive technology which ones were shown,
    // hidden, checked, unchecked or renamed since the last call.
    void announceElementChanges();
    // ---- Undo and redo (skin_window_access.cpp) ----
    // Undo and redo the window's steps; false when there was none (a window without steps has
    // none). The keys for them are taken here, in one place, for every window: see historyKey().
    virtual bool undo() { return false; }
    virtual bool redo() { return false; }

    // Whether the window's own keys (not a child edit's) reach its elements now: it is the active
    // window, or no window is (an X server without a window manager), and no child has the focus.
    bool takesKeys() const;
    // Whether the keyboard can reach an element now.
    bool isReachable(const SkinElement& e) const { return isAccessible(e) && isAvailable(e); }

protected:
    using Look = tables::Look;

    // Sets the three pictures, shapes the window by the outline of the normal picture, sizes it to
    // that picture and centres it on the primary screen. The normal picture is drawn on a worker
    // thread from here on, so that it is ready when the window first paints. Under Wayland it is
    // drawn with the colour key `shapeKey` transparent, and the compositor places the window.
    // Without the shared resources (SkinResources) the window stays unshaped and blank.
    void setSkin(SkinPictures pictures, QRgb shapeKey);
    // Replaces the three pictures of a window of the same shape (the shape colour of setSkin).
    void setPictures(SkinPictures pictures);
    // Paints the logical rectangle r of a look's picture at its place.
    void paintLook(QPainter& painter, Look look, const QRect& r);
    // Fills elements 0.. from the table; later elements keep their defaults.
    template <typename Entries>
    void fillElements(const Entries& entries) {
        size_t i = 0;
        for (const auto& entry : entries) {
            if (i >= elements_.size()) break;
            elements_[i++] = SkinElement::fromEntry(entry);
        }
    }
    SkinElement& element(size_t index) { return elements_[index]; }
    SkinElement* mutableElementById(int id);
    void invalidateElement(const SkinElement& e);

    // The command dispatch: the id of the element the left button was released over.
    virtual void onCommand(int id) = 0;
    // Narrows hit testing, hover and drawing to some elements (all by default).
    virtual bool isActive(const SkinElement& e) const;
    // Whether a hover change repaints the element (all windows but the backlight dialog).
    virtual bool repaintsOnHover() const { return true; }
    // Whether a clickable element under the pointer is drawn from the hover picture (the
    // backlight dialog never highlights its keys).
    virtual bool highlightsOnHover(const SkinElement&) const { return true; }
    // Called after every hit test.
    virtual void afterHitTest() {}
    // Drawn after the elements.
    virtual void paintExtras(QPainter& painter);

    void drawCaption(QPainter& painter, const SkinElement& e) const;

    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Changes the language; the window repaints. Windows with texts of their own refresh them.
    void setLanguage(std::string language);

    // Focus stops: elements with the same group above 0 form one stop, the others a stop each.
    virtual int focusGroup(const SkinElement&) const { return 0; }
    // The stops in the table's order, each by its first element.
    std::vector<int> stopsInTableOrder() const;
    // The stops in Tab order, each by one of its elements; by default reading order (top to bottom,
    // then left to right), the close button last.
    virtual std::vector<int> tabStops() const;
    // The order Tab goes in: the window's stops, with the title bar's buttons (minimise, help, close)
    // among the places it gives them in the order they are drawn, left to right.
    std::vector<int> tabOrder() const;
    // The element focused when the window opens: the first stop (in a group where its focus was last).
    virtual int initialFocus() const;
    // What the focus mark surrounds for an element: the element, by default.
    virtual KeyRect focusRect(const SkinElement& e) const { return e.rect; }
    // After the focus moved (index -1: to no element); a window shows here what hover shows.
    virtual void focusMoved(int) {}
    // Tab, Shift+Tab, the arrows, Enter and Space for the focused element; true when the key was used.
    bool handleFocusKey(QKeyEvent* event);
    // The keys of undo and redo: the platform's standard sequences (QKeySequence::Undo, Redo), and
    // Ctrl+Y and Ctrl+Shift+Z for redo on every platform.
    enum class HistoryKey { None, Undo, Redo };
    static HistoryKey historyKey(const QKeyEvent& event);
    // Calls undo() or redo() for their keys (accepting the event); true when the key was one.
    bool handleHistoryKey(QKeyEvent* event);
    // The focus mark over the focused element, while the window has the focus.
    void paintFocusMark(QPainter& painter) const;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

    std::vector<SkinElement> elements_;

private:
    ElementFilter filter() const;

    std::string language_;
    int focused_ = -1;
    std::vector<char> announced_; // per element: shown, selected, as last told to assistive technology
    std::vector<QString> announcedNames_; // per element: its name as last told
    // Repaints the focus mark of an element.
    void updateMark(int index);
    std::vector<int> lastInGroup_; // per group, the element focused last
    // The picture as the window shows it now, at its device pixel ratio.
    const QImage& shownPicture();
    // The look an element shows now, and the picture of a look.
    Look lookOf(const SkinElement& e) const;
    tables::PictureId pictureOf(Look look) const;
    // Forgets the picture, the one being drawn ahead too.
    void dropPictures();

    SkinPictures pictureIds_;
    QImage shown_;
    std::vector<Look> looks_; // the look painted in under each element
    // The normal picture being drawn since the skin was set, for the ratio the window had then.
    std::future<QImage> ahead_;
    QPoint pointer_;
    QRgb shapeKey_ = 0;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace zelvik
