/*
 * Turns a scroll state into pixel spans along the bar, and pixels back into parts and positions.
 * Drawing, hit testing and dragging go through the same track, arrow and thumb helpers, so that a
 * press finds the part drawn there. The thumb length differs only when the span is 0: the layout
 * then draws no thumb, while the hit test keeps one.
 */
#include "forms/scroll_geometry.h"

#include <algorithm>

namespace zelvik {
namespace {

constexpr int kMinimumThumb = 6;

int trackOf(const ScrollState& s) { return std::max(0, s.length - 2 * s.cell); }
// A bar too short for a track is shared by the two arrows: length 30 with cell 16 gives track 0
// and arrows of 15.
int arrowOf(const ScrollState& s, int track) { return track > 0 ? s.cell : s.length / 2; }

int rawThumbLength(const ScrollState& s, int track) {
    if (track <= 5 || s.range() <= 0) return 0;
    return std::max(kMinimumThumb, s.page * track / s.range());
}

int thumbOffset(const ScrollState& s, int track, int thumb) {
    const int span = s.span();
    // A span of 0 must not reach the division. The offset then centres the thumb, and a drawn
    // length of 0 halves the track between the page areas.
    return span != 0 ? s.shownPosition() * (track - thumb) / span : (track - thumb) / 2;
}

} // namespace

ScrollLayout scrollLayout(const ScrollState& s) {
    ScrollLayout l;
    l.track = trackOf(s);
    l.thumbLength = s.span() == 0 ? 0 : rawThumbLength(s, l.track);
    l.arrow = arrowOf(s, l.track);
    const int thumbStart = l.arrow + thumbOffset(s, l.track, l.thumbLength);
    const int thumbEnd = thumbStart + l.thumbLength;
    l.upArrow = {0, l.arrow};
    l.pageUp = {l.arrow, thumbStart};
    l.thumb = {thumbStart, thumbEnd};
    l.pageDown = {thumbEnd, s.length - l.arrow};
    l.downArrow = {s.length - l.arrow, s.length};
    return l;
}

int scrollHitThumbLength(const ScrollState& s) { return rawThumbLength(s, trackOf(s)); }

ScrollPart scrollHitTest(const ScrollState& s, int v) {
    if (v < 0) return ScrollPart::None;
    const int track = trackOf(s);
    const int arrow = arrowOf(s, track);
    const int thumb = scrollHitThumbLength(s);
    const int thumbStart = arrow + thumbOffset(s, track, thumb);
    if (v < arrow) return ScrollPart::LineUp;
    if (v < thumbStart) return ScrollPart::PageUp;
    if (v < thumbStart + thumb) return ScrollPart::ThumbTrack;
    if (v < s.length - arrow) return ScrollPart::PageDown;
    return ScrollPart::LineDown;
}

AxisSpan scrollPartSpan(const ScrollLayout& layout, ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp: return layout.upArrow;
    case ScrollPart::LineDown: return layout.downArrow;
    case ScrollPart::PageUp: return layout.pageUp;
    case ScrollPart::PageDown: return layout.pageDown;
    case ScrollPart::ThumbTrack: return layout.thumb;
    default: return {};
    }
}

int scrollDragPosition(const ScrollState& s, int delta, int startPosition) {
    const int track = trackOf(s);
    const int thumb = scrollHitThumbLength(s);
    // A thumb as long as the track cannot move, and dividing would fail. With minimum 0, track
    // 100, range 100 and page 20, the thumb is 20 and the span 80: 10 pixels give 10 positions.
    const int quotient = track == thumb ? 0 : delta * s.span() / (track - thumb);
    const int position = quotient + startPosition;
    if (position < s.minimum) return s.minimum;
    return std::min(position, s.maximum - s.minimum - s.page + 1);
}

} // namespace zelvik
