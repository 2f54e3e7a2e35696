// The key settings editor's undo and redo: the working state, the steps made from it at each
// settled point (no capture, recording or rename running), and their exchange with the editor.
//
// Why a step is exact: the last step's state (base_) is kept whole. A step holds, for each sequence
// page whose contents differ from base_, that page's entry and record lists from base_ whole (with
// where they were scrolled), and for every other page only where base_ had them scrolled; the
// captured key, the mode and the chosen codes always. Undo and redo exchange that with the editor's,
// so the step then holds the other side, and the editor is back at base_ of that time or at the state
// the undo left. A page left out is the same in contents, so scrolling it back (and reloading its
// record from the selected entry when that moves) gives its record back as it was.
#include "editor/key_settings_editor.h"
#include "editor/key_settings_pages.h"

#include <utility>

namespace zelvik {

namespace {

int32_t selectedIndexOf(const ItemList& list) {
    return list.viewStart() + list.cursor();
}

bool sameView(const ItemList& a, const ItemList& b) {
    return a.viewStart() == b.viewStart() && a.cursor() == b.cursor();
}

} // namespace

bool operator==(const KeySettingsEditor::WorkingState& a, const KeySettingsEditor::WorkingState& b) {
    for (size_t i = 0; i < a.entries.size(); ++i) {
        if (!sameContents(a.entries[i], b.entries[i]) || !sameView(a.entries[i], b.entries[i])) return false;
        if (!sameContents(a.records[i], b.records[i]) || !sameView(a.records[i], b.records[i])) return false;
    }
    return a.capturedKey == b.capturedKey && a.singleMode == b.singleMode && a.selectedCode == b.selectedCode;
}

KeySettingsEditor::WorkingState KeySettingsEditor::workingState() const {
    WorkingState state;
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        state.entries[indexOf(f.page)] = this->*f.sequence->entries;
        state.records[indexOf(f.page)] = this->*f.sequence->record;
    }
    state.capturedKey = capturedKey_;
    state.singleMode = singleMode_;
    state.selectedCode = selectedCode_;
    return state;
}

bool KeySettingsEditor::changedSince(const WorkingState& base, size_t page) const {
    const SequenceFacts& s = *pageTable()[page].sequence;
    const ItemList& entries = this->*s.entries;
    if (!sameContents(entries, base.entries[page])) return true;
    // The record is the selected entry's events: with another entry selected it was reloaded from
    // the entries, which are the same.
    return selectedIndexOf(entries) == selectedIndexOf(base.entries[page]) &&
           !sameContents(this->*s.record, base.records[page]);
}

void KeySettingsEditor::settleStep() {
    if (recording_ != Recording::None || renameActive_) return;
    Step step;
    step.page = page_;
    bool changed = capturedKey_ != base_.capturedKey || singleMode_ != base_.singleMode ||
                   selectedCode_ != base_.selectedCode;
    std::array<bool, kPageCount> pageChanged{};
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        pageChanged[indexOf(f.page)] = changedSince(base_, indexOf(f.page));
        changed = changed || pageChanged[indexOf(f.page)];
    }
    if (!changed) return; // base_ stays, where its lists were scrolled too: undo takes them back there
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        const size_t i = indexOf(f.page);
        PageSide& side = step.pages[i];
        if (pageChanged[i]) {
            side.lists.emplace(std::move(base_.entries[i]), std::move(base_.records[i]));
        } else {
            side.view = {base_.entries[i].viewStart(), base_.entries[i].cursor(), base_.records[i].viewStart(),
                         base_.records[i].cursor()};
        }
    }
    step.capturedKey = base_.capturedKey;
    step.singleMode = base_.singleMode;
    step.selectedCode = base_.selectedCode;
    steps_.resize(done_); // a new step drops the steps undone
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    base_ = workingState();
}

KeySettingsEditor::PageView KeySettingsEditor::viewOf(size_t page) const {
    const SequenceFacts& s = *pageTable()[page].sequence;
    const ItemList& entries = this->*s.entries;
    const ItemList& record = this->*s.record;
    return {entries.viewStart(), entries.cursor(), record.viewStart(), record.cursor()};
}

void KeySettingsEditor::applyView(size_t page, const PageView& view) {
    const PageFacts& f = pageTable()[page];
    ItemList& entries = entriesOf(f.page);
    const int32_t selected = selectedIndexOf(entries);
    entries.setViewStart(view.entriesStart);
    entries.setCursor(view.entriesCursor);
    // With the same entry selected the record is as it was; reloading it would lose what a record
    // holds without an entry to hold it (an emulation delay typed while the list is empty).
    if (selectedIndexOf(entries) != selected) loadRecord(f.page);
    ItemList& record = recordOf(f.page);
    record.setViewStart(view.recordStart);
    record.setCursor(view.recordCursor);
}

void KeySettingsEditor::exchange(Step& step) {
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        const size_t i = indexOf(f.page);
        PageSide& side = step.pages[i];
        if (side.lists) {
            entriesOf(f.page).swap(side.lists->first);
            recordOf(f.page).swap(side.lists->second);
        } else {
            const PageView now = viewOf(i);
            applyView(i, side.view);
            side.view = now;
        }
    }
    std::swap(capturedKey_, step.capturedKey);
    std::swap(singleMode_, step.singleMode);
    std::swap(selectedCode_, step.selectedCode);
}

bool KeySettingsEditor::undo() {
    if (result_ != Result::Open || recording_ != Recording::None) return false;
    discardDelayEdit();
    discardLoopEdit();
    discardRename();
    settleStep();
    if (done_ == 0) {
        syncControls();
        return false;
    }
    Step& step = steps_[--done_];
    exchange(step);
    afterUndoOrRedo(step.page);
    return true;
}

bool KeySettingsEditor::redo() {
    if (result_ != Result::Open || recording_ != Recording::None) return false;
    discardDelayEdit();
    discardLoopEdit();
    discardRename();
    settleStep();
    if (done_ == steps_.size()) {
        syncControls();
        return false;
    }
    Step& step = steps_[done_++];
    exchange(step);
    afterUndoOrRedo(step.page);
    return true;
}

void KeySettingsEditor::afterUndoOrRedo(Page page) {
    base_ = workingState();
    rightClickedRow_ = -1;
    if (page != page_) switchPage(page);
    followView(keyid::EntryScrollBar);
    followView(keyid::RecordScrollBar);
    syncControls();
}

} // namespace zelvik
