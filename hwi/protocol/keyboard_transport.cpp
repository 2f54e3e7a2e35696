/*
 * Builds the public transfer calls on two primitives that each transport supplies, sendReport and
 * receivePayload. The shared code checks arguments, leaves room for the report number in front of
 * the payload, rejects short reports and shows each transfer to the trace. readVersion combines
 * these steps into a full exchange: drain, request, one answer.
 */
#include "hwi/protocol/keyboard_transport.h"

#include "base/windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zelvik {

KeyboardTransport::~KeyboardTransport() = default;

bool KeyboardTransport::writeReport(const std::uint8_t* report, int length) {
    if (report == nullptr || length != kReportSize) return false;
    const bool ok = sendReport(report);
    if (trace_) trace_(ReportDirection::Sent, std::span<const std::uint8_t>(report, kReportSize), ok);
    return ok;
}

bool KeyboardTransport::readReport(std::uint8_t* destination, int& length, int /*timeLimit*/) {
    if (destination == nullptr || length < 1 || length > kPayloadSize) return false;
    // Received into a local report first, so the caller's buffer is touched only once a full
    // payload has arrived. Byte 0 stays 0 as the report number the trace expects.
    DeviceReport report{};
    const int received = receivePayload(report.data() + 1, readTimeoutMs_);
    // A report shorter than the payload is not one the keyboard sends: treat it as a failed read
    // rather than pass on a half-filled payload.
    const bool ok = received == kPayloadSize;
    if (trace_) {
        trace_(ReportDirection::Received,
               ok ? std::span<const std::uint8_t>(report) : std::span<const std::uint8_t>(), ok);
    }
    if (!ok) return false;
    std::memcpy(destination, report.data() + 1, static_cast<std::size_t>(length));
    length = kPayloadSize;
    return true;
}

int KeyboardTransport::drainInput() {
    int drained = 0;
    DeviceReport report{};
    while (drained < kMaxDrainedReports) {
        const int received = receivePayload(report.data() + 1, 0);
        // Stops on an empty queue and on a device error alike; the error itself surfaces at the
        // next transfer.
        if (received <= 0) break;
        ++drained;
        if (trace_) {
            const bool whole = received == kPayloadSize;
            trace_(ReportDirection::Received,
                   whole ? std::span<const std::uint8_t>(report) : std::span<const std::uint8_t>(), whole);
        }
    }
    return drained;
}

bool KeyboardTransport::readVersion(wchar_t* buffer) {
    if (buffer == nullptr) return false;
    drainInput();
    const DeviceReport request = makeRequest(command::RequestVersion);
    if (!writeReport(request.data(), kReportSize)) return false;
    Payload answer{};
    int length = kPayloadSize;
    if (!readReport(answer.data(), length, kProtocolTimeLimit)) return false;
    // Copies all 62 characters and adds no terminator, so a text that fills the field has none.
    for (int i = 0; i < kVersionTextLength; ++i) {
        buffer[i] = wideFromWindows1252(answer[static_cast<std::size_t>(kVersionTextOffset + i)]);
    }
    return true;
}

DeviceConnector::~DeviceConnector() = default;

KeyboardClaim DeviceConnector::claim(const KeyboardHolder& /*me*/, std::chrono::milliseconds /*wait*/) { return {}; }

wchar_t wideFromWindows1252(std::uint8_t byte) { return static_cast<wchar_t>(fromWindows1252(byte)); }

} // namespace zelvik
