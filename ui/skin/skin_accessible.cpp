/*
 * Shows a skinned window to assistive tools as a tree: the window, below it an object for each
 * element it lists, one for a drawn value, and then its real child widgets. Qt asks the factory
 * for the window's object, which makes the others on demand and registers them with Qt. These
 * store no texts or states but ask the window at every call. In the other direction, the announce
 * functions find the window's object and send Qt an event about one of its parts; this needs the
 * factory installed before Qt first makes an object for the window, since Qt keeps the one it
 * made.
 */
#include "ui/skin/skin_accessible.h"

#include "res/qt_rect.h"
#include "ui/skin/skin_window.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>

#include <map>
#include <mutex>
#include <optional>

namespace zelvik {
namespace {

// One element of a skinned window. It holds the window and the element's index; everything else
// is asked of the window when it is wanted, so names follow the language and states the window.
// What every part of a skinned window drawn apart from Qt's widgets answers alike: no object of its
// own, the window as its parent, no children.
class SkinPartAccessible : public QAccessibleInterface {
public:
    explicit SkinPartAccessible(SkinWindow* window) : window_(window) {}

    QObject* object() const override { return nullptr; }
    // Null until the window has a native handle.
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

protected:
    // Turns null when the window is destroyed, so a part that outlives it reports nothing instead
    // of reaching into freed memory.
    QPointer<SkinWindow> window_;
};

// An element is known by its index alone: if the window's list changes, the same object speaks for
// whatever stands at that index now.
class SkinElementAccessible final : public SkinPartAccessible, public QAccessibleActionInterface {
public:
    SkinElementAccessible(SkinWindow* window, int index) : SkinPartAccessible(window), index_(index) {}

    bool isValid() const override { return element() != nullptr; }

    QString text(QAccessible::Text t) const override {
        const SkinElement* e = element();
        if (!e) return {};
        const SkinWindow::ElementAccess access = window_->accessOf(*e);
        switch (t) {
        case QAccessible::Name: return access.name;
        case QAccessible::Description: return access.description;
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const SkinElement* e = element();
        if (!e) return {};
        const QRect r = toQRect(e->rect);
        // Element rectangles count from the window's corner, while Qt expects screen coordinates.
        // With that corner at (100, 50), an element at (10, 20) is reported at (110, 70), its size
        // unchanged.
        return QRect(window_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        const SkinElement* e = element();
        return e ? window_->accessOf(*e).role : QAccessible::NoRole;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        const SkinElement* e = element();
        if (!e) {
            s.invalid = true;
            return s;
        }
        const SkinWindow::ElementAccess access = window_->accessOf(*e);
        s.focusable = true;
        // The window's focused index alone is not enough: while the window does not take keys, no
        // element may claim the focus.
        s.focused = window_->takesKeys() && window_->focusedIndex() == index_;
        s.invisible = !e->visible || !window_->isAvailable(*e);
        // Tabs and list items report the window's checked flag as selected, and never as
        // checkable; other roles report it as checked, provided they are checkable.
        if (access.role == QAccessible::PageTab || access.role == QAccessible::ListItem) {
            s.selectable = true;
            s.selected = access.checked;
        } else if (access.checkable) {
            s.checkable = true;
            s.checked = access.checked;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: the action interface is a second base
        // class with an address of its own, and the caller turns the pointer straight back into
        // that type.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Names other than the press action are ignored.
        if (name != pressAction() || !window_) return;
        // Later, from the window's own loop: a press may open a modal window, and the caller (the
        // accessibility bus) waits for this call to return.
        QTimer::singleShot(0, window_.data(), [window = window_, index = index_] {
            // The window is also the timer's context object, so its destruction cancels a press
            // still waiting.
            if (window) window->pressElement(index);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const SkinElement* element() const {
        // The sign is tested before the cast to size_t, which would turn -1 into a huge index. The
        // pointer returned leads into the window's own list, so callers use it at once and do not
        // store it.
        if (!window_ || index_ < 0 || index_ >= static_cast<int>(window_->elements().size())) return nullptr;
        return &window_->elements()[static_cast<size_t>(index_)];
    }

    int index_;
};

// The value a window draws apart from its elements (a progress bar), asked of the window each time.
class SkinValueAccessible final : public SkinPartAccessible, public QAccessibleValueInterface {
public:
    explicit SkinValueAccessible(SkinWindow* window) : SkinPartAccessible(window) {}

    bool isValid() const override { return access().has_value(); }
    QString text(QAccessible::Text t) const override {
        const auto a = access();
        if (!a) return {};
        if (t == QAccessible::Name) return a->name;
        if (t == QAccessible::Value) return QString::number(a->value);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const auto a = access();
        if (!a) return {};
        const QRect r = toQRect(a->rect);
        return QRect(window_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        const auto a = access();
        return a ? a->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        // A window may stop drawing its value while this object lives on; the object then reports
        // itself invalid, with no role and an empty rectangle.
        s.invalid = !isValid();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }

    // Reads as 0 while there is no value, and so do the limits below.
    QVariant currentValue() const override { return access() ? access()->value : 0; }
    void setCurrentValue(const QVariant&) override {} // shown, not set
    QVariant maximumValue() const override { return access() ? access()->maximum : 0; }
    QVariant minimumValue() const override { return access() ? access()->minimum : 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    std::optional<SkinWindow::ValueAccess> access() const {
        // Empty both when the window is gone and when it draws no value now; the callers treat the
        // two alike.
        return window_ ? window_->accessibleValue() : std::nullopt;
    }
};

// The window: its elements first, then the value it draws, then its child widgets (edits, the
// information box, scroll bars).
class SkinWindowAccessible final : public QAccessibleWidget {
public:
    explicit SkinWindowAccessible(SkinWindow* window) : QAccessibleWidget(window, QAccessible::Dialog) {}
    ~SkinWindowAccessible() override {
        // Registered objects belong to Qt's cache. The parts have no QObject whose destruction
        // would remove them from it, so they are deleted here by id.
        for (const auto& [index, id] : ids_) QAccessible::deleteAccessibleInterface(id);
        if (valueId_) QAccessible::deleteAccessibleInterface(*valueId_);
    }

    // Asked each time: the main window is a window, the others dialogs.
    QAccessible::Role role() const override { return skin()->accessibleRole(); }

    int childCount() const override { return ownCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        // The list holds element indices, not child positions: with elements 0, 2 and 3 shown,
        // child 1 is element 2. If a value is drawn as well, it is child 3, and the first child
        // widget is child 4, which the base class knows as 0.
        const std::vector<int> shown = skin()->accessibleElements();
        if (index < 0) return nullptr;
        if (index < static_cast<int>(shown.size())) return elementInterface(shown[static_cast<size_t>(index)]);
        if (index == static_cast<int>(shown.size()) && hasValue()) return valueInterface();
        return QAccessibleWidget::child(index - ownCount());
    }
    // The inverse of child(): both must keep the order of elements, value, widgets, or a tool
    // walking the tree loses its place.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<int> shown = skin()->accessibleElements();
        for (size_t i = 0; i < shown.size(); ++i) {
            // Looked up without creating: an element whose object was never made cannot be the
            // child asked about.
            const auto it = ids_.find(shown[i]);
            if (it != ids_.end() && QAccessible::accessibleInterface(it->second) == child) return static_cast<int>(i);
        }
        if (hasValue() && child == valueInterface()) return static_cast<int>(shown.size());
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        // Not found must stay -1. Shifted by an own count of 4, it would become 3 and name the
        // value.
        return widgetIndex < 0 ? -1 : widgetIndex + ownCount();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates, but elements and value are tested in the window's
        // own.
        const QPoint local = skin()->mapFromGlobal(QPoint(x, y));
        for (int index : skin()->accessibleElements()) {
            // The first listed element that contains the point wins. The index is not checked
            // here, so accessibleElements() must give only valid indices into elements().
            if (skin()->elements()[static_cast<size_t>(index)].contains(local.x(), local.y()))
                return elementInterface(index);
        }
        if (const auto value = skin()->accessibleValue(); value && value->rect.contains(local.x(), local.y()))
            return valueInterface();
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        // A drawn element comes first; when the window takes no keys or has no focused element,
        // the base class looks among the real widgets.
        if (skin()->takesKeys() && skin()->focusedIndex() >= 0) return elementInterface(skin()->focusedIndex());
        return QAccessibleWidget::focusChild();
    }

    // The element's object, made on first use and kept while the window lives.
    QAccessibleInterface* elementInterface(int index) const {
        auto it = ids_.find(index);
        if (it == ids_.end()) {
            // Registering hands the new object to Qt and yields an id. The id is kept rather than
            // the pointer, and the object is fetched through it at each use.
            it = ids_.emplace(index, QAccessible::registerAccessibleInterface(
                                         new SkinElementAccessible(skin(), index))).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    // The value's object, made on first use and kept while the window lives.
    QAccessibleInterface* valueInterface() const {
        if (!valueId_) valueId_ = QAccessible::registerAccessibleInterface(new SkinValueAccessible(skin()));
        return QAccessible::accessibleInterface(*valueId_);
    }

private:
    // The cast holds because the constructor accepts nothing but a SkinWindow.
    SkinWindow* skin() const { return static_cast<SkinWindow*>(widget()); }
    bool hasValue() const { return skin()->accessibleValue().has_value(); }
    // The elements and the value.
    int ownCount() const { return static_cast<int>(skin()->accessibleElements().size()) + (hasValue() ? 1 : 0); }

    // Mutable because the const tree queries fill it on first use. Keyed by element index, not
    // child position, so an element keeps its object when others before it are hidden or shown.
    mutable std::map<int, QAccessible::Id> ids_;
    mutable std::optional<QAccessible::Id> valueId_;
};

// Null for any other object lets Qt go on to its other factories, so ordinary widgets keep their
// usual accessibility.
QAccessibleInterface* skinFactory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<SkinWindow*>(object)) return new SkinWindowAccessible(window);
    return nullptr;
}

} // namespace

void installSkinAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(skinFactory); });
}

void announceAccessibleFocus(SkinWindow* window, int elementIndex) {
    // Without an active accessibility client no objects are made at all; a negative index stands
    // for no element.
    if (!QAccessible::isActive() || elementIndex < 0) return;
    auto* accessible = dynamic_cast<SkinWindowAccessible*>(QAccessible::queryAccessibleInterface(window));
    if (!accessible) return;
    // The event is built from the element's interface, because an element has no QObject that
    // could be named as its source.
    QAccessibleEvent event(accessible->elementInterface(elementIndex), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void announceAccessibleState(SkinWindow* window, int elementIndex) {
    if (!QAccessible::isActive() || elementIndex < 0) return;
    auto* accessible = dynamic_cast<SkinWindowAccessible*>(QAccessible::queryAccessibleInterface(window));
    if (!accessible) return;
    // These flags tell which states may have changed, not their new values, which a listener reads
    // from state(). Checked and selected are both set because the element's role decides which of
    // them carries the flag.
    QAccessible::State changed;
    changed.invisible = true;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(accessible->elementInterface(elementIndex), changed);
    QAccessible::updateAccessibility(&event);
}

void announceAccessibleValue(SkinWindow* window) {
    if (!QAccessible::isActive()) return;
    const auto value = window->accessibleValue();
    auto* accessible = dynamic_cast<SkinWindowAccessible*>(QAccessible::queryAccessibleInterface(window));
    if (!value || !accessible) return;
    // The event carries the number read above. When the window draws no value now, nothing is
    // sent.
    QAccessibleValueChangeEvent event(accessible->valueInterface(), value->value);
    QAccessible::updateAccessibility(&event);
}

void announceAccessibleName(SkinWindow* window, int elementIndex) {
    if (!QAccessible::isActive() || elementIndex < 0) return;
    auto* accessible = dynamic_cast<SkinWindowAccessible*>(QAccessible::queryAccessibleInterface(window));
    if (!accessible) return;
    QAccessibleEvent event(accessible->elementInterface(elementIndex), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void announceAccessibleNames(SkinWindow* window) {
    if (!QAccessible::isActive()) return;
    // A single event with the window itself as its source; the elements get none of their own, and
    // their texts are fetched fresh whenever they are asked for.
    QAccessibleEvent event(window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace zelvik
