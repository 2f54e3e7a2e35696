// The key settings editor's sequence pages: entry lists and their record lists, renaming, New and
// Remove, the rows the three recordings make of key events, automatic interval, delay, loop count
// and emulation delay edits, the macro page's mouse actions, and scrolling. Which lists a page
// edits, how many rows they show and keep, and which buttons act on them is the page table's
// (key_settings_pages.h).
#include "editor/key_settings_editor.h"
#include "editor/key_settings_pages.h"
#include "editor/sequence_rows.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <algorithm>

namespace zelvik {

namespace {

// The selected entry (or row) of a list: the item at view start + cursor, or -1 when that is
// outside the list.
int32_t selectedIndex(const ItemList& list) {
    const int64_t index = int64_t{list.viewStart()} + list.cursor();
    return index >= 0 && index < list.count() ? static_cast<int32_t>(index) : -1;
}

bool rowHoldsItem(const ItemList& list, int row) {
    return int64_t{list.viewStart()} + row < list.count();
}

void appendRow(ItemList& list, const std::string& text) {
    list.setItemAt(list.count() - list.viewStart(), text);
}

} // namespace

bool KeySettingsEditor::actOnSequence(int id) {
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        const SequenceFacts& s = *f.sequence;
        if (id >= s.firstEntryRow && id < s.firstEntryRow + s.rows) {
            clickEntryRow(f.page, id - s.firstEntryRow);
            return true;
        }
        if (!s.recordInEdit && id >= s.firstRecordRow && id < s.firstRecordRow + s.rows) {
            clickRecordRow(f.page, id - s.firstRecordRow);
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
    switch (id) {
    case keyid::AutoInterval:
        toggleAutoInterval();
        return true;
    case keyid::DelayEdit:
        clickDelayEdit();
        return true;
    default:
        return false;
    }
}

bool KeySettingsEditor::listsLocked(Page page) const {
    // A page that also captures single keys edits its lists in combination mode only.
    return facts(page).single && singleMode_;
}

void KeySettingsEditor::adoptKeySequence(Page page, const ItemList& keySequence) {
    const SequenceFacts& s = *facts(page).sequence;
    ItemList& entries = entriesOf(page);
    for (int32_t i = 0; i < entries.count(); ++i) {
        if (entries.child(i).equals(keySequence)) {
            entries.select(i);
            loadRecord(page);
            return;
        }
    }
    // Not a predefined entry (a key read from the keyboard, or an entry since changed): keep the
    // key's own events as a new entry, so that OK does not replace them by another entry's.
    appendRow(entries, sequence::proposedName(*s.newEntryName, language_, entries));
    ItemList own(keySequence);
    own.setViewSize(s.rows);
    own.setViewStart(0);
    own.setCursor(0);
    entries.setChildAt(entries.cursor(), own);
    loadRecord(page);
}

void KeySettingsEditor::writeBack(Page page) {
    if (!facts(page).sequence) return;
    ItemList& entries = entriesOf(page);
    if (selectedIndex(entries) < 0) return;
    entries.setChildAt(entries.cursor(), recordOf(page));
}

void KeySettingsEditor::loadRecord(Page page) {
    const PageFacts& f = facts(page);
    if (!f.sequence) return;
    ItemList& record = recordOf(page);
    record = entriesOf(page).childAt(entriesOf(page).cursor());
    // A list from a damaged file may come without rows to show; it could not scroll to its rows.
    if (record.viewSize() < 1) record.setViewSize(f.sequence->rows);
}

void KeySettingsEditor::ensureSelectedEntry(Page page) {
    ItemList& entries = entriesOf(page);
    if (entries.empty() || selectedIndex(entries) >= 0) return;
    entries.select(std::max(0, entries.viewStart()));
    loadRecord(page);
}

void KeySettingsEditor::clickEntryRow(Page page, int row) {
    ItemList& entries = entriesOf(page);
    if (!rowHoldsItem(entries, row)) return;
    writeBack(page);
    if (row == entries.cursor()) {
        startRename(page, row, entries.itemAt(row));
        return;
    }
    entries.setCursor(row);
    loadRecord(page);
    followView(keyid::RecordScrollBar);
}

void KeySettingsEditor::clickRecordRow(Page page, int row) {
    ItemList& record = recordOf(page);
    if (rowHoldsItem(record, row) && row != record.cursor()) record.setCursor(row);
}

void KeySettingsEditor::startRename(Page page, int row, const std::string& text) {
    const SkinElement* e = find(facts(page).sequence->firstEntryRow + row);
    if (!e) return;
    renameRect_ = e->rect;
    renameText_ = text;
    renameStartText_ = text;
    renameActive_ = true;
    host_.beginRename(renameRect_, renameText_);
}

void KeySettingsEditor::setRenameText(const std::string& text) {
    renameText_ = text;
}

void KeySettingsEditor::commitRename() {
    if (!renameActive_) return;
    renameActive_ = false;
    // The edit names the row it lies on.
    if (const std::optional<SequenceFacts>& s = facts(page_).sequence) {
        ItemList& entries = entriesOf(page_);
        for (int k = 0; k < s->rows; ++k) {
            const SkinElement* e = find(s->firstEntryRow + k);
            if (e && e->rect == renameRect_) {
                if (rowHoldsItem(entries, k)) entries.setItemAt(k, renameText_);
                break;
            }
        }
    }
    host_.endRename();
    settleStep();
    syncControls();
}

void KeySettingsEditor::discardRename() {
    if (!renameActive_) return;
    renameText_ = renameStartText_;
    commitRename();
}

void KeySettingsEditor::newEntry(Page page) {
    if (listsLocked(page)) return;
    ItemList& entries = entriesOf(page);
    writeBack(page);
    appendRow(entries, std::string());
    loadRecord(page);
    // In another language nothing is proposed and the edit keeps what it showed last.
    std::string proposal = sequence::proposedName(*facts(page).sequence->newEntryName, language_, entries);
    if (!proposal.empty()) renameText_ = std::move(proposal);
    followView(keyid::EntryScrollBar);
    followView(keyid::RecordScrollBar);
    startRename(page, entries.cursor(), renameText_);
}

void KeySettingsEditor::removeEntry(Page page) {
    if (listsLocked(page)) return;
    ItemList& entries = entriesOf(page);
    if (entries.empty()) return;
    if (selectedIndex(entries) >= 0) entries.removeAt(entries.cursor());
    loadRecord(page);
    followView(keyid::EntryScrollBar);
    followView(keyid::RecordScrollBar);
}

void KeySettingsEditor::startRecording(Recording recording) {
    const std::optional<Page> page = pageOf(recording);
    if (!page || listsLocked(*page)) return;
    if (entriesOf(*page).empty()) return;
    // Never record into nothing: the events go to the selected entry.
    ensureSelectedEntry(*page);

    // A recording replaces the rows; the macro keeps its cycles and automatic interval, the
    // emulation its delay.
    ItemList& record = recordOf(*page);
    const int32_t cycles = record.cycles();
    const bool automatic = record.autoInterval();
    const int32_t delay = record.delay();
    record.clear();
    if (recording == Recording::Macro) {
        record.setCycles(cycles);
        record.setAutoInterval(automatic);
    } else if (recording == Recording::Emulation) {
        record.setDelay(delay);
    }
    followView(keyid::RecordScrollBar);
    startCaptureState();
    host_.startCapture();
    recording_ = recording;
}

void KeySettingsEditor::recordEvent(bool up, int code, std::optional<int> elapsedMs) {
    const std::optional<Page> page = pageOf(recording_);
    if (!page) return;
    ItemList& record = recordOf(*page);
    const bool automatic = record.autoInterval();
    const int32_t limit = facts(*page).sequence->recordLimitFor(automatic);
    // Held keys by event index: the keypad Enter has its own, apart from Enter.
    const size_t heldIndex = static_cast<size_t>(code % kKeyReleaseFlag);
    switch (recording_) {
    case Recording::Combo:
        if (!up && code != lastEventCode_ && record.count() < limit) {
            appendRow(record, functionCatalogue().eventName(code, false));
        }
        break;
    case Recording::Macro:
        // A repeat of a held key, or the release of a key held before the recording: not an event.
        if (keyDownTable_.test(heldIndex) != up) return;
        keyDownTable_.flip(heldIndex);
        if (elapsedMs && !automatic && !record.empty() && record.count() < limit) {
            appendRow(record, sequence::delayText(*elapsedMs));
        }
        if (record.count() < limit) appendRow(record, functionCatalogue().eventName(code, true));
        break;
    case Recording::Emulation:
        if (keyDownTable_.test(heldIndex) != up) return;
        keyDownTable_.flip(heldIndex);
        if (!up && record.count() < limit && code != lastEventCode_) {
            appendRow(record, functionCatalogue().eventName(code, false));
        }
        break;
    default:
        break;
    }
    if (!facts(*page).sequence->recordInEdit) followView(keyid::RecordScrollBar);
}

void KeySettingsEditor::toggleAutoInterval() {
    macroRecord_ = sequence::rebuildForAutoInterval(macroRecord_, !macroRecord_.autoInterval());
    writeBack(Page::Macro);
    followView(keyid::RecordScrollBar);
}

void KeySettingsEditor::clickDelayEdit() {
    if (intervalEditActive_) {
        commitDelayEdit();
        return;
    }
    const int32_t index = selectedIndex(macroRecord_);
    if (index < 0 || !sequence::isEditableDelay(macroRecord_.item(index))) return;
    delayEditText_ = sequence::delayDigits(macroRecord_.item(index));
    delayEditIndex_ = index;
    intervalEditActive_ = true;
    host_.beginDelayEdit(delayEditText_);
}

void KeySettingsEditor::commitDelayEdit() {
    if (!intervalEditActive_) return;
    // Kept as typed up to what the keyboard's record carries; the recorder alone cuts at 6000 ms.
    const int32_t ms = sequence::clampedValue(delayEditText_, 0, sequence::kMaxTypedDelayMs, 0);
    // Rows never move while the edit is open (whatever moves them commits it first).
    if (delayEditIndex_ >= 0 && delayEditIndex_ < macroRecord_.count() &&
        sequence::isEditableDelay(macroRecord_.item(delayEditIndex_))) {
        macroRecord_.setItemAt(delayEditIndex_ - macroRecord_.viewStart(), sequence::delayText(ms));
        writeBack(Page::Macro);
    }
    endDelayEdit();
    settleStep();
    syncControls();
}

void KeySettingsEditor::discardDelayEdit() {
    if (!intervalEditActive_) return;
    endDelayEdit();
    syncControls();
}

void KeySettingsEditor::endDelayEdit() {
    intervalEditActive_ = false;
    delayEditText_.clear();
    delayEditIndex_ = -1;
    host_.endDelayEdit();
}

std::string KeySettingsEditor::setDelayEditText(const std::string& text) {
    if (!intervalEditActive_) return text;
    delayEditText_ = text;
    if (sequence::clampedValue(text, 0, sequence::kMaxTypedDelayMs + 1, 0) > sequence::kMaxTypedDelayMs) {
        delayEditText_ = std::to_string(sequence::kMaxTypedDelayMs);
    }
    return delayEditText_;
}

std::string KeySettingsEditor::loopEditChanged(const std::string& text) {
    if (result_ != Result::Open) return text;
    std::string shown = text;
    switch (facts(page_).children.loopEdit) {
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
    loopEditText_ = shown;
    return shown;
}

void KeySettingsEditor::commitLoopEdit() {
    if (!loopEditText_) return;
    const std::string typed = std::move(*loopEditText_);
    loopEditText_.reset();
    if (result_ != Result::Open) return;
    const PageFacts& f = facts(page_);
    switch (f.children.loopEdit) {
    case LoopEditUse::Cycles:
        recordOf(page_).setCycles(
            sequence::clampedValue(typed, sequence::kMinCycles, sequence::kMaxCycles, sequence::kMinCycles));
        writeBack(page_);
        break;
    case LoopEditUse::EmulationDelay:
        recordOf(page_).setDelay(sequence::clampedValue(typed, 0, sequence::kMaxDelayMs, 0));
        writeBack(page_);
        break;
    case LoopEditUse::None:
        break;
    }
    settleStep();
    syncControls();
}

void KeySettingsEditor::discardLoopEdit() {
    loopEditText_.reset();
}

void KeySettingsEditor::commitTyping() {
    commitDelayEdit();
    commitLoopEdit();
}

bool KeySettingsEditor::typingPending(int editId) const {
    switch (editId) {
    case keyid::LoopEdit:
        return loopEditText_.has_value();
    case keyid::DelayValueEdit:
        return intervalEditActive_ && delayEditIndex_ >= 0 && delayEditIndex_ < macroRecord_.count() &&
               delayEditText_ != sequence::delayDigits(macroRecord_.item(delayEditIndex_));
    default:
        return false;
    }
}

bool KeySettingsEditor::rightClick(int id) {
    rightClickedRow_ = -1;
    if (result_ != Result::Open) return false;
    // A click elsewhere for the typed values; rows move under the delay edit otherwise.
    if (recording_ == Recording::None) {
        commitTyping();
        if (renameActive_) commitRename();
    }
    const std::optional<SequenceFacts>& s = facts(page_).sequence;
    if (!s || !s->mouseActions || recording_ != Recording::None) return false;
    const int row = id - s->firstRecordRow;
    if (row < 0 || row >= s->rows || !rowHoldsItem(recordOf(page_), row)) return false;
    rightClickedRow_ = row;
    return true;
}

void KeySettingsEditor::menuCommand(int command) {
    const int row = rightClickedRow_;
    rightClickedRow_ = -1;
    const std::optional<SequenceFacts>& s = facts(page_).sequence;
    if (result_ != Result::Open || !s || !s->mouseActions || row < 0 || recording_ != Recording::None) return;
    ItemList& record = recordOf(page_);
    const sequence::MouseCommand action = sequence::mouseCommand(command);
    if (action.kind == sequence::MouseCommandKind::None || !rowHoldsItem(record, row)) return;
    // Rows move under the delay edit: what it holds is stored first, as on a click elsewhere.
    commitTyping();

    const bool automatic = record.autoInterval();
    if (action.kind == sequence::MouseCommandKind::Delete) {
        const int32_t index = record.viewStart() + row;
        record.removeAt(row);
        if (!automatic && !record.empty()) {
            // The row that followed goes too (the last row's delay before it when it was the last),
            // so events and delays keep alternating.
            const int32_t second = std::min(index, record.count() - 1);
            record.removeAt(second - record.viewStart());
        }
    } else {
        const bool beforeDelay = record.itemAt(row).starts_with('<');
        const std::vector<std::string> rows = sequence::mouseInsertion(
            action, functionCatalogue().codeDisplayName(action.hardwareCode), automatic, beforeDelay);
        for (size_t i = 0; i < rows.size(); ++i)
            record.insertAt(row + static_cast<int>(i), rows[i]);
    }
    while (record.count() > s->recordLimitFor(automatic)) {
        record.removeAt(record.count() - 1 - record.viewStart());
    }
    writeBack(page_);
    followView(keyid::RecordScrollBar);
    settleStep();
    syncControls();
}

void KeySettingsEditor::scroll(int scrollBarId, ScrollPart part, int thumbPosition) {
    if (result_ != Result::Open || !facts(page_).sequence) return;
    if (scrollBarId != keyid::EntryScrollBar && scrollBarId != keyid::RecordScrollBar) return;
    if (scrollBarId == keyid::RecordScrollBar && !facts(page_).children.recordBar.shown) return;
    const bool entries = scrollBarId == keyid::EntryScrollBar;
    commitTyping();
    if (renameActive_) commitRename();
    if (entries && recording_ != Recording::None && recording_ != Recording::SingleKey) return;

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
    position = std::clamp(position, range.minimum, std::max(range.minimum, range.maximum - range.page + 1));
    scrollPosition_[entries ? 0 : 1] = position;

    ItemList& list = entries ? entriesOf(page_) : recordOf(page_);
    if (!list.empty()) {
        if (entries) {
            const int32_t before = selectedIndex(list);
            writeBack(page_);
            list.select(position);
            if (selectedIndex(list) != before) {
                loadRecord(page_);
                if (!facts(page_).sequence->recordInEdit) followView(keyid::RecordScrollBar);
            }
        } else {
            list.select(position);
        }
    }
    settleStep();
    syncControls();
}

void KeySettingsEditor::followView(int scrollBarId) {
    const std::optional<SequenceFacts>& s = facts(page_).sequence;
    const bool entries = scrollBarId == keyid::EntryScrollBar;
    if (!s) {
        scrollPosition_ = {};
        return;
    }
    scrollPosition_[entries ? 0 : 1] = (entries ? entriesOf(page_) : recordOf(page_)).viewStart();
}

int KeySettingsEditor::scrollBarAt(int x, int y) const {
    const PageFacts& f = facts(page_);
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
