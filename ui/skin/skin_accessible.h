// What assistive technology (screen readers, through the desktop's accessibility bus) sees of a
// skinned window: the window, and one accessible object per element the user can act on, with the
// role, name, description and states SkinWindow::accessOf gives and the press action, then the
// value the window draws (SkinWindow::accessibleValue: a progress bar), then its child widgets.
// Names follow the window's language; the objects are asked afresh every time.
#pragma once

class QObject;

namespace zelvik {

class SkinWindow;

// Makes Qt's accessibility use ours for every skinned window. Safe to call more than once.
void installSkinAccessibility();

// Tells assistive technology that the element (an index of the window's elements) has the focus.
void announceAccessibleFocus(SkinWindow* window, int elementIndex);

// Tells it that names and descriptions changed (a language switch, a new configuration).
void announceAccessibleNames(SkinWindow* window);

// Tells it that an element's name changed (a Record button that became Stop).
void announceAccessibleName(SkinWindow* window, int elementIndex);

// Tells it that an element was shown or hidden (a page of the key settings), or its checked or
// selected state changed.
void announceAccessibleState(SkinWindow* window, int elementIndex);

// Tells it that the window's value (SkinWindow::accessibleValue) changed.
void announceAccessibleValue(SkinWindow* window);

} // namespace zelvik
