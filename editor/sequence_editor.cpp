// The key settings editor's sequence pages: entry lists and their record lists, renaming, New and
// Remove, the three recordings from key hook events, automatic interval, delay, loop count and
// emulation delay edits, the macro page's mouse actions, and scrolling.
#include "editor/key_settings_editor.h"
#include "editor/sequence_rows.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <algorithm>

namespace zelvik {

namespace {

constexpr std::uintptr_t kUpBit = 0x80000000u;
constexpr int kVkShift = 16;
constexpr int kVkLeftShift = 160;
constexpr int kVkRightShift = 161;
constexpr int kVkEnter = 13;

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
    for (int page = 1; page <= 3; ++page) {
        const PageLists lists = listsOf(page);
        if (id >= lists.firstEntryRow && id < lists.firstEntryRow + lists.rows) {
            clickEntryRow(page, id - lists.firstEntryRow);
            return true;
        }
        if (page > 1 && id >= lists.firstRecordRow && id < lists.firstRecordRow + lists.rows) {
            clickRecordRow(page, id - lists.firstRecordRow);
            return true;
        }
    }
    switch (id) {
    case keyid::ComboNew:
        newEntry(1);
        return true;
    case keyid::ComboRemove:
        removeEntry(1);
        return true;
    case keyid::ComboRecord:
        startRecording(Recording::Combo);
        return true;
    case keyid::AutoInterval:
        toggleAutoInterval();
        return true;
    case keyid::DelayEdit:
        clickDelayEdit();
        return true;
    case keyid::MacroNew:
        newEntry(2);
        return true;
    case keyid::MacroRemove:
        removeEntry(2);
        return true;
    case keyid::MacroRecord:
        startRecording(Recording::Macro);
        return true;
    case keyid::EmulationRecord:
        startRecording(Recording::Emulation);
        return true;
    case keyid::EmulationNew:
        newEntry(3);
        return true;
    case keyid::EmulationRemove:
        removeEntry(3);
        return true;
    default:
        return false;
    }
}

void KeySettingsEditor::adoptKeySequence(int page, const ItemList& keySequence) {
    const PageLists lists = listsOf(page);
    ItemList& entries = *lists.entries;
    for (int32_t i = 0; i < entries.count(); ++i) {
        if (entries.child(i).equals(keySequence)) {
            entries.select(i);
            loadRecord(page);
            return;
        }
    }
    // Not a predefined entry (a key read from the keyboard, or an entry since changed): keep the
    // key's own events as a new entry, so that OK does not replace them by another entry's.
    appendRow(entries, sequence::proposedName(page, language_, entries));
    ItemList own(keySequence);
    own.setViewSize(lists.rows);
    own.setViewStart(0);
    own.setCursor(0);
    entries.setChildAt(entries.cursor(), own);
    loadRecord(page);
}

void KeySettingsEditor::writeBack(int page) {
    const PageLists lists = listsOf(page);
    if (!lists.entries || selectedIndex(*lists.entries) < 0) return;
    lists.entries->setChildAt(lists.entries->cursor(), *lists.record);
}

void KeySettingsEditor::loadRecord(int page) {
    const PageLists lists = listsOf(page);
    if (!lists.entries) return;
    *lists.record = lists.entries->childAt(lists.entries->cursor());
    // A list from a damaged file may come without rows to show; it could not scroll to its rows.
    if (lists.record->viewSize() < 1) lists.record->setViewSize(lists.rows);
}

void KeySettingsEditor::ensureSelectedEntry(int page) {
    const PageLists lists = listsOf(page);
    if (lists.entries->empty() || selectedIndex(*lists.entries) >= 0) return;
    lists.entries->select(std::max(0, lists.entries->viewStart()));
    loadRecord(page);
}

void KeySettingsEditor::clickEntryRow(int page, int row) {
    const PageLists lists = listsOf(page);
    ItemList& entries = *lists.entries;
    if (!rowHoldsItem(entries, row)) return;
    writeBack(page);
    if (row == entries.cursor()) {
        startRename(page, row, entries.itemAt(row));
        return;
    }
    entries.setCursor(row);
    loadRecord(page);
}

void KeySettingsEditor::clickRecordRow(int page, int row) {
    ItemList& record = *listsOf(page).record;
    if (rowHoldsItem(record, row) && row != record.cursor()) record.setCursor(row);
}

void KeySettingsEditor::startRename(int page, int row, const std::string& text) {
    const SkinElement* e = find(listsOf(page).firstEntryRow + row);
    if (!e) return;
    renameRect_ = e->rect;
    renameText_ = text;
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
    const PageLists lists = listsOf(page_);
    if (lists.entries) {
        for (int k = 0; k < lists.rows; ++k) {
            const SkinElement* e = find(lists.firstEntryRow + k);
            if (e && e->rect == renameRect_) {
                if (rowHoldsItem(*lists.entries, k)) lists.entries->setItemAt(k, renameText_);
                break;
            }
        }
    }
    host_.endRename();
    syncControls();
}

void KeySettingsEditor::newEntry(int page) {
    if (page == 1 && singleMode_) return;
    const PageLists lists = listsOf(page);
    writeBack(page);
    appendRow(*lists.entries, std::string());
    loadRecord(page);
    // In another language nothing is proposed and the edit keeps what it showed last.
    std::string proposal = sequence::proposedName(page, language_, *lists.entries);
    if (!proposal.empty()) renameText_ = std::move(proposal);
    startRename(page, lists.entries->cursor(), renameText_);
}

void KeySettingsEditor::removeEntry(int page) {
    if (page == 1 && singleMode_) return;
    const PageLists lists = listsOf(page);
    if (lists.entries->empty()) return;
    if (selectedIndex(*lists.entries) >= 0) lists.entries->removeAt(lists.entries->cursor());
    loadRecord(page);
}

void KeySettingsEditor::startRecording(Recording recording) {
    const int page = pageOf(recording);
    if (recording == Recording::Combo && singleMode_) return;
    const PageLists lists = listsOf(page);
    if (lists.entries->empty()) return;
    // Never record into nothing: the events go to the selected entry.
    ensureSelectedEntry(page);

    ItemList& record = *lists.record;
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
    scrollPosition_[1] = 0;
    keyDownTable_.reset();
    shiftHeld_ = {};
    lastEventCode_ = -1;
    lastEventTime_.reset();
    host_.startCapture();
    recording_ = recording;
}

int KeySettingsEditor::resolveShift() const {
    if (shiftHeld_[0]) return kVkLeftShift;
    if (shiftHeld_[1]) return kVkRightShift;
    return kVkShift;
}

void KeySettingsEditor::keyHookEvent(std::uintptr_t wParam, std::intptr_t lParam) {
    if (result_ != Result::Open) return;
    const auto now = clock_();
    const bool up = (wParam & kUpBit) != 0;
    int vk = static_cast<int>(wParam & 0xFFu);
    const bool extended = ((static_cast<std::uintptr_t>(lParam) >> 24) & 1u) != 0;

    std::optional<int> elapsedMs;
    if (lastEventTime_) {
        const int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastEventTime_).count();
        elapsedMs = static_cast<int>(std::clamp<int64_t>(ms, 0, sequence::kMaxDelayMs));
    }

    if (vk == kVkShift) vk = resolveShift();
    if (vk == kVkLeftShift) shiftHeld_[0] = !up;
    if (vk == kVkRightShift) shiftHeld_[1] = !up;

    int code = (up ? kKeyReleaseFlag : 0) + vk;
    // The keypad Enter has its own index, on its press and on its release alike: a macro that pressed
    // it and released the main Enter would leave it held on the keyboard.
    if (vk == kVkEnter && extended) code = (up ? kKeyReleaseFlag : 0) + kVkKeypadEnter;

    std::string message;
    if (recording_ == Recording::SingleKey) {
        if (!up && code != lastEventCode_) {
            const int32_t hardware = functionCatalogue().hwCodeByVk[static_cast<size_t>(code & 511)];
            capturedKey_ = hardware >= 0 && hardware < kCatalogueSize
                               ? functionCatalogue().vkByHwCode[static_cast<size_t>(hardware)]
                               : -1;
            if (capturedKey_ != code) {
                message = withNumbers(texts::keySettings::kCapturedKeyCodes.in(language_),
                                      {code, hardware, capturedKey_});
            }
        }
    } else if (recording_ != Recording::None) {
        recordEvent(vk, up, code, elapsedMs);
    }
    lastEventTime_ = now;
    lastEventCode_ = code;
    syncControls();
    // Last: a message box runs its own loop, in which further events may arrive.
    if (!message.empty()) host_.showMessage(message);
}

void KeySettingsEditor::recordEvent(int vk, bool up, int code, std::optional<int> elapsedMs) {
    switch (recording_) {
    case Recording::Combo:
        if (!up && code != lastEventCode_ && comboRecord_.count() < sequence::kMaxComboRows) {
            appendRow(comboRecord_, functionCatalogue().eventName(code, false));
        }
        break;
    case Recording::Macro: {
        // A repeat of a held key, or the release of a key held before the recording: not an event.
        if (keyDownTable_.test(static_cast<size_t>(vk)) != up) return;
        keyDownTable_.flip(static_cast<size_t>(vk));
        const bool automatic = macroRecord_.autoInterval();
        if (elapsedMs && !automatic && !macroRecord_.empty() &&
            macroRecord_.count() < sequence::kMaxMacroRows) {
            appendRow(macroRecord_, sequence::delayText(*elapsedMs));
        }
        if (macroRecord_.count() < sequence::macroRowLimit(automatic)) {
            appendRow(macroRecord_, functionCatalogue().eventName(code, true));
        }
        break;
    }
    case Recording::Emulation:
        if (keyDownTable_.test(static_cast<size_t>(vk)) != up) return;
        keyDownTable_.flip(static_cast<size_t>(vk));
        if (!up && emulationRecord_.count() < sequence::kMaxEmulationRows && code != lastEventCode_) {
            appendRow(emulationRecord_, functionCatalogue().eventName(code, false));
        }
        break;
    default:
        break;
    }
}

void KeySettingsEditor::toggleAutoInterval() {
    macroRecord_ = sequence::rebuildForAutoInterval(macroRecord_, !macroRecord_.autoInterval());
    writeBack(2);
}

void KeySettingsEditor::clickDelayEdit() {
    const int32_t index = selectedIndex(macroRecord_);
    if (!intervalEditActive_) {
        if (index < 0 || !sequence::isEditableDelay(macroRecord_.item(index))) return;
        delayEditText_ = sequence::delayDigits(macroRecord_.item(index));
        intervalEditActive_ = true;
        host_.beginDelayEdit(delayEditText_);
        return;
    }
    // The keyboard keeps a delay in 16 bits; the editor keeps every delay to what a recording gives.
    const int32_t ms = sequence::clampedValue(delayEditText_, 0, sequence::kMaxDelayMs, 0);
    if (index >= 0) {
        macroRecord_.setItemAt(macroRecord_.cursor(), sequence::delayText(ms));
        writeBack(2);
    }
    endDelayEdit();
}

void KeySettingsEditor::endDelayEdit() {
    intervalEditActive_ = false;
    delayEditText_.clear();
    host_.endDelayEdit();
}

void KeySettingsEditor::setDelayEditText(const std::string& text) {
    delayEditText_ = text;
}

std::string KeySettingsEditor::loopEditChanged(const std::string& text) {
    if (result_ != Result::Open) return text;
    std::string shown = text;
    if (page_ == 2) {
        // One past each end stands for every value beyond it, however long the digits.
        int32_t cycles = sequence::clampedValue(text, sequence::kMinCycles - 1, sequence::kMaxCycles + 1,
                                                sequence::kMinCycles - 1);
        if (cycles > sequence::kMaxCycles) {
            cycles = sequence::kMaxCycles;
            shown = std::to_string(cycles);
        } else if (cycles < sequence::kMinCycles) {
            cycles = sequence::kMinCycles;
            shown = std::to_string(cycles);
        }
        macroRecord_.setCycles(cycles);
        writeBack(2);
    } else if (page_ == 3) {
        int32_t delay = sequence::clampedValue(text, -1, sequence::kMaxDelayMs + 1, 0);
        if (delay > sequence::kMaxDelayMs) {
            delay = sequence::kMaxDelayMs;
            shown = std::to_string(delay);
        } else if (delay < 0) {
            delay = 0;
            shown = "0";
        }
        emulationRecord_.setDelay(delay);
        writeBack(3);
    }
    return shown;
}

bool KeySettingsEditor::rightClick(int id) {
    rightClickedRow_ = -1;
    if (result_ != Result::Open || page_ != 2 || recording_ != Recording::None) return false;
    const int row = id - keyid::FirstMacroRecordRow;
    if (row < 0 || row >= listsOf(2).rows || !rowHoldsItem(macroRecord_, row)) return false;
    rightClickedRow_ = row;
    return true;
}

void KeySettingsEditor::menuCommand(int command) {
    const int row = rightClickedRow_;
    rightClickedRow_ = -1;
    if (result_ != Result::Open || page_ != 2 || row < 0 || recording_ != Recording::None) return;
    const sequence::MouseCommand action = sequence::mouseCommand(command);
    if (action.kind == sequence::MouseCommandKind::None || !rowHoldsItem(macroRecord_, row)) return;
    // Rows move under the delay edit; it ends without storing, as on a click elsewhere.
    if (intervalEditActive_) endDelayEdit();

    const bool automatic = macroRecord_.autoInterval();
    if (action.kind == sequence::MouseCommandKind::Delete) {
        const int32_t index = macroRecord_.viewStart() + row;
        macroRecord_.removeAt(row);
        if (!automatic && !macroRecord_.empty()) {
            // The row that followed goes too (the last row's delay before it when it was the last),
            // so events and delays keep alternating.
            const int32_t second = std::min(index, macroRecord_.count() - 1);
            macroRecord_.removeAt(second - macroRecord_.viewStart());
        }
    } else {
        const bool beforeDelay = macroRecord_.itemAt(row).starts_with('<');
        const std::vector<std::string> rows = sequence::mouseInsertion(
            action, functionCatalogue().codeDisplayName(action.hardwareCode), automatic, beforeDelay);
        for (size_t i = 0; i < rows.size(); ++i)
            macroRecord_.insertAt(row + static_cast<int>(i), rows[i]);
    }
    while (macroRecord_.count() > sequence::macroRowLimit(automatic)) {
        macroRecord_.removeAt(macroRecord_.count() - 1 - macroRecord_.viewStart());
    }
    writeBack(2);
    syncControls();
}

void KeySettingsEditor::scroll(int scrollBarId, int code, int thumbPosition) {
    if (result_ != Result::Open || page_ < 1 || page_ > 3) return;
    if (scrollBarId != keyid::EntryScrollBar && scrollBarId != keyid::RecordScrollBar) return;
    if (page_ == 1 && scrollBarId == keyid::RecordScrollBar) return; // hidden there
    const bool entries = scrollBarId == keyid::EntryScrollBar;
    if (intervalEditActive_) endDelayEdit();
    if (renameActive_) commitRename();
    if (entries && recording_ != Recording::None && recording_ != Recording::SingleKey) return;

    const ScrollRange range = scrollRange(scrollBarId);
    int position = range.position;
    switch (code) {
    case LineUp:
        position -= 1;
        break;
    case LineDown:
        position += 1;
        break;
    case PageUp:
        position -= range.page;
        break;
    case PageDown:
        position += range.page;
        break;
    case ThumbPosition:
    case ThumbTrack:
        position = thumbPosition;
        break;
    default:
        break;
    }
    position = std::clamp(position, range.minimum, std::max(range.minimum, range.maximum - range.page + 1));
    scrollPosition_[entries ? 0 : 1] = position;

    const PageLists lists = listsOf(page_);
    ItemList& list = entries ? *lists.entries : *lists.record;
    if (!list.empty()) {
        if (entries) {
            const int32_t before = selectedIndex(list);
            writeBack(page_);
            list.select(position);
            if (selectedIndex(list) != before) loadRecord(page_);
        } else {
            list.select(position);
        }
    }
    syncControls();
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
