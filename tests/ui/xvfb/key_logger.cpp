// A plain X window that writes every key press it receives to a file, one X key code per line, and
// takes the input focus whenever it gets SIGUSR1 (as a user clicking it would). The window of
// another program for the tests that prove a keyboard grab keeps keys from everybody else.
//
//   zelvik-key-logger FILE
// Prints its window id on standard output once the window is mapped; ends on SIGTERM.
//
//   zelvik-key-logger --probe-grab
// Prints "grabbed" when some client holds the keyboard grab, else "free", and ends.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>

namespace {

volatile std::sig_atomic_t focusWanted = 0;
volatile std::sig_atomic_t stopWanted = 0;

void onSignal(int signal) {
    if (signal == SIGUSR1)
        focusWanted = 1;
    else
        stopWanted = 1;
}

} // namespace

// Whether another client holds the keyboard: our own grab attempt tells.
int probeGrab() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int status =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    std::printf("%s\n", status == GrabSuccess ? "free" : status == AlreadyGrabbed ? "grabbed" : "unknown");
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--probe-grab") return probeGrab();
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelvik-key-logger FILE\n");
        return 2;
    }
    std::FILE* log = std::fopen(argv[1], "w");
    Display* display = XOpenDisplay(nullptr);
    if (!log || !display) return 1;
    std::signal(SIGUSR1, onSignal);
    std::signal(SIGTERM, onSignal);

    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 20, 20, 240, 120, 1,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "zelvik key logger");
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask | FocusChangeMask);
    XMapRaised(display, window);
    for (XEvent e;;) {
        XNextEvent(display, &e);
        if (e.type == MapNotify) break;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::printf("%lu\n", window);
    std::fflush(stdout);

    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (!stopWanted) {
        if (focusWanted) {
            focusWanted = 0;
            XRaiseWindow(display, window);
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
        }
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == KeyPress) {
                std::fprintf(log, "%u\n", e.xkey.keycode);
                std::fflush(log);
            }
        }
        poll(&fd, 1, 50);
    }
    XCloseDisplay(display);
    std::fclose(log);
    return 0;
}
