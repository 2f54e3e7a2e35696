#include "keymap/layout_key_caps.h"

#include "hwi/linux/virtual_key_map.h"
#include "model/function_catalogue.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace zelvik {
namespace {

constexpr xkb_keycode_t kXkbKeycodeOffset = 8; // an xkb key code is the Linux key code + 8

using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
using State = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;

// A context that reads the data but not the environment's default names (a named layout is
// compiled as named), and keeps libxkbcommon's own complaints off the terminal: the caller says
// once what went wrong.
Context newContext() {
    Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    if (context) xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    return context;
}

// What a dead key's accent looks like on its own: the spacing form where Unicode has one, else the
// combining mark on a dotted circle.
struct DeadAccent {
    xkb_keysym_t keysym;
    const char* text;
};
constexpr DeadAccent kDeadAccents[] = {
    {XKB_KEY_dead_grave, "`"},           {XKB_KEY_dead_acute, "\u00B4"},        {XKB_KEY_dead_circumflex, "^"},
    {XKB_KEY_dead_tilde, "~"},           {XKB_KEY_dead_macron, "\u00AF"},       {XKB_KEY_dead_breve, "\u02D8"},
    {XKB_KEY_dead_abovedot, "\u02D9"},   {XKB_KEY_dead_diaeresis, "\u00A8"},    {XKB_KEY_dead_abovering, "\u02DA"},
    {XKB_KEY_dead_doubleacute, "\u02DD"}, {XKB_KEY_dead_caron, "\u02C7"},       {XKB_KEY_dead_cedilla, "\u00B8"},
    {XKB_KEY_dead_ogonek, "\u02DB"},     {XKB_KEY_dead_iota, "\u037A"},         {XKB_KEY_dead_voiced_sound, "\u309B"},
    {XKB_KEY_dead_semivoiced_sound, "\u309C"}, {XKB_KEY_dead_belowdot, "\u25CC\u0323"},
    {XKB_KEY_dead_hook, "\u25CC\u0309"}, {XKB_KEY_dead_horn, "\u25CC\u031B"},   {XKB_KEY_dead_stroke, "/"},
    {XKB_KEY_dead_abovecomma, "\u25CC\u0313"}, {XKB_KEY_dead_abovereversedcomma, "\u25CC\u0314"},
    {XKB_KEY_dead_doublegrave, "\u25CC\u030F"}, {XKB_KEY_dead_belowring, "\u25CC\u0325"},
    {XKB_KEY_dead_belowmacron, "\u02CD"}, {XKB_KEY_dead_belowcircumflex, "\u25CC\u032D"},
    {XKB_KEY_dead_belowtilde, "\u25CC\u0330"}, {XKB_KEY_dead_belowbreve, "\u25CC\u032E"},
    {XKB_KEY_dead_belowdiaeresis, "\u25CC\u0324"}, {XKB_KEY_dead_invertedbreve, "\u25CC\u0311"},
    {XKB_KEY_dead_belowcomma, "\u25CC\u0326"}, {XKB_KEY_dead_currency, "\u00A4"},
    {XKB_KEY_dead_lowline, "_"},         {XKB_KEY_dead_greek, "\u00B5"},
};

bool isDead(xkb_keysym_t keysym) { return keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay; }

std::string deadAccent(xkb_keysym_t keysym) {
    for (const DeadAccent& accent : kDeadAccents) {
        if (accent.keysym == keysym) return accent.text;
    }
    return "\u25CC"; // an accent without a form of its own
}

// What a key types in a state of the modifiers: its text, or a dead key's accent; empty for a key
// that types nothing visible (a control character, a modifier, nothing).
struct Typed {
    std::string text;
    bool dead = false;
};

Typed typedBy(xkb_state* state, xkb_keycode_t keycode) {
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state, keycode);
    if (isDead(keysym)) return {deadAccent(keysym), true};
    std::array<char, 64> buffer{};
    const int length = xkb_state_key_get_utf8(state, keycode, buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return {};
    std::string text(buffer.data(), static_cast<size_t>(length));
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return {}; // Tab, Enter, Escape, Delete
    }
    return {std::move(text), false};
}

// The caps of a keymap's layout (group) `layout`.
KeyCaps capsOfKeymap(xkb_keymap* keymap, xkb_layout_index_t layout) {
    KeyCaps caps;
    const State state(xkb_state_new(keymap), &xkb_state_unref);
    if (!state) return caps;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    const xkb_mod_index_t capsIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CAPS);
    const xkb_mod_mask_t shift = shiftIndex == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << shiftIndex;
    const xkb_mod_mask_t capsLock = capsIndex == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << capsIndex;
    auto typed = [&](xkb_keycode_t keycode, xkb_mod_mask_t depressed, xkb_mod_mask_t locked) {
        xkb_state_update_mask(state.get(), depressed, 0, locked, 0, 0, layout);
        return typedBy(state.get(), keycode);
    };
    for (KeySlot slot = 1; slot <= KeyLayout::slotCount; ++slot) {
        if (!KeyCaps::followsLayout(slot)) continue;
        const std::optional<int> evdev = evdevCodeOfSlot(slot);
        if (!evdev) continue;
        const xkb_keycode_t keycode = static_cast<xkb_keycode_t>(*evdev) + kXkbKeycodeOffset;
        const Typed plain = typed(keycode, 0, 0);
        const Typed shifted = typed(keycode, shift, 0);
        const Typed locked = typed(keycode, 0, capsLock);
        KeyCap cap;
        if (!plain.dead && !plain.text.empty() && locked.text != plain.text && locked.text == shifted.text) {
            // A letter: its cap shows the capital alone, as printed caps do.
            cap.plain = shifted.text;
        } else {
            cap.plain = plain.text;
            cap.deadPlain = plain.dead;
            if (shifted.text != plain.text || shifted.dead != plain.dead) {
                cap.shifted = shifted.text;
                cap.deadShifted = shifted.dead;
            }
        }
        caps.set(slot, std::move(cap));
    }
    return caps;
}

// The first entry of a comma-separated list ("de,us" -> "de"; ",x" -> "").
std::string firstOf(std::string_view list) { return std::string(list.substr(0, list.find(','))); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view unquoted(std::string_view s) {
    s = trimmed(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

// A system file's layout: shell assignments (XKBLAYOUT="de") or an X server's option lines
// (Option "XkbLayout" "de").
std::optional<LayoutName> layoutOfFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::string layout;
    std::string variant;
    for (std::string line; std::getline(file, line);) {
        std::string_view text = trimmed(line);
        if (text.starts_with("#")) continue;
        if (text.starts_with("XKBLAYOUT=")) layout = firstOf(unquoted(text.substr(10)));
        if (text.starts_with("XKBVARIANT=")) variant = firstOf(unquoted(text.substr(11)));
        if (text.starts_with("Option")) {
            text = trimmed(text.substr(6));
            for (const auto& [option, into] : {std::pair{"\"XkbLayout\"", &layout}, std::pair{"\"XkbVariant\"", &variant}}) {
                if (text.starts_with(option)) *into = firstOf(unquoted(text.substr(std::string_view(option).size())));
            }
        }
    }
    if (layout.empty()) return std::nullopt;
    return LayoutName::parse(variant.empty() ? layout : layout + "(" + variant + ")");
}

// The X server's keymap (its first group) and the group's name, when DISPLAY names a server with the
// keyboard extension.
std::optional<LayoutCaps> capsOfX11() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return std::nullopt;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                   &xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()) != 0) return std::nullopt;
    if (xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0)
        return std::nullopt;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0) return std::nullopt;
    const Context context = newContext();
    if (!context) return std::nullopt;
    const Keymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device, XKB_KEYMAP_COMPILE_NO_FLAGS),
                        &xkb_keymap_unref);
    if (!keymap || xkb_keymap_num_layouts(keymap.get()) == 0) return std::nullopt;
    LayoutCaps result;
    result.caps = capsOfKeymap(keymap.get(), 0);
    if (const char* name = xkb_keymap_layout_get_name(keymap.get(), 0)) result.description = name;
    return result;
}

} // namespace

std::optional<int> evdevCodeOfSlot(KeySlot slot) {
    const int hardware = KeyLayout::hardwareCode(slot);
    if (hardware <= 0 || hardware >= kCatalogueSize) return std::nullopt;
    const int32_t index = functionCatalogue().vkByHwCode[static_cast<size_t>(hardware)];
    if (index <= 0 || (index > 0xFF && index != kVkKeypadEnter)) return std::nullopt;
    // The catalogue gives the keypad's Enter an index of its own; capture knows it as Enter, extended.
    const VirtualKey key = index == kVkKeypadEnter ? VirtualKey{0x0D, true} : VirtualKey{static_cast<std::uint8_t>(index), false};
    std::optional<int> found;
    for (const EvdevKeyMapping& m : evdevKeyTable()) {
        if (m.key.code != key.code) continue;
        if (m.key.extended == key.extended) return m.evdevCode;
        if (!found) found = m.evdevCode; // a key the system reports extended (Num Lock, the Windows keys)
    }
    return found;
}

LayoutCaps capsOfLayout(const LayoutName& name, const LayoutList& list) {
    LayoutCaps result;
    if (list.empty()) {
        result.description = name.text();
        result.problem = LayoutCaps::Problem::NoLayoutData;
        return result;
    }
    const LayoutEntry* entry = list.find(name);
    if (entry == nullptr) {
        result.description = name.text();
        result.problem = LayoutCaps::Problem::UnknownLayout;
        return result;
    }
    result.description = entry->description;
    const Context context = newContext();
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = name.layout.c_str();
    names.variant = name.variant.c_str();
    names.options = "";
    const Keymap keymap(context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr,
                        &xkb_keymap_unref);
    if (!keymap) {
        result.problem = LayoutCaps::Problem::NoLayoutData; // listed, yet its data would not compile
        return result;
    }
    result.caps = capsOfKeymap(keymap.get(), 0);
    return result;
}

namespace {

// XKB_DEFAULT_LAYOUT (with XKB_DEFAULT_VARIANT), the first of each list.
std::optional<LayoutName> environmentLayout() {
    const char* layout = std::getenv("XKB_DEFAULT_LAYOUT");
    if (layout == nullptr || *layout == '\0') return std::nullopt;
    const char* variant = std::getenv("XKB_DEFAULT_VARIANT");
    const std::string first = firstOf(layout);
    const std::string firstVariant = variant != nullptr ? firstOf(variant) : std::string();
    return LayoutName::parse(firstVariant.empty() ? first : first + "(" + firstVariant + ")");
}

std::optional<LayoutName> systemLayout(const SessionLookup& lookup) {
    for (const std::filesystem::path& path : lookup.systemFiles) {
        if (auto name = layoutOfFile(path)) return name;
    }
    return std::nullopt;
}

// A layout the session names: a name the list lacks gives the list's US caps, rather than none.
LayoutCaps capsOfNamed(const LayoutName& name, const LayoutList& list) {
    LayoutCaps result = capsOfLayout(name, list);
    if (result.problem == LayoutCaps::Problem::UnknownLayout) result = capsOfLayout(LayoutName{"us", {}}, list);
    return result;
}

} // namespace

std::optional<LayoutName> configuredLayout(const SessionLookup& lookup) {
    if (auto name = environmentLayout()) return name;
    return systemLayout(lookup);
}

LayoutCaps capsOfSession(const LayoutList& list, const SessionLookup& lookup) {
    if (auto name = environmentLayout()) return capsOfNamed(*name, list);
    if (lookup.askX11) {
        if (std::optional<LayoutCaps> x11 = capsOfX11()) return *x11;
    }
    return capsOfNamed(systemLayout(lookup).value_or(LayoutName{"us", {}}), list);
}

LayoutCaps capsOfChoice(std::string_view choice, const LayoutList& list, const SessionLookup& lookup) {
    if (choice.empty()) return capsOfSession(list, lookup);
    if (const std::optional<LayoutName> name = LayoutName::parse(choice)) return capsOfLayout(*name, list);
    LayoutCaps result;
    result.description = std::string(choice);
    result.problem = list.empty() ? LayoutCaps::Problem::NoLayoutData : LayoutCaps::Problem::UnknownLayout;
    return result;
}

} // namespace zelvik
