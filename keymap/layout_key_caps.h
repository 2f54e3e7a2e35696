// The key caps of a keyboard layout (model/key_caps.h), from what libxkbcommon says each key types on
// it. The one bridge from the drawn keyboard to a layout is the key's Linux key code (evdev), the
// same one keystroke capture reads (hwi/linux/virtual_key_map.h): a slot's hardware code gives its
// virtual key, the capture's table its key code, and the layout's keymap what that key types alone,
// with Shift and with Caps Lock (which tells a capital from another symbol).
//
// Which layout: one the user names ("de", "us(dvorak)"), or the session's: XKB_DEFAULT_LAYOUT where
// it is set (the one explicit word of the user's environment); else on X11 the keymap the X server
// uses (its first group, with whatever the user's own tools changed); else the layout the system
// configures for keyboards (/etc/default/keyboard, the X server's configuration, /etc/vconsole.conf);
// else US. Without layout data the caps are the program's own (a US keyboard's) and the result
// says so.
//
// No Qt; the X server is asked through its own connection (DISPLAY), so zelvikctl and the windows
// get the same answer. Each call compiles a keymap afresh (a few milliseconds); callers keep the
// result.
#pragma once

#include "keymap/layout_list.h"
#include "model/key_caps.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelvik {

struct LayoutCaps {
    enum class Problem {
        None,
        UnknownLayout, // the name is no layout of the list (or no layout name at all): caps unchanged
        NoLayoutData,  // the machine has no layout data (or it would not compile): the program's own caps
    };
    KeyCaps caps;
    // The layout drawn, for the user: xkeyboard-config's English description ("German"), or the
    // name given when the list has none.
    std::string description;
    Problem problem = Problem::None;
};

// The caps of a named layout; UnknownLayout when the list is not empty and lacks it.
LayoutCaps capsOfLayout(const LayoutName& name, const LayoutList& list);

// Where the session's layout is looked for after XKB_DEFAULT_LAYOUT, in this order (tests replace them).
struct SessionLookup {
    bool askX11 = true; // the X server named by DISPLAY, when it answers
    // Files that may name the system's layout as XKBLAYOUT=... and XKBVARIANT=..., or as
    // Option "XkbLayout" "...": the first that names one counts.
    std::vector<std::filesystem::path> systemFiles{"/etc/default/keyboard", "/etc/X11/xorg.conf.d/00-keyboard.conf",
                                                   "/etc/vconsole.conf"};
};

// The layout the session names, without the X server: XKB_DEFAULT_LAYOUT (and XKB_DEFAULT_VARIANT),
// else the first system file that names one; each the first of a list ("de,us" gives de). Nothing
// when none does.
std::optional<LayoutName> configuredLayout(const SessionLookup& lookup = {});

// The caps of the session's layout (see above); US when nothing names one, or names one the list
// lacks.
LayoutCaps capsOfSession(const LayoutList& list, const SessionLookup& lookup = {});

// The caps of a choice as the program keeps it: empty for the session's layout, else a layout name.
LayoutCaps capsOfChoice(std::string_view choice, const LayoutList& list, const SessionLookup& lookup = {});

// The Linux key code of a drawn key; nothing for slots without one.
std::optional<int> evdevCodeOfSlot(KeySlot slot);

} // namespace zelvik
