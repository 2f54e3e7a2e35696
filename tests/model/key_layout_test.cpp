/*
 * Checks the fixed table that ties each slot number to a rectangle, a label, an area and a
 * hardware code. The slot number links all the lookups: slotAt turns a point into a slot, and the
 * other functions take that slot. The tests sweep the slots to see that the lookups agree, then
 * pin single values at the borders where areas, codes and rectangles change. Slot 0 is slotAt's
 * answer for a point on no key, so it has to count as not drawn.
 */
#include "model/key_layout.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

TEST(KeyLayout, EverySlotHasARowAndUndrawnSlotsHaveNoKey) {
    for (KeySlot s = 1; s <= KeyLayout::slotCount; ++s) {
        // These four numbers lie inside the slot range but have no key, so code that walks the
        // slots must be ready for an empty rectangle, an empty label and code 0.
        const bool undrawn = s >= 88 && s <= 91;
        EXPECT_EQ(KeyLayout::isDrawn(s), !undrawn) << s;
        EXPECT_EQ(KeyLayout::rect(s).isEmpty(), undrawn) << s;
        EXPECT_EQ(KeyLayout::label(s).empty(), undrawn) << s;
        EXPECT_EQ(KeyLayout::hardwareCode(s) == 0, undrawn) << s;
        if (!undrawn) {
            const KeyRect r = KeyLayout::rect(s);
            EXPECT_EQ(KeyLayout::slotAt(r.left, r.top), s);
            // Right and bottom lie just outside the key, so its last point is one less on both
            // axes.
            EXPECT_EQ(KeyLayout::slotAt(r.right - 1, r.bottom - 1), s);
        }
    }
    for (KeySlot s : {0, -1, 109}) {
        EXPECT_FALSE(KeyLayout::isDrawn(s));
        EXPECT_EQ(KeyLayout::area(s), AreaNone);
        EXPECT_EQ(KeyLayout::hardwareCode(s), 0);
    }
}

TEST(KeyLayout, HitTestingIncludesLeftTopAndExcludesRightBottom) {
    // F1 is 147,166 - 197,213; F2 starts at 199, so 197 and 198 are the gap between them.
    struct Case { int x, y; KeySlot expected; };
    const Case cases[] = {
        {147, 166, 2}, {196, 212, 2}, {197, 170, 0}, {198, 170, 0}, {199, 170, 3},
        {150, 213, 0}, {146, 170, 0}, {150, 165, 0},
        {1178, 266, 99}, {1227, 362, 99}, {1228, 300, 0}, // KP+ is two rows tall
        {1022, 416, 106}, {1123, 462, 106},               // KP0 is two keys wide
        {0, 0, 0}, {-5, -5, 0}, {5000, 5000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyLayout::slotAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(KeyLayout, LabelsAreasAndHardwareCodes) {
    EXPECT_EQ(KeyLayout::label(67), "Ctrl");
    EXPECT_EQ(KeyLayout::label(74), "Ctrl");
    EXPECT_EQ(KeyLayout::hardwareCode(67), 67);
    EXPECT_EQ(KeyLayout::hardwareCode(74), 74);
    // From here slot and hardware code part ways: slot 99 gives 106 while slot 108 gives 107, so
    // neither number can stand in for the other.
    EXPECT_EQ(KeyLayout::hardwareCode(95), 105);
    EXPECT_EQ(KeyLayout::hardwareCode(99), 106);
    EXPECT_EQ(KeyLayout::hardwareCode(108), 107);
    EXPECT_EQ(KeyLayout::label(41), "\\");
    EXPECT_EQ(KeyLayout::area(1), AreaMain);
    EXPECT_EQ(KeyLayout::area(74), AreaMain);
    EXPECT_EQ(KeyLayout::area(75), AreaNavigation);
    EXPECT_EQ(KeyLayout::area(87), AreaNavigation);
    EXPECT_EQ(KeyLayout::area(88), AreaKeypad);
    EXPECT_EQ(KeyLayout::area(108), AreaKeypad);
    for (KeySlot s = 1; s <= 74; ++s) EXPECT_EQ(KeyLayout::hardwareCode(s), s);
}

TEST(KeyLayout, NoTwoDrawnKeysOverlap) {
    for (KeySlot a = 1; a <= KeyLayout::slotCount; ++a) {
        for (KeySlot b = a + 1; b <= KeyLayout::slotCount; ++b) {
            const KeyRect p = KeyLayout::rect(a), q = KeyLayout::rect(b);
            if (p.isEmpty() || q.isEmpty()) continue;
            // The comparisons are strict because right and bottom are exclusive: a key ending at
            // 197 and one starting at 197 would touch without overlapping.
            const bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
            EXPECT_FALSE(overlap) << a << " and " << b;
        }
    }
}

// A key named from a file, the keyboard or a caller is only used where the tables have its row:
// row 0 is there (it belongs to no key), slot 109 and a third layer are not.
TEST(KeyOnLayer, InTablesCoversRowZeroToTheLastSlotOnBothLayers) {
    struct Case { KeyOnLayer key; bool inTables; };
    const Case cases[] = {
        {{0, 0}, true},   {{1, 1}, true},   {{108, 0}, true}, {{108, 1}, true}, {{-1, 0}, false},
        {{109, 0}, false}, {{1, -1}, false}, {{1, 2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key.inTables(), c.inTables) << c.key.slot << "/" << c.key.layer;
}

} // namespace
} // namespace zelvik
