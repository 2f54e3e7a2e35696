// ConfigurationViews: where the windows have a configuration's lists scrolled to, kept beside the
// Configuration (which holds only values): the three predefined lists' view trees, each entry's
// sequence with its own view, and each key's sequence view. A settings file stores them with the
// lists, and a file read and written unchanged keeps them exactly, whatever they are.
//
// The defaults are those of a cleared configuration: the predefined macro and emulation lists show
// 9 rows and the combination list 6, a key's sequence 0 (it takes its page's rows when shown), all
// at their first row.
#pragma once

#include "model/configuration.h"
#include "model/list_view.h"

namespace zelvik {

struct ConfigurationViews {
    ListViewTree predefinedMacros{9};
    ListViewTree predefinedCombos{6};
    ListViewTree predefinedEmulations{9};
    SlotTable<ListViewTree> sequences{}; // [slot][layer], as Configuration::keys

    ListViewTree& sequence(KeyOnLayer key) { return sequences[key.slot][key.layer]; }
    const ListViewTree& sequence(KeyOnLayer key) const { return sequences[key.slot][key.layer]; }

    friend bool operator==(const ConfigurationViews& a, const ConfigurationViews& b) = default;
};

} // namespace zelvik
