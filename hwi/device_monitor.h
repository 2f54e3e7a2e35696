// Notices HID devices coming and going (udev, subsystem "hidraw"), so that the main window can test
// for the keyboard whenever something was plugged in or out. The window polls descriptor() for
// readability (QSocketNotifier) and then calls takeChanges().
#pragma once

#include "hwi/export.h"

#include <memory>
#include <string>
#include <vector>

struct udev;
struct udev_monitor;

namespace zelvik {

class ZELVIK_HWI_EXPORT DeviceMonitor {
public:
    enum class Action { Added, Removed };
    struct Change {
        Action action;
        std::string devnode; // e.g. /dev/hidraw3; may be empty
    };

    // A monitor receiving events from now on; nullptr when udev cannot give one.
    static std::unique_ptr<DeviceMonitor> create();
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Becomes readable when changes are waiting. Owned by the monitor; non-blocking.
    int descriptor() const;
    // Every change waiting now (added and removed hidraw devices, in order); empty when none. Never
    // blocks.
    std::vector<Change> takeChanges();

private:
    DeviceMonitor(udev* context, udev_monitor* monitor) : context_(context), monitor_(monitor) {}

    udev* context_;
    udev_monitor* monitor_;
};

} // namespace zelvik
