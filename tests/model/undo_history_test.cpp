#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvik {
namespace {

// A history of counters: the state is an int, a step the value to exchange with it.
struct Counter {
    int state = 0;
    UndoHistory<int> history;
    explicit Counter(std::size_t maxSteps = 1000, std::size_t maxBytes = 1u << 20) : history(maxSteps, maxBytes) {}
    void set(int value, std::size_t bytes = 1) {
        history.add(state, bytes);
        state = value;
    }
    bool undo() {
        int* step = history.undo();
        if (step != nullptr) std::swap(*step, state);
        return step != nullptr;
    }
    bool redo() {
        int* step = history.redo();
        if (step != nullptr) std::swap(*step, state);
        return step != nullptr;
    }
};

// The limit holds over a long session: memory stays bounded, the newest steps stay and undo back
// to the oldest kept one exactly, and redo comes forward again.
TEST(UndoHistoryTest, KeepsTheNewestStepsWithinItsLimitOverTenThousandSteps) {
    Counter c(100);
    for (int i = 1; i <= 10'000; ++i) {
        c.set(i);
        ASSERT_LE(c.history.undoCount(), 100u);
    }
    EXPECT_EQ(c.history.undoCount(), 100u);
    EXPECT_EQ(c.history.heldBytes(), 100u);
    while (c.undo()) {
    }
    EXPECT_EQ(c.state, 9'900); // the state before the oldest step kept
    EXPECT_EQ(c.history.redoCount(), 100u);
    while (c.redo()) {
    }
    EXPECT_EQ(c.state, 10'000);

    // A byte limit drops the oldest steps too, but never the newest, however large it is.
    Counter bytes(1000, 10);
    for (int i = 1; i <= 10'000; ++i) bytes.set(i, 3);
    EXPECT_EQ(bytes.history.undoCount(), 3u);
    EXPECT_EQ(bytes.history.heldBytes(), 9u);
    bytes.set(0, 50);
    EXPECT_EQ(bytes.history.undoCount(), 1u);
    EXPECT_TRUE(bytes.undo());
    EXPECT_EQ(bytes.state, 10'000);
}

// "Saved" follows undo and redo back to the position it marked, is lost when the steps that lead
// to it are replaced, and when the oldest steps are dropped it is no longer reachable.
TEST(UndoHistoryTest, TheSavedMarkFollowsUndoAndRedo) {
    Counter c(5);
    c.history.markSaved();
    EXPECT_TRUE(c.history.atSavedMark());
    c.set(1);
    c.set(2);
    EXPECT_FALSE(c.history.atSavedMark());
    c.history.markSaved(); // saved at 2
    c.set(3);
    EXPECT_FALSE(c.history.atSavedMark());
    c.undo();
    EXPECT_TRUE(c.history.atSavedMark());
    c.undo();
    EXPECT_FALSE(c.history.atSavedMark());
    c.redo();
    EXPECT_TRUE(c.history.atSavedMark());
    c.redo();
    EXPECT_FALSE(c.history.atSavedMark());

    // Undone past the mark and then changed: the mark's state can never come back.
    c.undo();
    c.undo();
    c.set(7);
    EXPECT_FALSE(c.history.atSavedMark());
    EXPECT_FALSE(c.redo());
    while (c.undo()) EXPECT_FALSE(c.history.atSavedMark());

    // Marked after the oldest steps were dropped: still followed exactly.
    Counter d(5);
    for (int i = 1; i <= 40; ++i) d.set(i);
    d.history.markSaved();
    d.set(41);
    d.set(42);
    d.undo();
    d.undo();
    EXPECT_TRUE(d.history.atSavedMark());
    EXPECT_EQ(d.state, 40);
    d.redo();
    EXPECT_FALSE(d.history.atSavedMark());

    // A mark whose position fell out of the kept steps is not reachable by undo any more.
    for (int i = 0; i < 10; ++i) d.set(100 + i);
    while (d.undo()) EXPECT_FALSE(d.history.atSavedMark());
    EXPECT_EQ(d.history.undoCount(), 0u);
    EXPECT_EQ(d.history.redoCount(), 5u);
}

} // namespace
} // namespace zelvik
