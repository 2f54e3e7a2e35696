// The skinned scroll bar's arithmetic, along its axis: where the arrows, the page areas and the
// thumb lie, and which part a point hits. Everything is integer pixels and integer division, as
// the bar draws it. Positions are used without subtracting the minimum (every bar starts at 0).
#pragma once

namespace zelvik {

// A part of the bar, and what the bar tells its owner was done with it (SkinScrollBar::scrolled,
// KeySettingsEditor::scroll): a line up or down (the arrows), a page up or down (the track beside
// the thumb), the thumb dragged to a position (ThumbTrack while it moves, ThumbPosition where the drag
// ended; ThumbTrack is also the thumb as a part).
enum class ScrollPart { None = -1, LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack };

struct ScrollState {
    int length = 0; // the bar's extent along its axis
    int cell = 0;   // skin cell size: the bar's thickness and an arrow's length
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int trackPosition = -1; // while dragging: the thumb's position
    bool dragging = false;

    int range() const { return maximum - minimum + 1; }
    int span() const { return maximum + 1 - minimum - page; } // number of scrollable positions
    int shownPosition() const { return dragging ? trackPosition : position; }
};

// A half-open interval [begin, end) along the axis.
struct AxisSpan {
    int begin = 0;
    int end = 0;
    bool contains(int v) const { return begin <= v && v < end; }
    int size() const { return end - begin; }
    friend bool operator==(const AxisSpan&, const AxisSpan&) = default;
};

struct ScrollLayout {
    int track = 0;       // length between the arrows
    int thumbLength = 0; // 0: no thumb is drawn
    int arrow = 0;       // length of each arrow
    AxisSpan upArrow, pageUp, thumb, pageDown, downArrow;
};

// The layout as drawn: no thumb when the track is 5 pixels or less or nothing can scroll.
ScrollLayout scrollLayout(const ScrollState& s);

// The thumb length the hit test and dragging use: as drawn, but present even when nothing scrolls.
int scrollHitThumbLength(const ScrollState& s);

// The part at coordinate v along the axis; None for v < 0.
ScrollPart scrollHitTest(const ScrollState& s, int v);

// The span of a part (the arrows, the page areas, the thumb) in the drawn layout; empty for another.
AxisSpan scrollPartSpan(const ScrollLayout& layout, ScrollPart part);

// The position a thumb drag gives: delta pixels from where the drag began at startPosition.
int scrollDragPosition(const ScrollState& s, int delta, int startPosition);

} // namespace zelvik
