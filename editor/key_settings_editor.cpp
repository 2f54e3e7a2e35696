// The key settings editor's dialog part: the control table, opening, page switching, the order in
// which a click is handled, the function pages, OK, Clear and Cancel, and what the window reads to
// paint. What each page holds comes from the page table (key_settings_pages.h); the sequence
// lists are edited in sequence_editor.cpp, key events and the single-key capture in key_events.cpp.
#include "editor/key_settings_editor.h"

#include "editor/key_settings_parts.h"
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

// The function code that assignTo() compares the chosen function with; when it matches, the same
// slot is written on both layers.
constexpr int kLayerShiftCode = 156;

// Row captions are the same text in every language.
void setRowText(SkinElement& e, const std::string& text) {
    e.caption = {text, text};
}

std::string numberText(int32_t value) {
    return std::to_string(value);
}

} // namespace

// The default clock reads the steady clock as a duration since its epoch. It does not jump when
// the system time is changed, so the difference between two readings can be compared with the
// Escape hold time.
KeySettingsEditor::Clock KeySettingsEditor::steadyClock() {
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

// Construction builds the control table and empty pages but loads no assignment into them. open()
// does that and also takes the state that undo returns to, so call it before the pages are used.
KeySettingsEditor::KeySettingsEditor(Configuration& configuration, ConfigurationViews& views, KeyOnLayer key,
                                     std::string language, Host& host, Clock clock)
    : configuration_(configuration), views_(views), key_(key), language_(std::move(language)), host_(host),
      clock_(std::move(clock)), parts_(std::make_unique<Parts>(pageTable())) {
    // keyHookEvent() and escapeHoldElapsed() call the clock without testing it, so an empty one is
    // replaced here.
    if (!clock_) clock_ = steadyClock();
    buildControls();
}

// The page table decides which pages get sequence lists or function buttons; the other slots stay
// empty. Slots are filled by position in the table but looked up by indexOf(page), so the two
// orders must agree.
KeySettingsEditor::Parts::Parts(const std::array<PageFacts, kPageCount>& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].sequence) sequences[i].emplace(table[i]);
        if (table[i].functions) functions[i].emplace();
    }
}

// Unlike stopRunningCapture(), this writes no recording back to its page, since the pages are
// going away too. The recording is marked as ended before the host is called, and an exception
// from the host is swallowed because a destructor must not throw.
KeySettingsEditor::~KeySettingsEditor() {
    if (!parts_ || parts_->recording == Recording::None) return;
    parts_->recording = Recording::None;
    try {
        host_.stopCapture();
    } catch (...) {
        // A destructor cannot report; the host releases its grab in its own destructor as well.
    }
}

// Rebuilds every control from the element table, so pointers obtained earlier from find() or
// control() are no longer valid. Captions and selection return to the table's values until
// syncControls() runs.
void KeySettingsEditor::buildControls() {
    controls_.clear();
    for (const tables::ElementEntry& entry : tables::keySettingsElements()) {
        controls_.push_back(SkinElement::fromEntry(entry));
    }
    controls_.resize(tables::kKeySettingsElementCount); // the unused entries keep id -1
    // Ids of 0 or less, or at or beyond this size, are never indexed, and control() returns null
    // for them. A new page's ids must fit below this bound.
    indexById_.assign(100 * (kPageCount + 1), -1);
    for (size_t i = 0; i < controls_.size(); ++i) {
        const int id = controls_[i].id;
        // The first entry with an id wins. A later duplicate stays in controls_ but cannot be
        // reached by id.
        if (id > 0 && id < static_cast<int>(indexById_.size()) && indexById_[static_cast<size_t>(id)] < 0) {
            indexById_[static_cast<size_t>(id)] = static_cast<int>(i);
        }
    }
    // The title line names the key and its layer ("Key Settings - F3 (LevelUp)").
    if (SkinElement* title = find(keyid::Title); title && validKey()) {
        std::string_view label = KeyLayout::label(key_.slot);
        if (label.empty()) label = "-"; // the slots without a key in the picture
        const BilingualText& layer = key_.layer == 0 ? texts::kUpperLayer : texts::kLowerLayer;
        // Both languages are filled in at once, so title() only has to pick the one it needs.
        for (std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
            title->caption.in(language) =
                withTexts(texts::keySettings::kTitleOfKey.in(language), {label, layer.in(language)});
        }
    }
}

bool KeySettingsEditor::validKey() const {
    return key_.inTables();
}

// Shares the lookup with control(). The cast removes only the const that as_const added, as this
// overload is called on a non-const editor.
SkinElement* KeySettingsEditor::find(int id) {
    return const_cast<SkinElement*>(std::as_const(*this).control(id));
}

const SkinElement* KeySettingsEditor::control(int id) const {
    if (id <= 0 || id >= static_cast<int>(indexById_.size())) return nullptr;
    const int index = indexById_[static_cast<size_t>(id)];
    return index < 0 ? nullptr : &controls_[static_cast<size_t>(index)];
}

// Tests against the page shown now, so act() ignores an id that belongs to another page even
// though that control exists in the table.
bool KeySettingsEditor::isActive(const SkinElement& e) const {
    return tables::isOnKeySettingsPage(e.id, tabNumber(parts_->page));
}

// Only for pages whose facts have a sequence. The optional is dereferenced unchecked, so callers
// test facts(page).sequence first or name a page known to have lists.
KeySettingsEditor::SequencePage& KeySettingsEditor::sequencePage(Page page) {
    return *parts_->sequences[indexOf(page)];
}

const KeySettingsEditor::SequencePage& KeySettingsEditor::sequencePage(Page page) const {
    return *parts_->sequences[indexOf(page)];
}

// Null for a page without function buttons. Callers here dereference the result only after finding
// functions in the same page's facts.
KeySettingsEditor::FunctionPage* KeySettingsEditor::functionPage(Page page) {
    std::optional<FunctionPage>& f = parts_->functions[indexOf(page)];
    return f ? &*f : nullptr;
}

KeySettingsEditor::SequencePage& KeySettingsEditor::delayRowsPage() {
    return const_cast<SequencePage&>(std::as_const(*this).delayRowsPage());
}

// Finds the page with the delay edit from the table rather than from the page shown, so
// intervalEditActive() gives the same answer on whichever page is open. Macro is the fallback when
// no page has that edit.
const KeySettingsEditor::SequencePage& KeySettingsEditor::delayRowsPage() const {
    for (const PageFacts& f : pageTable()) {
        if (f.children.delayEdit) return sequencePage(f.page);
    }
    return sequencePage(Page::Macro);
}

KeySettingsEditor::Page KeySettingsEditor::page() const {
    return parts_->page;
}

KeySettingsEditor::Result KeySettingsEditor::result() const {
    return parts_->result;
}

KeySettingsEditor::Recording KeySettingsEditor::recording() const {
    return parts_->recording;
}

bool KeySettingsEditor::renameActive() const {
    return parts_->rename.active();
}

bool KeySettingsEditor::intervalEditActive() const {
    return delayRowsPage().delayEdit.active;
}

int KeySettingsEditor::capturedKey() const {
    return parts_->single.capturedKey();
}

bool KeySettingsEditor::singleMode() const {
    return parts_->single.singleMode();
}

// Gives -1 for a page without function buttons. assignTo() treats 0 and below as nothing chosen.
int KeySettingsEditor::selectedCode(Page page) const {
    const std::optional<FunctionPage>& f = parts_->functions[indexOf(page)];
    return f ? f->selectedCode() : -1;
}

const ItemList& KeySettingsEditor::comboList() const {
    return sequencePage(Page::SingleOrCombo).entries;
}
const ItemList& KeySettingsEditor::comboRecord() const {
    return sequencePage(Page::SingleOrCombo).record;
}
const ItemList& KeySettingsEditor::macroList() const {
    return sequencePage(Page::Macro).entries;
}
const ItemList& KeySettingsEditor::macroRecord() const {
    return sequencePage(Page::Macro).record;
}
const ItemList& KeySettingsEditor::emulationList() const {
    return sequencePage(Page::Emulation).entries;
}
const ItemList& KeySettingsEditor::emulationRecord() const {
    return sequencePage(Page::Emulation).record;
}
const ListViewTree& KeySettingsEditor::entryViews(Page page) const {
    return sequencePage(page).entriesViews;
}
const ListViewTree& KeySettingsEditor::recordViews(Page page) const {
    return sequencePage(page).recordViews;
}

// Starts over from the configuration. A running capture must stop first, because stopping it reads
// the old parts and writes the recording back to its page; afterwards all the parts are replaced,
// so earlier selections, records and undo steps do not carry over.
void KeySettingsEditor::open() {
    stopRunningCapture();
    buildControls();
    parts_ = std::make_unique<Parts>(pageTable());
    for (const PageFacts& f : pageTable()) {
        if (f.sequence) {
            sequencePage(f.page).load(configuration_.*f.sequence->predefined, views_.*f.sequence->predefinedViews);
        }
    }

    // A key outside the tables opens as one that is not set, without its assignment being looked
    // up.
    const AssignmentKind kind = validKey() ? configuration_.assignment(key_).kind : KindNotSet;
    const Page page = pageOfKind(kind);
    const PageFacts& f = facts(page);
    // One page can serve two kinds, so the stored kind is compared again after the page is chosen.
    // A combination on the page that also has the single key fails this test, takes the next
    // branch and switches that page to combination mode.
    if (f.single && kind == f.single->kind) {
        // The configuration stores a hardware code while the capture holds a virtual key, so the
        // code is converted here and converted back by hardwareCode() when assignTo() stores it.
        parts_->single.setCapturedKey(functionCatalogue().vkOfCode(configuration_.assignment(key_).code));
    } else if (f.sequence && kind == f.sequence->kind) {
        if (f.single) parts_->single.setCombinationMode();
        ItemList own = configuration_.assignment(key_).sequence;
        // The bound is applied to a local copy, so opening a key does not alter its stored
        // sequence.
        if (f.sequence->bound) f.sequence->bound(own);
        sequencePage(page).adopt(own, views_.sequence(key_), language_);
    } else if (f.functions && kind == f.functions->kind) {
        functionPage(page)->setSelectedCode(configuration_.assignment(key_).code);
    }
    // Comes after loading because it sets the scroll bars from the views of the page's lists.
    switchPage(page);
    syncControls();
    parts_->history.base = workingState(); // what undoing every step comes back to
}

// An open rename is ended here without being committed. click() commits one beforehand, so this
// matters for switches that do not come through a click.
void KeySettingsEditor::switchPage(Page page) {
    parts_->page = page;
    if (parts_->rename.active()) {
        parts_->rename.end();
        host_.endRename();
    }
    // The bars of the page shown where its lists are scrolled.
    if (facts(page).sequence) sequencePage(page).followViews();
}

// The order matters: typed values are committed first, then an open rename, then a running capture
// is stopped, and only then does the click itself act. With a combination recording running, a
// click on a tab only stops it, while OK stops it and goes on to store the result. With a macro
// recording running, OK only stops it, and a second click is needed to close.
void KeySettingsEditor::click(int id) {
    Parts& p = *parts_;
    if (p.result != Result::Open) return;
    const bool closing = id == keyid::Ok || id == keyid::Cancel;
    // Typed values stick: a click elsewhere commits them (a second click on Delay commits its own).
    if (id != keyid::DelayEdit) commitDelayEdit();
    commitLoopEdit();
    if (p.rename.active()) {
        commitRename();
        if (!closing) return;
    }
    // For OK and Cancel this falls through to act(). Stopping has already written the recording
    // back to its page, so OK sees the finished record.
    if (p.recording == Recording::SingleKey || p.recording == Recording::Combo) {
        stopRunningCapture();
        if (!closing) {
            settleStep();
            syncControls();
            return;
        }
    } else if (p.recording != Recording::None) {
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

// The id must exist, be hittable and belong to the page shown. Function buttons are handled first,
// by id range, and pass on their code rather than their id; then the sequence and single-key
// handlers may take the id, and what remains is a dialog button or a tab.
void KeySettingsEditor::act(int id) {
    const SkinElement* e = find(id);
    if (!e || !e->isHittable() || !isActive(*e)) return;
    if (const auto& functions = facts(parts_->page).functions;
        functions && id >= functions->firstButton && id <= functions->lastButton) {
        functionPage(parts_->page)->click(e->code);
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
        parts_->result = Result::Rejected;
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

// Does nothing when no capture runs, so it can be called freely. Dropping the Escape hold makes a
// timer that fires later find nothing to end. The page is found from the saved value because the
// recording is already None by then. endByHeldEscape() restores the earlier record before calling
// this, so the restored record is what gets written back.
void KeySettingsEditor::stopRunningCapture() {
    if (parts_->recording == Recording::None) return;
    const Recording stopped = parts_->recording;
    parts_->recording = Recording::None;
    parts_->events.escapeHold.reset();
    host_.stopCapture();
    if (const std::optional<Page> page = pageOf(stopped)) sequencePage(*page).writeBack();
}

// Works on copies, so a key over its limits leaves the configuration and its views untouched and
// the result Open. A key outside the tables is accepted with nothing stored, not even the
// predefined lists.
void KeySettingsEditor::accept() {
    if (!validKey()) {
        parts_->result = Result::Accepted;
        return;
    }
    Configuration stored = configuration_;
    ConfigurationViews storedViews = views_;
    assignTo(stored, storedViews);
    // The check and the words of the write job: a key it would refuse is not stored, and the window
    // stays open to shorten it or to Cancel.
    if (const std::vector<KeyOverLimit> over = keyOverLimit(stored, key_); !over.empty()) {
        std::string what;
        for (const KeyOverLimit& o : over) {
            // Several exceeded limits are joined into one message, with the separator of the
            // language shown.
            if (!what.empty()) what += language_ == kLanguageEnglish ? "; " : "；";
            what += describeKeyOverLimit(o, language_);
        }
        host_.showMessage(withTexts(texts::keySettings::kCannotHoldKey.in(language_), {what}));
        return;
    }
    // Lists and views are replaced together, after the check has passed, so the stored views match
    // the stored lists.
    configuration_ = std::move(stored);
    views_ = std::move(storedViews);
    parts_->result = Result::Accepted;
}

// Writes only to its arguments and reads only the page shown; choices made on other pages are not
// stored by it. The kind is reset first, so each path that finds nothing to store leaves the key
// not set.
void KeySettingsEditor::assignTo(Configuration& configuration, ConfigurationViews& views) const {
    KeyAssignment& key = configuration.assignment(key_);
    AssignmentKind& kind = key.kind;
    kind = KindNotSet;
    const Page page = parts_->page;
    const PageFacts& f = facts(page);
    if (f.sequence) {
        const SequencePage& lists = sequencePage(page);
        if (f.single && parts_->single.singleMode()) {
            // Zero covers both no captured key and a key without a hardware code, since
            // hardwareCode() raises negative codes to 0. In either case the key stays not set.
            if (const int32_t hardware = parts_->single.hardwareCode(); hardware > 0) {
                key.code = hardware;
                kind = f.single->kind;
            }
        } else if (const ItemList& record = lists.record; !record.empty()) {
            key.sequence = record;
            views.sequence(key_) = lists.recordViews;
            kind = f.sequence->kind;
        }
        // The page's predefined list is stored whatever the key becomes.
        configuration.*f.sequence->predefined = lists.entries;
        views.*f.sequence->predefinedViews = lists.entriesViews;
    }
    if (f.functions) {
        // Without a chosen function the kind stays at the not-set value given above, so OK on an
        // empty function page clears the key.
        const int code = selectedCode(page);
        if (code <= 0) return;
        key.code = code;
        kind = f.functions->kind;
        // The layer-shift key only works when the key is it on both layers.
        if (kind == KindFunction && code == kLayerShiftCode) {
            // One minus the layer gives the other one, 0 to 1 and 1 to 0. Whatever that layer held
            // for this slot is replaced.
            KeyAssignment& other = configuration.assignment({key_.slot, 1 - key_.layer});
            other.code = code;
            other.kind = KindFunction;
        }
    }
}

// Clears the working state of the page shown, not the configuration, which changes only if OK
// follows. The predefined list is emptied as well, so OK then stores it empty. Views are cleared
// with their lists so that no view points at removed rows.
void KeySettingsEditor::clearPage() {
    const Page page = parts_->page;
    const PageFacts& f = facts(page);
    if (f.functions) functionPage(page)->clear();
    if (f.single) parts_->single.clear();
    if (f.sequence) {
        SequencePage& lists = sequencePage(page);
        lists.entries.clear();
        lists.entriesViews.clear();
        lists.record.clear();
        lists.recordViews.clear();
        lists.followViews();
    }
}

// Closes as rejected without the commits a click makes first: typed values and an open rename are
// not taken over. The capture is stopped beforehand so that the host is not left capturing.
void KeySettingsEditor::abandon() {
    stopRunningCapture();
    parts_->result = Result::Rejected;
    syncControls();
}

// Derives the state of the controls from the parts, for all pages and not just the one shown. Run
// it after any change to the parts, or the window paints old selections and captions. Ids missing
// from the table are skipped.
void KeySettingsEditor::syncControls() {
    const auto setSelected = [this](int id, bool selected) {
        if (SkinElement* e = find(id)) e->selected = selected;
    };
    const Parts& p = *parts_;
    const auto setRecordButton = [&](const RecordButtonIds& ids, Recording recording) {
        // Compared with this button's own recording, so a running combination recording does not
        // show the single-key button as pressed. The record and stop labels swap places, one being
        // visible at a time.
        const bool running = p.recording == recording;
        setSelected(ids.button, running);
        if (SkinElement* e = find(ids.recordLabel)) e->visible = !running;
        if (SkinElement* e = find(ids.stopLabel)) e->visible = running;
    };
    const bool single = p.single.singleMode();
    setSelected(keyid::SingleOption, single);
    setSelected(keyid::SingleOptionLabel, single);
    setSelected(keyid::ComboOption, !single);
    setSelected(keyid::ComboOptionLabel, !single);
    setSelected(keyid::AutoInterval, delayRowsPage().record.autoInterval());
    setSelected(keyid::DelayEdit, intervalEditActive());

    if (SkinElement* e = find(keyid::CapturedKeyLabel)) {
        const int captured = p.single.capturedKey();
        setRowText(*e, captured < 0 ? std::string(kMissingName) : functionCatalogue().eventName(captured, false));
    }

    syncTips();
    for (const PageFacts& f : pageTable()) {
        if (f.single) setRecordButton(f.single->recordButton, Recording::SingleKey);
        if (f.functions) {
            for (int id = f.functions->firstButton; id <= f.functions->lastButton; ++id) {
                // Matched by code, not by id, so buttons that share a code are selected together.
                if (SkinElement* e = find(id)) e->selected = e->code == selectedCode(f.page);
            }
        }
        if (!f.sequence) continue;
        const SequenceFacts& s = *f.sequence;
        setRecordButton(s.recordButton, s.recording);
        syncSequenceRows(s, sequencePage(f.page));
    }
}

// Here k is a row on screen and the view's start plus k is the index in the list; the cursor is a
// screen row too. With start 5 and cursor 2, row 2 is index 7: it is selected in a list of 8, but
// not in a list of 7, where the row lies past the end.
void KeySettingsEditor::syncSequenceRows(const SequenceFacts& s, const SequencePage& lists) {
    const ItemList& entries = lists.entries;
    const ListView& entriesView = lists.entriesViews.view;
    const ItemList& record = lists.record;
    const ListView& recordView = lists.recordViews.view;
    for (int k = 0; k < s.rows; ++k) {
        if (SkinElement* e = find(s.firstEntryRow + k)) {
            setRowText(*e, entries.itemAt(entriesView, k));
            e->selected = k == entriesView.cursor && entriesView.start + k < entries.count();
        }
        if (SkinElement* e = find(s.firstRecordRow + k)) {
            setRowText(*e, record.itemAt(recordView, k));
            // A record shown in the combination record's edit never has its rows selected.
            e->selected = !s.recordInEdit && k == recordView.cursor && recordView.start + k < record.count();
        }
    }
}

// Chooses each tip in order: the notice that the record is full, how to stop while this page is
// recording, then the page's usual tip. A full record on a running page shows both, the stop line
// first.
void KeySettingsEditor::syncTips() {
    for (const PageFacts& f : pageTable()) {
        if (!f.sequence || f.sequence->tipLabel == 0) continue;
        const SequenceFacts& s = *f.sequence;
        SkinElement* tip = find(s.tipLabel);
        if (!tip) continue;
        const ItemList& record = sequencePage(f.page).record;
        // Automatic intervals change both the limit and the wording of the notice, so the two are
        // picked by the same flag.
        const bool automatic = record.autoInterval();
        const int32_t limit = s.recordLimitFor(automatic);
        // While a capture or recording of this page runs, how to end it from the keyboard comes
        // first.
        const Recording recording = parts_->recording;
        // The single-key capture is matched through the page's single-key facts, the recordings
        // through pageOf(). An empty page from pageOf() compares unequal to every page.
        const bool running = (recording == Recording::SingleKey && f.single) || pageOf(recording) == f.page;
        // As much as the record keeps: a recording takes no more events, an insertion no more rows.
        if (!listsLocked(f.page) && record.count() >= limit) {
            const BilingualText& notice = automatic ? *s.fullNoticeAutoInterval : *s.fullNotice;
            for (std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
                std::string& caption = tip->caption.in(language);
                // The second number is half the limit rounded up: a limit of 99 gives 50, and 100
                // also gives 50.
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

// Answers for the page shown and the state at this moment, so ask again after a page switch or an
// edit. The delay edit's first flag follows the page, its second only an active interval edit. An
// id not listed gets the default state.
KeySettingsEditor::ChildState KeySettingsEditor::child(int id) const {
    const PageFacts& f = facts(parts_->page);
    const PageFacts::Children& c = f.children;
    const EntryRename& rename = parts_->rename;
    switch (id) {
    case keyid::LoopEdit: {
        const bool shown = c.loopEdit != LoopEditUse::None;
        return {shown, shown, tables::kKeyEditLoop};
    }
    case keyid::DelayValueEdit:
        return {c.delayEdit, c.delayEdit && intervalEditActive(), tables::kKeyEditDelay};
    case keyid::RenameEdit:
        return {rename.active(), rename.active(), rename.rect()};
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
    const PageFacts& f = facts(parts_->page);
    switch (id) {
    case keyid::LoopEdit:
        // Leaves before sequencePage() is called, since a page without this edit may have no lists
        // to dereference.
        if (f.children.loopEdit == LoopEditUse::None) return {};
        if (const SequencePage& lists = sequencePage(f.page); lists.loopText) {
            return *lists.loopText; // typed, not yet committed
        }
        // One edit serves two values, the record's cycles or its delay, depending on the page.
        switch (f.children.loopEdit) {
        case LoopEditUse::Cycles:
            return numberText(sequencePage(f.page).record.cycles());
        case LoopEditUse::EmulationDelay:
            return numberText(sequencePage(f.page).record.delay());
        case LoopEditUse::None:
            return {};
        }
        return {};
    case keyid::DelayValueEdit:
        return delayRowsPage().delayEdit.text;
    case keyid::RenameEdit:
        return parts_->rename.text();
    case keyid::RecordEdit: {
        // The combination record's edit keeps the combination's rows on every page; it is shown on its
        // own page only.
        std::string text;
        for (const PageFacts& p : pageTable()) {
            if (!p.sequence || !p.sequence->recordInEdit) continue;
            for (const std::string& row : sequencePage(p.page).record.items()) {
                // The separator goes between rows only, so rows "A" and "B" read "A + B" and an
                // empty record gives an empty text.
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

// The maximum includes the page size, so the last reachable position is maximum - rows + 1, which
// equals the row count. With 20 entries and 8 rows the maximum is 27 and the last position 20. An
// empty list allows only position 0. Pages without lists get the default range.
KeySettingsEditor::ScrollRange KeySettingsEditor::scrollRange(int scrollBarId) const {
    if (scrollBarId != keyid::EntryScrollBar && scrollBarId != keyid::RecordScrollBar) return {};
    const PageFacts& f = facts(parts_->page);
    if (!f.sequence) return {};
    const SequenceFacts& s = *f.sequence;
    const SequencePage& lists = sequencePage(f.page);
    // A record shown in the combination record's edit has no bar of its own: both bars follow the
    // entries.
    const bool entries = scrollBarId == keyid::EntryScrollBar || s.recordInEdit;
    const ItemList& list = entries ? lists.entries : lists.record;
    ScrollRange range;
    range.minimum = 0;
    range.maximum = list.count() + s.rows - 1;
    range.page = s.rows;
    // Index 0 is the entries' bar and 1 the record's. The stored position may lie past the end
    // once rows are removed, so the value returned is clamped while the stored one stays as it is.
    const int stored = lists.barPosition[entries ? 0 : 1];
    range.position = std::clamp(stored, 0, range.maximum - s.rows + 1);
    return range;
}

std::string KeySettingsEditor::title() const {
    const SkinElement* e = control(keyid::Title);
    return e ? e->caption.in(language_) : std::string();
}

} // namespace zelvik
