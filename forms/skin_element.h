// SkinElement: one drawn, hit-testable part of a skinned window, and the window protocol's rules
// that need no display: which element is hit, hover tracking, and what the free area answers.
//
// Elements with an id of 0 or below are never drawn or hit. Labels draw their caption and are
// never hit; rows are hit and draw their caption too.
#pragma once

#include "forms/window_tables.h"
#include "model/key_layout.h"
#include "model/language.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zelvik {

struct SkinElement {
    int32_t id = -1;
    TextByLanguage caption;
    TextByLanguage tooltip;
    // What screen readers call it, and while it is selected (tables::ElementEntry::name).
    TextByLanguage name;
    TextByLanguage selectedName;
    tables::ButtonLook look = tables::ButtonLook::Plain; // how a button is drawn, and so what it is
    KeyRect rect{-1, -1, -1, -1};
    tables::Rgb textColour = tables::kCaptionGrey;
    tables::Rgb selectedTextColour = tables::kCaptionGrey;
    int32_t code = -1;
    bool selected = false;
    bool label = false;
    bool row = false;
    bool visible = true;
    bool hover = false;
    int32_t alignment = 1; // 1 centred horizontally, 0 left-aligned; top aligned in both
    int32_t fontIndex = 13;

    bool isHittable() const { return id > 0 && !label; }
    bool contains(int x, int y) const { return rect.contains(x, y); }

    // An element as a window table describes it (caption and tooltip in both languages).
    static SkinElement fromEntry(const tables::ElementEntry& entry);
};

// What a point of a skinned window is: an element (client), a free point that drags the window
// (caption), or the edge within 6 pixels of the right and bottom sides, where a press does neither.
enum class HitAnswer { Client, Caption, Edge };

// Narrows the elements a window considers (the key settings dialog: the current page's only).
using ElementFilter = std::function<bool(const SkinElement&)>;

// Hover tracking and the hit-test answer for the point (x, y) of a client area of size w x h.
// Sets the hover flag of every hittable element that contains the point and clears the others;
// the indices of elements whose flag changed are appended to changed when it is given.
HitAnswer skinHitTest(std::span<SkinElement> elements, int x, int y, int w, int h,
                      std::vector<size_t>* changed = nullptr, const ElementFilter& filter = {});

// The id of the first hittable element, in index order, containing the point; 0 when none does.
int32_t skinClickedId(std::span<const SkinElement> elements, int x, int y, const ElementFilter& filter = {});

} // namespace zelvik
