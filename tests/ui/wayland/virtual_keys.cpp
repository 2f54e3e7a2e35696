// A keyboard for tests under a Wayland compositor: one virtual keyboard (zwp_virtual_keyboard_v1)
// with the standard US keymap, which stays connected while the test runs and sends raw key codes as
// a keyboard would. A client that sends each key with a keymap of its own makes the receiver see
// other key codes than a keyboard's; this one keeps one keymap, so a program that reads scan codes
// gets the true keys. It keeps the modifiers as the keymap has them and sends them after each key,
// as a compositor does for its own keyboards.
//
//   zelvik-wayland-keys
// Prints "ready" once the keyboard exists, then reads lines of steps from standard input, the steps
// of zelvik-xtest-keys (key codes are X key codes, the evdev code + 8, so that the tests' scripts
// name keys alike under both display systems):
//     N    press and release key code N
//     +N   press only            -N   release only
//     wMS  wait MS milliseconds
// and prints "done" once the compositor has taken a line's keys. Uses WAYLAND_DISPLAY; ends at the
// end of its input; exits 1 when the compositor or its virtual keyboards are missing or it refuses
// one, 2 on a bad step.
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::uint32_t kXkbOffset = 8;

struct Globals {
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat) {
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void withdrawn(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{announced, withdrawn};

bool parseNumber(const std::string& text, unsigned& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
        return false;
    value = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

std::uint32_t milliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

class Keyboard {
public:
    Keyboard(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap)
        : keyboard_(keyboard), state_(xkb_state_new(keymap)) {}
    ~Keyboard() { xkb_state_unref(state_); }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // One key down or up (an X key code), and the modifiers when they changed.
    void key(unsigned xkbCode, bool down) {
        zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), xkbCode - kXkbOffset,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(state_, xkbCode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        const std::uint32_t depressed = xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED);
        const std::uint32_t latched = xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED);
        const std::uint32_t locked = xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED);
        const std::uint32_t group = xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE);
        if (depressed == depressed_ && latched == latched_ && locked == locked_ && group == group_) return;
        depressed_ = depressed;
        latched_ = latched;
        locked_ = locked;
        group_ = group;
        zwp_virtual_keyboard_v1_modifiers(keyboard_, depressed, latched, locked, group);
    }

private:
    zwp_virtual_keyboard_v1* keyboard_;
    xkb_state* state_;
    std::uint32_t depressed_ = 0, latched_ = 0, locked_ = 0, group_ = 0;
};

// Hands the keymap to the compositor in a memory file, as wl_keyboard.keymap does.
bool sendKeymap(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap) {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return false;
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("zelvik-keymap", MFD_CLOEXEC);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < size;) {
        const ssize_t n = write(fd, text + done, size - done);
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    std::free(text);
    if (written) zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    if (fd >= 0) close(fd); // the request holds its own copy of the descriptor
    return written;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "zelvik-wayland-keys: cannot connect to the compositor\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.manager) {
        std::fprintf(stderr, "zelvik-wayland-keys: the compositor offers no seat or no virtual keyboards\n");
        wl_display_disconnect(display);
        return 1;
    }

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &us, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!keymap) {
        std::fprintf(stderr, "zelvik-wayland-keys: no US keymap (xkb-data missing?)\n");
        wl_display_disconnect(display);
        return 1;
    }
    zwp_virtual_keyboard_v1* virtualKeyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);
    int status = 0;
    if (!sendKeymap(virtualKeyboard, keymap) || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "zelvik-wayland-keys: the compositor refused the keyboard\n");
        status = 1;
    }
    {
        Keyboard keyboard(virtualKeyboard, keymap);
        if (status == 0) std::cout << "ready" << std::endl;
        std::string line;
        while (status == 0 && std::getline(std::cin, line)) {
            std::istringstream steps(line);
            std::string step;
            while (status == 0 && steps >> step) {
                unsigned value = 0;
                if (step[0] == 'w' && parseNumber(step.substr(1), value)) {
                    wl_display_flush(display);
                    std::this_thread::sleep_for(std::chrono::milliseconds(value));
                } else if ((step[0] == '+' || step[0] == '-') && parseNumber(step.substr(1), value) &&
                           value >= kXkbOffset && value < 256) {
                    keyboard.key(value, step[0] == '+');
                } else if (parseNumber(step, value) && value >= kXkbOffset && value < 256) {
                    keyboard.key(value, true);
                    keyboard.key(value, false);
                } else {
                    std::fprintf(stderr, "zelvik-wayland-keys: bad step '%s'\n", step.c_str());
                    status = 2;
                }
                wl_display_flush(display);
            }
            if (status == 0 && wl_display_roundtrip(display) < 0) {
                std::fprintf(stderr, "zelvik-wayland-keys: the compositor closed the connection\n");
                status = 1;
            }
            if (status == 0) std::cout << "done" << std::endl;
        }
    }
    zwp_virtual_keyboard_v1_destroy(virtualKeyboard);
    wl_display_roundtrip(display);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    wl_display_disconnect(display);
    return status;
}
