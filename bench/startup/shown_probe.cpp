/*
 * Reports the process's resident memory through an inherited file descriptor, then ends the
 * process. A start-up hook puts an event filter on the application object, and the first paint of
 * a visible window queues the report on the event loop. Control then passes to the registered tour
 * if one was requested, or straight to exit.
 */
#include "bench/startup/shown_probe.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zelvik::bench {
namespace {

// A function-local static is built on first use, so a static initialiser in another source file
// can register a tour whatever the initialisation order.
Tour& registeredTour() {
    static Tour tour;
    return tour;
}

// Gives -1 when the file cannot be opened or has no VmRSS line.
long residentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

// One round trip to the X server: every request before it, the window's picture included, has
// been carried out when it returns.
void syncDisplay() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

class ShownProbe : public QObject {
public:
    ShownProbe(int fd, bool tour) : QObject(qApp), fd_(fd), tour_(tour) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first paint of a top-level widget: report once it has reached the display.
        if (!seen_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget->isVisible()) {
                seen_ = true;
                // The filter runs before the widget handles its paint event, so the report must
                // wait until that event has been handled.
                QTimer::singleShot(0, this, [this, widget] { shown(widget); });
            }
        }
        return false;
    }

private:
    void shown(QWidget* widget) {
        syncDisplay();
        report("shown");
        if (!tour_ || !registeredTour()) std::_Exit(0);
        registeredTour()(widget, [this](bool complete) {
            report(complete ? "toured" : "incomplete");
            std::_Exit(0);
        });
    }

    void report(const char* what) const {
        // The longest line, "incomplete" with a 20-character number, takes 33 bytes including the
        // terminator.
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%s %ld\n", what, residentKiB());
        if (n > 0 && ::write(fd_, line, static_cast<size_t>(n)) != n) std::_Exit(3);
    }

    int fd_;
    bool tour_;
    bool seen_ = false;
};

void installProbe() {
    const char* fd = std::getenv("ZELVIK_PROBE_FD");
    if (!fd || !*fd) return;
    const char* tour = std::getenv("ZELVIK_PROBE_TOUR");
    qApp->installEventFilter(new ShownProbe(std::atoi(fd), tour && std::strcmp(tour, "1") == 0));
}

} // namespace

bool setTour(Tour tour) {
    registeredTour() = std::move(tour);
    return true;
}

} // namespace zelvik::bench

// The macro pastes the function's name into an identifier, so it needs an unqualified one.
static void installShownProbe() { zelvik::bench::installProbe(); }
Q_COREAPP_STARTUP_FUNCTION(installShownProbe)
