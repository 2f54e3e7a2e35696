// The configuration as JSON, the form scripts read and write (`zelvikctl export` and `import`;
// docs/configuration.schema.json describes it, docs/configuration.example.json shows it).
//
// The form holds everything a settings file holds, the lists' views too, so that a file the program wrote goes
// .pro -> JSON -> .pro byte for byte:
//   { "format": "zelvik-configuration", "version": 1,
//     "keys": [ { "label", "slot", "layer" 1|2, "kind", "light", "code", "codeName", "sequence" } x 216 ],
//     "backlight": [ { "area" 1..3, "red", "green", "blue" } x 3 ],
//     "predefined": { "combinations", "macros", "emulations" } }
// A list is { "items", "loopCount", "automaticInterval", "delay", "view": { "size", "start",
// "cursor" } }; an item is its text, or { "text", "list" } when its own list is not the empty one a
// new item gets. Kinds and lights are names ("single", "redGreen"); a value a damaged file gave
// that names none stays a number. "codeName" (for the kinds that send a code) and "label" are for
// reading: export writes them, and import checks them against "code" and "slot" (either may stand
// alone).
//
// Import is strict where the settings reader is lenient: any fault (syntax, a duplicate member, an
// unknown member, kind, light or key, a wrong type, a number that is not an integer or lies beyond
// the 32-bit field the settings file gives it, a key or area given twice) refuses the whole text,
// named by its JSON path. It does not refuse what the keyboard cannot hold (a loop count over 255,
// a colour over 255): a settings file may hold those, and export writes them; writing such keys to
// the keyboard is refused as for any settings file.
#pragma once

#include "model/configuration.h"
#include "model/configuration_views.h"
#include "model/language.h"

#include <string>
#include <string_view>

namespace zelvik {

inline constexpr std::string_view kJsonFormatName = "zelvik-configuration";
inline constexpr int kJsonFormatVersion = 1;

// The configuration with its lists' views as JSON text, indented by two spaces, ending with a line
// feed.
std::string configurationToJson(const Configuration& configuration, const ConfigurationViews& views);

struct JsonImportResult {
    std::string path;       // where the fault is, as a JSON path ("$.keys[3].kind"); "$" for the whole
    TextByLanguage problem; // what is wrong there, in both languages; empty when the text was taken

    bool ok() const { return problem.english.empty(); }
    // "PATH: PROBLEM" in `language`, or empty when ok.
    std::string message(std::string_view language = kLanguageEnglish) const;
};

// Reads `text` into `configuration` and its `views`, which are replaced whole; what the text does
// not give (keys not listed, views) is as Configuration::resetToDefaults and ConfigurationViews'
// defaults have it. On any fault the configuration and views are unchanged.
JsonImportResult configurationFromJson(std::string_view text, Configuration& configuration, ConfigurationViews& views);

} // namespace zelvik
