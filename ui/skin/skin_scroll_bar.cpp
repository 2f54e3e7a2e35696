/*
 * Turns mouse input, timer ticks and accessibility requests into scrolled signals, and paints the
 * bar from its skin. The position changes only through setScrollInfo, so a press, a drag or a tick
 * moves nothing until the owner answers the signal. Mouse handlers set the pressed, hot and
 * dragging state that onTimer and paintEvent read. Geometry is worked out anew from state() at
 * each use, so it follows every change of size, range or position.
 */
#include "ui/skin/skin_scroll_bar.h"

#include "ui/skin/skin_resources.h"
#include "ui/skin/image_ops.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zelvik {
namespace {

// The scroll bar as assistive technology sees it: its role, the name its owner gives it, and the
// position as its value.
class SkinScrollBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SkinScrollBarAccessible(SkinScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast comes before the conversion to void*: with two base classes, the value
        // interface lies at another address than the object itself, and a plain this would hand Qt
        // the wrong one.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return bar()->scrollInfo().position; }
    // This only asks the owner, so currentValue() changes once the owner has set the position.
    void setCurrentValue(const QVariant& value) override { bar()->scrollTo(value.toInt()); }
    QVariant maximumValue() const override { return bar()->lastPosition(); }
    QVariant minimumValue() const override { return bar()->scrollInfo().minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    SkinScrollBar* bar() const { return static_cast<SkinScrollBar*>(widget()); }
};

QAccessibleInterface* scrollBarFactory(const QString&, QObject* object) {
    // A null answer for other objects lets Qt go on to its other factories.
    if (auto* bar = qobject_cast<SkinScrollBar*>(object)) return new SkinScrollBarAccessible(bar);
    return nullptr;
}

} // namespace

// The bar's own clock: Qt timers mapped to the repeat's ids.
class SkinScrollBar::QtTimers : public QObject, public SkinScrollBar::Timers {
public:
    explicit QtTimers(SkinScrollBar* bar) : bar_(bar) {}
    void start(int id, int periodMs) override {
        stop(id);
        running_[id] = startTimer(periodMs);
    }
    void stop(int id) override {
        const auto it = running_.find(id);
        // Stopping an id that is not running is allowed; start() and a release after the repeat
        // has ended itself both rely on it.
        if (it == running_.end()) return;
        killTimer(it->second);
        running_.erase(it);
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        for (const auto& [id, qtId] : running_) {
            if (qtId == event->timerId()) {
                bar_->onTimer(id);
                // The loop must end here: onTimer may have stopped or started timers, which
                // changes running_ under the iteration.
                return;
            }
        }
    }

private:
    SkinScrollBar* bar_;
    std::map<int, int> running_;
};

SkinScrollBar::SkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), vertical_(orientation == Qt::Vertical), ownTimers_(std::make_unique<QtTimers>(this)),
      timers_(ownTimers_.get()) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    static std::once_flag accessible;
    // Factories are global to Qt, so one installation serves every bar and a second would only add
    // a duplicate.
    std::call_once(accessible, [] { QAccessible::installFactory(scrollBarFactory); });
}

SkinScrollBar::~SkinScrollBar() = default;

// Timers already running are not carried over to the new clock, so switch while no part is
// pressed.
void SkinScrollBar::setTimers(Timers* timers) { timers_ = timers ? timers : ownTimers_.get(); }

void SkinScrollBar::setSkinPicture(tables::PictureId id) {
    const SkinResources* app = SkinResources::instance();
    setSkin(app ? app->image(id, devicePixelRatioF()) : QImage());
    // Set after setSkin, which clears it. With the id kept, paintEvent can fetch the picture again
    // for another pixel ratio.
    skinPicture_ = id;
}

void SkinScrollBar::setSkin(const QImage& skin) {
    skinPicture_.reset();
    skin_ = skin;
    // The cells are square, nine to a row, in logical pixels.
    cell_ = static_cast<int>(std::lround(skin.deviceIndependentSize().width())) / 9;
    if (vertical_) {
        resize(cell_, height());
    } else {
        resize(width(), cell_);
    }
    update();
}

ScrollState SkinScrollBar::state() const {
    ScrollState s;
    s.length = vertical_ ? height() : width(); // the length follows every size change
    s.cell = cell_;
    s.minimum = minimum_;
    s.maximum = maximum_;
    s.page = page_;
    s.position = position_;
    s.trackPosition = trackPosition_;
    s.dragging = dragging_;
    return s;
}

int SkinScrollBar::setScrollInfo(const ScrollInfo& info, unsigned mask, bool redraw) {
    // Kept to compare with afterwards: assistive technology is told only of a real change in
    // position, range or page, not of a new track position. Values are stored as given; clamping
    // is left to the caller.
    const ScrollInfo before = scrollInfo();
    if (mask & Range) {
        minimum_ = info.minimum;
        maximum_ = info.maximum;
    }
    if (mask & Page) page_ = info.page;
    if (mask & Position) position_ = info.position;
    if (mask & TrackPosition) trackPosition_ = info.trackPosition;
    if (redraw) update();
    if (QAccessible::isActive() && (before.position != position_ || before.minimum != minimum_ ||
                                    before.maximum != maximum_ || before.page != page_)) {
        QAccessibleValueChangeEvent changed(this, position_);
        QAccessible::updateAccessibility(&changed);
    }
    return 1;
}

// For 0 to 99 with a page of 10 this is 90. For 0 to 4 with the same page the sum is -5, so the
// minimum is returned and scrollTo's clamp keeps valid bounds.
int SkinScrollBar::lastPosition() const { return std::max(minimum_, maximum_ - page_ + 1); }

void SkinScrollBar::scrollTo(int position) {
    notify(ScrollPart::ThumbPosition, std::clamp(position, minimum_, lastPosition()));
}

int SkinScrollBar::scrollInfo(ScrollInfo& info, unsigned mask) const {
    if (mask & Range) {
        info.minimum = minimum_;
        info.maximum = maximum_;
    }
    if (mask & Page) info.page = page_;
    if (mask & Position) info.position = position_;
    if (mask & TrackPosition) info.trackPosition = trackPosition_;
    return 1;
}

SkinScrollBar::ScrollInfo SkinScrollBar::scrollInfo() const {
    ScrollInfo info;
    scrollInfo(info, All);
    return info;
}

void SkinScrollBar::adjustRange(int delta) {
    ScrollInfo info = scrollInfo();
    info.maximum += delta;
    if (info.maximum < 0) info.maximum = info.page - 1;
    // For 0 to 99, page 10 and position 90, a delta of -5 makes the maximum 94 and the position
    // 85. The lower bound is applied last, so it wins when the content is shorter than a page.
    info.position = std::min(info.position, info.maximum - info.minimum - info.page + 1);
    info.position = std::max(info.position, info.minimum);
    setScrollInfo(info, All, true);
}

QRect SkinScrollBar::partRect(const AxisSpan& span) const {
    return vertical_ ? QRect(0, span.begin, cell_, span.size()) : QRect(span.begin, 0, span.size(), cell_);
}

bool SkinScrollBar::pointerInPart(QPoint p, ScrollPart part) const {
    return partRect(scrollPartSpan(scrollLayout(state()), part)).contains(p);
}

void SkinScrollBar::notify(ScrollPart part, int position) { emit scrolled(part, position); }

void SkinScrollBar::onTimer(int id) {
    if (id == kDelayTimer) {
        // The delay is over, but Qt's timers are periodic, so it has to be stopped by hand.
        // Control then goes on below, so this tick already sends the first repeat. repeating_
        // tells mouseReleaseEvent which of the two timers to stop.
        repeating_ = true;
        timers_->stop(kDelayTimer);
        timers_->start(kRepeatTimer, kRepeatPeriod);
    } else if (id != kRepeatTimer) {
        return;
    }
    // While the pointer is off the pressed part the clock keeps running silently, so the repeat
    // resumes when it comes back. The comparison depends on the order of ScrollPart: parts that
    // repeat must lie between LineUp and PageDown.
    if (outside_ || pressedPart_ < ScrollPart::LineUp || pressedPart_ > ScrollPart::PageDown) return;
    switch (pressedPart_) {
    case ScrollPart::LineUp:
        if (position_ == minimum_) {
            timers_->stop(kRepeatTimer);
        } else {
            notify(ScrollPart::LineUp);
        }
        break;
    case ScrollPart::LineDown:
        if (position_ == maximum_) {
            timers_->stop(kRepeatTimer);
        } else {
            notify(ScrollPart::LineDown);
        }
        break;
    default:
        // Paging ends once the thumb has arrived under the pointer; the thumb's place is read
        // afresh, as the owner has moved it since the last tick.
        if (pointerInPart(pointer_, ScrollPart::ThumbTrack)) {
            timers_->stop(kRepeatTimer);
        } else {
            notify(pressedPart_);
        }
        break;
    }
}

void SkinScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pointer_ = event->position().toPoint();
    const ScrollPart part = scrollHitTest(state(), along(pointer_));
    if (part == ScrollPart::None) return;
    if (part == ScrollPart::ThumbTrack) {
        dragging_ = true;
        dragStartAlong_ = along(pointer_);
        dragStartPosition_ = position_;
        // Starting from the current position makes a click without movement report that same
        // position on release.
        trackPosition_ = position_;
        update();
        return;
    }
    // Set before the signal, so a directly connected owner already finds the part in
    // pressedPart(). The first step goes out now, and the timer covers only the repeats.
    pressedPart_ = part;
    notify(part);
    timers_->start(kDelayTimer, kDelayPeriod);
    outside_ = false;
    update();
}

void SkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    if (dragging_) {
        // Measured from where the press began and not from the last move, so rounding does not add
        // up over a long drag.
        const int position = scrollDragPosition(state(), along(pointer_) - dragStartAlong_, dragStartPosition_);
        // Small moves that stay on the same position send no signal.
        if (position == trackPosition_) return;
        trackPosition_ = position;
        update();
        notify(ScrollPart::ThumbTrack, position);
        return;
    }
    if (pressedPart_ != ScrollPart::None) {
        // The pressed part stays the same wherever the pointer goes; only outside_ changes, which
        // pauses the repeat and the pressed look. The hot part is not updated meanwhile.
        const bool outside = !pointerInPart(pointer_, pressedPart_);
        if (outside != outside_) {
            outside_ = outside;
            update();
        }
        return;
    }
    hover(pointer_);
}

void SkinScrollBar::hover(QPoint p) {
    const ScrollPart part = scrollHitTest(state(), along(p));
    if (part != hotPart_) {
        hotPart_ = part;
        update();
    }
}

void SkinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pointer_ = event->position().toPoint();
    if (dragging_) {
        dragging_ = false;
        // Sent before the track position is cleared and the thumb is tested below: a directly
        // connected owner has by then set the final position, so the hover test uses the thumb's
        // new place.
        notify(ScrollPart::ThumbPosition, trackPosition_);
        trackPosition_ = -1;
        hotPart_ = pointerInPart(pointer_, ScrollPart::ThumbTrack) ? ScrollPart::ThumbTrack : ScrollPart::None;
        update();
        return;
    }
    if (pressedPart_ != ScrollPart::None) {
        timers_->stop(repeating_ ? kRepeatTimer : kDelayTimer);
        repeating_ = false;
        pressedPart_ = ScrollPart::None;
        update();
    }
}

void SkinScrollBar::mouseDoubleClickEvent(QMouseEvent*) {
    // Swallowed: a double-click does nothing (and is not a second press).
}

void SkinScrollBar::leaveEvent(QEvent*) {
    // The point (-1, -1) lies outside the bar, so the hot mark goes. During a press or drag it is
    // left alone.
    if (pressedPart_ == ScrollPart::None && !dragging_) hover(QPoint(-1, -1));
}


// ---- Painting ----

void SkinScrollBar::drawCell(QPainter& painter, int column, int row, const QRect& target) const {
    const QRect source(column * cell_, row * cell_, cell_, cell_);
    // Copies when the sizes match, stretches otherwise.
    painter.drawImage(QRectF(target), skin_, pixelRect(skin_, source));
}

void SkinScrollBar::drawThumb(QPainter& painter, const QRect& target, int row) const {
    const int column = vertical_ ? 2 : 6;
    const int sx = column * cell_;
    const int sy = row * cell_;
    const int n = vertical_ ? target.height() : target.width();
    // The thumb is drawn as two end caps of up to 3 pixels with the cell's middle repeated between
    // them. With a cell of 15 and a thumb of 40, the caps sit at 0 and 37, and 9-pixel pieces
    // start at 3, 12, 21 and 30, the last cut to 7. A thumb of 5 gets caps of 2 so that they do
    // not overlap.
    const int cap = std::min(3, n / 2);
    const int middle = cell_ - 6;
    auto copy = [&](int at, int from, int count) {
        if (count <= 0) return;
        if (vertical_) {
            painter.drawImage(QRectF(target.left(), target.top() + at, cell_, count), skin_,
                              pixelRect(skin_, QRect(sx, sy + from, cell_, count)));
        } else {
            painter.drawImage(QRectF(target.left() + at, target.top(), count, cell_), skin_,
                              pixelRect(skin_, QRect(sx + from, sy, count, cell_)));
        }
    };
    copy(0, 0, cap);
    // Without the test on middle, a cell of 6 pixels or less would never advance at, and the loop
    // would not end.
    for (int at = cap; at < n - cap && middle > 0; at += middle) copy(at, 3, std::min(middle, n - cap - at));
    copy(n - cap, cell_ - cap, cap);
}

void SkinScrollBar::tile(QPainter& painter, const QRect& target) const {
    if (target.isEmpty()) return;
    const int column = vertical_ ? 3 : 7;
    painter.save();
    // Whole cells are drawn and the clip cuts the surplus: a track of 40 with cells of 15 takes
    // three, the last showing 10 pixels.
    painter.setClipRect(target);
    // Both loops step by cell_, so it must be above zero; paintEvent returns early otherwise.
    for (int y = target.top(); y < target.top() + target.height(); y += cell_) {
        for (int x = target.left(); x < target.left() + target.width(); x += cell_) {
            painter.drawImage(QRectF(x, y, cell_, cell_), skin_, pixelRect(skin_, QRect(column * cell_, 0, cell_, cell_)));
        }
    }
    painter.restore();
}

void SkinScrollBar::paintEvent(QPaintEvent*) {
    // Done before the painter is opened, since it replaces the skin and may resize the bar. A skin
    // given as an image has no id to draw again from, so it is scaled instead.
    if (skinPicture_ && skin_.devicePixelRatio() != devicePixelRatioF()) setSkinPicture(*skinPicture_);
    QPainter painter(this);
    if (skin_.isNull() || cell_ <= 0) return;
    const ScrollLayout layout = scrollLayout(state());
    const int firstArrow = vertical_ ? 0 : 4;
    auto arrowRow = [this](ScrollPart part) {
        // A held arrow that the pointer has left drops to the hot row if it was hot when pressed,
        // else to the normal one.
        if (pressedPart_ == part && !outside_) return 2;
        return hotPart_ == part ? 1 : 0;
    };
    drawCell(painter, firstArrow, arrowRow(ScrollPart::LineUp), partRect(layout.upArrow));
    drawCell(painter, firstArrow + 1, arrowRow(ScrollPart::LineDown), partRect(layout.downArrow));
    tile(painter, partRect(layout.pageUp));
    tile(painter, partRect(layout.pageDown));
    if (layout.thumbLength > 0) {
        const int row = dragging_ ? 2 : hotPart_ == ScrollPart::ThumbTrack ? 1 : 0;
        drawThumb(painter, partRect(layout.thumb), row);
    }
}

} // namespace zelvik
