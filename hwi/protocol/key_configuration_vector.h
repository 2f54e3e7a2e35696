// KeyConfigurationVector: the integer array that carries one key definition across the device
// interface. Element 0 is the kind; n is the number of codes or steps.
//
//   plain       [0, n, code1 .. coden]
//   continuous  [1, interval, n, code1 .. coden]
//   macro       [2, cycles, timing, n, ...]   timing 1: n codes follow;
//                                             timing 0: code, delay, code, delay, ..., last code
//
// The timing flag is the inverse of the macro's delay flag (1 = bare codes).
#pragma once

#include "hwi/export.h"
#include "hwi/protocol/key_definition.h"

#include <memory>
#include <vector>

namespace zelvik {

// The definition a vector describes, for the slot of the given layer (1 or 2) and key numbers.
// Reads at most `count` elements. Returns nullptr when the vector is too short for what it announces,
// has a negative count, an unknown kind or timing flag, or describes more than the keyboard's records
// hold (58 plain codes, 56 continuous codes, 255 macro data bytes).
ZELVIK_HWI_EXPORT std::unique_ptr<KeyDefinition> keyDefinitionFromVector(int layerNumber, int keyNumber,
                                                                  const int* vector, int count);

// The vector of a definition in the layout above; [0, 0] (a plain definition without codes) for an
// empty slot.
ZELVIK_HWI_EXPORT std::vector<int> vectorFromKeyDefinition(const KeyDefinition* definition);

// The vector of what the keyboard holds once it has taken the records of the definition `vector`
// describes: the definition encoded into its records and decoded from them, as the keyboard sends
// them back. What the records do not carry is gone: key codes keep their low 8 bits, intervals and
// delays 16, cycles 8; an emulation without codes keeps no interval; a macro without steps sends no
// record, so its slot holds nothing ([0, 0]); elements beyond the counts the vector announces are not
// sent. Empty when keyDefinitionFromVector refuses the vector.
ZELVIK_HWI_EXPORT std::vector<int> heldKeyVector(int layerNumber, int keyNumber, const int* vector, int count);

} // namespace zelvik
