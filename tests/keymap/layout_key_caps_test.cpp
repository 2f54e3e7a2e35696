// The key caps of keyboard layouts through libxkbcommon on the machine's own layout data, the list
// of layouts with its descriptions, and where the session's layout is found.
#include "keymap/layout_key_caps.h"
#include "model/language.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for a scope (unset: nullptr), as it was afterwards.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // literals. The value needs no such care, as setenv copies it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change below, since setenv and unsetenv may invalidate the text getenv
        // points to. A variable that was not set leaves old_ empty, which the destructor tells
        // apart from one set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A new folder of its own for one test, deleted with everything in it at the end of the scope.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zelvik-keymap-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so pattern is the real folder name only
        // after the call. If it fails, path_ stays empty.
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempFolder() {
        // The overload with an error code reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the caller gets its path.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }

private:
    fs::path path_;
};

// Loaded at the first call and then shared by the tests. That call must not happen while
// XKB_CONFIG_ROOT points at an empty folder, or the list would stay empty for the whole run and
// the tests that need layout data would skip.
const LayoutList& systemList() {
    static const LayoutList list = LayoutList::load();
    return list;
}

// The cap of every key that shows the layout at work: letters that move, a key whose shifted symbol
// is no capital, dead keys, punctuation; and the role and keypad keys, which keep the program's own
// label on every layout. Slots: 14 grave, 15 1, 16 2, 25 minus, 26 equal, 29 Q, 30 W, 34 Y, 39 [,
// 41 backslash, 43 A, 44 S, 52 semicolon, 53 apostrophe, 56 Z, 62 M, 63 comma, 65 slash.
struct CapCase {
    const char* layout;
    KeySlot slot;
    // German slot 52 is just "Ö", as its shifted symbol is the capital, while slot 25 is "ß ?"
    // because there Shift gives another symbol.
    const char* cap; // KeyCap::text(): plain, then shifted where it is no capital
    bool deadPlain = false;
};

constexpr CapCase kCaps[] = {
    {"us", 14, "` ~"},          {"us", 15, "1 !"},         {"us", 29, "Q"},           {"us", 34, "Y"},
    {"us", 52, "; :"},          {"us", 56, "Z"},           {"us", 63, ", <"},         {"us", 65, "/ ?"},
    // German: Z and Y exchanged, umlauts where US has punctuation, dead accents.
    {"de", 34, "Z"},            {"de", 56, "Y"},           {"de", 52, "Ö"},           {"de", 53, "Ä"},
    {"de", 39, "Ü"},            {"de", 25, "ß ?"},         {"de", 16, "2 \""},        {"de", 63, ", ;"},
    {"de", 14, "^ °", true},    {"de", 26, "´ `", true},   {"de", 41, "# '"},
    // French (AZERTY): digits shifted, accented letters plain, a dead circumflex and diaeresis.
    {"fr", 29, "A"},            {"fr", 30, "Z"},           {"fr", 43, "Q"},           {"fr", 52, "M"},
    {"fr", 56, "W"},            {"fr", 15, "& 1"},         {"fr", 16, "é 2"},         {"fr", 62, ", ?"},
    {"fr", 39, "^ ¨", true},
    // Dvorak: a variant.
    {"us(dvorak)", 29, "' \""}, {"us(dvorak)", 30, ", <"}, {"us(dvorak)", 44, "O"},   {"us(dvorak)", 52, "S"},
    {"us(dvorak)", 56, "; :"},  {"us(dvorak)", 25, "[ {"}, {"us(dvorak)", 43, "A"},
};

TEST(LayoutKeyCaps, EachKeyShowsWhatItTypesOnTheLayout) {
    if (systemList().empty()) GTEST_SKIP() << "no layout data (xkb-data) on this machine";
    for (const CapCase& c : kCaps) {
        // The result of parse is used without a check, so each layout in kCaps must be a
        // well-formed name.
        const LayoutCaps got = capsOfLayout(*LayoutName::parse(c.layout), systemList());
        // Stops at the first layout that fails to load: the comparisons below would otherwise run
        // on caps that are not that layout's.
        ASSERT_EQ(got.problem, LayoutCaps::Problem::None) << c.layout;
        EXPECT_EQ(got.caps.text(c.slot), c.cap) << c.layout << " slot " << c.slot;
        EXPECT_EQ(got.caps[c.slot].deadPlain, c.deadPlain) << c.layout << " slot " << c.slot;
    }
}

TEST(LayoutKeyCaps, RoleAndKeypadKeysKeepTheProgramsLabels) {
    if (systemList().empty()) GTEST_SKIP() << "no layout data (xkb-data) on this machine";
    for (const char* layout : {"us", "de", "fr", "us(dvorak)"}) {
        const LayoutCaps got = capsOfLayout(*LayoutName::parse(layout), systemList());
        int following = 0;
        // Slots count from 1, so slotCount itself is still a valid slot.
        for (KeySlot slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            if (KeyCaps::followsLayout(slot)) {
                ++following;
                EXPECT_FALSE(got.caps[slot].plain.empty()) << layout << " slot " << slot;
            } else {
                // Compares the whole cap, not only its text, so a dead-key mark on such a key
                // would fail as well.
                EXPECT_EQ(got.caps[slot], KeyCaps::builtIn()[slot]) << layout << " slot " << slot;
            }
        }
        // The count guards followsLayout itself: if it were false for every slot, the loop above
        // would pass without looking at a single layout cap.
        EXPECT_EQ(following, 47) << layout; // the character keys of the main block
    }
    EXPECT_EQ(KeyCaps::builtIn().text(70), "Space");
    EXPECT_EQ(KeyCaps::builtIn().text(108), "KPEnter");
    EXPECT_EQ(KeyCaps::builtIn().text(55), "Shift");
}

TEST(LayoutKeyCaps, TheBridgeIsTheCapturesKeyCode) {
    const struct {
        KeySlot slot;
        std::optional<int> evdev;
    } cases[] = {{14, KEY_GRAVE}, {29, KEY_Q}, {52, KEY_SEMICOLON}, {63, KEY_COMMA}, {1, KEY_ESC},
                 {108, KEY_KPENTER}, {54, KEY_ENTER}, {74, KEY_RIGHTCTRL}, {88, std::nullopt}, {0, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(evdevCodeOfSlot(c.slot), c.evdev) << "slot " << c.slot;
    // A slot may lack a key code, as 88 does in the table, but then its cap must not be one that
    // follows the layout.
    for (KeySlot slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        if (KeyCaps::followsLayout(slot)) {
            EXPECT_TRUE(evdevCodeOfSlot(slot).has_value()) << "slot " << slot;
        }
    }
}

TEST(LayoutKeyCaps, UnknownNamesAndMissingDataKeepTheProgramsCaps) {
    if (!systemList().empty()) {
        const LayoutCaps unknown = capsOfLayout({"xx", ""}, systemList());
        EXPECT_EQ(unknown.problem, LayoutCaps::Problem::UnknownLayout);
        EXPECT_EQ(unknown.caps, KeyCaps::builtIn());
        // A known layout with an unknown variant is a problem too; it does not quietly become
        // plain German.
        EXPECT_EQ(capsOfLayout({"de", "nosuchvariant"}, systemList()).problem, LayoutCaps::Problem::UnknownLayout);
        // Text that LayoutName::parse rejects ends in the same problem as a well-formed name the
        // list lacks.
        EXPECT_EQ(capsOfChoice("de(", systemList()).problem, LayoutCaps::Problem::UnknownLayout);
    }
    // A machine without layout data: an empty data folder.
    TempFolder empty;
    // Declared after the folder, so it is destroyed first: the variable is restored before the
    // folder it names is deleted. It must also stand before the load below, which is to find the
    // empty folder.
    const ScopedEnv root("XKB_CONFIG_ROOT", empty.path().c_str());
    const LayoutList none = LayoutList::load();
    EXPECT_TRUE(none.empty());
    // Missing data is reported ahead of an unknown name: "xx" gives NoLayoutData here, not
    // UnknownLayout, and even "us" falls back to the built-in caps.
    for (const char* choice : {"de", "us", "xx"}) {
        const LayoutCaps got = capsOfChoice(choice, none);
        EXPECT_EQ(got.problem, LayoutCaps::Problem::NoLayoutData) << choice;
        EXPECT_EQ(got.caps, KeyCaps::builtIn()) << choice;
    }
    const LayoutCaps session = capsOfSession(none, {.askX11 = false, .systemFiles = {}});
    EXPECT_EQ(session.problem, LayoutCaps::Problem::NoLayoutData);
    EXPECT_EQ(session.caps, KeyCaps::builtIn());
}

TEST(LayoutName, ParsesALayoutAndItsVariant) {
    // Blanks around a name are dropped, but a blank or semicolon inside it, empty or nested
    // brackets, an unclosed bracket or a missing layout make the whole text invalid.
    const struct {
        const char* text;
        std::optional<LayoutName> name;
    } cases[] = {
        {"de", LayoutName{"de", ""}}, {"us(dvorak)", LayoutName{"us", "dvorak"}}, {"  fr ", LayoutName{"fr", ""}},
        {"de(nodeadkeys)", LayoutName{"de", "nodeadkeys"}}, {"", std::nullopt}, {"us(", std::nullopt},
        {"us()", std::nullopt}, {"(dvorak)", std::nullopt}, {"d e", std::nullopt}, {"de;rm -rf", std::nullopt},
        {"us(dvorak", std::nullopt}, {"us(a(b))", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutName::parse(c.text), c.name) << c.text;
        if (c.name) {
            EXPECT_EQ(c.name->text(), LayoutName::parse(c.text)->text());
        }
    }
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((LayoutName{"us", "dvorak"}.text()), "us(dvorak)");
}

// A gettext catalogue of the given translations, little-endian, as msgfmt writes one.
std::string catalogue(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string bytes;
    // Appends one 32-bit number, lowest byte first, whatever the byte order of the machine.
    auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((w >> (8 * i)) & 0xFF);
    };
    const auto n = static_cast<std::uint32_t>(pairs.size());
    // The header is seven words, 28 bytes, and each table has 8 bytes per string, a length and an
    // offset. With two pairs the tables start at 28 and 44 and the strings at 60.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    // The first pass writes the table of originals, the second that of translations. The strings
    // are gathered apart in the same order, so the offsets in at hold once they are appended
    // behind both tables.
    for (bool translated : {false, true}) {
        for (const auto& [original, translation] : pairs) {
            const std::string& s = translated ? translation : original;
            word(static_cast<std::uint32_t>(s.size()));
            word(at);
            strings += s + '\0';
            // The stored length leaves out the closing zero byte, but the offset must step over
            // it: "German" has length 6 and moves at by 7.
            at += static_cast<std::uint32_t>(s.size() + 1);
        }
    }
    return bytes + strings;
}

constexpr char kRulesList[] =
    "! model\n"
    "  pc105           Generic 105-key PC\n"
    "\n"
    "! layout\n"
    "  us              English (US)\n"
    "  de              German\n"
    "\n"
    "! variant\n"
    "  dvorak          us: English (Dvorak)\n"
    "  nodeadkeys      de: German (no dead keys)\n"
    "  broken          xx: Belongs to no layout\n"
    "  intl            us: English (US, intl., with dead keys)\n"
    "\n"
    "! option\n"
    "  grp             Switching to another layout\n";

TEST(LayoutList, ReadsLayoutsThenTheirVariantsWithChineseNames) {
    const LayoutList list = LayoutList::fromText(kRulesList, catalogue({{"", "header"}, {"German", "德语"}}));
    std::vector<std::string> names;
    for (const LayoutEntry& e : list.entries()) names.push_back(e.name.text());
    // Variants stand behind their own layout, in file order: us(intl) comes before de although the
    // text lists it after nodeadkeys. The variant of the unlisted layout xx is dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"us", "us(dvorak)", "us(intl)", "de", "de(nodeadkeys)"}));
    ASSERT_NE(list.find({"de", "nodeadkeys"}), nullptr);
    // The "de: " in front of the description only names the layout and is not part of the result.
    EXPECT_EQ(list.find({"de", "nodeadkeys"})->description, "German (no dead keys)");
    EXPECT_EQ(list.find({"pc105", ""}), nullptr);
    EXPECT_EQ(list.find({"xx", "broken"}), nullptr);
    EXPECT_EQ(list.describe("German", kLanguageChinese), "德语");
    EXPECT_EQ(list.describe("German", kLanguageEnglish), "German");
    EXPECT_EQ(list.describe("English (US)", kLanguageChinese), "English (US)"); // not translated

    // A catalogue cut short or pointing outside itself gives what it holds up to the fault.
    const std::string whole = catalogue({{"German", "德语"}, {"French", "法语"}});
    // Tries every cut, from no bytes to one byte short. The entries come from the rules text
    // alone, so all five must survive whatever is left of the catalogue.
    for (size_t length = 0; length < whole.size(); ++length) {
        const LayoutList cut = LayoutList::fromText(kRulesList, whole.substr(0, length));
        EXPECT_EQ(cut.entries().size(), 5u);
    }
    EXPECT_TRUE(LayoutList::fromText("").empty());
}

TEST(LayoutList, TheSystemsListHasItsLayoutsInBothLanguages) {
    if (systemList().empty()) GTEST_SKIP() << "no layout data (xkb-data) on this machine";
    ASSERT_NE(systemList().find({"de", ""}), nullptr);
    EXPECT_EQ(systemList().find({"de", ""})->description, "German");
    ASSERT_NE(systemList().find({"us", "dvorak"}), nullptr);
    EXPECT_EQ(systemList().entries().front().name.text(), "us");
    // xkeyboard-config's own Chinese catalogue, where the system has it.
    if (fs::exists(fs::path(systemList().dataFolder()).parent_path().parent_path() / "locale/zh_CN/LC_MESSAGES/xkeyboard-config.mo")) {
        // From a data folder such as /usr/share/X11/xkb, the two parent steps above lead to
        // /usr/share, where the locale folder lies.
        EXPECT_EQ(systemList().describe("German", kLanguageChinese), "德语");
    }
}

TEST(SessionLayout, TheEnvironmentThenTheSystemsFilesThenUs) {
    TempFolder folder;
    // Layouts and variants are lists matched by position: "fr,us" with "oss," gives fr its variant
    // oss, and only this first pair is expected below.
    const fs::path debian = folder.write("keyboard", "# comment\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"fr,us\"\nXKBVARIANT=\"oss,\"\n");
    const fs::path xorg = folder.write("00-keyboard.conf", "Section \"InputClass\"\n"
                                                           "        Option \"XkbLayout\" \"de\"\n"
                                                           "        Option \"XkbVariant\" \"nodeadkeys\"\n"
                                                           "EndSection\n");
    // A console keymap is not an XKB layout, so this file counts as naming none.
    const fs::path none = folder.write("vconsole.conf", "KEYMAP=de\n");
    // Both variables are unset first, because the environment comes before the files and the
    // tester's own settings would decide the results.
    const ScopedEnv noLayout("XKB_DEFAULT_LAYOUT", nullptr);
    const ScopedEnv noVariant("XKB_DEFAULT_VARIANT", nullptr);
    // The missing file is passed over and the first file that names a layout wins; the next check
    // swaps the two files and gets the other answer.
    EXPECT_EQ(configuredLayout({.askX11 = false, .systemFiles = {folder.path() / "missing", debian, xorg}}),
              (LayoutName{"fr", "oss"}));
    EXPECT_EQ(configuredLayout({.askX11 = false, .systemFiles = {none, xorg, debian}}), (LayoutName{"de", "nodeadkeys"}));
    EXPECT_EQ(configuredLayout({.askX11 = false, .systemFiles = {none}}), std::nullopt);
    {
        // These last only for the inner block. Their end leaves the variables unset again, which
        // the file lookups further down rely on.
        const ScopedEnv layout("XKB_DEFAULT_LAYOUT", "us,de");
        const ScopedEnv variant("XKB_DEFAULT_VARIANT", "dvorak");
        EXPECT_EQ(configuredLayout({.askX11 = false, .systemFiles = {debian}}), (LayoutName{"us", "dvorak"}));
    }
    if (systemList().empty()) return;
    // The caps follow: the system's French, else US (also for a configured name the list lacks).
    const SessionLookup french{.askX11 = false, .systemFiles = {debian}};
    EXPECT_EQ(capsOfSession(systemList(), french).caps.text(29), "A");
    // An empty choice means the session's layout, so it gives the same caps as capsOfSession.
    EXPECT_EQ(capsOfChoice("", systemList(), french).caps.text(29), "A");
    EXPECT_EQ(capsOfSession(systemList(), {.askX11 = false, .systemFiles = {none}}).caps.text(14), "` ~");
    const fs::path unknown = folder.write("unknown", "XKBLAYOUT=xx\n");
    const LayoutCaps fallback = capsOfSession(systemList(), {.askX11 = false, .systemFiles = {unknown}});
    // Falling back to US is no problem for a session, whereas an unknown name given to
    // capsOfLayout directly reports UnknownLayout.
    EXPECT_EQ(fallback.problem, LayoutCaps::Problem::None);
    EXPECT_EQ(fallback.caps.text(14), "` ~");
}

} // namespace
} // namespace zelvik
