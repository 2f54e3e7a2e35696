// The skinned window's keyboard focus among its elements and what assistive technology is told of
// them (the accessible objects themselves are in skin_accessible.cpp).
#include "ui/skin/skin_window.h"

#include "forms/window_tables.h"
#include "model/texts.h"
#include "res/qt_rect.h"
#include "ui/skin/focus_mark.h"
#include "ui/skin/held_keys.h"
#include "ui/skin/skin_accessible.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zelvik {
namespace {

QPoint centreOf(const KeyRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

} // namespace

bool SkinWindow::isAvailable(const SkinElement& e) const {
    return e.isHittable() && e.visible && isActive(e) && !e.rect.isEmpty();
}

std::vector<int> SkinWindow::accessibleElements() const {
    std::vector<int> out;
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (isAccessible(elements_[i])) out.push_back(static_cast<int>(i));
    }
    return out;
}

SkinWindow::ElementAccess SkinWindow::accessOf(const SkinElement& e) const {
    using tables::ButtonLook;
    ElementAccess access;
    // The element's own words only: a button's name from its table entry (its name while selected,
    // as a running Record's Stop), a row's its text; never a caption found near it.
    std::string name;
    if (e.row || e.label) {
        name = e.caption.in(language_);
        if (name.empty() && e.row) name = texts::kEmptyRow.in(language_);
    } else {
        name = e.selected && !e.selectedName.in(language_).empty() ? e.selectedName.in(language_)
                                                                   : e.name.in(language_);
    }
    const std::string& tip = e.tooltip.in(language_);
    if (name.empty()) name = tip;
    access.name = QString::fromStdString(name).simplified();
    if (!tip.empty() && tip != name) access.description = QString::fromStdString(tip).simplified();
    if (e.row) {
        access.role = QAccessible::ListItem;
        access.checked = e.selected;
        return access;
    }
    // What it is follows how it is drawn.
    switch (e.look) {
    case ButtonLook::Option:
        access.role = QAccessible::RadioButton;
        break;
    case ButtonLook::Switch:
    case ButtonLook::Toggle:
        access.role = QAccessible::CheckBox;
        break;
    case ButtonLook::Tab:
        access.role = QAccessible::PageTab;
        break;
    case ButtonLook::Link:
        access.role = QAccessible::Link;
        break;
    default:
        access.role = QAccessible::Button;
        break;
    }
    access.checkable = e.look == ButtonLook::Option || e.look == ButtonLook::Switch ||
                       e.look == ButtonLook::Toggle || e.look == ButtonLook::Icon ||
                       e.look == ButtonLook::Line;
    access.checked = e.selected;
    return access;
}

bool SkinWindow::takesKeys() const {
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = focusWidget();
    return isVisible() && (active == nullptr || active == this) && (focus == nullptr || focus == this);
}

void SkinWindow::announceElementChanges() {
    if (!QAccessible::isActive()) return;
    announced_.resize(elements_.size(), 0);
    announcedNames_.resize(elements_.size());
    for (size_t i = 0; i < elements_.size(); ++i) {
        const SkinElement& e = elements_[i];
        const char now = static_cast<char>(1 | (isAvailable(e) && e.visible ? 2 : 0) | (e.selected ? 4 : 0));
        const bool first = announced_[i] == 0;
        if (announced_[i] != now) {
            announced_[i] = now;
            if (!first && isAccessible(e)) announceAccessibleState(this, static_cast<int>(i));
        }
        if (!isAccessible(e)) continue;
        // A Record button that became Stop, the capture field with its new key.
        QString name = accessOf(e).name;
        if (name == announcedNames_[i]) continue;
        announcedNames_[i] = std::move(name);
        if (!first) announceAccessibleName(this, static_cast<int>(i));
    }
}

std::vector<int> SkinWindow::stopsInTableOrder() const {
    std::vector<int> stops;
    std::vector<int> groupsSeen;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const SkinElement& e = elements_[i];
        if (!isReachable(e)) continue;
        const int group = focusGroup(e);
        if (group > 0) {
            if (std::find(groupsSeen.begin(), groupsSeen.end(), group) != groupsSeen.end()) continue;
            groupsSeen.push_back(group);
        }
        stops.push_back(static_cast<int>(i));
    }
    return stops;
}

std::vector<int> SkinWindow::tabStops() const {
    std::vector<int> stops = stopsInTableOrder();
    std::stable_sort(stops.begin(), stops.end(), [this](int a, int b) {
        const SkinElement& x = elements_[static_cast<size_t>(a)];
        const SkinElement& y = elements_[static_cast<size_t>(b)];
        const bool xCloses = x.look == tables::ButtonLook::Close,
                   yCloses = y.look == tables::ButtonLook::Close;
        if (xCloses != yCloses) return yCloses;
        if (x.rect.top != y.rect.top) return x.rect.top < y.rect.top;
        return x.rect.left < y.rect.left;
    });
    return stops;
}

std::vector<int> SkinWindow::tabOrder() const {
    std::vector<int> stops = tabStops();
    // The title bar's buttons in the order they are drawn, left to right, in the places the window
    // gives them.
    auto inTitleBar = [this](int index) {
        const tables::ButtonLook look = elements_[static_cast<size_t>(index)].look;
        return look == tables::ButtonLook::Minimise || look == tables::ButtonLook::Help ||
               look == tables::ButtonLook::Close;
    };
    std::vector<size_t> places;
    std::vector<int> buttons;
    for (size_t s = 0; s < stops.size(); ++s) {
        if (!inTitleBar(stops[s])) continue;
        places.push_back(s);
        buttons.push_back(stops[s]);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [this](int a, int b) {
        return elements_[static_cast<size_t>(a)].rect.left < elements_[static_cast<size_t>(b)].rect.left;
    });
    for (size_t k = 0; k < places.size(); ++k) stops[places[k]] = buttons[k];
    return stops;
}

int SkinWindow::initialFocus() const {
    const std::vector<int> stops = tabOrder();
    if (stops.empty()) return -1;
    const int first = stops.front();
    const int group = focusGroup(elements_[static_cast<size_t>(first)]);
    if (group > 0 && static_cast<size_t>(group) < lastInGroup_.size()) {
        const int last = lastInGroup_[static_cast<size_t>(group)];
        if (last >= 0 && isReachable(elements_[static_cast<size_t>(last)])) return last;
    }
    return first;
}

void SkinWindow::updateMark(int index) {
    if (index < 0 || index >= static_cast<int>(elements_.size())) return;
    const int reach = kFocusRingReach + 2; // and the antialiased edge
    update(toQRect(focusRect(elements_[static_cast<size_t>(index)])).adjusted(-reach, -reach, reach, reach));
}

void SkinWindow::focusElement(int index) {
    if (index >= 0 && (index >= static_cast<int>(elements_.size()) || !isReachable(elements_[static_cast<size_t>(index)])))
        return;
    if (index == focused_) return;
    updateMark(focused_);
    focused_ = index;
    if (index >= 0) {
        const SkinElement& e = elements_[static_cast<size_t>(index)];
        if (const int group = focusGroup(e); group > 0) {
            if (lastInGroup_.size() <= static_cast<size_t>(group))
                lastInGroup_.resize(static_cast<size_t>(group) + 1, -1);
            lastInGroup_[static_cast<size_t>(group)] = index;
        }
        updateMark(index);
        announceAccessibleFocus(this, index);
    }
    focusMoved(index);
}

bool SkinWindow::pressElement(int index) {
    if (index < 0 || index >= static_cast<int>(elements_.size())) return false;
    const SkinElement& e = elements_[static_cast<size_t>(index)];
    if (!isAvailable(e)) return false;
    onCommand(e.id);
    return true;
}

bool SkinWindow::handleFocusKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & ~Qt::ShiftModifier) == 0) {
        const std::vector<int> stops = tabOrder();
        if (stops.empty()) return false;
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        // The stop the focus is in now.
        int current = -1;
        if (focused_ >= 0) {
            const int group = focusGroup(elements_[static_cast<size_t>(focused_)]);
            for (size_t s = 0; s < stops.size(); ++s) {
                const int g = focusGroup(elements_[static_cast<size_t>(stops[s])]);
                if (stops[s] == focused_ || (group > 0 && g == group)) current = static_cast<int>(s);
            }
        }
        const int count = static_cast<int>(stops.size());
        int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
        int target = stops[static_cast<size_t>(next)];
        // Into a group: where its focus was last.
        if (const int group = focusGroup(elements_[static_cast<size_t>(target)]); group > 0 &&
            static_cast<size_t>(group) < lastInGroup_.size()) {
            const int last = lastInGroup_[static_cast<size_t>(group)];
            if (last >= 0 && isReachable(elements_[static_cast<size_t>(last)])) target = last;
        }
        focusElement(target);
        return true;
    }
    if (focused_ < 0 || modifiers != 0) return false;
    const SkinElement& from = elements_[static_cast<size_t>(focused_)];
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // A held key presses once: its repeats, marked or not, never press again (nor the Cancel of a
        // window it opened: HeldKeys drops them there).
        if (!HeldKeys::isRepeat(*event)) pressElement(focused_);
        return true;
    }
    int dx = 0, dy = 0;
    if (key == Qt::Key_Left) dx = -1;
    if (key == Qt::Key_Right) dx = 1;
    if (key == Qt::Key_Up) dy = -1;
    if (key == Qt::Key_Down) dy = 1;
    if (dx == 0 && dy == 0) return false;
    const int group = focusGroup(from);
    if (group <= 0) return true; // a stop of its own: the arrows stay on it
    // The nearest element of the stop in that direction: along the direction counts once, across it
    // twice, so that the move keeps to its row or column.
    const QPoint c = centreOf(from.rect);
    int best = -1;
    long long bestScore = LLONG_MAX;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const SkinElement& e = elements_[i];
        if (static_cast<int>(i) == focused_ || !isReachable(e) || focusGroup(e) != group) continue;
        const QPoint p = centreOf(e.rect);
        const int along = dx != 0 ? (p.x() - c.x()) * dx : (p.y() - c.y()) * dy;
        const int across = dx != 0 ? std::abs(p.y() - c.y()) : std::abs(p.x() - c.x());
        if (along <= 0) continue;
        const long long score = along + 2LL * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) focusElement(best);
    return true;
}

void SkinWindow::paintFocusMark(QPainter& painter) const {
    if (focused_ < 0 || !takesKeys() || focused_ >= static_cast<int>(elements_.size())) return;
    const SkinElement& e = elements_[static_cast<size_t>(focused_)];
    if (!isReachable(e)) return;
    // Apart from every border and look (orange edges, the language pill, selected keys), just outside
    // what takes the keys.
    paintFocusRing(painter, toQRect(focusRect(e)));
}

SkinWindow::HistoryKey SkinWindow::historyKey(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Undo)) return HistoryKey::Undo;
    const QKeyCombination combination = event.keyCombination();
    if (event.matches(QKeySequence::Redo) || combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        return HistoryKey::Redo;
    }
    return HistoryKey::None;
}

bool SkinWindow::handleHistoryKey(QKeyEvent* event) {
    const HistoryKey key = historyKey(*event);
    if (key == HistoryKey::None) return false;
    event->accept();
    key == HistoryKey::Undo ? undo() : redo();
    return true;
}

void SkinWindow::keyPressEvent(QKeyEvent* event) {
    if (handleFocusKey(event) || handleHistoryKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SkinWindow::focusNextPrevChild(bool next) {
    // Tab among the elements while the window itself has the focus; in a child (an edit) as usual.
    if (focusWidget() == nullptr || focusWidget() == this) {
        QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
        return handleFocusKey(&tab);
    }
    return QDialog::focusNextPrevChild(next);
}

void SkinWindow::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    updateMark(focused_);
}

void SkinWindow::focusOutEvent(QFocusEvent* event) {
    QDialog::focusOutEvent(event);
    updateMark(focused_);
}

void SkinWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opening: the focus on the first control, its mark drawn from the first paint on. The window
    // keeps the keys itself, not an edit it shows (the loop count of a key opening on its macro).
    if (focused_ >= 0) return;
    setFocus(Qt::OtherFocusReason);
    focusElement(initialFocus());
}

} // namespace zelvik
