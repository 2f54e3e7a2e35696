// The settings file (".pro"): one whole configuration of the keyboard as an XML document. It holds
// the three predefined lists, the three backlight area colours, and for every key slot on both
// layers its light colour, assignment kind, hardware code and sequence; and, beside the
// configuration, the view of every list in it (ConfigurationViews).
//
// Bytes: UTF-8 without byte order mark, the declaration line
// <?xml version="1.0" encoding="UTF-8"?>, every line ended by CR LF, no indentation. The root
// "Zelvik" holds, in this order, "PredefinedCombo", "PredefinedMacro", "PredefinedEmu" (each one
// "List"), "BackgroundLightSettings" (three "AREA" ID Red Green Blue) and "CurrentSettings" (216
// "KEY" ID Level Light Mode HWCode, slots 1..108 each with Level 0 then 1, each holding
// "ComboKey" with one "List"). A "List" has SizeOfView ViewStartAt CursorPos (its view) Cycles
// IsAutoInterval Delay and one "x" (ID, t1 = the item text) per item, each holding its child
// "List". Numbers are decimal ("%d"); attribute values escape & < > " '.
//
// Reading is lenient: each section is found among the root's children wherever it stands, so a
// section that is missing or out of order costs no other section (a section given twice is read
// from its first); AREA, KEY and x elements may come in any order and are placed by their
// numbers (the later of two with the same number wins), unknown elements and attributes are
// ignored, a missing attribute reads as 0, a number is read as optional white space, an optional
// sign and the digits up to the first other character (saturating at the int32 limits). The
// result names the sections that were missing or repeated, so that the user can be told.
//
// Safety of the user's data:
//  - Opening replaces the whole configuration and its views: what the file does not supply takes
//    the state Configuration::resetToDefaults and ConfigurationViews' defaults give (lists it does
//    not supply keep the view size those give them; an item's child list the file does not supply
//    takes its parent's view size). Views are kept as read, whatever they are.
//    Nothing is merged with what the configuration held before.
//  - A file that cannot be read, whose root element is not "Zelvik", or whose root holds none of
//    the sections, changes nothing.
//  - AREA numbers outside 0..3, KEY numbers outside 0..108 or Level outside 0..1, and item
//    numbers below 0 or from kMaxItemNumber on are skipped. The empty items that fill gaps between
//    item numbers are limited to kMaxGapItemsPerFile per file (an "x" that would need more is
//    skipped), and lists nested deeper than kMaxListDepth are read as empty, so that no file can
//    exhaust memory or the stack: every other item costs the file at least one element.
//  - Saving writes a temporary file in the same folder, flushes it and renames it over the
//    target: on failure the old file is intact.
#pragma once

#include "base/atomic_file.h"
#include "model/configuration.h"
#include "model/configuration_views.h"
#include "model/language.h"
#include "xml/xml_document.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

inline constexpr int32_t kMaxItemNumber = 100'000;     // item IDs 0..99,999
inline constexpr int32_t kMaxGapItemsPerFile = 200'000; // all lists of one file together
inline constexpr int kMaxListDepth = 32;               // a key's sequence or predefined list is depth 1

// The sections of the root, in the order the writer writes them.
enum class SettingsSection { PredefinedCombos, PredefinedMacros, PredefinedEmulations, Backlight, Keys };
inline constexpr int kSettingsSectionCount = 5;

// The element of a section: "PredefinedCombo", "PredefinedMacro", "PredefinedEmu",
// "BackgroundLightSettings", "CurrentSettings".
std::string_view settingsSectionElement(SettingsSection section);

enum class SettingsFileStatus {
    Ok,
    CannotRead,      // the file could not be opened or read; the configuration is unchanged
    NotSettingsFile, // the file has no root element "Zelvik"; the configuration is unchanged
    NoSections,      // the root "Zelvik" holds none of the sections; the configuration is unchanged
    CannotWrite,     // the file could not be written; an existing file is unchanged
};

struct SettingsFileResult {
    SettingsFileStatus status = SettingsFileStatus::Ok;
    TextByLanguage reason; // one line in each language saying why, with the system's reason; empty when Ok
    // After reading: the sections the file lacks (all of them with NoSections), and those it holds
    // more than once, in file order. A file the writer wrote has neither.
    std::vector<SettingsSection> missing;
    std::vector<SettingsSection> repeated;

    bool ok() const { return status == SettingsFileStatus::Ok; }
};

// What the user is told about a result's sections, in `language`: for NoSections that the file
// holds none of the parts this program reads and which it lacks (shown after the "could not
// open" of the window, or after the file's name); for an Ok result that lacks or repeats sections,
// which ones and what became of them (a line for each, joined by "\n"). Empty when there is
// nothing to tell.
std::string describeSettingsSections(const SettingsFileResult& result, std::string_view language);

// Saves `configuration` (predefined lists, key tables, area colours) with its lists' `views` to
// `path`. Ok, or CannotWrite with the reason. `write` replaces the system's write() (tests simulate
// a full disk with it); nullptr uses the system's.
SettingsFileResult writeSettingsFile(const Configuration& configuration, const ConfigurationViews& views,
                                     const std::filesystem::path& path, WriteFunction write = nullptr);

// Opens `path` and replaces `configuration` and `views` by the file's. Ok (also for a damaged file,
// read as far as the rules above find anything, with the sections it lacks or repeats), CannotRead,
// NotSettingsFile or NoSections with the reason; then the configuration and views are unchanged.
SettingsFileResult readSettingsFile(Configuration& configuration, ConfigurationViews& views,
                                    const std::filesystem::path& path);

// The two halves on a document, for callers that hold the bytes already (tests, fuzzing,
// benchmarks). buildSettingsDocument replaces the document's contents.
void buildSettingsDocument(const Configuration& configuration, const ConfigurationViews& views, XmlDocument& document);
SettingsFileResult readSettingsDocument(Configuration& configuration, ConfigurationViews& views, XmlDocument& document);

} // namespace zelvik
