// UndoHistory: the steps of undo and redo of one window, with a limit and a mark for "saved".
//
// A step is whatever its owner needs to take a change back and forth. The owners here keep a step
// as the part of their state that the change touched, as it is not in the state now (before the
// change while it is done, after it once undone), so undo and redo both exchange the step's part
// with the state's: undo() and redo() hand out the step to exchange and move the position.
//
// The history keeps at most `maxSteps` steps and about `maxBytes` bytes of them (each step's size
// is given when it is added); beyond either, the oldest steps are dropped, never the newest. Adding
// a step drops the steps that were undone.
//
// The mark: markSaved() remembers the current position as the state last saved (or opened, read,
// written); atSavedMark() tells whether undo and redo have come back to it. Positions count every
// step ever added, so a mark whose steps were dropped (undone ones replaced by a new step, or the
// oldest ones over the limit) can no longer be reached, and atSavedMark() stays false until the next
// markSaved().
//
// Qt-free and independent of what a step holds, so the main window and the key settings window
// share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace zelvik {

template <typename Step>
class UndoHistory {
public:
    // The main window's steps are one key each, but opening a file or reading the keyboard is one
    // step that may hold a whole configuration (a few megabytes at most, with every key a full
    // macro). A thousand steps is more than a person undoes in a session; 64 MiB keeps even a long
    // session of whole-configuration steps small beside the program itself.
    static constexpr std::size_t kDefaultMaxSteps = 1000;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

    explicit UndoHistory(std::size_t maxSteps = kDefaultMaxSteps, std::size_t maxBytes = kDefaultMaxBytes)
        : maxSteps_(maxSteps < 1 ? 1 : maxSteps), maxBytes_(maxBytes) {}

    // Adds a step after the steps done, dropping those undone, then the oldest while over a limit.
    void add(Step step, std::size_t bytes = 0) {
        while (entries_.size() > done_) {
            heldBytes_ -= entries_.back().bytes;
            entries_.pop_back();
        }
        if (saved_ && *saved_ > position()) saved_.reset(); // its steps are gone
        entries_.push_back({std::move(step), bytes});
        heldBytes_ += bytes;
        ++done_;
        while (entries_.size() > 1 && (entries_.size() > maxSteps_ || heldBytes_ > maxBytes_)) {
            heldBytes_ -= entries_.front().bytes;
            entries_.pop_front();
            --done_;
            ++dropped_;
        }
    }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < entries_.size(); }

    // The step to take back (the last one done), now counted as undone; nullptr when there is none.
    Step* undo() { return canUndo() ? &entries_[--done_].step : nullptr; }
    // The step to do again (the first one undone), now counted as done; nullptr when there is none.
    Step* redo() { return canRedo() ? &entries_[done_++].step : nullptr; }

    // The step undo() or redo() would hand out next, or nullptr.
    const Step* nextUndo() const { return canUndo() ? &entries_[done_ - 1].step : nullptr; }
    const Step* nextRedo() const { return canRedo() ? &entries_[done_].step : nullptr; }

    std::size_t undoCount() const { return done_; }
    std::size_t redoCount() const { return entries_.size() - done_; }
    // The bytes given for the steps kept.
    std::size_t heldBytes() const { return heldBytes_; }
    std::size_t maxSteps() const { return maxSteps_; }
    std::size_t maxBytes() const { return maxBytes_; }

    void markSaved() { saved_ = position(); }
    bool atSavedMark() const { return saved_ == position(); }

    // Forgets every step and the mark.
    void clear() {
        entries_.clear();
        done_ = 0;
        dropped_ = 0;
        heldBytes_ = 0;
        saved_.reset();
    }

private:
    struct Entry {
        Step step;
        std::size_t bytes = 0;
    };
    // Steps done since the history began, dropped ones included.
    std::uint64_t position() const { return dropped_ + done_; }

    std::deque<Entry> entries_;
    std::size_t done_ = 0; // entries_[0, done_) are done, the rest undone
    std::uint64_t dropped_ = 0;
    std::size_t heldBytes_ = 0;
    std::optional<std::uint64_t> saved_;
    std::size_t maxSteps_;
    std::size_t maxBytes_;
};

} // namespace zelvik
