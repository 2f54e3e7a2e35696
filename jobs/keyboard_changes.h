// What a key table write changes on the keyboard, and which of those changes touch keys the window
// never showed.
//
// The keyboard is written whole: every key of both layers goes out, so a write also clears and
// replaces what the keyboard held beside the keys the user edited. The window therefore keeps what
// the keyboard held when it last read it and what it last sent, reads the keyboard again before a
// write, and asks before replacing a key that holds neither (another program wrote it since, or the
// keyboard was never read in this window). Keys are compared as the keyboard keeps them
// (verification.h), so what the keyboard keeps differently by design is no change.
#pragma once

#include "jobs/verification.h"
#include "model/configuration.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

// The keys a write changes on the keyboard, by what happens to each, in table order. Each difference
// has `sent` = what the keyboard held before, `held` = what it holds after the write.
struct KeyChanges {
    std::vector<KeyDifference> added;   // empty before, assigned after
    std::vector<KeyDifference> changed; // assigned before and after, to something else
    std::vector<KeyDifference> cleared; // assigned before, empty after
    bool empty() const { return added.empty() && changed.empty() && cleared.empty(); }
    std::vector<KeyDifference> all() const; // in table order
};

// What writing `written`'s keys changes on a keyboard holding `held`'s. Both must fit the keyboard.
KeyChanges keyChanges(const Configuration& held, const Configuration& written);

// What the window knows the keyboard held: the configuration it last read from it and the one it last
// sent to it (a failed write may have left either); nullopt where there was none.
struct KeyboardKnowledge {
    std::optional<Configuration> read;
    std::optional<Configuration> sent;
    bool known() const { return read.has_value() || sent.has_value(); }
};

// The changes and clearings a write of `toWrite` makes to a keyboard that holds `now` (a key given to
// an empty slot replaces nothing), restricted to the keys whose content there the window has not
// seen: a key counts as seen when it holds what `known` last read or last sent. With nothing known,
// no key is seen. `added` is always empty.
KeyChanges unseenChanges(const KeyboardKnowledge& known, const Configuration& now, const Configuration& toWrite);

// The changes in words, in `language`: "On the keyboard: 1 added, 1 changed, 2 cleared." (only the
// parts that are not zero), or that nothing changed on the keyboard.
std::string describeKeyChanges(const KeyChanges& changes, std::string_view language);

} // namespace zelvik
