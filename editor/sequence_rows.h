// The text rules of the sequence editor: delay rows, the digits typed into the editor's number
// edits, the names New proposes, the automatic-interval rebuild and the mouse actions a macro can
// insert. Plain functions over texts and ItemLists; the key settings editor applies them.
#pragma once

#include "hwi/protocol/key_definition.h"
#include "model/item_list.h"
#include "model/language.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik::sequence {

// The values the number edits and recordings keep to (how many rows each page's record keeps is
// the page table's, key_settings_pages.h): a recorded delay and an emulation delay at most 6000 ms,
// a delay typed into a macro row at most what the keyboard's record carries (two bytes), cycles
// 1..250.
inline constexpr int32_t kMaxDelayMs = 6000;
inline constexpr int32_t kMaxTypedDelayMs = MacroKeyDefinition::kMaxDelay;
inline constexpr int32_t kMinCycles = 1;
inline constexpr int32_t kMaxCycles = 250;

// "<n ms>".
std::string delayText(int32_t milliseconds);

// Whether a row is a delay the delay edit can change: it begins with "<", its first ">" is its
// last character, and it is long enough to hold " ms>" ("<0 ms>" and longer).
bool isEditableDelay(std::string_view row);

// The characters of an editable delay row between its "<" and its " ms>": "120" for "<120 ms>".
// Empty for any other row.
std::string delayDigits(std::string_view row);

// The integer value of an edit's text, as the edit shows it: leading blanks skipped, an optional
// sign, then digits up to the first other character. No digits give `empty`. The value is clamped
// to minimum..maximum however many digits there are (never overflows).
int32_t clampedValue(std::string_view text, int32_t minimum, int32_t maximum, int32_t empty);

// A macro as the editor shows it: cycles within kMinCycles..kMaxCycles, and every delay row above
// kMaxTypedDelayMs made that largest delay; other rows as they are. Values from settings files and
// the keyboard pass these bounds when the editor opens, as typed values do. True when it changed.
bool boundMacro(ItemList& macro);
// An emulation as the editor shows it: its delay within 0..kMaxDelayMs. True when it changed.
bool boundEmulation(ItemList& emulation);

// Whether the editor proposes names and offers its mouse-action menu in a language: only in
// "zh-CN" and "en-US". In any other language New proposes nothing and there is no menu (the texts
// themselves still read Chinese there, as every text does).
bool editorSpeaks(std::string_view language);

// The name New proposes from a page's pattern (one of texts::keySettings::kNewEntryNames, "%d"
// standing for the number) in a language: the text with the smallest n >= 1 that is not yet an
// entry of `list`. Empty for any language but "zh-CN" and "en-US" (editorSpeaks).
std::string proposedName(const BilingualText& pattern, std::string_view language, const ItemList& list);

// The automatic-interval switch: a copy of `record` rebuilt for the new setting. Switching on keeps
// rows 0, 2, 4, ... (drops the delays of an alternating macro); switching off puts "<0 ms>" between
// every two rows. The result keeps the cycles, has the delay back at its default, and is not cut to
// any limit. `views` are the record's and become the rebuilt list's: the view size kept, showing
// its last row as appending the rows one by one leaves it.
ItemList rebuildForAutoInterval(const ItemList& record, ListViewTree& views, bool autoInterval);

// ---- Mouse actions of the macro page ----
enum class MouseCommandKind { None, Single, Click, Delete };
struct MouseCommand {
    MouseCommandKind kind = MouseCommandKind::None;
    int32_t hardwareCode = 0; // the action's code (its row text is that code's display name)
};
// What a menu command (1135..1147) does; kind None for any other number.
MouseCommand mouseCommand(int command);

// The rows a mouse command inserts before an item, in order. `beforeDelay`: the item it lands
// before is a delay row (begins with "<"). Empty for Delete and unknown commands.
std::vector<std::string> mouseInsertion(const MouseCommand& command, const std::string& actionName,
                                        bool autoInterval, bool beforeDelay);

} // namespace zelvik::sequence
