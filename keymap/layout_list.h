// The keyboard layouts the system knows: xkeyboard-config's list of layouts and their variants (its
// rules file rules/evdev.lst), each with its descriptive name ("German", "English (Dvorak)"), in
// Chinese from xkeyboard-config's own catalogue where it has one. The list is data of the system,
// found where libxkbcommon finds its data (XKB_CONFIG_ROOT, else the system's folder); no list of our
// own stands in for it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

// A layout as xkb names it: "de", or with a variant "us(dvorak)".
struct LayoutName {
    std::string layout;
    std::string variant; // empty: the layout's first (default) variant

    // "us(dvorak)", "de".
    std::string text() const;
    // The name in a text ("de", "us(dvorak)", blanks around it ignored); nothing when the text is
    // no layout name (empty, other characters than letters, digits, '_' and '-', an unclosed
    // parenthesis). Says nothing of whether the layout exists.
    static std::optional<LayoutName> parse(std::string_view text);
    friend bool operator==(const LayoutName&, const LayoutName&) = default;
};

struct LayoutEntry {
    LayoutName name;
    std::string description; // English, as xkeyboard-config words it
};

class LayoutList {
public:
    // An empty list: no layout data.
    LayoutList() = default;

    // The list of the first folder of libxkbcommon's data path that holds rules/evdev.lst (the
    // user's own folders, then XKB_CONFIG_ROOT or the system's), with the Chinese descriptions of
    // the catalogue installed beside that data (share/locale/zh_CN/LC_MESSAGES/xkeyboard-config.mo).
    // An empty list when no folder holds one: the machine has no layout data. The files are read
    // when the list is first asked (a start that labels the keys as the X server's keymap reads
    // none), the catalogue when a Chinese description is; from one thread at a time.
    static LayoutList load();
    // A list from the text of a rules list and a catalogue's bytes (tests).
    static LayoutList fromText(std::string_view lst, std::string_view chineseCatalogue = {});

    bool empty() const { return entries().empty(); }
    // Every layout, each followed by its variants, in the file's order (English (US) first).
    const std::vector<LayoutEntry>& entries() const;
    // The entry of a layout or variant; nullptr when the list does not have it.
    const LayoutEntry* find(const LayoutName& name) const;
    // A description in the language: Chinese where the catalogue translates it, else the English.
    std::string describe(std::string_view english, std::string_view language) const;
    // The folder whose rules the list came from; empty for a list from text or no list.
    const std::string& dataFolder() const { return folder_; }

private:
    mutable std::vector<LayoutEntry> entries_;
    mutable std::map<std::string, std::string, std::less<>> chinese_;
    std::string folder_;
    // The files not read yet.
    mutable std::optional<std::filesystem::path> rules_;
    mutable std::optional<std::filesystem::path> catalogue_;
};

} // namespace zelvik
