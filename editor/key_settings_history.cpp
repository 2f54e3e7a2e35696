// The key settings editor's undo and redo: the working state, the steps made from it at each
// settled point (no capture, recording or rename running), and their exchange with the editor.
//
// Why a step is exact: the last step's state (the base) is kept whole. A step holds, for each sequence
// page whose contents differ from the base, that page's entry and record lists from the base whole (with
// where they were scrolled), and for every other page only where the base had them scrolled; the
// captured key, the mode and the chosen codes always. Undo and redo exchange that with the editor's,
// so the step then holds the other side, and the editor is back at the base of that time or at the state
// the undo left. A page left out is the same in contents, so scrolling it back (and reloading its
// record from the selected entry when that moves) gives its record back as it was.
#include "editor/key_settings_editor.h"
#include "editor/key_settings_parts.h"

#include <utility>

namespace zelvik {

namespace {

int32_t selectedIndexOf(const ListViewTree& views) {
    return views.view.start + views.view.cursor;
}

// About the memory a list takes: its texts and the lists under them.
std::size_t listBytes(const ItemList& list) {
    std::size_t bytes = sizeof(ItemList);
    for (int32_t i = 0; i < list.count(); ++i) bytes += sizeof(std::string) + list.item(i).size() + listBytes(list.child(i));
    return bytes;
}

// And its views: a view for it and for each list under it.
std::size_t viewBytes(const ListViewTree& views) {
    std::size_t bytes = sizeof(ListViewTree);
    for (const ListViewTree& child : views.children) bytes += viewBytes(child);
    return bytes;
}

} // namespace

std::size_t KeySettingsEditor::bytesOf(const Step& step) {
    std::size_t bytes = sizeof(Step);
    for (const PageSide& side : step.pages) {
        if (side.lists) {
            const PageLists& lists = *side.lists;
            bytes += listBytes(lists.entries) + viewBytes(lists.entriesViews) + listBytes(lists.record) +
                     viewBytes(lists.recordViews);
        }
    }
    return bytes;
}

bool operator==(const KeySettingsEditor::WorkingState& a, const KeySettingsEditor::WorkingState& b) {
    for (size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i] != b.entries[i] || !sameScroll(a.entryViews[i].view, b.entryViews[i].view)) return false;
        if (a.records[i] != b.records[i] || !sameScroll(a.recordViews[i].view, b.recordViews[i].view)) return false;
    }
    return a.capturedKey == b.capturedKey && a.singleMode == b.singleMode && a.selectedCode == b.selectedCode;
}

KeySettingsEditor::WorkingState KeySettingsEditor::workingState() const {
    WorkingState state;
    for (const PageFacts& f : pageTable()) {
        if (f.sequence) {
            const SequencePage& lists = sequencePage(f.page);
            state.entries[indexOf(f.page)] = lists.entries;
            state.records[indexOf(f.page)] = lists.record;
            state.entryViews[indexOf(f.page)] = lists.entriesViews;
            state.recordViews[indexOf(f.page)] = lists.recordViews;
        }
        state.selectedCode[indexOf(f.page)] = selectedCode(f.page);
    }
    state.capturedKey = parts_->single.capturedKey();
    state.singleMode = parts_->single.singleMode();
    return state;
}

bool KeySettingsEditor::changedSince(const WorkingState& base, size_t page) const {
    const SequencePage& lists = *parts_->sequences[page];
    const ItemList& entries = lists.entries;
    if (entries != base.entries[page]) return true;
    // The record is the selected entry's events: with another entry selected it was reloaded from
    // the entries, which are the same.
    return selectedIndexOf(lists.entriesViews) == selectedIndexOf(base.entryViews[page]) &&
           lists.record != base.records[page];
}

void KeySettingsEditor::settleStep() {
    Parts& p = *parts_;
    if (p.recording != Recording::None || p.rename.active()) return;
    WorkingState& base = p.history.base;
    Step step;
    step.page = p.page;
    bool changed = p.single.capturedKey() != base.capturedKey || p.single.singleMode() != base.singleMode;
    for (const PageFacts& f : pageTable()) {
        changed = changed || selectedCode(f.page) != base.selectedCode[indexOf(f.page)];
    }
    std::array<bool, kPageCount> pageChanged{};
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        pageChanged[indexOf(f.page)] = changedSince(base, indexOf(f.page));
        changed = changed || pageChanged[indexOf(f.page)];
    }
    if (!changed) return; // the base stays, where its lists were scrolled too: undo takes them back there
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        const size_t i = indexOf(f.page);
        PageSide& side = step.pages[i];
        if (pageChanged[i]) {
            side.lists.emplace(PageLists{std::move(base.entries[i]), std::move(base.entryViews[i]),
                                         std::move(base.records[i]), std::move(base.recordViews[i])});
        } else {
            const ListView& entries = base.entryViews[i].view;
            const ListView& record = base.recordViews[i].view;
            side.view = {entries.start, entries.cursor, record.start, record.cursor};
        }
    }
    step.capturedKey = base.capturedKey;
    step.singleMode = base.singleMode;
    step.selectedCode = base.selectedCode;
    const std::size_t bytes = bytesOf(step);
    p.history.steps.add(std::move(step), bytes); // drops the steps undone, and the oldest over the limits
    base = workingState();
}

KeySettingsEditor::PageView KeySettingsEditor::viewOf(const SequencePage& page) {
    const ListView& entries = page.entriesViews.view;
    const ListView& record = page.recordViews.view;
    return {entries.start, entries.cursor, record.start, record.cursor};
}

void KeySettingsEditor::applyView(SequencePage& page, const PageView& view) {
    ListView& entries = page.entriesViews.view;
    const int32_t selected = selectedIndexOf(page.entriesViews);
    entries.start = view.entriesStart;
    entries.cursor = view.entriesCursor;
    // With the same entry selected the record is as it was; reloading it would lose what a record
    // holds without an entry to hold it (an emulation delay typed while the list is empty).
    if (selectedIndexOf(page.entriesViews) != selected) page.loadRecord();
    ListView& record = page.recordViews.view;
    record.start = view.recordStart;
    record.cursor = view.recordCursor;
}

void KeySettingsEditor::exchange(Step& step) {
    for (const PageFacts& f : pageTable()) {
        const size_t i = indexOf(f.page);
        if (FunctionPage* functions = functionPage(f.page)) {
            const int code = functions->selectedCode();
            functions->setSelectedCode(step.selectedCode[i]);
            step.selectedCode[i] = code;
        }
        if (!f.sequence) continue;
        SequencePage& lists = sequencePage(f.page);
        PageSide& side = step.pages[i];
        if (side.lists) {
            using std::swap;
            lists.entries.swap(side.lists->entries);
            swap(lists.entriesViews, side.lists->entriesViews);
            lists.record.swap(side.lists->record);
            swap(lists.recordViews, side.lists->recordViews);
        } else {
            const PageView now = viewOf(lists);
            applyView(lists, side.view);
            side.view = now;
        }
    }
    parts_->single.exchange(step.capturedKey, step.singleMode);
}

bool KeySettingsEditor::undo() {
    if (parts_->result != Result::Open || parts_->recording != Recording::None) return false;
    discardDelayEdit();
    discardLoopEdit();
    discardRename();
    settleStep();
    Step* step = parts_->history.steps.undo();
    if (!step) {
        syncControls();
        return false;
    }
    exchange(*step);
    afterUndoOrRedo(step->page);
    return true;
}

bool KeySettingsEditor::redo() {
    if (parts_->result != Result::Open || parts_->recording != Recording::None) return false;
    discardDelayEdit();
    discardLoopEdit();
    discardRename();
    settleStep();
    Step* step = parts_->history.steps.redo();
    if (!step) {
        syncControls();
        return false;
    }
    exchange(*step);
    afterUndoOrRedo(step->page);
    return true;
}

void KeySettingsEditor::afterUndoOrRedo(Page page) {
    parts_->history.base = workingState();
    parts_->rightClickedRow = -1;
    if (page != parts_->page) switchPage(page);
    if (facts(parts_->page).sequence) sequencePage(parts_->page).followViews();
    syncControls();
}

std::size_t KeySettingsEditor::undoCount() const {
    return parts_->history.steps.undoCount();
}

std::size_t KeySettingsEditor::redoCount() const {
    return parts_->history.steps.redoCount();
}

} // namespace zelvik
