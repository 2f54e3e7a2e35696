/*
 * Exercises the skinned scroll bar without real time: mouse events go straight to the bar, and its
 * delay and repeat timers run on a clock that moves when a test advances it. Each notification
 * passes through the fixture's handler, which records it with the clock's time, works out the new
 * position and writes it back to the bar. That feedback matters, because the bar's next step, and
 * the moment a repeat ends, depend on the position the owner has set. Tests therefore press,
 * advance the clock, then compare the recorded times and the bar's state.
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
    // Starting an id that already runs replaces its entry, so its period counts afresh from now_.
    void start(int id, int period) override { running_[id] = {period, now_ + period}; }
    void stop(int id) override { running_.erase(id); }
    // Fires what falls due within the next ms milliseconds, the last one included: after
    // advance(499), advance(1) fires a timer due at 500. The search begins anew after each firing,
    // because onTimer may start or stop timers.
    void advance(int ms) {
        const int end = now_ + ms;
        for (;;) {
            int id = -1;
            int due = end + 1;
            for (const auto& [i, t] : running_) {
                // Strictly less, so of two timers due at the same time the lower id fires first.
                if (t.second < due) {
                    due = t.second;
                    id = i;
                }
            }
            if (id < 0) break;
            // The clock stands at the due time while the callback runs, so a timer started there
            // counts from that moment: a delay ending at 500 that starts a 100 ms repeat gets its
            // next tick at 600, however far advance() goes.
            now_ = due;
            // Rescheduled before the callback, which may stop this very timer. Done afterwards,
            // operator[] would bring the erased entry back with period 0 and due 0, and the loop
            // would never end.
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
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The width of 50 does not last: setting the skin brings it to the cell size, while the
        // height stays.
        bar.setGeometry(0, 0, 50, 126);
        bar.setSkin(SkinResources::instance()->image(tables::picture::ScrollBarSkin));
        bar.setTimers(&clock);
        bar.setScrollInfo({0, 28, 9, 0, -1}, SkinScrollBar::All, true);
        QObject::connect(&bar, &SkinScrollBar::scrolled, [this](int code, int position) {
            events.push_back({clock.now(), code, position});
            SkinScrollBar::ScrollInfo info = bar.scrollInfo();
            // The last position that still fills a page: 28 - 9 + 1 = 20 for the range set above.
            const int last = info.maximum - info.page + 1;
            switch (code) {
            case ScrollLineUp: info.position = std::max(0, info.position - 1); break;
            case ScrollLineDown: info.position = std::min(last, info.position + 1); break;
            case ScrollPageUp: info.position = std::max(0, info.position - info.page); break;
            case ScrollPageDown: info.position = std::min(last, info.position + info.page); break;
            case ScrollThumbTrack: info.position = position; break;
            // ScrollThumbPosition lands here: the track notification before it has already set the
            // position.
            default: break;
            }
            bar.setScrollInfo(info, SkinScrollBar::Position, true);
        });
    }

    struct Event {
        int time, code, position;
        bool operator==(const Event&) const = default;
    };
    // The times of one kind of notification, in the order they came.
    std::vector<int> timesOf(int code) const {
        std::vector<int> t;
        for (const Event& e : events) {
            if (e.code == code) t.push_back(e.time);
        }
        return t;
    }

    SkinScrollBar bar{Qt::Vertical};
    ManualTimers clock{bar};
    std::vector<Event> events;
};

TEST_F(ScrollBarTest, SkinSetsTheThickness) {
    EXPECT_EQ(bar.cell(), tables::kScrollCell);
    EXPECT_EQ(bar.width(), tables::kScrollCell);
    EXPECT_EQ(bar.height(), 126);
    EXPECT_EQ(bar.state().length, 126);
}

TEST_F(ScrollBarTest, HoldingTheDownArrowRepeatsAfter500ThenEvery100UntilTheMaximum) {
    // The owner lets the position reach the maximum itself here, as the repeat's stop rule asks.
    bar.setScrollInfo({0, 5, 1, 0, -1}, SkinScrollBar::All, false);
    // The press moves to 1 at once, then the ticks at 500, 600, 700 and 800 move to 2, 3, 4 and 5.
    // With a page of 1 the handler's last position equals the maximum; with the fixture's page of
    // 9 it would stay below it.
    mousePress(&bar, QPoint(8, 120));
    EXPECT_EQ(timesOf(ScrollLineDown), std::vector<int>{0});
    clock.advance(499);
    EXPECT_EQ(events.size(), 1u);
    clock.advance(1);
    EXPECT_TRUE(bar.isRepeating());
    clock.advance(1000);
    EXPECT_EQ(timesOf(ScrollLineDown), (std::vector<int>{0, 500, 600, 700, 800}));
    EXPECT_EQ(bar.scrollInfo().position, 5);
    EXPECT_FALSE(clock.running(SkinScrollBar::kRepeatTimer)) << "stopped at the maximum";
    mouseRelease(&bar, QPoint(8, 120));
    EXPECT_EQ(bar.pressedPart(), ScrollNone);
}

TEST_F(ScrollBarTest, ReleaseStopsTheRepeat) {
    mousePress(&bar, QPoint(8, 5));  // up arrow at position 0: one notification, no movement
    mouseRelease(&bar, QPoint(8, 5));
    EXPECT_FALSE(clock.running(SkinScrollBar::kDelayTimer));
    mousePress(&bar, QPoint(8, 120));
    // Covers the ticks at 500 and 600; the release comes before the one due at 700.
    clock.advance(650);
    mouseRelease(&bar, QPoint(8, 120));
    EXPECT_FALSE(clock.running(SkinScrollBar::kRepeatTimer));
    EXPECT_FALSE(bar.isRepeating());
    clock.advance(1000);
    EXPECT_EQ(timesOf(ScrollLineDown), (std::vector<int>{0, 500, 600}));
    EXPECT_EQ(timesOf(ScrollLineUp), std::vector<int>{0}) << "the press notifies even at the minimum";
}

TEST_F(ScrollBarTest, PageDownRepeatStopsWhenTheThumbArrivesUnderThePointer) {
    mousePress(&bar, QPoint(8, 100)); // below the thumb [16, 45)
    // At position 9 the thumb covers [45, 74), still above the pointer, so the tick at 500 pages
    // again. At 18 it covers [74, 103).
    clock.advance(2000);
    // Position 0 -> 9 -> 18: the thumb then covers y 100 and the repeat ends.
    EXPECT_EQ(timesOf(ScrollPageDown), (std::vector<int>{0, 500}));
    EXPECT_EQ(bar.scrollInfo().position, 18);
    EXPECT_FALSE(clock.running(SkinScrollBar::kRepeatTimer));
}

TEST_F(ScrollBarTest, PressedPartPausesWhileThePointerIsOutside) {
    mousePress(&bar, QPoint(8, 120));
    mouseMove(&bar, QPoint(8, 60), Qt::LeftButton); // off the arrow
    clock.advance(1000);
    EXPECT_EQ(timesOf(ScrollLineDown), std::vector<int>{0});
    // Back on the arrow, one more step comes within 100 ms: the initial wait of 500 is not served
    // again.
    mouseMove(&bar, QPoint(8, 118), Qt::LeftButton);
    clock.advance(100);
    EXPECT_EQ(timesOf(ScrollLineDown).size(), 2u);
    mouseRelease(&bar, QPoint(8, 118));
}

TEST_F(ScrollBarTest, ThumbDragNotifiesTrackAndFinalPositionEvenOutsideTheBar) {
    mousePress(&bar, QPoint(8, 20)); // on the thumb
    EXPECT_TRUE(bar.isDragging());
    // The thumb is 29 pixels long in a track of 94, which leaves 65 pixels for 20 positions, or
    // 3.25 each; 13 / 3.25 = 4.
    mouseMove(&bar, QPoint(8, 33), Qt::LeftButton); // 13 px = 4 positions
    mouseMove(&bar, QPoint(300, 400), Qt::LeftButton); // far outside: clamped to 20
    // The release repeats the last tracked position under its own code. All times are 0 because
    // the clock was never advanced.
    mouseRelease(&bar, QPoint(300, 400));
    EXPECT_EQ(events, (std::vector<Event>{{0, ScrollThumbTrack, 4}, {0, ScrollThumbTrack, 20}, {0, ScrollThumbPosition, 20}}));
    EXPECT_FALSE(bar.isDragging());
    EXPECT_EQ(bar.scrollInfo().trackPosition, -1);
}

TEST_F(ScrollBarTest, HotPartFollowsThePointerAndDoubleClickDoesNothing) {
    mouseMove(&bar, QPoint(8, 5));
    EXPECT_EQ(bar.hotPart(), ScrollLineUp);
    mouseMove(&bar, QPoint(8, 30));
    EXPECT_EQ(bar.hotPart(), ScrollThumbTrack);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(bar.hotPart(), ScrollNone);

    testing::sendMouse(&bar, QEvent::MouseButtonDblClick, QPoint(8, 120), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bar.pressedPart(), ScrollNone);
}

TEST_F(ScrollBarTest, AdjustRangeClampsThePosition) {
    bar.setScrollInfo({0, 28, 9, 20, -1}, SkinScrollBar::All, false);
    // Maximum 27 with a page of 9 leaves 19 as the last position, so 20 is pulled back by one.
    bar.adjustRange(-1);
    EXPECT_EQ(bar.scrollInfo().maximum, 27);
    EXPECT_EQ(bar.scrollInfo().position, 19);
    // 27 - 100 is below zero, so the maximum becomes 8: exactly one page, with 0 as the only
    // position.
    bar.adjustRange(-100);
    EXPECT_EQ(bar.scrollInfo().maximum, 8) << "negative maximum becomes page - 1";
    EXPECT_EQ(bar.scrollInfo().position, 0);
    bar.adjustRange(3);
    EXPECT_EQ(bar.scrollInfo().maximum, 11);
}

TEST_F(ScrollBarTest, PaintsTheSkinCells) {
    // Position 10 moves the thumb 32 whole pixels down from 16, which leaves the first track cell,
    // 16 to 32, uncovered for the last check.
    bar.setScrollInfo({0, 28, 9, 10, -1}, SkinScrollBar::All, false); // thumb [48, 77)
    const QImage skin = SkinResources::instance()->image(tables::picture::ScrollBarSkin);
    // QImage's comparison also looks at the pixel format, so the shot is converted before its
    // parts are compared with the skin's.
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int c = tables::kScrollCell;
    EXPECT_EQ(shot.copy(0, 0, c, c), skin.copy(0, 0, c, c)) << "up arrow, normal";
    EXPECT_EQ(shot.copy(0, 126 - c, c, c), skin.copy(c, 0, c, c)) << "down arrow, normal";
    EXPECT_EQ(shot.copy(0, 48, c, 3), skin.copy(2 * c, 0, c, 3)) << "thumb's top cap";
    EXPECT_EQ(shot.copy(0, 74, c, 3), skin.copy(2 * c, c - 3, c, 3)) << "thumb's bottom cap";
    EXPECT_EQ(shot.copy(0, 16, c, c), skin.copy(3 * c, 0, c, c)) << "track";
}

} // namespace
} // namespace zelvik
