// The real keyboard's transport on hidapi (hidraw backend), and its discovery.
//
// The keyboard is USB 0483:5020; of its HID interfaces, interface 1 carries the configuration
// reports. Discovery takes the first enumerated interface with these ids and interface number 1.
#pragma once

#include "hwi/export.h"
#include "hwi/protocol/keyboard_transport.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct hid_device_;

namespace zelvik {

inline constexpr unsigned short kVendorId = 0x0483;
inline constexpr unsigned short kProductId = 0x5020;
inline constexpr int kConfigurationInterface = 1;

// One enumerated HID interface, as discovery sees it.
struct HidDeviceRecord {
    std::string path;
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    int interfaceNumber = -1;
};

// Index of the first record that is the keyboard's configuration interface, or nothing.
ZELVIK_HWI_EXPORT std::optional<std::size_t> findKeyboardInterface(std::span<const HidDeviceRecord> records);

// The keyboard's HID interfaces present now (hid_enumerate for 0483:5020). Empty when hidapi cannot
// be initialised.
ZELVIK_HWI_EXPORT std::vector<HidDeviceRecord> enumerateKeyboardInterfaces();

// How a failed open of a present interface is reported, from the system's error number.
ZELVIK_HWI_EXPORT DeviceAccess accessFromOpenError(int errorNumber);

// Finds the keyboard through hidapi and opens it with hid_open_path.
class ZELVIK_HWI_EXPORT HidapiConnector final : public DeviceConnector {
public:
    bool detect() override;
    // When the interface is present but cannot be opened, the transport is still made (its
    // transfers fail) and `access` says why.
    Opened open() override;
    // Locks keyboardLockFile(): one lock for the model, whichever device node it has now, since the
    // keyboard comes back under a new node after a firmware download.
    KeyboardClaim claim(const KeyboardHolder& me, std::chrono::milliseconds wait) override;
};

// Where every program of ours, run by any user, locks the keyboard: "zelvik-0483-5020.lock" in the
// system's folder of lock files (systemLockFolder()). One lock for every keyboard of the model:
// nothing promises a serial number that would tell two apart, and a node's name changes when the
// keyboard restarts; two of them on one computer take turns.
ZELVIK_HWI_EXPORT std::filesystem::path keyboardLockFile();


// A transport on one hidapi device. Owns the handle; destroying the transport closes it. A transport
// made without a handle (the open failed) fails every transfer.
class ZELVIK_HWI_EXPORT HidapiTransport final : public KeyboardTransport {
public:
    explicit HidapiTransport(hid_device_* device) : device_(device) {}
    ~HidapiTransport() override;

    bool isOpen() const { return device_ != nullptr; }

protected:
    bool sendReport(const std::uint8_t* report) override;
    int receivePayload(std::uint8_t* payload, int timeoutMs) override;

private:
    hid_device_* device_;
};

} // namespace zelvik
