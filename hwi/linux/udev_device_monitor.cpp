/*
 * Reports hidraw device nodes that are added or removed, using a libudev netlink monitor. create
 * sets the monitor up, a caller can wait until descriptor is readable, and takeChanges then
 * empties the queue. The object holds one reference each to the monitor and its context until it
 * is destroyed.
 */
#include "hwi/device_monitor.h"

#include <libudev.h>

#include <cstring>

namespace zelvik {

std::unique_ptr<DeviceMonitor> DeviceMonitor::create() {
    udev* context = udev_new();
    if (context == nullptr) return nullptr;
    // "udev" events come after the rules ran, so a new node already has its access rights.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    // The filter goes in before receiving starts, so events of other subsystems are not queued in
    // between.
    if (monitor == nullptr || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor != nullptr) udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<DeviceMonitor>(new DeviceMonitor(context, monitor));
}

DeviceMonitor::~DeviceMonitor() {
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

int DeviceMonitor::descriptor() const { return udev_monitor_get_fd(monitor_); }

std::vector<DeviceMonitor::Change> DeviceMonitor::takeChanges() {
    std::vector<Change> changes;
    // The monitor's socket is non-blocking: receive_device returns nullptr when nothing waits.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        // Both strings belong to the device and may be read only until its unref below.
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action != nullptr && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0)) {
            changes.push_back({std::strcmp(action, "add") == 0 ? Action::Added : Action::Removed,
                               node != nullptr ? node : ""});
        }
        udev_device_unref(device);
    }
    return changes;
}

} // namespace zelvik
