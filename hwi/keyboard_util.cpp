#include "hwi/keyboard_util.h"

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
    length = zelvik::kPayloadSize;
    return true;
}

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
    drainInput();
    const zelvik::DeviceReport request = zelvik::makeRequest(zelvik::command::RequestVersion);
    if (!writeReport(request.data(), zelvik::kReportSize)) return false;
    zelvik::Payload answer{};
    int length = zelvik::kPayloadSize;
    if (!readReport(answer.data(), length, zelvik::kProtocolTimeLimit)) return false;
    for (int i = 0; i < zelvik::kVersionTextLength; ++i) {
        buffer[i] = zelvik::wideFromWindows1252(answer[static_cast<std::size_t>(zelvik::kVersionTextOffset + i)]);
    }
    return true;
}

namespace zelvik {

DeviceConnector::~DeviceConnector() = default;

wchar_t wideFromWindows1252(std::uint8_t byte) {
    // 0x80..0x9F differ from Latin-1; the five unassigned bytes keep their own value, as the system's
    // converter does.
    static constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    if (byte >= 0x80 && byte <= 0x9F) return static_cast<wchar_t>(kHigh[byte - 0x80]);
    return static_cast<wchar_t>(byte);
}

} // namespace zelvik
