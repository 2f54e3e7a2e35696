// The key settings editor's sequence pages: each page's entry list and record list, renaming, New
// and Remove, the rows the three recordings make of key events, automatic interval, delay, loop
// count and emulation delay edits, the macro page's mouse actions, and scrolling. A SequencePage
// (key_settings_parts.h) owns a page's lists and typed values and changes them; the editor routes
// clicks to the page they belong to and tells its window. Which lists a page edits, how many rows
// they show and keep, and which buttons act on them is the page table's (key_settings_pages.h).
#include "editor/key_settings_editor.h"
#include "editor/key_settings_parts.h"
#include "editor/sequence_rows.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <algorithm>

namespace zelvik {

// ---- SequencePage ----

KeySettingsEditor::SequencePage::SequencePage(const PageFacts& page_)
    : page(page_), facts(*page_.sequence), entriesViews(facts.rows), recordViews(facts.rows) {}

// Gives the view's selection as a list index, or -1 when it lies outside the list. The range is
// checked on the 64-bit value before it is narrowed, so an index too large for int32_t cannot wrap
// round into a valid one.
int32_t KeySettingsEditor::SequencePage::selectedIndex(const ItemList& list, const ListView& view) {
    const int64_t index = view.selected();
    return index >= 0 && index < list.count() ? static_cast<int32_t>(index) : -1;
}

// Rows are counted from the view's first shown item: with start 3 and 7 items, row 3 is item 6 and
// holds something, row 4 does not. The sum is widened so that it cannot overflow. Only the upper
// end is tested, so a caller must rule out a negative row itself, as rightClick does.
bool KeySettingsEditor::SequencePage::rowHoldsItem(const ItemList& list, const ListView& view, int row) {
    return int64_t{view.start} + row < list.count();
}

// The row just past the last item, counted from the view's start: with 10 items and start 4 that
// is row 6, index 10. Callers rely on the cursor standing on the added row afterwards; adopt and
// newEntry use it as the new entry's place.
void KeySettingsEditor::SequencePage::appendRow(ItemList& list, ListViewTree& views, const std::string& text) {
    list.setItemAt(views, list.count() - views.view.start, text);
}

// Takes over the page's predefined entries and then fills the working record from the selected
// one. The bounds are applied before loadRecord, so the record is copied from values already
// corrected.
void KeySettingsEditor::SequencePage::load(const ItemList& predefined, const ListViewTree& predefinedViews) {
    // Values from a settings file or the keyboard pass the bounds of the edits, as typed ones do.
    entries = predefined;
    entriesViews = predefinedViews;
    // The copied views may carry another size; the page shows the number of rows its table gives.
    entriesViews.view.size = facts.rows;
    if (facts.bound) {
        for (int32_t i = 0; i < entries.count(); ++i) facts.bound(entries.child(i));
    }
    loadRecord();
}

// Finds the key's own sequence among the entries and selects it; the first match wins when several
// are equal. Otherwise the sequence becomes a new entry under a proposed name. Either way it ends
// in loadRecord, so record and selection agree.
void KeySettingsEditor::SequencePage::adopt(const ItemList& keySequence, const ListViewTree& keySequenceViews,
                                            std::string_view language) {
    for (int32_t i = 0; i < entries.count(); ++i) {
        if (entries.child(i).sameRowsAndPlayback(keySequence)) {
            entries.select(entriesViews.view, i);
            loadRecord();
            return;
        }
    }
    // Not a predefined entry (a key read from the keyboard, or an entry since changed): keep the
    // key's own events as a new entry, so that OK does not replace them by another entry's.
    appendRow(entries, entriesViews, sequence::proposedName(*facts.newEntryName, language, entries));
    ListViewTree ownViews = keySequenceViews;
    // The key's view may be scrolled or sized for another page, so the entry starts with this
    // page's row count and from the top.
    ownViews.view = {facts.rows, 0, 0};
    entries.setChildAt(entriesViews, entriesViews.view.cursor, keySequence, ownViews);
    loadRecord();
}

// The record is a working copy of the selected entry, and changes to it reach the entry list only
// here. Call this before the entry cursor moves, because it stores at the cursor; a later call
// would put the record into the wrong entry. Without a valid selection nothing is stored.
void KeySettingsEditor::SequencePage::writeBack() {
    if (selectedIndex(entries, entriesViews.view) < 0) return;
    entries.setChildAt(entriesViews, entriesViews.view.cursor, record, recordViews);
}

// Replaces the working record by the entry at the cursor without saving what it held, so a caller
// that wants to keep changes runs writeBack first.
void KeySettingsEditor::SequencePage::loadRecord() {
    record = entries.childAt(entriesViews.view, entriesViews.view.cursor);
    recordViews = entries.childViewAt(entriesViews, entriesViews.view.cursor);
    // A list from a damaged file may come without rows to show; it could not scroll to its rows.
    if (recordViews.view.size < 1) recordViews.view.size = facts.rows;
}

// Does nothing when an entry is selected already or there is none to select. Otherwise the first
// shown entry is taken, with a negative start counted as 0.
void KeySettingsEditor::SequencePage::ensureSelectedEntry() {
    if (entries.empty() || selectedIndex(entries, entriesViews.view) >= 0) return;
    entries.select(entriesViews.view, std::max(0, entriesViews.view.start));
    loadRecord();
}

// Returns true when the clicked row was already the selected one, which actOnSequence takes as the
// wish to rename it. A click on another row changes the selection and returns false: with the
// cursor on row 2 and a click on row 4, the record is stored into row 2 and then loaded from row
// 4.
bool KeySettingsEditor::SequencePage::clickEntryRow(int row) {
    writeBack();
    if (row == entriesViews.view.cursor) return true;
    entriesViews.view.cursor = row;
    loadRecord();
    followView(Bar::Record);
    return false;
}

// Moves only the cursor; the start stays where it is, so the scroll bar needs no followView.
// Clicks below the last record row are ignored.
void KeySettingsEditor::SequencePage::clickRecordRow(int row) {
    if (rowHoldsItem(record, recordViews.view, row) && row != recordViews.view.cursor) recordViews.view.cursor = row;
}

void KeySettingsEditor::SequencePage::renameRow(int row, const std::string& name) {
    if (rowHoldsItem(entries, entriesViews.view, row)) entries.setItemAt(entriesViews, row, name);
}

// Stores the old record first, because appending moves the cursor. The name is only returned, not
// written: newEntry puts it into the rename edit, and the entry receives it when that edit is
// committed.
std::string KeySettingsEditor::SequencePage::appendEntry(std::string_view language) {
    writeBack();
    appendRow(entries, entriesViews, std::string());
    loadRecord();
    std::string proposal = sequence::proposedName(*facts.newEntryName, language, entries);
    followViews();
    return proposal;
}

// There is no writeBack here, since the record belongs to the entry being removed. Afterwards the
// record is loaded from whatever entry the cursor stands on, and both bars follow because both
// views may have moved.
void KeySettingsEditor::SequencePage::removeEntry() {
    if (entries.empty()) return;
    if (selectedIndex(entries, entriesViews.view) >= 0) entries.removeAt(entriesViews, entriesViews.view.cursor);
    loadRecord();
    followViews();
}

// Empties the record for new events while keeping the settings that belong to the kind of
// recording: loop count and automatic interval for a macro, the delay for an emulation, none for a
// combination. They are read before clear() and put back after it. The entry keeps its old rows
// until the record is written back.
void KeySettingsEditor::SequencePage::startRecording(Recording recording) {
    const int32_t cycles = record.cycles();
    const bool automatic = record.autoInterval();
    const int32_t delay = record.delay();
    record.clear();
    recordViews.clear();
    if (recording == Recording::Macro) {
        record.setCycles(cycles);
        record.setAutoInterval(automatic);
    } else if (recording == Recording::Emulation) {
        record.setDelay(delay);
    }
    followView(Bar::Record);
}

// Turns one key event into record rows. Combinations and emulations take key presses only, and
// skip a code equal to the last event's; macros take presses and releases, with a delay row
// between two events unless the interval is automatic. Events beyond the page's limit add no row,
// and the limit depends on the automatic setting. The rows go into the working record only, not
// into the entry.
void KeySettingsEditor::SequencePage::recordEvent(Recording recording, bool up, int code,
                                                  std::chrono::steady_clock::duration now, KeyEvents& events) {
    const bool automatic = record.autoInterval();
    const int32_t limit = facts.recordLimitFor(automatic);
    switch (recording) {
    case Recording::Combo:
        if (!up && code != events.lastEventCode && record.count() < limit) {
            appendRow(record, recordViews, functionCatalogue().eventName(code, false));
        }
        break;
    case Recording::Macro:
        // A repeat of a held key, or the release of a key held before the recording: not an event.
        if (!events.toggleHeld(code, up)) return;
        // The delay runs from the event recorded before, however often the display repeated a key
        // in between; longer than the keyboard keeps is the longest it keeps.
        if (events.lastRecordedAt && !automatic && !record.empty() && record.count() < limit) {
            // A press at 0 ms and its release at 80 ms give the press, "<80 ms>", the release; a
            // gap of 7250 ms is written as "<6000 ms>". An empty record gets no delay, so a macro
            // begins with an event. The clamp works on 64 bits, before the value is narrowed.
            const int64_t ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - *events.lastRecordedAt).count();
            appendRow(record, recordViews,
                      sequence::delayText(static_cast<int32_t>(std::clamp<int64_t>(ms, 0, sequence::kMaxDelayMs))));
        }
        if (record.count() < limit) appendRow(record, recordViews, functionCatalogue().eventName(code, true));
        events.lastRecordedAt = now;
        break;
    case Recording::Emulation:
        // Releases must pass through toggleHeld as well, though they add no row; otherwise the key
        // would still count as held and its next press would be dropped.
        if (!events.toggleHeld(code, up)) return;
        if (!up && record.count() < limit && code != events.lastEventCode) {
            appendRow(record, recordViews, functionCatalogue().eventName(code, false));
        }
        break;
    default:
        break;
    }
    // Pages that show the record in an edit have no record rows to scroll, so no bar position has
    // to follow.
    if (!facts.recordInEdit) followView(Bar::Record);
}

// Rebuilds the record for the opposite setting and stores it at once. Delays are not remembered: a
// macro with "<120 ms>" between two events loses it when the interval becomes automatic, and has
// "<0 ms>" there after switching back.
void KeySettingsEditor::SequencePage::toggleAutoInterval() {
    record = sequence::rebuildForAutoInterval(record, recordViews, !record.autoInterval());
    writeBack();
    followView(Bar::Record);
}

// Changes the record at a clicked row, which must hold an item; menuCommand checks that. Without
// automatic interval, events and delays alternate, and both branches change the rows in pairs to
// keep it so. The result is cut to the limit and stored in the entry.
void KeySettingsEditor::SequencePage::applyMouseCommand(const sequence::MouseCommand& action, int row) {
    const bool automatic = record.autoInterval();
    if (action.kind == sequence::MouseCommandKind::Delete) {
        // Taken before the removal, which may move the view's start and so change what the row
        // number means.
        const int32_t index = recordViews.view.start + row;
        record.removeAt(recordViews, row);
        if (!automatic && !record.empty()) {
            // The row that followed goes too (the last row's delay before it when it was the last),
            // so events and delays keep alternating.
            const int32_t second = std::min(index, record.count() - 1);
            // The start is read again here because the first removal may have moved it.
            record.removeAt(recordViews, second - recordViews.view.start);
        }
    } else {
        // Looked up before anything is inserted, while the row still names the clicked item.
        const bool beforeDelay = record.itemAt(recordViews.view, row).starts_with('<');
        const std::vector<std::string> rows = sequence::mouseInsertion(
            action, functionCatalogue().codeDisplayName(action.hardwareCode), automatic, beforeDelay);
        // Each further row goes one place lower, so the new rows stand in their given order ahead
        // of the clicked item.
        for (size_t i = 0; i < rows.size(); ++i)
            record.insertAt(recordViews, row + static_cast<int>(i), rows[i]);
    }
    // One command can insert up to four rows (a click without automatic interval), so the cut is a
    // loop. Rows are dropped from the end, which may be older ones rather than those just
    // inserted.
    while (record.count() > facts.recordLimitFor(automatic)) {
        record.removeAt(recordViews, record.count() - 1 - recordViews.view.start);
    }
    writeBack();
    followView(Bar::Record);
}

// A bar's position is kept apart from its list's view, so it must be copied after whatever may
// have moved the view's start.
void KeySettingsEditor::SequencePage::followView(Bar bar) {
    barPosition[static_cast<size_t>(bar)] = (bar == Bar::Entries ? entriesViews : recordViews).view.start;
}

void KeySettingsEditor::SequencePage::followViews() {
    followView(Bar::Entries);
    followView(Bar::Record);
}

// Scrolling also selects: the item at the new position becomes the current one. For entries the
// old record is stored before the selection moves and the new one loaded after it. Returns true
// only when another entry was selected and the record therefore reloaded; scrolling the record
// always gives false.
bool KeySettingsEditor::SequencePage::scrollTo(Bar bar, int position) {
    barPosition[static_cast<size_t>(bar)] = position;
    if (bar == Bar::Record) {
        if (!record.empty()) record.select(recordViews.view, position);
        return false;
    }
    if (entries.empty()) return false;
    const int32_t before = selectedIndex(entries, entriesViews.view);
    writeBack();
    entries.select(entriesViews.view, position);
    if (selectedIndex(entries, entriesViews.view) == before) return false;
    loadRecord();
    if (!facts.recordInEdit) followView(Bar::Record);
    return true;
}

// The opening text is kept a second time because text_ changes with typing, while discardRename
// needs the name as it was.
void KeySettingsEditor::EntryRename::begin(const KeyRect& rect, const std::string& text) {
    rect_ = rect;
    text_ = text;
    startText_ = text;
    active_ = true;
}

// ---- The editor's routing ----

bool KeySettingsEditor::actOnSequence(int id) {
    // The control's id alone decides the page, by the id ranges in the page table. With a first
    // entry row of 200 and 8 rows, ids 200 to 207 are that page's entry rows, and 203 is row 3.
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        const SequenceFacts& s = *f.sequence;
        if (id >= s.firstEntryRow && id < s.firstEntryRow + s.rows) {
            const int row = id - s.firstEntryRow;
            SequencePage& lists = sequencePage(f.page);
            // A row below the last entry is still claimed as handled but changes nothing. The
            // rename starts only when the click met the row that was already selected.
            if (SequencePage::rowHoldsItem(lists.entries, lists.entriesViews.view, row) && lists.clickEntryRow(row)) {
                startRename(f.page, row, lists.entries.itemAt(lists.entriesViews.view, row));
            }
            return true;
        }
        if (!s.recordInEdit && id >= s.firstRecordRow && id < s.firstRecordRow + s.rows) {
            sequencePage(f.page).clickRecordRow(id - s.firstRecordRow);
            return true;
        }
        if (id == s.newButton) {
            newEntry(f.page);
            return true;
        }
        if (id == s.removeButton) {
            removeEntry(f.page);
            return true;
        }
        if (id == s.recordButton.button) {
            startRecording(s.recording);
            return true;
        }
    }
    // These two controls have no place in the page ranges; they act on the one page whose record
    // shows delay rows.
    switch (id) {
    case keyid::AutoInterval:
        delayRowsPage().toggleAutoInterval();
        return true;
    case keyid::DelayEdit:
        clickDelayEdit();
        return true;
    default:
        return false;
    }
}

// Asked before New, Remove and recording. Selecting rows in actOnSequence does not ask it, so
// entries can still be looked at while locked.
bool KeySettingsEditor::listsLocked(Page page) const {
    // A page that also captures single keys edits its lists in combination mode only.
    return facts(page).single && parts_->single.singleMode();
}

// The page must be one with sequence facts, as they are read unchecked. The rectangle is more than
// a place on screen: commitRename finds the row again by comparing it, so it has to be exactly the
// skin element's.
void KeySettingsEditor::startRename(Page page, int row, const std::string& text) {
    const SkinElement* e = find(facts(page).sequence->firstEntryRow + row);
    if (!e) return;
    parts_->rename.begin(e->rect, text);
    host_.beginRename(e->rect, text);
}

void KeySettingsEditor::setRenameText(const std::string& text) {
    parts_->rename.setText(text);
}

// Writes the edit's text into the row whose rectangle the edit covers. That is a shown row, not an
// entry index, so the list must not scroll before the commit; scroll and rightClick therefore
// commit first. The rename is marked as ended before the host is told, so a nested call returns at
// once.
void KeySettingsEditor::commitRename() {
    EntryRename& rename = parts_->rename;
    if (!rename.active()) return;
    rename.end();
    // The edit names the row it lies on.
    if (const std::optional<SequenceFacts>& s = facts(parts_->page).sequence) {
        for (int k = 0; k < s->rows; ++k) {
            const SkinElement* e = find(s->firstEntryRow + k);
            if (e && e->rect == rename.rect()) {
                sequencePage(parts_->page).renameRow(k, rename.text());
                break;
            }
        }
    }
    host_.endRename();
    settleStep();
    syncControls();
}

// Discarding goes through the commit with the opening text put back, so a new entry still receives
// the name its edit opened with.
void KeySettingsEditor::discardRename() {
    if (!parts_->rename.active()) return;
    parts_->rename.restore();
    commitRename();
}

// Adds the entry and opens its rename edit at once. The edit takes its text from parts_->rename,
// which is why the proposal is placed there first.
void KeySettingsEditor::newEntry(Page page) {
    if (listsLocked(page)) return;
    SequencePage& lists = sequencePage(page);
    // In another language nothing is proposed and the edit keeps what it showed last.
    if (std::string proposal = lists.appendEntry(language_); !proposal.empty()) {
        parts_->rename.setText(proposal);
    }
    startRename(page, lists.entriesViews.view.cursor, parts_->rename.text());
}

void KeySettingsEditor::removeEntry(Page page) {
    if (listsLocked(page)) return;
    sequencePage(page).removeEntry();
}

void KeySettingsEditor::startRecording(Recording recording) {
    const std::optional<Page> page = pageOf(recording);
    if (!page || listsLocked(*page)) return;
    SequencePage& lists = sequencePage(*page);
    if (lists.entries.empty()) return;
    // Never record into nothing: the events go to the selected entry.
    lists.ensureSelectedEntry();
    lists.startRecording(recording);
    startCapture(recording);
}

// Works as a switch: a click while the edit is open commits it. Otherwise it opens only on a
// selected delay row, without the surrounding text, so "<120 ms>" is edited as "120". The list
// index is kept rather than the shown row.
void KeySettingsEditor::clickDelayEdit() {
    SequencePage& lists = delayRowsPage();
    SequencePage::DelayEdit& edit = lists.delayEdit;
    if (edit.active) {
        commitDelayEdit();
        return;
    }
    const int32_t index = SequencePage::selectedIndex(lists.record, lists.recordViews.view);
    if (index < 0 || !sequence::isEditableDelay(lists.record.item(index))) return;
    edit = {true, sequence::delayDigits(lists.record.item(index)), index};
    host_.beginDelayEdit(edit.text);
}

// Stores the typed value as a delay row: "12a" becomes "<12 ms>" and a cleared edit "<0 ms>". The
// row is tested again before it is replaced, so an index that no longer names a delay changes
// nothing. endDelayEdit comes after that, because `edit` refers to the state it resets.
void KeySettingsEditor::commitDelayEdit() {
    SequencePage& lists = delayRowsPage();
    const SequencePage::DelayEdit& edit = lists.delayEdit;
    if (!edit.active) return;
    // Kept as typed up to what the keyboard's record carries; the recorder alone cuts at 6000 ms.
    const int32_t ms = sequence::clampedValue(edit.text, 0, sequence::kMaxTypedDelayMs, 0);
    // Rows never move while the edit is open (whatever moves them commits it first).
    ItemList& record = lists.record;
    if (edit.index >= 0 && edit.index < record.count() && sequence::isEditableDelay(record.item(edit.index))) {
        record.setItem(edit.index, sequence::delayText(ms));
        lists.writeBack();
    }
    endDelayEdit();
    settleStep();
    syncControls();
}

// Typing never touched the record, so closing the edit is all that is needed.
void KeySettingsEditor::discardDelayEdit() {
    if (!delayRowsPage().delayEdit.active) return;
    endDelayEdit();
    syncControls();
}

void KeySettingsEditor::endDelayEdit() {
    delayRowsPage().delayEdit = {};
    host_.endDelayEdit();
}

// Returns the text the edit is to show. The upper bound is one above the limit, so that a value
// too large can be told from the limit itself. Only that side is corrected while typing; "-5"
// stays as typed and becomes 0 on commit.
std::string KeySettingsEditor::setDelayEditText(const std::string& text) {
    SequencePage::DelayEdit& edit = delayRowsPage().delayEdit;
    if (!edit.active) return text;
    edit.text = text;
    if (sequence::clampedValue(text, 0, sequence::kMaxTypedDelayMs + 1, 0) > sequence::kMaxTypedDelayMs) {
        edit.text = std::to_string(sequence::kMaxTypedDelayMs);
    }
    return edit.text;
}

// Corrects the text while it is typed and keeps it in loopText; the record changes only in
// commitLoopEdit. The returned text is what the edit is to show.
std::string KeySettingsEditor::loopEditChanged(const std::string& text) {
    if (parts_->result != Result::Open) return text;
    std::string shown = text;
    switch (facts(parts_->page).children.loopEdit) {
    case LoopEditUse::Cycles: {
        // One past each end stands for every value beyond it, however long the digits.
        const int32_t cycles = sequence::clampedValue(text, sequence::kMinCycles - 1, sequence::kMaxCycles + 1,
                                                      sequence::kMinCycles - 1);
        if (cycles > sequence::kMaxCycles) {
            shown = std::to_string(sequence::kMaxCycles);
        } else if (cycles < sequence::kMinCycles) {
            shown = std::to_string(sequence::kMinCycles);
        }
        break;
    }
    case LoopEditUse::EmulationDelay: {
        // Here text without digits counts as 0, which is in range, so a cleared edit stays empty
        // while typing. "-3" gives -1 and is shown as "0".
        const int32_t delay = sequence::clampedValue(text, -1, sequence::kMaxDelayMs + 1, 0);
        if (delay > sequence::kMaxDelayMs) {
            shown = std::to_string(sequence::kMaxDelayMs);
        } else if (delay < 0) {
            shown = "0";
        }
        break;
    }
    case LoopEditUse::None:
        return text;
    }
    sequencePage(parts_->page).loopText = shown;
    return shown;
}

// Stores the typed loop count or emulation delay in the record and its entry. Without typed text
// it does nothing, so it can be called freely before other actions.
void KeySettingsEditor::commitLoopEdit() {
    const PageFacts& f = facts(parts_->page);
    if (f.children.loopEdit == LoopEditUse::None) return;
    SequencePage& lists = sequencePage(f.page);
    if (!lists.loopText) return;
    const std::string typed = std::move(*lists.loopText);
    // The text is used up before anything else happens: a second commit finds none, and once the
    // editor has a result the typed value is dropped.
    lists.loopText.reset();
    if (parts_->result != Result::Open) return;
    switch (f.children.loopEdit) {
    case LoopEditUse::Cycles:
        lists.record.setCycles(
            sequence::clampedValue(typed, sequence::kMinCycles, sequence::kMaxCycles, sequence::kMinCycles));
        lists.writeBack();
        break;
    case LoopEditUse::EmulationDelay:
        lists.record.setDelay(sequence::clampedValue(typed, 0, sequence::kMaxDelayMs, 0));
        lists.writeBack();
        break;
    case LoopEditUse::None:
        break;
    }
    settleStep();
    syncControls();
}

void KeySettingsEditor::discardLoopEdit() {
    if (facts(parts_->page).children.loopEdit != LoopEditUse::None) sequencePage(parts_->page).loopText.reset();
}

// Run before rows move or the selection changes. It leaves an open rename alone; scroll and
// rightClick commit that separately.
void KeySettingsEditor::commitTyping() {
    commitDelayEdit();
    commitLoopEdit();
}

// The loop edit counts as pending once any text is kept, even one equal to the stored value. The
// delay edit is compared with its row: "120" over "<120 ms>" is not pending, "121" is.
bool KeySettingsEditor::typingPending(int editId) const {
    switch (editId) {
    case keyid::LoopEdit:
        return facts(parts_->page).children.loopEdit != LoopEditUse::None &&
               sequencePage(parts_->page).loopText.has_value();
    case keyid::DelayValueEdit: {
        const SequencePage& lists = delayRowsPage();
        const SequencePage::DelayEdit& edit = lists.delayEdit;
        return edit.active && edit.index >= 0 && edit.index < lists.record.count() &&
               edit.text != sequence::delayDigits(lists.record.item(edit.index));
    }
    default:
        return false;
    }
}

// Returns true when the mouse menu may open, with the clicked row kept for menuCommand. The old
// row is forgotten first, so a click that fails any test leaves none behind. Typed values are
// committed before the page is looked at, and thus on every page, unless a recording runs.
bool KeySettingsEditor::rightClick(int id) {
    Parts& p = *parts_;
    p.rightClickedRow = -1;
    if (p.result != Result::Open) return false;
    // A click elsewhere for the typed values; rows move under the delay edit otherwise.
    if (p.recording == Recording::None) {
        commitTyping();
        if (p.rename.active()) commitRename();
    }
    const std::optional<SequenceFacts>& s = facts(p.page).sequence;
    if (!s || !s->mouseActions || p.recording != Recording::None) return false;
    const int row = id - s->firstRecordRow;
    const SequencePage& lists = sequencePage(p.page);
    if (row < 0 || row >= s->rows || !SequencePage::rowHoldsItem(lists.record, lists.recordViews.view, row)) return false;
    p.rightClickedRow = row;
    return true;
}

// Uses the row kept by rightClick once and clears it, so a second command needs another right
// click. The row is tested again because the record may have changed while the menu was open.
void KeySettingsEditor::menuCommand(int command) {
    Parts& p = *parts_;
    const int row = p.rightClickedRow;
    p.rightClickedRow = -1;
    const std::optional<SequenceFacts>& s = facts(p.page).sequence;
    if (p.result != Result::Open || !s || !s->mouseActions || row < 0 || p.recording != Recording::None) return;
    SequencePage& lists = sequencePage(p.page);
    const sequence::MouseCommand action = sequence::mouseCommand(command);
    if (action.kind == sequence::MouseCommandKind::None ||
        !SequencePage::rowHoldsItem(lists.record, lists.recordViews.view, row))
        return;
    // Rows move under the delay edit: what it holds is stored first, as on a click elsewhere.
    commitTyping();
    lists.applyMouseCommand(action, row);
    settleStep();
    syncControls();
}

void KeySettingsEditor::scroll(int scrollBarId, ScrollPart part, int thumbPosition) {
    Parts& p = *parts_;
    if (p.result != Result::Open || !facts(p.page).sequence) return;
    if (scrollBarId != keyid::EntryScrollBar && scrollBarId != keyid::RecordScrollBar) return;
    if (scrollBarId == keyid::RecordScrollBar && !facts(p.page).children.recordBar.shown) return;
    const bool entries = scrollBarId == keyid::EntryScrollBar;
    commitTyping();
    if (p.rename.active()) commitRename();
    // Scrolling entries changes the selected entry and reloads the record, which would replace the
    // rows being recorded. Capturing a single key does not use the record, so it does not block
    // this.
    if (entries && p.recording != Recording::None && p.recording != Recording::SingleKey) return;

    // Read after the commits above, so that it describes the lists as they left them.
    const ScrollRange range = scrollRange(scrollBarId);
    int position = range.position;
    switch (part) {
    case ScrollPart::LineUp:
        position -= 1;
        break;
    case ScrollPart::LineDown:
        position += 1;
        break;
    case ScrollPart::PageUp:
        position -= range.page;
        break;
    case ScrollPart::PageDown:
        position += range.page;
        break;
    case ScrollPart::ThumbPosition:
    case ScrollPart::ThumbTrack:
        position = thumbPosition;
        break;
    default:
        break;
    }
    // The last position still fills a page: with minimum 0, maximum 9 and page 4 it is 6, so a
    // page down from 4 stops at 6, not 8. When everything fits on one page the inner max keeps the
    // upper bound from falling below the minimum, which std::clamp requires.
    position = std::clamp(position, range.minimum, std::max(range.minimum, range.maximum - range.page + 1));
    sequencePage(p.page).scrollTo(entries ? SequencePage::Bar::Entries : SequencePage::Bar::Record, position);
    settleStep();
    syncControls();
}

// Tells which scroll bar belongs to a point: the one whose list rows or bar lie under it, or 0 for
// neither. Right and bottom edges do not count as inside. The rows are taken as one block from the
// top row to the bottom one, with the top row's width; if either element is missing, the block
// matches nothing.
int KeySettingsEditor::scrollBarAt(int x, int y) const {
    const PageFacts& f = facts(parts_->page);
    if (!f.sequence) return 0;
    const SequenceFacts& s = *f.sequence;
    const auto inRows = [&](int firstRow) {
        const SkinElement* top = control(firstRow);
        const SkinElement* bottom = control(firstRow + s.rows - 1);
        return top && bottom && x >= top->rect.left && x < top->rect.right && y >= top->rect.top &&
               y < bottom->rect.bottom;
    };
    const auto onBar = [&](int id) {
        // The bar is one skin cell wide from the left of its place.
        const ChildState bar = child(id);
        return bar.shown && bar.rect.contains(x, y) && x < bar.rect.left + tables::kScrollCell;
    };
    if (inRows(s.firstEntryRow) || onBar(keyid::EntryScrollBar)) return keyid::EntryScrollBar;
    if (!s.recordInEdit && (inRows(s.firstRecordRow) || onBar(keyid::RecordScrollBar))) return keyid::RecordScrollBar;
    return 0;
}

std::vector<KeySettingsEditor::MenuItem> KeySettingsEditor::mouseMenu() const {
    if (!sequence::editorSpeaks(language_)) return {};
    using namespace texts::keySettings;
    const auto item = [this](const BilingualText& text, int command) {
        return MenuItem{std::string(text.in(language_)), command, {}};
    };
    // Press, release and click take three consecutive commands from `first`, the order in which
    // sequence::mouseCommand splits them again. The title carries command 0, which mouseCommand
    // answers with None.
    const auto buttonMenu = [&](const BilingualText& title, int first) {
        MenuItem menu = item(title, 0);
        menu.items = {item(kMenuPress, first), item(kMenuRelease, first + 1), item(kMenuClick, first + 2)};
        return menu;
    };
    std::vector<MenuItem> menu;
    menu.push_back(buttonMenu(kMenuLeftButton, keyid::LeftPress));
    menu.push_back(buttonMenu(kMenuRightButton, keyid::RightPress));
    menu.push_back(buttonMenu(kMenuMiddleButton, keyid::MiddlePress));
    MenuItem wheel = item(kMenuWheel, 0);
    wheel.items = {item(kMenuWheelUp, keyid::WheelUp), item(kMenuWheelDown, keyid::WheelDown)};
    menu.push_back(std::move(wheel));
    menu.push_back(item(kMenuDelete, keyid::DeleteRow));
    return menu;
}

} // namespace zelvik
