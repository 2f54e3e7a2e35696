// The key settings editor's dialog part: the control table, opening, page switching, the order in
// which a click is handled, the function pages, OK, Clear and Cancel, and what the window reads to
// paint. What each page holds comes from the page table (key_settings_pages.h); the sequence
// lists are edited in sequence_editor.cpp, key events and the single-key capture in key_events.cpp.
#include "editor/key_settings_editor.h"

#include "editor/key_settings_pages.h"
#include "editor/sequence_rows.h"
#include "forms/window_tables.h"
#include "jobs/key_vectors.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zelvik {

namespace {

constexpr int kLayerShiftCode = 156;

// Row captions are the same text in every language.
void setRowText(SkinElement& e, const std::string& text) {
    e.caption = {text, text};
}

std::string numberText(int32_t value) {
    return std::to_string(value);
}

} // namespace

KeySettingsEditor::Clock KeySettingsEditor::steadyClock() {
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

KeySettingsEditor::KeySettingsEditor(Configuration& configuration, Key key, std::string language, Host& host,
                                     Clock clock)
    : configuration_(configuration), key_(key), language_(std::move(language)), host_(host),
      clock_(std::move(clock)) {
    if (!clock_) clock_ = steadyClock();
    selectedCode_.fill(-1);
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        this->*f.sequence->entries = ItemList(f.sequence->rows);
        this->*f.sequence->record = ItemList(f.sequence->rows);
    }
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
    indexById_.assign(100 * (kPageCount + 1), -1);
    for (size_t i = 0; i < controls_.size(); ++i) {
        const int id = controls_[i].id;
        if (id > 0 && id < static_cast<int>(indexById_.size()) && indexById_[static_cast<size_t>(id)] < 0) {
            indexById_[static_cast<size_t>(id)] = static_cast<int>(i);
        }
    }
    // The title line names the key and its layer ("Key Settings - F3 (LevelUp)").
    if (SkinElement* title = find(keyid::Title); title && validKey()) {
        std::string_view label = KeyLayout::label(key_.slot);
        if (label.empty()) label = "-"; // the slots without a key in the picture
        const BilingualText& layer = key_.layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
        for (std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
            title->caption.in(language) =
                withTexts(texts::keySettings::kTitleOfKey.in(language), {label, layer.in(language)});
        }
    }
}

bool KeySettingsEditor::validKey() const {
    return key_.slot >= 0 && key_.slot < KeyLayout::rowCount && key_.layer >= 0 && key_.layer < kLayerCount;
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
    return tables::isOnKeySettingsPage(e.id, tabNumber(page_));
}

int KeySettingsEditor::selectedCode(Page page) const {
    return selectedCode_[indexOf(page)];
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
    escapeHold_.reset();
    rightClickedRow_ = -1;
    renameText_.clear();
    renameStartText_.clear();
    renameRect_ = {-1, -1, -1, -1};
    delayEditText_.clear();
    delayEditIndex_ = -1;
    loopEditText_.reset();
    scrollPosition_ = {};
    steps_.clear();
    done_ = 0;

    // Values from a settings file or the keyboard pass the bounds of the edits, as typed ones do.
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence) continue;
        ItemList& entries = entriesOf(f.page);
        entries.assign(configuration_.*f.sequence->predefined);
        entries.setViewSize(f.sequence->rows);
        if (f.sequence->bound) {
            for (int32_t i = 0; i < entries.count(); ++i) f.sequence->bound(entries.child(i));
        }
        loadRecord(f.page);
    }

    const int key = key_.slot;
    const int layer = key_.layer;
    const int32_t kind = validKey() ? configuration_.keyKind[key][layer] : KindNotSet;
    const Page page = pageOfKind(kind);
    const PageFacts& f = facts(page);
    if (f.single && kind == f.single->kind) {
        capturedKey_ = functionCatalogue().vkOfCode(configuration_.keyCode[key][layer]);
    } else if (f.sequence && kind == f.sequence->kind) {
        if (f.single) singleMode_ = false;
        ItemList own = configuration_.keySequence[key][layer];
        if (f.sequence->bound) f.sequence->bound(own);
        adoptKeySequence(page, own);
    } else if (f.functions && kind == f.functions->kind) {
        selectedCode_[indexOf(page)] = configuration_.keyCode[key][layer];
    }
    switchPage(page);
    syncControls();
    base_ = workingState(); // what undoing every step comes back to
}

void KeySettingsEditor::switchPage(Page page) {
    page_ = page;
    if (renameActive_) {
        renameActive_ = false;
        host_.endRename();
    }
    // The bars of the page shown where its lists are scrolled.
    followView(keyid::EntryScrollBar);
    followView(keyid::RecordScrollBar);
}

void KeySettingsEditor::click(int id) {
    if (result_ != Result::Open) return;
    const bool closing = id == keyid::Ok || id == keyid::Cancel;
    // Typed values stick: a click elsewhere commits them (a second click on Delay commits its own).
    if (id != keyid::DelayEdit) commitDelayEdit();
    commitLoopEdit();
    if (renameActive_) {
        commitRename();
        if (!closing) return;
    }
    if (recording_ == Recording::SingleKey || recording_ == Recording::Combo) {
        stopRunningCapture();
        if (!closing) {
            settleStep();
            syncControls();
            return;
        }
    } else if (recording_ != Recording::None) {
        // Stopping a macro or emulation recording is all this click does, even on OK or Cancel.
        stopRunningCapture();
        settleStep();
        syncControls();
        return;
    }
    act(id);
    settleStep();
    syncControls();
}

void KeySettingsEditor::act(int id) {
    const SkinElement* e = find(id);
    if (!e || !e->isHittable() || !isActive(*e)) return;
    if (const auto& functions = facts(page_).functions;
        functions && id >= functions->firstButton && id <= functions->lastButton) {
        clickFunction(id);
        return;
    }
    if (actOnSequence(id) || actOnSingleKey(id)) return;
    switch (id) {
    case keyid::Clear:
        clearPage();
        return;
    case keyid::Ok:
        accept();
        return;
    case keyid::Cancel:
    case keyid::Close:
        result_ = Result::Rejected;
        return;
    default:
        break;
    }
    for (const PageFacts& f : pageTable()) {
        if (id == keyid::tab(tabNumber(f.page))) {
            switchPage(f.page);
            return;
        }
    }
}

void KeySettingsEditor::clickFunction(int id) {
    const SkinElement* e = find(id);
    int& chosen = selectedCode_[indexOf(page_)];
    chosen = chosen == e->code ? -1 : e->code;
}

void KeySettingsEditor::stopRunningCapture() {
    if (recording_ == Recording::None) return;
    const Recording stopped = recording_;
    recording_ = Recording::None;
    escapeHold_.reset();
    host_.stopCapture();
    if (const std::optional<Page> page = pageOf(stopped)) writeBack(*page);
}

void KeySettingsEditor::accept() {
    if (!validKey()) {
        result_ = Result::Accepted;
        return;
    }
    Configuration stored = configuration_;
    assignTo(stored);
    // The check and the words of the write job: a key it would refuse is not stored, and the window
    // stays open to shorten it or to Cancel.
    if (const std::vector<KeyOverLimit> over = keyOverLimit(stored, key_.slot, key_.layer); !over.empty()) {
        std::string what;
        for (const KeyOverLimit& o : over) {
            if (!what.empty()) what += language_ == kLanguageEnglish ? "; " : "；";
            what += describeKeyOverLimit(o, language_);
        }
        host_.showMessage(withTexts(texts::keySettings::kCannotHoldKey.in(language_), {what}));
        return;
    }
    configuration_ = std::move(stored);
    result_ = Result::Accepted;
}

void KeySettingsEditor::assignTo(Configuration& configuration) const {
    const int key = key_.slot;
    const int layer = key_.layer;
    int32_t& kind = configuration.keyKind[key][layer];
    kind = KindNotSet;
    const PageFacts& f = facts(page_);
    if (f.sequence) {
        if (f.single && singleMode_) {
            if (const int32_t hardware = singleKeyCode(); hardware > 0) {
                configuration.keyCode[key][layer] = hardware;
                kind = f.single->kind;
            }
        } else if (const ItemList& record = this->*f.sequence->record; !record.empty()) {
            configuration.keySequence[key][layer].assign(record);
            kind = f.sequence->kind;
        }
        // The page's predefined list is stored whatever the key becomes.
        (configuration.*f.sequence->predefined).assign(this->*f.sequence->entries);
    }
    if (f.functions) {
        const int code = selectedCode_[indexOf(page_)];
        if (code <= 0) return;
        configuration.keyCode[key][layer] = code;
        kind = f.functions->kind;
        // The layer-shift key only works when the key is it on both layers.
        if (kind == KindFunction && code == kLayerShiftCode) {
            configuration.keyCode[key][1 - layer] = code;
            configuration.keyKind[key][1 - layer] = KindFunction;
        }
    }
}

void KeySettingsEditor::clearPage() {
    const PageFacts& f = facts(page_);
    if (f.functions) selectedCode_[indexOf(page_)] = -1;
    if (f.single) capturedKey_ = -1;
    if (f.sequence) {
        entriesOf(page_).clear();
        recordOf(page_).clear();
        followView(keyid::EntryScrollBar);
        followView(keyid::RecordScrollBar);
    }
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
    const auto setRecordButton = [&](const RecordButtonIds& ids, Recording recording) {
        const bool running = recording_ == recording;
        setSelected(ids.button, running);
        if (SkinElement* e = find(ids.recordLabel)) e->visible = !running;
        if (SkinElement* e = find(ids.stopLabel)) e->visible = running;
    };
    setSelected(keyid::SingleOption, singleMode_);
    setSelected(keyid::SingleOptionLabel, singleMode_);
    setSelected(keyid::ComboOption, !singleMode_);
    setSelected(keyid::ComboOptionLabel, !singleMode_);
    setSelected(keyid::AutoInterval, macroRecord_.autoInterval());
    setSelected(keyid::DelayEdit, intervalEditActive_);

    if (SkinElement* e = find(keyid::CapturedKeyLabel)) {
        setRowText(*e, capturedKey_ < 0 ? std::string(kMissingName)
                                        : functionCatalogue().eventName(capturedKey_, false));
    }

    syncTips();
    for (const PageFacts& f : pageTable()) {
        if (f.single) setRecordButton(f.single->recordButton, Recording::SingleKey);
        if (f.functions) {
            for (int id = f.functions->firstButton; id <= f.functions->lastButton; ++id) {
                if (SkinElement* e = find(id)) e->selected = e->code == selectedCode(f.page);
            }
        }
        if (!f.sequence) continue;
        const SequenceFacts& s = *f.sequence;
        setRecordButton(s.recordButton, s.recording);
        const ItemList& entries = entriesOf(f.page);
        const ItemList& record = recordOf(f.page);
        for (int k = 0; k < s.rows; ++k) {
            if (SkinElement* e = find(s.firstEntryRow + k)) {
                setRowText(*e, entries.itemAt(k));
                e->selected = k == entries.cursor() && entries.viewStart() + k < entries.count();
            }
            if (SkinElement* e = find(s.firstRecordRow + k)) {
                setRowText(*e, record.itemAt(k));
                // A record shown in the combination record's edit never has its rows selected.
                e->selected =
                    !s.recordInEdit && k == record.cursor() && record.viewStart() + k < record.count();
            }
        }
    }
}

void KeySettingsEditor::syncTips() {
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence || f.sequence->tipLabel == 0) continue;
        const SequenceFacts& s = *f.sequence;
        SkinElement* tip = find(s.tipLabel);
        if (!tip) continue;
        const ItemList& record = this->*s.record;
        const bool automatic = record.autoInterval();
        const int32_t limit = s.recordLimitFor(automatic);
        // While a capture or recording of this page runs, how to end it from the keyboard comes
        // first.
        const bool running = (recording_ == Recording::SingleKey && f.single) || pageOf(recording_) == f.page;
        // As much as the record keeps: a recording takes no more events, an insertion no more rows.
        if (!listsLocked(f.page) && record.count() >= limit) {
            const BilingualText& notice = automatic ? *s.fullNoticeAutoInterval : *s.fullNotice;
            for (std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
                std::string& caption = tip->caption.in(language);
                caption = withNumbers(notice.in(language), {limit, (limit + 1) / 2});
                if (running) caption = std::string(texts::keySettings::kHoldEscapeToStop.in(language)) + "\n" + caption;
            }
        } else if (running) {
            tip->caption = ownedText(texts::keySettings::kHoldEscapeToStop);
        } else {
            tip->caption = s.tip ? ownedText(*s.tip) : TextByLanguage{};
        }
    }
}

KeySettingsEditor::ChildState KeySettingsEditor::child(int id) const {
    const PageFacts& f = facts(page_);
    const PageFacts::Children& c = f.children;
    switch (id) {
    case keyid::LoopEdit: {
        const bool shown = c.loopEdit != LoopEditUse::None;
        return {shown, shown, tables::kKeyEditLoop};
    }
    case keyid::DelayValueEdit:
        return {c.delayEdit, c.delayEdit && intervalEditActive_, tables::kKeyEditDelay};
    case keyid::RenameEdit:
        return {renameActive_, renameActive_, renameRect_};
    case keyid::RecordEdit: {
        const bool shown = f.sequence && f.sequence->recordInEdit;
        return {shown, shown, tables::kKeyEditRecord};
    }
    case keyid::EntryScrollBar:
        return {c.entryBar.shown, c.entryBar.shown, c.entryBar.rect};
    case keyid::RecordScrollBar:
        return {c.recordBar.shown, c.recordBar.shown, c.recordBar.rect};
    default:
        return {};
    }
}

std::string KeySettingsEditor::editText(int id) const {
    const PageFacts& f = facts(page_);
    switch (id) {
    case keyid::LoopEdit:
        if (loopEditText_) return *loopEditText_; // typed, not yet committed
        switch (f.children.loopEdit) {
        case LoopEditUse::Cycles:
            return numberText((this->*f.sequence->record).cycles());
        case LoopEditUse::EmulationDelay:
            return numberText((this->*f.sequence->record).delay());
        case LoopEditUse::None:
            return {};
        }
        return {};
    case keyid::DelayValueEdit:
        return delayEditText_;
    case keyid::RenameEdit:
        return renameText_;
    case keyid::RecordEdit: {
        // The combination record's edit keeps the combination's rows on every page; it is shown on its
        // own page only.
        std::string text;
        for (const PageFacts& p : pageTable()) {
            if (!p.sequence || !p.sequence->recordInEdit) continue;
            for (const std::string& row : (this->*p.sequence->record).items()) {
                if (!text.empty()) text += " + ";
                text += row;
            }
        }
        return text;
    }
    default:
        return {};
    }
}

KeySettingsEditor::ScrollRange KeySettingsEditor::scrollRange(int scrollBarId) const {
    if (scrollBarId != keyid::EntryScrollBar && scrollBarId != keyid::RecordScrollBar) return {};
    const PageFacts& f = facts(page_);
    if (!f.sequence) return {};
    const SequenceFacts& s = *f.sequence;
    // A record shown in the combination record's edit has no bar of its own: both bars follow the entries.
    const bool entries = scrollBarId == keyid::EntryScrollBar || s.recordInEdit;
    const ItemList& list = this->*(entries ? s.entries : s.record);
    ScrollRange range;
    range.minimum = 0;
    range.maximum = list.count() + s.rows - 1;
    range.page = s.rows;
    const int stored = scrollPosition_[entries ? 0 : 1];
    range.position = std::clamp(stored, 0, range.maximum - s.rows + 1);
    return range;
}

std::string KeySettingsEditor::title() const {
    const SkinElement* e = control(keyid::Title);
    return e ? e->caption.in(language_) : std::string();
}

} // namespace zelvik
