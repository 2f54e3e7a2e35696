#include "hwi/hidapi/hidapi_transport.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace zelvik {

namespace {

bool initialiseHidapi() {
    // hid_init is not thread-safe; the device interface may be used from a worker and the interface
    // thread alike.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = hid_init() == 0; });
    return ok;
}

// hid_open_path does not keep the reason of a failure; ask the system directly, so that a missing
// permission (no udev rule) can be told from other failures.
DeviceAccess probeOpen(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return DeviceAccess::OpenFailed;
    }
    return accessFromOpenError(errno);
}

} // namespace

std::optional<std::size_t> findKeyboardInterface(std::span<const HidDeviceRecord> records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HidDeviceRecord& r = records[i];
        if (r.vendorId == kVendorId && r.productId == kProductId && r.interfaceNumber == kConfigurationInterface) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<HidDeviceRecord> enumerateKeyboardInterfaces() {
    std::vector<HidDeviceRecord> records;
    if (!initialiseHidapi()) return records;
    hid_device_info* list = hid_enumerate(kVendorId, kProductId);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        records.push_back({info->path != nullptr ? info->path : "", info->vendor_id, info->product_id,
                           info->interface_number});
    }
    hid_free_enumeration(list);
    return records;
}

DeviceAccess accessFromOpenError(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EPERM ? DeviceAccess::PermissionDenied : DeviceAccess::OpenFailed;
}

bool HidapiConnector::detect() {
    const std::vector<HidDeviceRecord> records = enumerateKeyboardInterfaces();
    return findKeyboardInterface(records).has_value();
}

DeviceConnector::Opened HidapiConnector::open() {
    Opened result;
    const std::vector<HidDeviceRecord> records = enumerateKeyboardInterfaces();
    const std::optional<std::size_t> match = findKeyboardInterface(records);
    if (!match) return result;
    const std::string& path = records[*match].path;
    hid_device* device = hid_open_path(path.c_str());
    result.access = device != nullptr ? DeviceAccess::Opened : probeOpen(path);
    result.transport = std::make_unique<HidapiTransport>(device);
    return result;
}

KeyboardClaim HidapiConnector::claim(const KeyboardHolder& me, std::chrono::milliseconds wait) {
    return KeyboardClaim::acquire(keyboardLockFile(), me, wait, true);
}

std::filesystem::path keyboardLockFile() {
    char name[32];
    std::snprintf(name, sizeof name, "zelvik-%04x-%04x.lock", kVendorId, kProductId);
    return systemLockFolder() / name;
}

HidapiTransport::~HidapiTransport() {
    if (device_ != nullptr) hid_close(device_);
}

bool HidapiTransport::sendReport(const std::uint8_t* report) {
    if (device_ == nullptr) return false;
    // hidraw counts the report number byte as written; anything short of the payload is a failure.
    return hid_write(device_, report, kReportSize) >= kPayloadSize;
}

int HidapiTransport::receivePayload(std::uint8_t* payload, int timeoutMs) {
    if (device_ == nullptr) return -1;
    // The keyboard uses no numbered reports, so hidraw delivers the payload without the report number.
    return hid_read_timeout(device_, payload, kPayloadSize, timeoutMs);
}

} // namespace zelvik
