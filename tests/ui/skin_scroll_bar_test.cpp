/*
 * Drives a skinned scroll bar with synthetic mouse events and a hand-moved clock, so repeat timing
 * is checked to the millisecond without waiting. A press or timer tick makes the bar emit a
 * notification; the fixture records it with the clock's time, works out the new position and
 * writes it back, since the bar leaves moving to its owner. Tests then compare the record and the
 * bar's state. Time stands still unless a test advances the clock, so events sent without an
 * advance share one time.
 */
#include "forms/window_tables.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_scroll_bar.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace zelvik {
namespace {

using testing::mouseMove;
using testing::mousePress;
using testing::mouseRelease;

// A clock the test moves by hand; due timers fire in time order.
class ManualTimers : public SkinScrollBar::Timers {
public:
    explicit ManualTimers(SkinScrollBar& bar) : bar_(bar) {}
    // Starting an id that already runs replaces its entry, so its period counts afresh from now.
    void start(int id, int period) override { running_[id] = {period, now_ + period}; }
    void stop(int id) override { running_.erase(id); }
    // Fires what falls due up to and including the end time; timers due together fire lowest id
    // first, from the map's order and the strict comparison. Periods must be above zero, or a
    // timer that is never stopped would stay due and the loop would not end.
    void advance(int ms) {
        const int end = now_ + ms;
        for (;;) {
            int id = -1;
            // One past the end, so that a timer due exactly at the end still passes the strict
            // test below.
            int due = end + 1;
            for (const auto& [i, t] : running_) {
                if (t.second < due) {
                    due = t.second;
                    id = i;
                }
            }
            if (id < 0) break;
            // Set before the callback, so a timer started inside it counts from the firing time
            // and not from the end of the advance.
            now_ = due;
            // The next due time is set before the callback because the callback may stop or
            // restart this id; doing it afterwards would bring a stopped timer back.
            running_[id].second += running_[id].first;
            bar_.onTimer(id);
        }
        now_ = end;
    }
    int now() const { return now_; }
    bool running(int id) const { return running_.count(id) > 0; }

private:
    SkinScrollBar& bar_;
    int now_ = 0;
    std::map<int, std::pair<int, int>> running_; // id -> period, due
};

// A vertical bar of 126 pixels for a 9-row list of 20 entries, with an owner that moves the
// position as the key settings dialog does, and a record of every notification with its time.
class SkinScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.setGeometry(0, 0, 50, 126);
        bar.setSkin(SkinResources::instance()->image(tables::picture::kScrollBarSkin));
        bar.setTimers(&clock);
        bar.setScrollInfo({0, 28, 9, 0, -1}, SkinScrollBar::All, true);
        // Connected after the set-up calls, so none of them can leave an entry in the record.
        QObject::connect(&bar, &SkinScrollBar::scrolled, [this](ScrollPart part, int position) {
            events.push_back({clock.now(), part, position});
            SkinScrollBar::ScrollInfo info = bar.scrollInfo();
            // The last position that still fills the page: 28 - 9 + 1 = 20, where a page covers 20
            // to 28.
            const int last = info.maximum - info.page + 1;
            switch (part) {
            case ScrollPart::LineUp: info.position = std::max(0, info.position - 1); break;
            case ScrollPart::LineDown: info.position = std::min(last, info.position + 1); break;
            case ScrollPart::PageUp: info.position = std::max(0, info.position - info.page); break;
            case ScrollPart::PageDown: info.position = std::min(last, info.position + info.page); break;
            case ScrollPart::ThumbTrack:
            // Taken as given: keeping a dragged position in range is left to the bar, which the
            // drag test relies on.
            case ScrollPart::ThumbPosition: info.position = position; break;
            default: break;
            }
            // Runs inside the signal, so the bar already has the new position when its emit
            // returns. Only the position is written; range and page stay.
            bar.setScrollInfo(info, SkinScrollBar::Position, true);
        });
    }

    struct Event {
        int time;
        ScrollPart part;
        int position;
        bool operator==(const Event&) const = default;
    };
    std::vector<int> timesOf(ScrollPart part) const {
        std::vector<int> t;
        for (const Event& e : events) {
            if (e.part == part) t.push_back(e.time);
        }
        return t;
    }

    // The bar must be declared before the clock, which takes a reference to it on construction.
    SkinScrollBar bar{Qt::Vertical};
    ManualTimers clock{bar};
    std::vector<Event> events;
};

// The 50 pixels of width given in SetUp give way to the skin's cell size, while the length stays
// as set.
TEST_F(SkinScrollBarTest, SkinSetsTheThickness) {
    EXPECT_EQ(bar.cell(), tables::kScrollCell);
    EXPECT_EQ(bar.width(), tables::kScrollCell);
    EXPECT_EQ(bar.height(), 126);
    EXPECT_EQ(bar.state().length, 126);
}

TEST_F(SkinScrollBarTest, HoldingTheDownArrowRepeatsAfter500ThenEvery100UntilTheMaximum) {
    // The owner lets the position reach the maximum itself here, as the repeat's stop rule asks.
    bar.setScrollInfo({0, 5, 1, 0, -1}, SkinScrollBar::All, false);
    // With a page of 1 the last position is 5 - 1 + 1 = 5, equal to the maximum. The press moves
    // to 1, and the ticks at 500, 600, 700 and 800 to 2, 3, 4 and 5.
    mousePress(&bar, QPoint(8, 120));
    EXPECT_EQ(timesOf(ScrollPart::LineDown), std::vector<int>{0});
    clock.advance(499);
    EXPECT_EQ(events.size(), 1u);
    clock.advance(1);
    EXPECT_TRUE(bar.isRepeating());
    clock.advance(1000);
    EXPECT_EQ(timesOf(ScrollPart::LineDown), (std::vector<int>{0, 500, 600, 700, 800}));
    EXPECT_EQ(bar.scrollInfo().position, 5);
    EXPECT_FALSE(clock.running(SkinScrollBar::kRepeatTimer)) << "stopped at the maximum";
    mouseRelease(&bar, QPoint(8, 120));
    EXPECT_EQ(bar.pressedPart(), ScrollPart::None);
}

TEST_F(SkinScrollBarTest, ReleaseStopsTheRepeat) {
    mousePress(&bar, QPoint(8, 5));  // up arrow at position 0: one notification, no movement
    mouseRelease(&bar, QPoint(8, 5));
    EXPECT_FALSE(clock.running(SkinScrollBar::kDelayTimer));
    mousePress(&bar, QPoint(8, 120));
    // Covers the ticks at 500 and 600; the release at 650 comes before the one due at 700.
    clock.advance(650);
    mouseRelease(&bar, QPoint(8, 120));
    EXPECT_FALSE(clock.running(SkinScrollBar::kRepeatTimer));
    EXPECT_FALSE(bar.isRepeating());
    clock.advance(1000);
    EXPECT_EQ(timesOf(ScrollPart::LineDown), (std::vector<int>{0, 500, 600}));
    EXPECT_EQ(timesOf(ScrollPart::LineUp), std::vector<int>{0}) << "the press notifies even at the minimum";
}

TEST_F(SkinScrollBarTest, PageDownRepeatStopsWhenTheThumbArrivesUnderThePointer) {
    // The thumb is 29 pixels long and has 126 - 2 * 16 - 29 = 65 pixels of travel for 20
    // positions, 3.25 each. At position 9 it starts near 45 and ends short of y 100; at 18 it
    // covers about 74 to 103.
    mousePress(&bar, QPoint(8, 100)); // below the thumb [16, 45)
    clock.advance(2000);
    // Position 0 -> 9 -> 18: the thumb then covers y 100 and the repeat ends.
    EXPECT_EQ(timesOf(ScrollPart::PageDown), (std::vector<int>{0, 500}));
    EXPECT_EQ(bar.scrollInfo().position, 18);
    EXPECT_FALSE(clock.running(SkinScrollBar::kRepeatTimer));
}

TEST_F(SkinScrollBarTest, PressedPartPausesWhileThePointerIsOutside) {
    mousePress(&bar, QPoint(8, 120));
    mouseMove(&bar, QPoint(8, 60), Qt::LeftButton); // off the arrow
    clock.advance(1000);
    EXPECT_EQ(timesOf(ScrollPart::LineDown), std::vector<int>{0});
    mouseMove(&bar, QPoint(8, 118), Qt::LeftButton);
    // One repeat period is enough after coming back: the 500 ms delay is not served again.
    clock.advance(100);
    EXPECT_EQ(timesOf(ScrollPart::LineDown).size(), 2u);
    mouseRelease(&bar, QPoint(8, 118));
}

TEST_F(SkinScrollBarTest, ThumbDragNotifiesTrackAndFinalPositionEvenOutsideTheBar) {
    mousePress(&bar, QPoint(8, 20)); // on the thumb
    EXPECT_TRUE(bar.isDragging());
    mouseMove(&bar, QPoint(8, 33), Qt::LeftButton); // 13 px = 4 positions
    mouseMove(&bar, QPoint(300, 400), Qt::LeftButton); // far outside: clamped to 20
    mouseRelease(&bar, QPoint(300, 400));
    // The press alone notifies nothing, and the release reports the final position although the
    // last track event already gave it.
    EXPECT_EQ(events, (std::vector<Event>{{0, ScrollPart::ThumbTrack, 4}, {0, ScrollPart::ThumbTrack, 20}, {0, ScrollPart::ThumbPosition, 20}}));
    EXPECT_FALSE(bar.isDragging());
    EXPECT_EQ(bar.scrollInfo().trackPosition, -1);
}

TEST_F(SkinScrollBarTest, HotPartFollowsThePointerAndDoubleClickDoesNothing) {
    mouseMove(&bar, QPoint(8, 5));
    EXPECT_EQ(bar.hotPart(), ScrollPart::LineUp);
    mouseMove(&bar, QPoint(8, 30));
    EXPECT_EQ(bar.hotPart(), ScrollPart::ThumbTrack);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(bar.hotPart(), ScrollPart::None);

    // Qt sends a double click in place of the second press, so it is sent here without a press
    // before it.
    testing::sendMouse(&bar, QEvent::MouseButtonDblClick, QPoint(8, 120), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bar.pressedPart(), ScrollPart::None);
}

// To assistive technology the bar is a scroll bar with the name its owner gives it and the position
// as its value, from 0 to the last position that fills the page. Setting the value asks the owner
// as the end of a drag does (clamped to that range).
TEST_F(SkinScrollBarTest, IsAScrollBarWhosePositionIsItsValue) {
    bar.setAccessibleName("List scroll bar");
    // Qt's accessibility cache owns the interface, so the test must not delete it.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::ScrollBar);
    EXPECT_EQ(access->text(QAccessible::Name), "List scroll bar");
    QAccessibleValueInterface* value = access->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 20) << "28 - 9 + 1: the last full page";
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    EXPECT_EQ(value->currentValue().toInt(), 0);

    value->setCurrentValue(7);
    value->setCurrentValue(99);
    EXPECT_EQ(events, (std::vector<Event>{{0, ScrollPart::ThumbPosition, 7}, {0, ScrollPart::ThumbPosition, 20}}));
    EXPECT_EQ(value->currentValue().toInt(), 20);
    mousePress(&bar, QPoint(8, 5)); // the up arrow: one line
    mouseRelease(&bar, QPoint(8, 5));
    EXPECT_EQ(value->currentValue().toInt(), 19);
    // The maximum drops to 18, so the last full page starts at 18 - 9 + 1 = 10 and position 19 is
    // pulled back to it.
    bar.adjustRange(-10); // the list lost rows: the position follows
    EXPECT_EQ(value->maximumValue().toInt(), 10);
    EXPECT_EQ(value->currentValue().toInt(), 10);
}

TEST_F(SkinScrollBarTest, AdjustRangeClampsThePosition) {
    bar.setScrollInfo({0, 28, 9, 20, -1}, SkinScrollBar::All, false);
    // Maximum 27 gives a last position of 27 - 9 + 1 = 19, one less than the current 20.
    bar.adjustRange(-1);
    EXPECT_EQ(bar.scrollInfo().maximum, 27);
    EXPECT_EQ(bar.scrollInfo().position, 19);
    bar.adjustRange(-100);
    EXPECT_EQ(bar.scrollInfo().maximum, 8) << "negative maximum becomes page - 1";
    EXPECT_EQ(bar.scrollInfo().position, 0);
    // Counts from the corrected maximum, 8 + 3 = 11, not from the negative sum of the step before.
    bar.adjustRange(3);
    EXPECT_EQ(bar.scrollInfo().maximum, 11);
}

TEST_F(SkinScrollBarTest, PaintsTheSkinCells) {
    bar.setScrollInfo({0, 28, 9, 10, -1}, SkinScrollBar::All, false); // thumb [48, 77)
    const QImage skin = SkinResources::instance()->image(tables::picture::kScrollBarSkin);
    // QImage equality also compares the pixel format, hence the conversion before comparing with
    // the skin.
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int c = tables::kScrollCell;
    EXPECT_EQ(shot.copy(0, 0, c, c), skin.copy(0, 0, c, c)) << "up arrow, normal";
    EXPECT_EQ(shot.copy(0, 126 - c, c, c), skin.copy(c, 0, c, c)) << "down arrow, normal";
    EXPECT_EQ(shot.copy(0, 48, c, 3), skin.copy(2 * c, 0, c, 3)) << "thumb's top cap";
    EXPECT_EQ(shot.copy(0, 74, c, 3), skin.copy(2 * c, c - 3, c, 3)) << "thumb's bottom cap";
    // The skin holds four cells side by side: up arrow, down arrow, thumb and track. This sample
    // ends at y 32, clear of the thumb at 48.
    EXPECT_EQ(shot.copy(0, 16, c, c), skin.copy(3 * c, 0, c, c)) << "track";
}

} // namespace
} // namespace zelvik
