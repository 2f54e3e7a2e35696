/*
 * Exchanges fixed-size reports with a keyboard on top of sendReport and receivePayload, and shows
 * the traffic to trace_ when one is set. A request follows a fixed order, as in readVersion: drop
 * old input, send, then read one answer.
 */
#include "hwi/keyboard_util.h"

#include "hwi/windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>

CKeyboardUtil::~CKeyboardUtil() = default;

bool CKeyboardUtil::writeReport(const std::uint8_t* report, int length) {
    if (report == nullptr || length != zelvik::kReportSize) return false;
    const bool ok = sendReport(report);
    if (trace_) trace_(zelvik::ReportDirection::Sent, std::span<const std::uint8_t>(report, zelvik::kReportSize), ok);
    return ok;
}

bool CKeyboardUtil::readReport(std::uint8_t* destination, int& length, int /*timeLimit*/) {
    if (destination == nullptr || length < 1 || length > zelvik::kPayloadSize) return false;
    // Index 0 stays zero and the payload starts at index 1, so the trace can be given a whole
    // report.
    zelvik::DeviceReport report{};
    const int received = receivePayload(report.data() + 1, readTimeoutMs_);
    // A report shorter than the payload is not one the keyboard sends: treat it as a failed read
    // rather than pass on a half-filled payload.
    const bool ok = received == zelvik::kPayloadSize;
    if (trace_) {
        trace_(zelvik::ReportDirection::Received,
               ok ? std::span<const std::uint8_t>(report) : std::span<const std::uint8_t>(), ok);
    }
    if (!ok) return false;
    std::memcpy(destination, report.data() + 1, static_cast<std::size_t>(length));
    // length goes in as the number of bytes to copy and comes out as the full payload size, even
    // when fewer were copied.
    length = zelvik::kPayloadSize;
    return true;
}

// Reads with a zero timeout until a read brings nothing or fails. The cap ends the loop even if
// the device keeps sending; short reports count too.
int CKeyboardUtil::drainInput() {
    int drained = 0;
    zelvik::DeviceReport report{};
    while (drained < kMaxDrainedReports) {
        const int received = receivePayload(report.data() + 1, 0);
        if (received <= 0) break;
        ++drained;
        if (trace_) {
            const bool whole = received == zelvik::kPayloadSize;
            trace_(zelvik::ReportDirection::Received,
                   whole ? std::span<const std::uint8_t>(report) : std::span<const std::uint8_t>(), whole);
        }
    }
    return drained;
}

bool CKeyboardUtil::readVersion(wchar_t* buffer) {
    if (buffer == nullptr) return false;
    // An answer left over from an earlier request would otherwise be taken for this one's.
    drainInput();
    const zelvik::DeviceReport request = zelvik::makeRequest(zelvik::command::RequestVersion);
    if (!writeReport(request.data(), zelvik::kReportSize)) return false;
    zelvik::Payload answer{};
    int length = zelvik::kPayloadSize;
    if (!readReport(answer.data(), length, zelvik::kProtocolTimeLimit)) return false;
    // Writes exactly kVersionTextLength characters and adds no terminator, so the buffer needs
    // room for that many.
    for (int i = 0; i < zelvik::kVersionTextLength; ++i) {
        buffer[i] = zelvik::wideFromWindows1252(answer[static_cast<std::size_t>(zelvik::kVersionTextOffset + i)]);
    }
    return true;
}

namespace zelvik {

DeviceConnector::~DeviceConnector() = default;

wchar_t wideFromWindows1252(std::uint8_t byte) { return static_cast<wchar_t>(fromWindows1252(byte)); }

} // namespace zelvik
