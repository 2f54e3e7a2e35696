// Verification: the keyboard read back after a write and compared with what was sent, key by key on
// both layers and area by area, at the level of the keyboard's own records.
//
// A key is compared as the keyboard keeps it: what its definition vector (key_vectors.h) becomes once
// encoded into the keyboard's records and decoded from them again (heldKeyVector), against the
// definition the keyboard sends back. What the keyboard keeps differently by design is therefore no
// difference:
// - a key is its record: the codes of its rows, an emulation's interval, a macro's loop count, its
//   timing flag and its delays. The names of the rows are not kept, so a macro's key directions
//   ("A Down", "A UP") are no difference, and neither is the kind a single code is filed under
//   (single, multimedia, mouse, function, power: the keyboard holds the code), nor a combination of
//   one key against a single key;
// - a key not set, a combination without keys and a macro without steps all leave the slot empty
//   (the macro sends no record); an emulation without keys keeps no delay;
// - a delay after a macro's last key is not sent;
// - key codes keep their low 8 bits, delays and intervals 16, the loop count 8 (values beyond come
//   only from hand-edited files);
// - what no record carries is not compared: the key lights, the predefined lists, a macro's emulation
//   delay, an emulation's loop count; nor the bytes of a record beyond its data or the markers
//   between a macro's steps and delays.
// The backlight record is compared byte by byte; each colour value keeps its low 8 bits.
#pragma once

#include "hwi/protocol/keyboard_protocol.h"
#include "jobs/key_vectors.h"
#include "model/configuration.h"
#include "model/texts.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

// The table index of a key (layer 0's keys 1..108, then layer 1's), as the keyboard orders its table.
constexpr int keyTableIndex(int slot, int layer) { return layer * KeyLayout::slotCount + (slot - 1); }

// What the keyboard should hold after a configuration's key table: for every table index, the
// definition vector it sends back when it holds what was sent ([0, 0] for an empty slot; empty for a
// key the keyboard cannot hold, which matches nothing).
using ExpectedKeys = std::array<std::vector<int32_t>, kSlotCount>;
ExpectedKeys expectedKeys(const Configuration& configuration, const ItemCodeIndex& codes);

// The backlight record the keyboard should hold after the configuration's colours are written.
std::array<int32_t, 9> expectedLight(const Configuration& configuration);

// The elements a definition vector the keyboard sent back announces (at most `capacity`).
std::size_t heldVectorLength(const int32_t* vector, std::size_t capacity);

// A key that differs: what was sent (or what the file holds) and what the keyboard holds instead, as
// the definition vectors the keyboard sends back for them.
struct KeyDifference {
    KeyOnLayer key;
    std::vector<int32_t> held;
    std::vector<int32_t> sent;
    friend bool operator==(const KeyDifference&, const KeyDifference&) = default;
};

// A backlight area that differs: the colour the keyboard holds instead of the one sent.
struct AreaDifference {
    int area = 0; // 1..3
    std::array<int32_t, 3> held{};
    std::array<int32_t, 3> sent{};
    friend bool operator==(const AreaDifference&, const AreaDifference&) = default;
};

// The three predefined lists of a settings file, in file order.
enum class PredefinedList { Combos, Macros, Emulations };

// A predefined entry that differs between two settings files (the keyboard keeps none): the entry at
// `index` (0-based) of one of the three lists, before and after. An entry is its name and its rows with
// the list's timing; `present` is false where one list ends before the other.
struct EntryDifference {
    struct Entry {
        bool present = false;
        std::string name;
        ItemList steps;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    PredefinedList list = PredefinedList::Macros;
    int index = 0;
    Entry before;
    Entry after;
    friend bool operator==(const EntryDifference&, const EntryDifference&) = default;
};

// Keys in table order, then areas in order, then predefined entries (combinations, macros, emulations).
struct Differences {
    std::vector<KeyDifference> keys;
    std::vector<AreaDifference> areas;
    std::vector<EntryDifference> entries;
    bool empty() const { return keys.empty() && areas.empty() && entries.empty(); }
    friend bool operator==(const Differences&, const Differences&) = default;
};

// The keys whose definition in `held` is not the one in `expected`, in table order; `held` is what
// the keyboard sent back (or would send back for another configuration).
std::vector<KeyDifference> differingKeys(const ExpectedKeys& expected, const ExpectedKeys& held);

// Two configurations compared as the keyboard would hold them, by the rules above (key by key, area by
// area), plus what a settings file keeps and the keyboard does not: the predefined entries, compared
// entry by entry in each list. "sent" is `before`, "held" is `after`. Key lights and the names of a
// key's rows are not compared: the keyboard keeps neither, and a file compared with a keyboard that was
// written from the other file must read the same. Both configurations must fit the keyboard
// (keysOverLimit empty): a key it cannot hold compares as different from everything.
Differences compareConfigurations(const Configuration& before, const Configuration& after);

// The areas whose colour in `held` is not the one in `expected` (both in the order of expectedLight).
std::vector<AreaDifference> differingAreas(const std::array<int32_t, 9>& expected, const std::array<int32_t, 9>& held);

// A key that differs in words, in `language`: its place (label, layer, slot), then what was sent and
// what the keyboard holds, each as its kind and assignment as zelvikctl show words them ("not set" for
// an empty key): "Esc, LevelUp (slot 1): Single A → Single CAPS LOCK".
std::string describeKeyDifference(const KeyDifference& key, std::string_view language);
// An area that differs: "Backlight area 1 (main block): 0, 137, 225 → 1, 137, 225".
std::string describeAreaDifference(const AreaDifference& area, std::string_view language);

// A predefined entry that differs: "Predefined macros, entry 2: Copy (A,50,A) → not set".
std::string describeEntryDifference(const EntryDifference& entry, std::string_view language);

// The keys that differ, as a set of keys on layers (for marking them on the drawn keyboard).
std::vector<KeyOnLayer> differingKeyList(const Differences& differences);

// The message, in `language`: the first line, then one line per key, area and entry that differs.
// Empty when nothing differs.
std::string describeDifferences(const Differences& differences, std::string_view language,
                                const BilingualText& firstLine = texts::device::kWrittenDiffers);

} // namespace zelvik
