// The text of "zelvikctl show": every assigned key of both layers, then the backlight colours.
#pragma once

#include "model/configuration.h"

#include <string>
#include <string_view>

namespace zelvik::cli {

// One line per assigned key (layer by layer, slots in order): slot, label, layer, kind and the
// key's description in full (its rows, then a macro's loop count and timing or an emulation's delay),
// in columns; then the three area colours. Texts in `language`. A key the keyboard cannot hold is
// marked "!" before its slot, with its size and limit after its description.
std::string formatConfiguration(const Configuration& model, std::string_view language);

// Columns a text takes on a terminal: wide (East Asian) characters count two.
size_t displayWidth(std::string_view text);

} // namespace zelvik::cli
