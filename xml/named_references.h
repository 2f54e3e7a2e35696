// Named character references ("&eacute;" and the like) understood in attribute values.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelvik {

// The character a reference name stands for (the name without "&" and ";", exact letter case),
// or 0 when the name is not one of the 252 HTML 4 character entities or "apos". Every one of them
// lies in the Basic Multilingual Plane.
char16_t namedReference(std::u16string_view name);

} // namespace zelvik
