// Conversion between a configuration's key assignments and the keyboard's key definitions, given as the
// integer vectors of the device interface:
//   plain       [0, n, code 1, ..., code n]
//   continuous  [1, interval, n, code 1, ..., code n]
//   macro       [2, cycles, 1, n, code 1, ..., code n]                      (automatic interval)
//               [2, cycles, 0, n, code 1, delay 1, code 2, ..., code n]     (recorded delays)
// Sequence items are texts: key names, optionally followed by " Down" or " UP", and delays
// "<%d ms>". They become hardware codes only here.
#pragma once

#include "model/configuration.h"
#include "model/configuration_views.h"
#include "model/texts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvik {

inline constexpr int32_t kDefinitionPlain = 0;
inline constexpr int32_t kDefinitionContinuous = 1;
inline constexpr int32_t kDefinitionMacro = 2;
// The left double click is sent as the mouse key left function twice.
inline constexpr int32_t kHwCodeMouseKeyLeft = 130;

// Turns sequence item texts into hardware codes. A text containing "ms>" is a delay and gives its
// number of milliseconds; otherwise the first catalogue name, in ascending virtual-key order, that
// equals the text, or the text without " UP" or " Down", gives that index's hardware code; a text
// that names nothing gives 0. Built once per job from the function catalogue; lookups are constant
// time.
class ItemCodeIndex {
public:
    ItemCodeIndex();
    int32_t code(std::string_view item) const;

private:
    std::unordered_map<std::string, int32_t> codeByText_;
};

// The milliseconds of a delay item: the digits after its first character (leading blanks skipped,
// reading stops at the first non-digit, no digits give 0), the last four characters excluded.
int32_t delayOfItem(std::string_view item);

// The definition vector of one key, or an empty vector when the key is not set (kind 0 or below).
std::vector<int32_t> keyVector(const KeyAssignment& key, const ItemCodeIndex& codes);

// What of a key does not fit the keyboard's records: its content (too many keys or data bytes), or
// a value outside the field the records give it.
enum class KeyField {
    Content,
    LoopCount,      // a macro's cycles, one byte
    Delay,          // a delay between two macro steps, two bytes
    EmulationDelay, // the time between an emulation's keys, two bytes
};

// A key whose definition the keyboard's records cannot hold.
struct KeyOverLimit {
    KeyOnLayer key;
    AssignmentKind kind = KindNotSet; // KindCombo, KindEmulation or KindMacro
    int32_t size = 0;          // keys of a combination or emulation, data bytes of a macro; a field's value
    int32_t limit = 0;         // the most the content or the field may hold (a field's least is 0)
    KeyField field = KeyField::Content;
    friend bool operator==(const KeyOverLimit&, const KeyOverLimit&) = default;
};

// Size and limit of a definition vector the keyboard cannot hold (58 plain codes, 56 continuous
// codes, 255 macro data bytes: 255 steps without delays, 64 with them); nothing when it fits. The key
// and kind are left to the caller.
std::optional<KeyOverLimit> vectorOverLimit(std::span<const int32_t> vector);

// The first value of a definition vector that does not fit its field (a macro's cycles 0..255, a
// delay sent between two macro steps or an emulation's interval 0..65535), as field, value and the
// field's largest value; nothing when all fit. The key and kind are left to the caller.
std::optional<KeyOverLimit> vectorOutOfField(std::span<const int32_t> vector);

// What the keyboard cannot hold of one key: its content over the limit first, then a value outside
// its field; empty when the key fits (and for a key not in the tables).
std::vector<KeyOverLimit> keyOverLimit(const Configuration& model, KeyOnLayer key);

// Every key of both layers (layer 0 first, slots in order) whose definition the keyboard cannot hold.
std::vector<KeyOverLimit> keysOverLimit(const Configuration& model);

// What one such key holds against its limit ("a combination of 60 keys, at most 58"; "a macro loop
// count of 300, which must be 0 to 255"), in `language`.
std::string describeKeyOverLimit(const KeyOverLimit& key, std::string_view language);
// The whole message: a first line (by default, that nothing was written), then one line per key naming
// its slot, key label and layer and what it holds against its limit. Empty when `keys` is.
std::string describeKeysOverLimit(const std::vector<KeyOverLimit>& keys, std::string_view language,
                                  const BilingualText& firstLine = texts::device::kKeysOverLimit);

// One key's assignment as read back from the keyboard.
struct DecodedKey {
    AssignmentKind kind = KindNotSet;
    bool setsCode = false; // code is valid
    int32_t code = 0;
    bool setsSequence = false; // sequence is valid
    ItemList sequence;
};

// Decodes a definition vector read back from the keyboard. The vector is untrusted: counts that
// run past its end are cut to what it holds, negative counts read as not set.
DecodedKey decodeKeyVector(std::span<const int32_t> vector);

// Stores a decoded key into an assignment: kind always, code and sequence only when decoded (the
// light is not the keyboard's to say).
void applyDecodedKey(KeyAssignment& key, DecodedKey decoded);

// The rows a sequence read back from the keyboard is shown with: a combination's, and a macro's or
// emulation's.
inline constexpr int32_t kReadBackComboRows = 6;
inline constexpr int32_t kReadBackRows = 9;
// The views of a sequence of `kind` as read back: its rows shown, scrolled as filling the list row
// by row leaves it (at its last row), each row's child list at its first row.
ListViewTree readBackViews(AssignmentKind kind, const ItemList& sequence);
// After a read (ReadAllResult::applyTo): the keys the keyboard held a combination, macro or
// emulation for show their sequences as read back (readBackViews); the other keys keep their views.
void showReadBack(const Configuration& read, ConfigurationViews& views);

// The nine backlight values, area 1 red, green, blue to area 3 red, green, blue.
std::array<int32_t, 9> backlightValues(const Configuration& model);
void applyBacklightValues(Configuration& model, const std::array<int32_t, 9>& values);

} // namespace zelvik
