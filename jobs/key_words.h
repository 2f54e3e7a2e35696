// A key and a backlight area in words, as "zelvikctl show" lists them and as the verification of a
// write names what was sent and what the keyboard holds: a key's place (label, layer, slot), its
// kind's name, its rows as the information box describes them (describeAssignment: a code in the
// words of the key settings window's button for it) and what it holds beyond its rows; an area's
// number, name and colour.
#pragma once

#include "model/configuration.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zelvik {

// The pattern with every %1, %2, ... replaced by the values in order.
std::string filledText(std::string_view pattern, std::initializer_list<std::string_view> values);

// "], LevelDn (slot 40): " in `language`; "-" for a slot without a key label.
std::string describeKeyPlace(KeyOnLayer key, std::string_view language);

// What a key holds beyond its rows, in `language`, in brackets after a blank: a macro's loop count and
// whether it plays at the keyboard's automatic interval or with its recorded delays, an emulation's
// delay between its keys (" (loop count 2, recorded delays)"). Empty for the other kinds.
std::string describeKeyDetails(const KeyAssignment& key, std::string_view language);

// The rows and the details: "A,50,A (loop count 2, recorded delays)", "Left Double Click".
std::string describeKeyInFull(const KeyAssignment& key, std::string_view language);

// The kind's name and the key in full: "Macro A,50,A (loop count 2, recorded delays)", "Mouse Left
// Click"; the kind's name alone when the key holds nothing more ("Not set") or its words only repeat
// the kind ("Power"; describeKindAndAssignment); the kind's number when no name is known for it.
std::string describeKindAndKey(const KeyAssignment& key, std::string_view language);

// "Backlight area 2 (navigation block): 0, 144, 73"; `area` 1..3 (empty for another).
std::string describeArea(int area, const std::array<int32_t, 3>& rgb, std::string_view language);
// Its two parts: "Backlight area 2 (navigation block)" and "0, 144, 73".
std::string describeAreaName(int area, std::string_view language);
std::string describeColour(const std::array<int32_t, 3>& rgb);

} // namespace zelvik
