// Feeds arbitrary texts to the firmware check and download. A text the check refuses must send
// nothing; one it accepts must send exactly its records, with progress rising and never above 150.
#include "hwi/protocol/firmware_download.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

using namespace zelvik;

namespace {

class CountingTransport final : public KeyboardTransport {
public:
    int reports = 0;

protected:
    bool sendReport(const std::uint8_t* report) override {
        if (report[2] != zelvik::command::FirmwareLine) std::abort();
        ++reports;
        return true;
    }
    int receivePayload(std::uint8_t*, int) override { return 0; }
};

class ProgressCheck final : public zelvik::NotifyTarget {
public:
    void post(const zelvik::DeviceNotice& notice) override {
        const auto* progress = std::get_if<zelvik::TransferProgress>(&notice);
        if (progress == nullptr || progress->unit != zelvik::TransferProgress::Unit::Step || progress->total != 150 ||
            progress->position <= last_ || progress->position > 150)
            std::abort();
        last_ = progress->position;
    }

private:
    int last_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const zelvik::FirmwareCheck check = zelvik::checkFirmwareText(text, size);
    CountingTransport transport;
    ProgressCheck progress;
    const bool sent = zelvik::downloadFirmware(transport, text, size, &progress);
    if (sent != check.ok()) std::abort();
    if (transport.reports != (check.ok() ? check.records : 0)) std::abort();
    return 0;
}
