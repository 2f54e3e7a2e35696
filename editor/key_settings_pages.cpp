// The page table of the key settings window and the lookups in it.
#include "editor/key_settings_pages.h"

#include "editor/sequence_rows.h"
#include "model/texts.h"

namespace zelvik {

namespace {

// Where the scroll bars lie: on the single key and combination page the entry bar beside the
// combination list, on the macro and emulation pages one bar beside each list.
constexpr KeyRect kEntryBarCombo{358, 137, 358 + 50, 137 + 96};
// In left, top, right, bottom terms this spans 181 to 231 across and 115 to 241 down. The function
// button pages use the same two places through kFunctionChildren, with the bars hidden, so a
// change here moves those as well.
constexpr KeyRect kEntryBarLists{181, 115, 181 + 50, 115 + 126};
constexpr KeyRect kRecordBarLists{357, 115, 357 + 50, 115 + 126};

// Rows on display, which is a separate matter from kMaxComboRows although both are 6: this one
// sizes the view and the scroll step of a page, that one ends a recording's growth.
constexpr int kComboRows = 6;
// Nine rows show a full emulation of six without scrolling, while a macro of 127 or 254 rows
// depends on its record bar.
constexpr int kListRows = 9;

// What the keyboard keeps: six keys in a combination or an emulation; in a macro 254 events, or
// 127 rows of events and the delays between them.
constexpr int32_t kMaxComboRows = 6;
// Given for both limits of the emulation page, so recordLimitFor() answers 6 whether automatic
// interval is on or off.
constexpr int32_t kMaxEmulationRows = 6;
// With a delay between each two events, 127 rows are 64 events and 63 delays.
constexpr int32_t kMaxMacroRows = 127;
// Automatic interval leaves no delay rows, so each row is an event and the full 254 can be used.
constexpr int32_t kMaxMacroRowsAutoInterval = 254;

} // namespace

// The result refers to one table that lives as long as the program, so callers may keep references
// to its rows, as SequencePage does with its page and facts. A row's position carries meaning:
// indexOf() computes it from the tab number instead of searching.
const std::array<KeySettingsEditor::PageFacts, KeySettingsEditor::kPageCount>&
KeySettingsEditor::pageTable() {
    using texts::keySettings::kNewEntryNames;
    using Functions = PageFacts::Functions;
    // Hidden scroll bars keep a place, which the window gives them while they are hidden.
    constexpr PageFacts::Children kFunctionChildren{
        .entryBar = {false, kEntryBarLists},
        .recordBar = {false, kRecordBarLists},
    };
    // Static, because the function returns a reference to it, and constexpr, so that the assertion
    // below can check it while compiling. Fields left out keep the defaults of the header: the
    // combination page has no `.bound`, which means nothing to bound, and no `.tip`, which leaves
    // its tip line empty until the record is full. Designated initialisers must follow the order
    // in which the struct declares its fields.
    static constexpr std::array<PageFacts, kPageCount> kPages{{
        {
            .page = Page::SingleOrCombo,
            .single =
                PageFacts::SingleKey{KindSingle,
                                     {keyid::SingleRecord, keyid::SingleRecordLabel, keyid::SingleStopLabel}},
            .sequence =
                SequenceFacts{
                    .kind = KindCombo,
                    .recording = Recording::Combo,
                    .predefined = &Configuration::predefinedCombos,
                    .predefinedViews = &ConfigurationViews::predefinedCombos,
                    .rows = kComboRows,
                    .recordLimit = kMaxComboRows,
                    .recordLimitAutoInterval = kMaxComboRows,
                    .newEntryName = &kNewEntryNames[0],
                    .firstEntryRow = keyid::FirstComboRow,
                    .firstRecordRow = keyid::FirstComboRecordRow,
                    .newButton = keyid::ComboNew,
                    .removeButton = keyid::ComboRemove,
                    .recordButton = {keyid::ComboRecord, keyid::ComboRecordLabel, keyid::ComboStopLabel},
                    .recordInEdit = true,
                    .tipLabel = keyid::ComboTip,
                    .fullNotice = &texts::keySettings::kComboFull,
                    .fullNoticeAutoInterval = &texts::keySettings::kComboFull,
                },
            .children =
                {
                    .entryBar = {true, kEntryBarCombo},
                    .recordBar = {false, kEntryBarCombo},
                },
        },
        {
            .page = Page::Macro,
            .sequence =
                SequenceFacts{
                    .kind = KindMacro,
                    .recording = Recording::Macro,
                    .predefined = &Configuration::predefinedMacros,
                    .predefinedViews = &ConfigurationViews::predefinedMacros,
                    .rows = kListRows,
                    .recordLimit = kMaxMacroRows,
                    .recordLimitAutoInterval = kMaxMacroRowsAutoInterval,
                    .newEntryName = &kNewEntryNames[1],
                    .firstEntryRow = keyid::FirstMacroRow,
                    .firstRecordRow = keyid::FirstMacroRecordRow,
                    .newButton = keyid::MacroNew,
                    .removeButton = keyid::MacroRemove,
                    .recordButton = {keyid::MacroRecord, keyid::MacroRecordLabel, keyid::MacroStopLabel},
                    .mouseActions = true,
                    .tipLabel = keyid::MouseTip,
                    .tip = &texts::keySettings::kMouseTip,
                    .fullNotice = &texts::keySettings::kMacroFull,
                    .fullNoticeAutoInterval = &texts::keySettings::kMacroFullAutoInterval,
                    .bound = &sequence::boundMacro,
                },
            .children =
                {
                    .loopEdit = LoopEditUse::Cycles,
                    .delayEdit = true,
                    .entryBar = {true, kEntryBarLists},
                    .recordBar = {true, kRecordBarLists},
                },
        },
        {
            .page = Page::Emulation,
            .sequence =
                SequenceFacts{
                    .kind = KindEmulation,
                    .recording = Recording::Emulation,
                    .predefined = &Configuration::predefinedEmulations,
                    .predefinedViews = &ConfigurationViews::predefinedEmulations,
                    .rows = kListRows,
                    .recordLimit = kMaxEmulationRows,
                    .recordLimitAutoInterval = kMaxEmulationRows,
                    .newEntryName = &kNewEntryNames[2],
                    .firstEntryRow = keyid::FirstEmulationRow,
                    .firstRecordRow = keyid::FirstEmulationRecordRow,
                    .newButton = keyid::EmulationNew,
                    .removeButton = keyid::EmulationRemove,
                    .recordButton = {keyid::EmulationRecord, keyid::EmulationRecordLabel,
                                     keyid::EmulationStopLabel},
                    .tipLabel = keyid::EmulationTip,
                    .fullNotice = &texts::keySettings::kEmulationFull,
                    .fullNoticeAutoInterval = &texts::keySettings::kEmulationFull,
                    .bound = &sequence::boundEmulation,
                },
            .children =
                {
                    .loopEdit = LoopEditUse::EmulationDelay,
                    .entryBar = {true, kEntryBarLists},
                    .recordBar = {true, kRecordBarLists},
                },
        },
        {
            .page = Page::Multimedia,
            .functions = Functions{keyid::FirstMedia, keyid::LastMedia, KindMultimedia},
            .children = kFunctionChildren,
        },
        {
            .page = Page::Mouse,
            .functions = Functions{keyid::FirstMouse, keyid::LastMouse, KindMouse},
            .children = kFunctionChildren,
        },
        {
            .page = Page::Function,
            .functions = Functions{keyid::FirstFunction, keyid::LastFunction, KindFunction},
            .children = kFunctionChildren,
        },
        {
            .page = Page::Power,
            .functions = Functions{keyid::FirstPower, keyid::LastPower, KindPower},
            .children = kFunctionChildren,
        },
    }};
    // In tab order; each page with either lists or function buttons, the child windows of lists
    // only where there are lists, the record bar where the record shows as rows; each kind on one
    // page.
    static_assert([] {
        for (size_t i = 0; i < kPages.size(); ++i) {
            const PageFacts& f = kPages[i];
            // Row 0 must have tab number 1, row 3 tab number 4. A row inserted or moved without
            // its tab number would make facts() return another page's row.
            if (tabNumber(f.page) != static_cast<int>(i) + 1) return false;
            // Equal answers mean the page has both lists and function buttons, or neither, and
            // both cases are refused.
            if (f.sequence.has_value() == f.functions.has_value()) return false;
            // The single key capture shares its page with a combination mode that works on the
            // lists, so it can't stand without a sequence.
            if (f.single && !f.sequence) return false;
            const PageFacts::Children& c = f.children;
            if (!f.sequence && (c.loopEdit != LoopEditUse::None || c.delayEdit || c.entryBar.shown))
                return false;
            // The two flags must be opposites. The combination page passes with a hidden bar and
            // recordInEdit true, the macro page with a shown bar and recordInEdit false.
            if (f.sequence && c.recordBar.shown == f.sequence->recordInEdit) return false;
        }
        // Starts at KindSingle because assigns() refuses KindNotSet on every page, which would
        // count as 0 and fail.
        for (int32_t kind = KindSingle; kind < kKindCount; ++kind) {
            int pages = 0;
            for (const PageFacts& f : kPages)
                pages += f.assigns(kind) ? 1 : 0;
            // With a count of 0, pageOfKind() would silently open the first page for a valid kind;
            // with 2, the order of the table would decide. The first page may still serve two
            // kinds, single and combination, since each is counted by itself.
            if (pages != 1) return false;
        }
        return true;
    }());
    return kPages;
}

// Tab numbers start at 1 and the array at 0, so tab 3 is index 2. Nothing is checked here: the
// page must be one of the table's, as the result goes straight into an unchecked subscript.
size_t KeySettingsEditor::indexOf(Page page) {
    return static_cast<size_t>(tabNumber(page) - 1);
}

// Gives the row itself, not a copy, so it stays valid after the call and compares by address.
const KeySettingsEditor::PageFacts& KeySettingsEditor::facts(Page page) {
    return pageTable()[indexOf(page)];
}

// Takes a plain integer, not an AssignmentKind, because the kind may come from damaged data. The
// first match is also the only one, which the assertion on the table guarantees.
KeySettingsEditor::Page KeySettingsEditor::pageOfKind(int32_t kind) {
    for (const PageFacts& f : pageTable()) {
        // For a combination the first row matches through its sequence, although its single key
        // kind differs, so both kinds open the same page.
        if (f.assigns(kind)) return f.page;
    }
    // Not set, and damaged kinds: the first page, as it is.
    return pageTable().front().page;
}

// Finds the page whose lists a running recording fills. Recording::None belongs to no row and
// gives nullopt, so callers must test the result before using it.
std::optional<KeySettingsEditor::Page> KeySettingsEditor::pageOf(Recording recording) {
    for (const PageFacts& f : pageTable()) {
        // The test for a sequence has to come first: function button pages have none, and reading
        // an empty optional is undefined.
        if (f.sequence && f.sequence->recording == recording) return f.page;
    }
    return std::nullopt;
}

} // namespace zelvik
