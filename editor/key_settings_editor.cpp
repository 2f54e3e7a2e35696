// The key settings editor's dialog part: the control table, opening, page switching, the order in
// which a click is handled, the single-key capture, the function pages, OK, Clear and Cancel, and
// what the window reads to paint. The sequence pages' editing is in sequence_editor.cpp.
#include "editor/key_settings_editor.h"

#include "editor/sequence_rows.h"
#include "forms/window_tables.h"
#include "model/function_catalogue.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zelvik {

namespace {

constexpr int kComboRows = 6;
constexpr int kListRows = 9;
constexpr int kShownPageCount = tables::kKeySettingsPageCount;
constexpr int kLayerShiftCode = 156;

// The buttons of the four function pages (4..7) and the kind each assigns.
struct FunctionPage {
    int firstId;
    int lastId;
    int32_t kind;
};
constexpr std::array<FunctionPage, 4> kFunctionPages{{
    {keyid::FirstMedia, keyid::LastMedia, KindMultimedia},
    {keyid::FirstMouse, keyid::LastMouse, KindMouse},
    {keyid::FirstFunction, keyid::LastFunction, KindFunction},
    {keyid::FirstPower, keyid::LastPower, KindPower},
}};

// Each capture's Record button and the two labels that lie over it.
struct RecordButton {
    KeySettingsEditor::Recording recording;
    int button;
    int recordLabel;
    int stopLabel;
};
constexpr std::array<RecordButton, 4> kRecordButtons{{
    {KeySettingsEditor::Recording::SingleKey, keyid::SingleRecord, keyid::SingleRecordLabel,
     keyid::SingleStopLabel},
    {KeySettingsEditor::Recording::Combo, keyid::ComboRecord, keyid::ComboRecordLabel, keyid::ComboStopLabel},
    {KeySettingsEditor::Recording::Macro, keyid::MacroRecord, keyid::MacroRecordLabel, keyid::MacroStopLabel},
    {KeySettingsEditor::Recording::Emulation, keyid::EmulationRecord, keyid::EmulationRecordLabel,
     keyid::EmulationStopLabel},
}};

// Where the child windows lie (edits 1001, 1002, 1005 come from the window table).
constexpr KeyRect kEntryBarPage1{358, 137, 358 + 50, 137 + 96};
constexpr KeyRect kEntryBarLists{181, 115, 181 + 50, 115 + 126};
constexpr KeyRect kRecordBarLists{357, 115, 357 + 50, 115 + 126};

// Row captions are the same text in every language.
void setRowText(SkinElement& e, const std::string& text) { e.caption = {text, text}; }

std::string numberText(int32_t value) {
    return std::to_string(value);
}

} // namespace

KeySettingsEditor::Clock KeySettingsEditor::steadyClock() {
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

KeySettingsEditor::KeySettingsEditor(Configuration& configuration, Key key, std::string language, Host& host,
                                     Clock clock)
    : configuration_(configuration), key_(key), language_(std::move(language)), host_(host), clock_(std::move(clock)) {
    if (!clock_) clock_ = steadyClock();
    buildControls();
}

KeySettingsEditor::~KeySettingsEditor() {
    if (recording_ == Recording::None) return;
    recording_ = Recording::None;
    try {
        host_.stopCapture();
    } catch (...) {
        // A destructor cannot report; the host releases its grab in its own destructor as well.
    }
}

void KeySettingsEditor::buildControls() {
    controls_.clear();
    for (const tables::ElementEntry& entry : tables::keySettingsElements()) {
        controls_.push_back(SkinElement::fromEntry(entry));
    }
    controls_.resize(tables::kKeySettingsElementCount); // the unused entries keep id -1
    indexById_.assign(static_cast<size_t>(100 * (kShownPageCount + 1)), -1);
    for (size_t i = 0; i < controls_.size(); ++i) {
        const int id = controls_[i].id;
        if (id > 0 && id < static_cast<int>(indexById_.size()) && indexById_[static_cast<size_t>(id)] < 0) {
            indexById_[static_cast<size_t>(id)] = static_cast<int>(i);
        }
    }
}

SkinElement* KeySettingsEditor::find(int id) {
    return const_cast<SkinElement*>(std::as_const(*this).control(id));
}

const SkinElement* KeySettingsEditor::control(int id) const {
    if (id <= 0 || id >= static_cast<int>(indexById_.size())) return nullptr;
    const int index = indexById_[static_cast<size_t>(id)];
    return index < 0 ? nullptr : &controls_[static_cast<size_t>(index)];
}

bool KeySettingsEditor::isActive(const SkinElement& e) const {
    return tables::isOnKeySettingsPage(e.id, page_);
}

int KeySettingsEditor::selectedCode(int page) const {
    return page >= 4 && page <= kShownPageCount ? selectedCode_[static_cast<size_t>(page - 4)] : -1;
}

KeySettingsEditor::PageLists KeySettingsEditor::listsOf(int page) {
    switch (page) {
    case 1:
        return {&comboList_, &comboRecord_, kComboRows, keyid::FirstComboRow, keyid::FirstComboRecordRow};
    case 2:
        return {&macroList_, &macroRecord_, kListRows, keyid::FirstMacroRow, keyid::FirstMacroRecordRow};
    case 3:
        return {&emulationList_, &emulationRecord_, kListRows, keyid::FirstEmulationRow,
                keyid::FirstEmulationRecordRow};
    default:
        return {};
    }
}

int KeySettingsEditor::pageOf(Recording recording) {
    switch (recording) {
    case Recording::Combo:
        return 1;
    case Recording::Macro:
        return 2;
    case Recording::Emulation:
        return 3;
    default:
        return 0;
    }
}

void KeySettingsEditor::open() {
    stopRunningCapture();
    buildControls();
    result_ = Result::Open;
    renameActive_ = false;
    intervalEditActive_ = false;
    capturedKey_ = -1;
    singleMode_ = true;
    selectedCode_.fill(-1);
    keyDownTable_.reset();
    shiftHeld_ = {};
    lastEventCode_ = -1;
    lastEventTime_.reset();
    rightClickedRow_ = -1;
    renameText_.clear();
    renameRect_ = {-1, -1, -1, -1};
    delayEditText_.clear();
    scrollPosition_ = {};

    const std::array<std::pair<const ItemList*, ItemList*>, 3> copies{{
        {&configuration_.predefinedCombos, &comboList_},
        {&configuration_.predefinedMacros, &macroList_},
        {&configuration_.predefinedEmulations, &emulationList_},
    }};
    for (int page = 1; page <= 3; ++page) {
        const PageLists lists = listsOf(page);
        lists.entries->assign(*copies[static_cast<size_t>(page - 1)].first);
        lists.entries->setViewSize(lists.rows);
        loadRecord(page);
    }

    const int key = key_.slot;
    const int layer = key_.layer;
    const bool validKey = key >= 0 && key < KeyLayout::rowCount && layer >= 0 && layer < kLayerCount;
    const int32_t kind = validKey ? configuration_.keyKind[key][layer] : KindNotSet;
    int page = 1;
    switch (kind) {
    case KindSingle:
        capturedKey_ = functionCatalogue().vkOfCode(configuration_.keyCode[key][layer]);
        break;
    case KindCombo:
        singleMode_ = false;
        adoptKeySequence(1, configuration_.keySequence[key][layer]);
        break;
    case KindMacro:
        adoptKeySequence(2, configuration_.keySequence[key][layer]);
        page = 2;
        break;
    case KindEmulation:
        adoptKeySequence(3, configuration_.keySequence[key][layer]);
        page = 3;
        break;
    case KindMultimedia:
    case KindMouse:
    case KindFunction:
    case KindPower:
        page = kind - 1;
        selectedCode_[static_cast<size_t>(page - 4)] = configuration_.keyCode[key][layer];
        break;
    default:
        break; // Not set and damaged kinds: the single key page as it is
    }
    switchPage(page);
    syncControls();
}

void KeySettingsEditor::switchPage(int page) {
    page_ = page;
    scrollPosition_ = {};
    if (renameActive_) {
        renameActive_ = false;
        host_.endRename();
    }
}

void KeySettingsEditor::click(int id) {
    if (result_ != Result::Open) return;
    const bool closing = id == keyid::Ok || id == keyid::Cancel;
    if (intervalEditActive_ && id != keyid::DelayEdit) endDelayEdit();
    if (renameActive_) {
        commitRename();
        if (!closing) return;
    }
    if (recording_ == Recording::SingleKey || recording_ == Recording::Combo) {
        stopRunningCapture();
        if (!closing) {
            syncControls();
            return;
        }
    } else if (recording_ != Recording::None) {
        // Stopping a macro or emulation recording is all this click does, even on OK or Cancel.
        stopRunningCapture();
        syncControls();
        return;
    }
    act(id);
    syncControls();
}

void KeySettingsEditor::act(int id) {
    const SkinElement* e = find(id);
    if (!e || !e->isHittable() || !isActive(*e)) return;
    for (const FunctionPage& fp : kFunctionPages) {
        if (id >= fp.firstId && id <= fp.lastId) {
            clickFunction(id);
            return;
        }
    }
    if (actOnSequence(id)) return;
    switch (id) {
    case keyid::Clear:
        clearPage();
        break;
    case keyid::Ok:
        accept();
        break;
    case keyid::Cancel:
    case keyid::Close:
        result_ = Result::Rejected;
        break;
    case keyid::SingleOption:
    case keyid::ComboOption:
        clickOption(id);
        break;
    case keyid::SingleRecord:
        clickSingleRecord();
        break;
    default:
        if (id >= keyid::FirstTab && id < keyid::FirstTab + kShownPageCount)
            switchPage(id - keyid::FirstTab + 1);
        break;
    }
}

void KeySettingsEditor::clickOption(int) {
    // Either option toggles the pair: a selected option gives way to the other one, an unselected
    // one takes over.
    singleMode_ = !singleMode_;
}

void KeySettingsEditor::clickSingleRecord() {
    if (!singleMode_) return;
    keyDownTable_.reset();
    shiftHeld_ = {};
    lastEventCode_ = -1;
    lastEventTime_.reset();
    host_.startCapture();
    recording_ = Recording::SingleKey;
}

void KeySettingsEditor::clickFunction(int id) {
    const SkinElement* e = find(id);
    int& chosen = selectedCode_[static_cast<size_t>(page_ - 4)];
    chosen = chosen == e->code ? -1 : e->code;
}

void KeySettingsEditor::stopRunningCapture() {
    if (recording_ == Recording::None) return;
    const Recording stopped = recording_;
    recording_ = Recording::None;
    host_.stopCapture();
    if (const int page = pageOf(stopped); page > 0) writeBack(page);
}

void KeySettingsEditor::accept() {
    result_ = Result::Accepted;
    const int key = key_.slot;
    const int layer = key_.layer;
    if (key < 0 || key >= KeyLayout::rowCount || layer < 0 || layer >= kLayerCount) return;
    int32_t& kind = configuration_.keyKind[key][layer];
    kind = KindNotSet;
    switch (page_) {
    case 1:
        if (singleMode_) {
            if (capturedKey_ >= 0) {
                const int32_t hardware = functionCatalogue().hwCodeByVk[static_cast<size_t>(capturedKey_ & 511)];
                if (hardware > 0) {
                    configuration_.keyCode[key][layer] = hardware;
                    kind = KindSingle;
                }
            }
        } else if (!comboRecord_.empty()) {
            configuration_.keySequence[key][layer].assign(comboRecord_);
            kind = KindCombo;
        }
        configuration_.predefinedCombos.assign(comboList_);
        break;
    case 2:
        if (!macroRecord_.empty()) {
            configuration_.keySequence[key][layer].assign(macroRecord_);
            kind = KindMacro;
        }
        configuration_.predefinedMacros.assign(macroList_);
        break;
    case 3:
        if (!emulationRecord_.empty()) {
            configuration_.keySequence[key][layer].assign(emulationRecord_);
            kind = KindEmulation;
        }
        configuration_.predefinedEmulations.assign(emulationList_);
        break;
    default: {
        const FunctionPage& fp = kFunctionPages[static_cast<size_t>(page_ - 4)];
        const int code = selectedCode_[static_cast<size_t>(page_ - 4)];
        if (code <= 0) break;
        configuration_.keyCode[key][layer] = code;
        kind = fp.kind;
        // The layer-shift key only works when the key is it on both layers.
        if (kind == KindFunction && code == kLayerShiftCode) {
            configuration_.keyCode[key][1 - layer] = code;
            configuration_.keyKind[key][1 - layer] = KindFunction;
        }
        break;
    }
    }
}

void KeySettingsEditor::clearPage() {
    if (page_ >= 4) {
        selectedCode_[static_cast<size_t>(page_ - 4)] = -1;
        return;
    }
    if (page_ == 1) capturedKey_ = -1;
    const PageLists lists = listsOf(page_);
    lists.entries->clear();
    lists.record->clear();
    scrollPosition_ = {};
}

void KeySettingsEditor::abandon() {
    stopRunningCapture();
    result_ = Result::Rejected;
    syncControls();
}

void KeySettingsEditor::syncControls() {
    const auto setSelected = [this](int id, bool selected) {
        if (SkinElement* e = find(id)) e->selected = selected;
    };
    const auto setVisible = [this](int id, bool visible) {
        if (SkinElement* e = find(id)) e->visible = visible;
    };
    setSelected(keyid::SingleOption, singleMode_);
    setSelected(keyid::SingleOptionLabel, singleMode_);
    setSelected(keyid::ComboOption, !singleMode_);
    setSelected(keyid::ComboOptionLabel, !singleMode_);
    for (const RecordButton& b : kRecordButtons) {
        const bool running = recording_ == b.recording;
        setSelected(b.button, running);
        setVisible(b.recordLabel, !running);
        setVisible(b.stopLabel, running);
    }
    setSelected(keyid::AutoInterval, macroRecord_.autoInterval());
    setSelected(keyid::DelayEdit, intervalEditActive_);

    for (size_t p = 0; p < kFunctionPages.size(); ++p) {
        for (int id = kFunctionPages[p].firstId; id <= kFunctionPages[p].lastId; ++id) {
            if (SkinElement* e = find(id)) e->selected = e->code == selectedCode_[p];
        }
    }

    if (SkinElement* e = find(keyid::CapturedKeyLabel)) {
        setRowText(*e, capturedKey_ < 0 ? std::string(kMissingName) : functionCatalogue().eventName(capturedKey_, false));
    }

    for (int page = 1; page <= 3; ++page) {
        const PageLists lists = listsOf(page);
        for (int k = 0; k < lists.rows; ++k) {
            if (SkinElement* e = find(lists.firstEntryRow + k)) {
                setRowText(*e, lists.entries->itemAt(k));
                e->selected =
                    k == lists.entries->cursor() && lists.entries->viewStart() + k < lists.entries->count();
            }
            if (SkinElement* e = find(lists.firstRecordRow + k)) {
                setRowText(*e, lists.record->itemAt(k));
                // The combination's record is shown in edit 1005, its rows are never selected.
                e->selected = page != 1 && k == lists.record->cursor() &&
                              lists.record->viewStart() + k < lists.record->count();
            }
        }
    }
}

KeySettingsEditor::ChildState KeySettingsEditor::child(int id) const {
    const bool lists = page_ == 2 || page_ == 3;
    switch (id) {
    case keyid::LoopEdit:
        return {lists, lists, tables::kKeyEditLoop};
    case keyid::DelayValueEdit:
        return {page_ == 2, page_ == 2 && intervalEditActive_, tables::kKeyEditDelay};
    case keyid::RenameEdit:
        return {renameActive_, renameActive_, renameRect_};
    case keyid::RecordEdit:
        return {page_ == 1, page_ == 1, tables::kKeyEditRecord};
    case keyid::EntryScrollBar:
        return {page_ <= 3, page_ <= 3, page_ == 1 ? kEntryBarPage1 : kEntryBarLists};
    case keyid::RecordScrollBar:
        return {lists, lists, page_ == 1 ? kEntryBarPage1 : kRecordBarLists};
    default:
        return {};
    }
}

std::string KeySettingsEditor::editText(int id) const {
    switch (id) {
    case keyid::LoopEdit:
        if (page_ == 2) return numberText(macroRecord_.cycles());
        if (page_ == 3) return numberText(emulationRecord_.delay());
        return {};
    case keyid::DelayValueEdit:
        return delayEditText_;
    case keyid::RenameEdit:
        return renameText_;
    case keyid::RecordEdit: {
        std::string text;
        for (const std::string& row : comboRecord_.items()) {
            if (!text.empty()) text += " + ";
            text += row;
        }
        return text;
    }
    default:
        return {};
    }
}

KeySettingsEditor::ScrollRange KeySettingsEditor::scrollRange(int scrollBarId) const {
    if (scrollBarId != keyid::EntryScrollBar && scrollBarId != keyid::RecordScrollBar) return {};
    const bool entries = scrollBarId == keyid::EntryScrollBar || page_ == 1;
    const ItemList* list = nullptr;
    int rows = kListRows;
    switch (page_) {
    case 1:
        list = &comboList_;
        rows = kComboRows;
        break;
    case 2:
        list = entries ? &macroList_ : &macroRecord_;
        break;
    case 3:
        list = entries ? &emulationList_ : &emulationRecord_;
        break;
    default:
        return {};
    }
    ScrollRange range;
    range.minimum = 0;
    range.maximum = list->count() + rows - 1;
    range.page = rows;
    const int stored = scrollPosition_[entries ? 0 : 1];
    range.position = std::clamp(stored, 0, range.maximum - rows + 1);
    return range;
}

std::string KeySettingsEditor::title() const {
    const SkinElement* e = control(keyid::Title);
    return e ? e->caption.in(language_) : std::string();
}

} // namespace zelvik
