/*
 * Fills elements from their table entries and answers mouse questions over a list of them.
 * skinHitTest updates hover flags and names the window zone under the pointer, while skinClickedId
 * only looks up an id; both apply the same hittable and filter test, so what lights up is also
 * what can be clicked.
 */
#include "ui/skin/skin_element.h"

namespace zelvik {

SkinElement SkinElement::fromSpec(const tables::ElementSpec& spec) {
    SkinElement e;
    if (spec.kind == tables::ElementKind::None) return e;
    e.id = spec.id;
    e.rect = spec.rect;
    e.code = spec.code;
    e.alignment = spec.alignment;
    e.fontIndex = spec.fontIndex;
    e.textColour = spec.textColour;
    e.selectedTextColour = spec.selectedTextColour;
    e.selected = spec.selected;
    e.visible = spec.visible;
    e.label = spec.kind == tables::ElementKind::Label;
    e.row = spec.kind == tables::ElementKind::Row;
    if (spec.kind == tables::ElementKind::Label || spec.kind == tables::ElementKind::Row) {
        e.caption = bilingual(spec.chinese, spec.english);
    }
    if (!spec.tooltipChinese.empty() || !spec.tooltipEnglish.empty()) {
        e.tooltip = bilingual(spec.tooltipChinese, spec.tooltipEnglish);
    }
    return e;
}

HitAnswer skinHitTest(std::span<SkinElement> elements, int x, int y, int w, int h, std::vector<size_t>* changed,
                      const ElementFilter& filter) {
    bool counted = false;
    for (size_t i = 0; i < elements.size(); ++i) {
        SkinElement& e = elements[i];
        if (!e.isHittable() || (filter && !filter(e))) continue;
        const bool inside = e.contains(x, y);
        // The loop goes on after a hit, because the element the pointer has left, which may come
        // later, must still lose its hover.
        counted = counted || inside;
        if (inside != e.hover) {
            e.hover = inside;
            if (changed) changed->push_back(i);
        }
    }
    if (counted) return HitAnswer::Client;
    // With w = 200, x = 195 is already the right border and 194 is not.
    const bool right = x > w - 6;
    const bool bottom = y > h - 6;
    if (right && bottom) return HitAnswer::BottomRightBorder;
    if (right) return HitAnswer::RightBorder;
    if (bottom) return HitAnswer::BottomBorder;
    return HitAnswer::Caption;
}

int32_t skinClickedId(std::span<const SkinElement> elements, int x, int y, const ElementFilter& filter) {
    // Where elements overlap, the first in the list wins; 0 means none was hit.
    for (const SkinElement& e : elements) {
        if (e.isHittable() && (!filter || filter(e)) && e.contains(x, y)) return e.id;
    }
    return 0;
}

} // namespace zelvik
