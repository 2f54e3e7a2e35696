/*
 * Builds the list of keyboard layouts and variants that xkeyboard-config describes, and puts their
 * descriptions into Chinese through its gettext catalogue. Loading only notes where the rules list
 * and the catalogue lie. The first lookup parses the list and the first request for a non-English
 * description parses the catalogue; each then clears its path, so that the parsed result serves
 * from there on. These fills happen inside const methods and take no lock, so threads sharing a
 * list must arrange their first calls themselves. Layout names have one written form, "us" or
 * "us(dvorak)", which is parsed and printed here.
 */
#include "keymap/layout_list.h"

#include "model/language.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zelvik {
namespace {

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Since an empty string is no name, "us()" and "(dvorak)" both fail to parse as layout names.
bool isName(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isNameCharacter); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A file that cannot be opened gives an empty string, which both parsers turn into an empty result
// rather than an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The translations of a gettext catalogue (.mo): a header of 32-bit numbers (magic, revision, count,
// the offsets of the tables of originals and of translations), each table a length and an offset
// per string. Either byte order; a catalogue that is cut short or points outside itself gives what
// it holds up to the fault.
std::map<std::string, std::string, std::less<>> catalogueTranslations(std::string_view bytes) {
    std::map<std::string, std::string, std::less<>> translations;
    auto word = [&](size_t at, bool swapped) -> std::optional<std::uint32_t> {
        // The first test must come before the subtraction, which would wrap round for a position
        // past the end.
        if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended
            // into the higher bits of the word.
            const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]));
            w |= swapped ? b << (8 * (3 - i)) : b << (8 * i);
        }
        return w;
    };
    // Read low byte first whatever the machine's own order, so a catalogue written high byte first
    // shows its magic reversed, as 0xde120495, and every later word is then read swapped.
    const std::optional<std::uint32_t> magic = word(0, false);
    if (!magic || (*magic != 0x950412de && *magic != 0xde120495)) return translations;
    const bool swapped = *magic == 0xde120495;
    const auto count = word(8, swapped), originals = word(12, swapped), translated = word(16, swapped);
    if (!count || !originals || !translated) return translations;
    auto string = [&](std::uint32_t table, std::uint32_t index) -> std::optional<std::string_view> {
        // Each table entry takes 8 bytes: with a table at 28, string 2 has its length at 44 and
        // its offset at 48. Widening before the arithmetic keeps a large index from wrapping at 32
        // bits.
        const size_t at = size_t{table} + size_t{index} * 8;
        const auto length = word(at, swapped), offset = word(at + 4, swapped);
        if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset < *length) return std::nullopt;
        return bytes.substr(*offset, *length);
    };
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = string(*originals, i), translation = string(*translated, i);
        // This also bounds a count larger than the file can hold, as the table position soon runs
        // past the end.
        if (!original || !translation) break;
        // An untranslated string is skipped as well, so that describe() falls back to the English
        // text instead of showing nothing.
        if (original->empty() || translation->empty()) continue; // the header
        // A translation with plural forms holds them separated by NUL bytes; only the first is
        // kept.
        translations.emplace(std::string(*original), std::string(translation->substr(0, translation->find('\0'))));
    }
    return translations;
}

// The folders libxkbcommon reads its data from, in its order.
std::vector<std::filesystem::path> dataFolders() {
    std::vector<std::filesystem::path> folders;
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    if (!context) return folders;
    const unsigned int count = xkb_context_num_include_paths(context.get());
    for (unsigned int i = 0; i < count; ++i) {
        if (const char* path = xkb_context_include_path_get(context.get(), i)) folders.emplace_back(path);
    }
    return folders;
}

} // namespace

std::string LayoutName::text() const { return variant.empty() ? layout : layout + "(" + variant + ")"; }

// For "us(dvorak)" the parenthesis is at 2 and the size is 10, so the variant is the 6 characters
// from 3.
std::optional<LayoutName> LayoutName::parse(std::string_view text) {
    text = trimmed(text);
    LayoutName name;
    const size_t open = text.find('(');
    if (open == std::string_view::npos) {
        if (!isName(text)) return std::nullopt;
        name.layout = std::string(text);
        return name;
    }
    // The text holds at least the opening parenthesis here, so back() has a character to read.
    if (text.back() != ')') return std::nullopt;
    const std::string_view layout = text.substr(0, open);
    const std::string_view variant = text.substr(open + 1, text.size() - open - 2);
    // Parentheses are not name characters, so "us(a)(b)" fails here, its variant being "a)(b".
    if (!isName(layout) || !isName(variant)) return std::nullopt;
    name.layout = std::string(layout);
    name.variant = std::string(variant);
    return name;
}

namespace {

// Lines that do not fit the expected form are passed over. A variant counts only if its layout was
// listed before it, because it is filed under that layout's index.
std::vector<LayoutEntry> parseRulesList(std::string_view lst) {
    std::vector<LayoutEntry> layouts;
    enum class Part { Other, Layouts, Variants } part = Part::Other;
    // The variants follow the layouts in the file; each goes after its layout and that layout's
    // variants before it.
    std::vector<std::vector<LayoutEntry>> variants;
    std::map<std::string, size_t, std::less<>> layoutIndex;
    size_t begin = 0;
    while (begin < lst.size()) {
        size_t end = lst.find('\n', begin);
        // A last line without a newline runs to the end of the text; begin then lies beyond it and
        // the loop stops.
        if (end == std::string_view::npos) end = lst.size();
        const std::string_view line = lst.substr(begin, end - begin);
        begin = end + 1;
        if (line.starts_with("!")) {
            const std::string_view heading = trimmed(line.substr(1));
            part = heading == "layout" ? Part::Layouts : heading == "variant" ? Part::Variants : Part::Other;
            continue;
        }
        const std::string_view content = trimmed(line);
        if (part == Part::Other || content.empty()) continue;
        const size_t blank = content.find_first_of(" \t");
        if (blank == std::string_view::npos) continue;
        const std::string_view name = content.substr(0, blank);
        std::string_view description = trimmed(content.substr(blank));
        if (!isName(name) || description.empty()) continue;
        if (part == Part::Layouts) {
            // The first of two entries with the same name wins.
            if (layoutIndex.contains(name)) continue;
            layoutIndex.emplace(std::string(name), layouts.size());
            layouts.push_back({{std::string(name), {}}, std::string(description)});
            continue;
        }
        // "dvorak          us: English (Dvorak)"
        const size_t colon = description.find(": ");
        if (colon == std::string_view::npos) continue;
        // In "us: English (Dvorak)" the part before the colon, "us", is the key, and the rest
        // becomes the description.
        const auto layout = layoutIndex.find(description.substr(0, colon));
        if (layout == layoutIndex.end()) continue;
        description = trimmed(description.substr(colon + 2));
        if (variants.size() < layouts.size()) variants.resize(layouts.size());
        variants[layout->second].push_back({{layout->first, std::string(name)}, std::string(description)});
    }
    // Layouts after the last one with variants have no slot yet; the loop below indexes one for
    // every layout.
    variants.resize(layouts.size());
    std::vector<LayoutEntry> all;
    for (size_t i = 0; i < layouts.size(); ++i) {
        all.push_back(std::move(layouts[i]));
        for (LayoutEntry& variant : variants[i]) all.push_back(std::move(variant));
    }
    return all;
}

} // namespace

// Parses both texts at once and sets neither path, the paths being what makes entries() and
// describe() read files.
LayoutList LayoutList::fromText(std::string_view lst, std::string_view chineseCatalogue) {
    LayoutList list;
    list.entries_ = parseRulesList(lst);
    list.chinese_ = catalogueTranslations(chineseCatalogue);
    return list;
}

// The first folder with a rules list is used alone, without merging later ones. The error code
// makes an unreadable folder count as one without the file instead of throwing.
LayoutList LayoutList::load() {
    for (const std::filesystem::path& folder : dataFolders()) {
        const std::filesystem::path rules = folder / "rules" / "evdev.lst";
        std::error_code error;
        if (!std::filesystem::is_regular_file(rules, error)) continue;
        LayoutList list;
        list.folder_ = folder.string();
        list.rules_ = rules;
        // The catalogue lies in the data's share folder: .../share/X11/xkb -> .../share/locale.
        list.catalogue_ = folder.parent_path().parent_path() / "locale" / "zh_CN" / "LC_MESSAGES" / "xkeyboard-config.mo";
        return list;
    }
    return {};
}

const std::vector<LayoutEntry>& LayoutList::entries() const {
    if (rules_) {
        entries_ = parseRulesList(readFile(*rules_));
        // Clearing the path keeps later calls from refilling the vector, which would invalidate
        // references and the pointers find() gave out.
        rules_.reset();
    }
    return entries_;
}

// The pointer leads into the list's own entries, so it must not outlive them.
const LayoutEntry* LayoutList::find(const LayoutName& name) const {
    const std::vector<LayoutEntry>& all = entries();
    const auto it = std::find_if(all.begin(), all.end(), [&](const LayoutEntry& e) { return e.name == name; });
    return it == all.end() ? nullptr : &*it;
}

std::string LayoutList::describe(std::string_view english, std::string_view language) const {
    // Any language but English gets the Chinese text, the one catalogue held.
    if (language != kLanguageEnglish) {
        if (catalogue_) {
            chinese_ = catalogueTranslations(readFile(*catalogue_));
            // Cleared even when the file was missing or empty, so it is not tried again and the
            // English text is returned.
            catalogue_.reset();
        }
        if (const auto it = chinese_.find(english); it != chinese_.end()) return it->second;
    }
    return std::string(english);
}

} // namespace zelvik
