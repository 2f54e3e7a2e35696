// The layout in few words: what each key does on a layer as the picture of the layout writes it on
// the key cap ("Ctrl+C", "Play/Pause", "FN", a macro's entry name or its first keys), and what the
// picture's legend says of it (its kind, a macro's or emulation's steps with their delays, loop count
// or automatic interval, an emulation's delay). The one place the picture reads the configuration.
//
// Plain functions of the configuration and the language; no device, no window. Key names stay the
// catalogue's in both languages; functions, kinds and the legend's words follow the language.
#pragma once

#include "model/configuration.h"
#include "model/key_caps.h"

#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

struct KeyWords {
    KeyOnLayer key;
    int32_t kind = KindNotSet; // as the configuration holds it; above KindNotSet the key is assigned
    std::string label;         // the key's own label, as the keyboard picture prints it ("F1"; "ß ?" on a layout)
    // On the key cap: the short words of its assignment; the label for a key not assigned.
    std::string words;
    // Shorter words for a cap too small for `words`, longest first: the first keys of a macro or
    // emulation without an entry name, fewer at a time ("HELLO…", "HELL…", ..., "H…").
    std::vector<std::string> shorterWords;
    // A macro or an emulation: the legend lists its steps, whatever the key cap shows.
    bool hasSteps = false;
    // The legend's line for the key: where it is and what kind ("F1, LevelUp: Macro “Copy”"; its two
    // parts "F1, LevelUp" and "Macro “Copy”", so that keys doing the same share one line), what it
    // holds in full (a macro's steps, a combination's keys, a function's words) and, for a macro or an
    // emulation, how it plays ("loop count 2, recorded delays"; "delay 30 ms").
    std::string legendHeading;
    std::string legendPlace;
    std::string legendKind;
    std::string legendText;
    std::string legendDetails;

    bool assigned() const { return kind > KindNotSet; }
};

// A key name of the catalogue as a key cap shows it in little room: "Ctrl" for "Left CONTROL", "PgUp"
// for "PAGE UP", "KP7" for "(7)"; the name itself where it is short already ("A", "F1").
std::string shortKeyName(std::string_view name);

// The words of one key on one layer in `language`, its label from `caps` (the keyboard layout the
// picture is labelled with); a slot without a key label or a layer outside 0..1 gives words without
// label or kind. What an assignment does keeps the catalogue's key names on every layout.
KeyWords keyWords(const Configuration& configuration, KeyOnLayer key, std::string_view language,
                  const KeyCaps& caps = KeyCaps::builtIn());

// The words of every key the keyboard picture draws, on one layer, in slot order.
std::vector<KeyWords> layerWords(const Configuration& configuration, int layer, std::string_view language,
                                 const KeyCaps& caps = KeyCaps::builtIn());

} // namespace zelvik
