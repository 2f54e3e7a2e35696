// The device interface as the program uses it: opening, closing, presence, permission, results of
// operations on a closed keyboard, version text, one caller at a time.
#include "hwi/keyboard.h"
#include "hwi/simulated/simulated_keyboard.h"
#include "hwi/hidapi/hidapi_transport.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <future>

namespace zelvik {
namespace {

// A connector that counts opens and gives what it is told.
class FakeConnector final : public DeviceConnector {
public:
    // Serves as both the answer of detect() and the result of open(). Only NotFound reads as
    // absent, so a keyboard set to PermissionDenied is still detected.
    DeviceAccess access = DeviceAccess::Opened;
    int opens = 0;
    bool detect() override { return access != DeviceAccess::NotFound; }
    Opened open() override {
        // Counts attempts, not successes: a call that finds no keyboard is counted too, before the
        // early return that leaves the transport empty.
        ++opens;
        Opened result;
        result.access = access;
        if (access == DeviceAccess::NotFound) return result;
        // A locked interface gives a transport without a device: its transfers fail.
        result.transport = std::make_unique<HidapiTransport>(nullptr);
        return result;
    }
};

TEST(DeviceInterface, EveryOperationOnAClosedKeyboardIsFalse) {
    Keyboard device(std::make_unique<FakeConnector>());
    // The first three numbers are the definition that an open keyboard accepts further down, and
    // the connector would open at once. What refuses the calls below is that open() was never
    // called.
    int v[1024] = {0, 1, 4};
    int light[108] = {};
    // The x marks the buffer, so the check after the failed readVersion can tell that the caller's
    // text was not touched.
    wchar_t version[62] = {L'x'};
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.prepare());
    EXPECT_FALSE(device.setKeyConfiguration(0, 1, v, 3));
    EXPECT_FALSE(device.getKeyConfiguration(0, 1, v, 1024));
    EXPECT_FALSE(device.writeKeyConfigurationToDev(nullptr));
    EXPECT_FALSE(device.readKeyConfigurationFromDev(nullptr));
    EXPECT_FALSE(device.setKeyboardLightArea(light));
    EXPECT_FALSE(device.getKeyboardLightArea(light));
    EXPECT_FALSE(device.setKeyLight(0, light));
    EXPECT_FALSE(device.getKeyLight(0, light));
    EXPECT_FALSE(device.readKeyLightFromDev());
    EXPECT_FALSE(device.readVersion(version));
    EXPECT_EQ(version[0], L'x');
    // With no version read yet the text is empty but still there to index; callers need no null
    // check before looking at it.
    EXPECT_EQ(device.getHardwareVersion()[0], L'\0');
    EXPECT_FALSE(device.writeFirmware(":00000001FF\r\n", 13, nullptr));
    // Closing a keyboard that was never opened counts as success, so a caller may close without
    // asking isOpen() first.
    EXPECT_TRUE(device.close());
    EXPECT_EQ(device.storePauseMs(2000), 2000);
}

TEST(DeviceInterface, OpensOnceAndReopensAfterClosing) {
    auto connector = std::make_unique<FakeConnector>();
    // Taken before the move, because the unique_ptr is empty afterwards. The device owns the
    // connector from then on, so this pointer may be used only while the device lives.
    FakeConnector* fake = connector.get();
    Keyboard device(std::move(connector));
    EXPECT_TRUE(device.open());
    EXPECT_TRUE(device.open());
    // The second open() returned true without going to the connector, so the count stays at 1.
    // Only the open() after close() connects again and makes it 2.
    EXPECT_EQ(fake->opens, 1);
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.deviceAccess(), DeviceAccess::Opened);
    EXPECT_TRUE(device.close());
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(device.open());
    EXPECT_EQ(fake->opens, 2);
}

TEST(DeviceInterface, MissingKeyboardAndLockedKeyboardAreTold) {
    {
        auto connector = std::make_unique<FakeConnector>();
        connector->access = DeviceAccess::NotFound;
        Keyboard device(std::move(connector));
        EXPECT_FALSE(device.detect());
        EXPECT_FALSE(device.open());
        EXPECT_EQ(device.deviceAccess(), DeviceAccess::NotFound);
    }
    {
        // Present but not ours to open (no udev rule): it opens, its transfers fail, and the program can
        // say why.
        auto connector = std::make_unique<FakeConnector>();
        connector->access = DeviceAccess::PermissionDenied;
        Keyboard device(std::move(connector));
        EXPECT_TRUE(device.detect());
        // This access value takes the path in FakeConnector that returns a transport with no
        // device behind it. An open() that returns true is therefore no proof that the keyboard
        // can be talked to; deviceAccess() has to be asked as well.
        EXPECT_TRUE(device.open());
        EXPECT_EQ(device.deviceAccess(), DeviceAccess::PermissionDenied);
        // prepare() succeeds here although no transfer can, while on a closed keyboard it returns
        // false. The locked device shows itself only at the first real exchange, the write below.
        EXPECT_TRUE(device.prepare());
        EXPECT_FALSE(device.writeKeyConfigurationToDev(nullptr));
        wchar_t version[62];
        EXPECT_FALSE(device.readVersion(version));
    }
    EXPECT_EQ(accessFromOpenError(EACCES), DeviceAccess::PermissionDenied);
    EXPECT_EQ(accessFromOpenError(EPERM), DeviceAccess::PermissionDenied);
    // A busy device is a failure of another kind: reported as a missing permission, it would send
    // the user looking for the wrong cause.
    EXPECT_EQ(accessFromOpenError(EBUSY), DeviceAccess::OpenFailed);
}

TEST(DeviceInterface, SetKeyConfigurationReportsWhetherItStored) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    ASSERT_TRUE(device.open());
    const int plain[] = {0, 1, 4};
    // Gives layer 0, key 3 a known definition. The first three refused cases aim at this same
    // slot, so reading it back afterwards shows whether a refused call changed anything.
    ASSERT_TRUE(device.setKeyConfiguration(0, 3, plain, 3));

    // Kind 0 announcing 59 entries, then filled up with fours to 2 + 59 = 61 numbers. The vector
    // agrees with its own count, so its length is the only reason left to refuse it.
    std::vector<int> tooMany = {0, 59};
    tooMany.resize(61, 4);
    const int unknown[] = {5, 1, 4};
    struct Case {
        const char* name;
        int layer;
        int key;
        const int* vector;
        int count;
    };
    // Each case spoils one thing in an otherwise acceptable call. Count 2, for instance, cuts off
    // the one entry that plain announces with its second number, since {0, 1, 4} needs all three.
    // Keys 0 and 109 try both ends of the key numbers.
    const Case refused[] = {
        {"unknown kind", 0, 3, unknown, 3},
        {"over the record limit", 0, 3, tooMany.data(), static_cast<int>(tooMany.size())},
        {"count shorter than the vector announces", 0, 3, plain, 2},
        {"layer 2", 2, 3, plain, 3},
        {"key 0", 0, 0, plain, 3},
        {"key 109", 0, 109, plain, 3},
    };
    for (const Case& c : refused) EXPECT_FALSE(device.setKeyConfiguration(c.layer, c.key, c.vector, c.count)) << c.name;

    // The slot kept its definition; an untouched slot reads as [0, 0]; a vector too small is refused.
    int v[8] = {};
    ASSERT_TRUE(device.getKeyConfiguration(0, 3, v, 8));
    EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{0, 1, 4}));
    // Same key on the other layer: the definition stored on layer 0 must not show up here.
    ASSERT_TRUE(device.getKeyConfiguration(1, 3, v, 8));
    EXPECT_EQ(std::vector<int>(v, v + 2), (std::vector<int>{0, 0}));
    // The stored definition needs three numbers and there is room for two. The call must fail
    // without writing a shortened one, which the -1 would reveal.
    int small[2] = {-1, -1};
    EXPECT_FALSE(device.getKeyConfiguration(0, 3, small, 2));
    EXPECT_EQ(small[0], -1);
}

TEST(DeviceInterface, PresenceFollowsTheKeyboard) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    ASSERT_TRUE(device.open());
    EXPECT_TRUE(device.detect());

    // The device is not closed here, so the calls below run on a handle whose keyboard has gone.
    // They must fail by returning false, and detect() must notice without a reopen.
    keyboard->unplug();
    EXPECT_FALSE(device.detect());
    EXPECT_FALSE(device.writeKeyConfigurationToDev(nullptr));
    EXPECT_FALSE(device.readKeyLightFromDev());

    // Plugged in again, the old handle stays dead until the program opens the keyboard anew.
    keyboard->plugIn();
    EXPECT_TRUE(device.detect());
    EXPECT_FALSE(device.writeKeyConfigurationToDev(nullptr));
    // close() has to come first: open() on a keyboard that is already open returns true without
    // connecting again, as OpensOnceAndReopensAfterClosing shows, and the dead handle would stay
    // in use.
    device.close();
    ASSERT_TRUE(device.open());
    EXPECT_TRUE(device.writeKeyConfigurationToDev(nullptr));
}

TEST(DeviceInterface, VersionText) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    // The byte 0x80 lies outside ASCII and makes the conversion visible: widened as it stands it
    // would become U+0080, not the U+20AC expected below. The space after it also ends the hex
    // escape.
    keyboard->setVersionText("K108 \x80 V2");
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    ASSERT_TRUE(device.open());

    wchar_t version[62];
    // Filled with a character that the version text lacks, so that the check of element 61 proves
    // the tail was written and not merely zero by chance.
    std::fill(std::begin(version), std::end(version), L'#');
    ASSERT_TRUE(device.readVersion(version));
    EXPECT_EQ(std::wstring(version), L"K108 \u20AC V2"); // windows-1252 0x80 is the euro sign
    EXPECT_EQ(version[61], L'\0');                       // all 62 characters written
    EXPECT_EQ(std::wstring(device.getHardwareVersion()), L"K108 \u20AC V2");

    // A failed exchange leaves both buffers as they were.
    keyboard->setSilent(true);
    // Filled afresh, because the buffer still holds the text of the good read and an untouched
    // buffer would look the same as a second success.
    std::fill(std::begin(version), std::end(version), L'#');
    EXPECT_FALSE(device.readVersion(version));
    EXPECT_EQ(version[0], L'#');
    EXPECT_EQ(std::wstring(device.getHardwareVersion()), L"K108 \u20AC V2");
}

TEST(DeviceInterface, TraceSeesWholeReportsBothWays) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    std::vector<std::pair<ReportDirection, std::size_t>> seen;
    // Keeps direction and size of the reports that went through. The trace is set before open(),
    // so any successful report sent while opening would turn up in the list and break the
    // comparison below.
    device.setReportTrace([&](ReportDirection d, std::span<const std::uint8_t> r, bool ok) {
        if (ok) seen.emplace_back(d, r.size());
    });
    ASSERT_TRUE(device.open());
    wchar_t version[62];
    ASSERT_TRUE(device.readVersion(version));
    EXPECT_EQ(seen, (std::vector<std::pair<ReportDirection, std::size_t>>{{ReportDirection::Sent, 65},
                                                                          {ReportDirection::Received, 65}}));
}

TEST(DeviceInterface, StorePauseIsTheSimulationsOwn) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    keyboard->setStorePauseMs(3);
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    // The argument is the caller's own pause and comes back unchanged while no keyboard is open.
    // Once the simulation is open its 3 ms replace whatever is passed, 2000 and 1000 alike.
    EXPECT_EQ(device.storePauseMs(2000), 2000); // closed
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.storePauseMs(2000), 3);
    EXPECT_EQ(device.storePauseMs(1000), 3);
}

// While one thread runs an exchange, a second caller gets false instead of interleaving reports.
TEST(DeviceInterface, SecondCallerDuringAnExchangeIsTurnedAway) {
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    // Two signals in opposite directions: inExchange tells the test that the writer is in the
    // middle of a report, release lets the writer go on.
    std::promise<void> inExchange;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool first = true;
    device.setReportTrace([&](ReportDirection, std::span<const std::uint8_t>, bool) {
        // Only the first report stops the writer. Without this flag the second report would call
        // set_value on a promise already fulfilled, which throws.
        if (!first) return;
        first = false;
        inExchange.set_value();
        released.wait();
    });
    ASSERT_TRUE(device.open());
    // The async policy matters: a deferred task would not start before writer.get(), and the wait
    // on the next line would never end.
    auto writer = std::async(std::launch::async, [&] { return device.writeKeyConfigurationToDev(nullptr); });
    inExchange.get_future().wait();

    const int plain[] = {0, 1, 4};
    wchar_t version[62];
    // These calls must return false at once. If they queued behind the writer instead, the test
    // would hang, because release is set only after them.
    EXPECT_FALSE(device.prepare());
    EXPECT_FALSE(device.setKeyConfiguration(0, 1, plain, 3));
    EXPECT_FALSE(device.readVersion(version));
    EXPECT_TRUE(device.detect()); // presence is answered meanwhile
    release.set_value();
    EXPECT_TRUE(writer.get());
    // All 218 reports belong to the writer's job; a single report slipped in by one of the refused
    // calls would raise the number.
    EXPECT_EQ(keyboard->reportsReceived(), 218);
}

} // namespace
} // namespace zelvik
