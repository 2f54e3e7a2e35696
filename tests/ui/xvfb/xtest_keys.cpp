// Sends raw key codes to the X server through XTEST, exactly as a keyboard would: no keysym
// lookup, so the right Shift stays the right Shift and the keypad Enter stays the keypad Enter.
//
//   zelvik-xtest-keys STEP...
//     N    press and release X key code N (an evdev code + 8)
//     +N   press only            -N   release only
//     wMS  wait MS milliseconds
// Uses DISPLAY; exits 1 when the server or its XTEST extension is missing, 2 on a bad step.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

bool parseNumber(const std::string& text, unsigned& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
        return false;
    value = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "zelvik-xtest-keys: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "zelvik-xtest-keys: the server has no XTEST extension\n");
        XCloseDisplay(display);
        return 1;
    }
    int status = 0;
    for (int i = 1; i < argc && status == 0; ++i) {
        const std::string step = argv[i];
        unsigned value = 0;
        if (step[0] == 'w' && parseNumber(step.substr(1), value)) {
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(value));
        } else if ((step[0] == '+' || step[0] == '-') && parseNumber(step.substr(1), value) && value >= 8 &&
                   value < 256) {
            XTestFakeKeyEvent(display, value, step[0] == '+', CurrentTime);
        } else if (parseNumber(step, value) && value >= 8 && value < 256) {
            XTestFakeKeyEvent(display, value, True, CurrentTime);
            XTestFakeKeyEvent(display, value, False, CurrentTime);
        } else {
            std::fprintf(stderr, "zelvik-xtest-keys: bad step '%s'\n", argv[i]);
            status = 2;
        }
        XSync(display, False);
    }
    XCloseDisplay(display);
    return status;
}
