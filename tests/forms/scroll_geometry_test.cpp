/*
 * Checks the arithmetic that splits a scroll bar into arrows, paging areas and thumb, and the ways
 * back from the pointer: to the part under a pixel and to a scroll position. The tests build a
 * ScrollState with bar() and compare the results with worked numbers. One 126-pixel bar serves in
 * each of them: 94 pixels of track between two 16-pixel arrows.
 */
#include "forms/scroll_geometry.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

ScrollState bar(int length, int maximum, int page, int position, int cell = 16) {
    ScrollState s;
    s.length = length;
    s.cell = cell;
    s.maximum = maximum;
    s.page = page;
    s.position = position;
    return s;
}

// The thumb takes track * page / range, 94 * 9 / 29 = 29, but no less than 6: a page of 1 in 1000
// would give 0. When the page covers the range, the thumb is an empty span at the middle of the
// track, 16 + 94 / 2 = 63.
TEST(ScrollGeometryTest, LayoutTable) {
    struct Case {
        const char* name;
        ScrollState state;
        int track, thumbLength, arrow;
        AxisSpan thumb;
    } cases[] = {
        // 126-pixel bar of a 9-row list holding 20 entries: maximum 28, range 29, span 20.
        {"top", bar(126, 28, 9, 0), 94, 29, 16, {16, 45}},
        {"middle", bar(126, 28, 9, 10), 94, 29, 16, {16 + 10 * 65 / 20, 16 + 10 * 65 / 20 + 29}},
        {"bottom", bar(126, 28, 9, 20), 94, 29, 16, {81, 110}},
        {"thumb raised to 6", bar(126, 999, 1, 0), 94, 6, 16, {16, 22}},
        {"nothing to scroll: no thumb", bar(126, 8, 9, 0), 94, 0, 16, {63, 63}},
        {"track of 5: no thumb", bar(37, 28, 9, 0), 5, 0, 16, {16 + 5 * 0, 16}},
        {"no track: arrows share the length", bar(30, 28, 9, 0), 0, 0, 15, {15, 15}},
        {"exactly 2 cells", bar(32, 28, 9, 0), 0, 0, 16, {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollLayout l = scrollLayout(c.state);
        EXPECT_EQ(l.track, c.track);
        EXPECT_EQ(l.thumbLength, c.thumbLength);
        EXPECT_EQ(l.arrow, c.arrow);
        EXPECT_EQ(l.thumb, c.thumb);
        EXPECT_EQ(l.upArrow, (AxisSpan{0, c.arrow}));
        EXPECT_EQ(l.downArrow, (AxisSpan{c.state.length - c.arrow, c.state.length}));
        // The paging areas end exactly where the thumb begins and start again where it ends, so
        // the parts leave no gap and never overlap.
        EXPECT_EQ(l.pageUp, (AxisSpan{c.arrow, c.thumb.begin}));
        EXPECT_EQ(l.pageDown, (AxisSpan{c.thumb.end, c.state.length - c.arrow}));
    }
}

TEST(ScrollGeometryTest, DraggingShowsTheTrackPosition) {
    ScrollState s = bar(126, 28, 9, 0);
    s.dragging = true;
    // The position stays 0, so only trackPosition can put the thumb at the bottom.
    s.trackPosition = 20;
    EXPECT_EQ(scrollLayout(s).thumb, (AxisSpan{81, 110}));
}

TEST(ScrollGeometryTest, HitTestTable) {
    const ScrollState s = bar(126, 28, 9, 10); // thumb [48, 77)
    // Spans are half-open, so the probes sit in pairs on both sides of a boundary: 47 and 48, 76
    // and 77.
    struct Case {
        int v;
        ScrollPart part;
    } cases[] = {{-1, ScrollPart::None},         {0, ScrollPart::LineUp},      {15, ScrollPart::LineUp},
                 {16, ScrollPart::PageUp},       {47, ScrollPart::PageUp},     {48, ScrollPart::ThumbTrack},
                 {76, ScrollPart::ThumbTrack},   {77, ScrollPart::PageDown},   {109, ScrollPart::PageDown},
                 {110, ScrollPart::LineDown},    {125, ScrollPart::LineDown}};
    for (const Case& c : cases) EXPECT_EQ(scrollHitTest(s, c.v), c.part) << c.v;
}

TEST(ScrollGeometryTest, WithNothingToScrollTheHitThumbFillsTheTrack) {
    const ScrollState s = bar(126, 8, 9, 0); // page = range: span 0
    EXPECT_EQ(scrollLayout(s).thumbLength, 0);
    // The layout has no thumb to draw, yet hit testing treats all 94 pixels as thumb, so nothing
    // there pages.
    EXPECT_EQ(scrollHitThumbLength(s), 94);
    for (int v : {16, 60, 109}) EXPECT_EQ(scrollHitTest(s, v), ScrollPart::ThumbTrack) << v;
    EXPECT_EQ(scrollDragPosition(s, 40, 0), 0) << "a drag cannot move it";
}

TEST(ScrollGeometryTest, DragPositionIsClampedToTheScrollableRange) {
    const ScrollState s = bar(126, 28, 9, 0); // 65 pixels of free track for 20 positions
    // The second argument is the pointer's travel in pixels, the third the position where the drag
    // began.
    EXPECT_EQ(scrollDragPosition(s, 0, 5), 5);
    EXPECT_EQ(scrollDragPosition(s, 13, 0), 13 * 20 / 65);
    // 40 pixels back are 12 positions, which from 5 would end below 0.
    EXPECT_EQ(scrollDragPosition(s, -40, 5), 0);
    EXPECT_EQ(scrollDragPosition(s, 500, 5), 20);
}

} // namespace
} // namespace zelvik
