/*
 * Checks how the keyboard is found among the HID devices present and how changes to them are
 * watched. The search runs on hand-made records, while the monitor test uses the udev of the
 * machine it runs on.
 */
#include "hwi/device_monitor.h"
#include "hwi/hidapi/hidapi_transport.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace zelvik {
namespace {

TEST(Discovery, FirstInterfaceOneOfTheKeyboardMatches) {
    const HidDeviceRecord keyboard1{"/dev/hidraw3", 0x0483, 0x5020, 1};
    const HidDeviceRecord keyboard0{"/dev/hidraw2", 0x0483, 0x5020, 0};
    const HidDeviceRecord otherProduct{"/dev/hidraw4", 0x0483, 0x5021, 1};
    const HidDeviceRecord otherVendor{"/dev/hidraw5", 0x0484, 0x5020, 1};
    const HidDeviceRecord secondKeyboard{"/dev/hidraw9", 0x0483, 0x5020, 1};
    // The match is an index into the records: vendor 0x0483, product 0x5020 and interface 1 must
    // all agree, and the first such record wins.
    struct Case {
        const char* name;
        std::vector<HidDeviceRecord> records;
        std::optional<std::size_t> match;
    };
    const Case cases[] = {
        {"nothing present", {}, std::nullopt},
        {"interface 0 only", {keyboard0}, std::nullopt},
        {"right interface, other product", {otherProduct}, std::nullopt},
        {"right interface, other vendor", {otherVendor}, std::nullopt},
        {"interface 1 after interface 0", {keyboard0, otherProduct, keyboard1}, 2},
        {"the first of two keyboards", {keyboard1, secondKeyboard}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(findKeyboardInterface(c.records), c.match) << c.name;
}

TEST(DeviceMonitor, GivesAPollableDescriptorAndNoChangesWhenNothingHappened) {
    const auto monitor = DeviceMonitor::create();
    if (!monitor) GTEST_SKIP() << "udev offers no monitor here";
    ASSERT_GE(monitor->descriptor(), 0);
    pollfd p{monitor->descriptor(), POLLIN, 0};
    // A time-out of 0 makes poll return at once; 0 ready descriptors is as good as 1, and only -1,
    // an error, fails.
    EXPECT_GE(::poll(&p, 1, 0), 0);
    EXPECT_TRUE(monitor->takeChanges().empty());
}

} // namespace
} // namespace zelvik
