/*
 * Copies table entries into live elements and finds the element under a point. Both searches go in
 * index order and apply the same hittable and filter conditions. skinHitTest also updates the
 * hover flags, while skinClickedId changes nothing.
 */
#include "forms/skin_element.h"

namespace zelvik {

SkinElement SkinElement::fromEntry(const tables::ElementEntry& entry) {
    SkinElement e;
    // An entry of kind None keeps the default id of -1, so it is never hit.
    if (entry.kind == tables::ElementKind::None) return e;
    e.id = entry.id;
    e.rect = entry.rect;
    e.code = entry.code;
    e.alignment = entry.alignment;
    e.fontIndex = entry.fontIndex;
    e.textColour = entry.textColour;
    e.selectedTextColour = entry.selectedTextColour;
    e.selected = entry.selected;
    e.visible = entry.visible;
    e.label = entry.kind == tables::ElementKind::Label;
    e.row = entry.kind == tables::ElementKind::Row;
    if (entry.kind == tables::ElementKind::Label || entry.kind == tables::ElementKind::Row) {
        e.caption = ownedText(entry.caption);
    }
    e.tooltip = ownedText(entry.tooltip);
    e.name = ownedText(entry.name);
    e.selectedName = ownedText(entry.selectedName);
    e.look = entry.look;
    return e;
}

HitAnswer skinHitTest(std::span<SkinElement> elements, int x, int y, int w, int h, std::vector<size_t>* changed,
                      const ElementFilter& filter) {
    bool counted = false;
    // There is no early exit, because elements the point has left must lose their hover flag too.
    // Elements the filter rejects are skipped and keep theirs.
    for (size_t i = 0; i < elements.size(); ++i) {
        SkinElement& e = elements[i];
        if (!e.isHittable() || (filter && !filter(e))) continue;
        const bool inside = e.contains(x, y);
        counted = counted || inside;
        if (inside != e.hover) {
            e.hover = inside;
            if (changed) changed->push_back(i);
        }
    }
    if (counted) return HitAnswer::Client;
    // Only a point on no element gets here. With w = 100, x = 95 is already Edge.
    if (x > w - 6 || y > h - 6) return HitAnswer::Edge;
    return HitAnswer::Caption;
}

int32_t skinClickedId(std::span<const SkinElement> elements, int x, int y, const ElementFilter& filter) {
    for (const SkinElement& e : elements) {
        if (e.isHittable() && (!filter || filter(e)) && e.contains(x, y)) return e.id;
    }
    return 0;
}

} // namespace zelvik
