#include "hwi/protocol/firmware_download.h"

#include "hwi/protocol/device_report.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zelvik {
namespace {

constexpr int kRecordOverhead = 5; // count, address high, address low, type, checksum

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Walks the text line by line. The text ends at its first zero byte or after `length` bytes.
class LineCursor {
public:
    LineCursor(const char* text, std::size_t length)
        : text_(text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, length))) {}

    // The next line without its line end; empty at the end of the text or at an empty line.
    std::string_view next() {
        const std::size_t start = position_;
        std::size_t end = start;
        while (end < text_.size() && !isLineEnd(text_[end])) ++end;
        position_ = end;
        if (position_ < text_.size()) {
            const bool carriageReturn = text_[position_] == '\r';
            ++position_;
            if (carriageReturn && position_ < text_.size() && text_[position_] == '\n') ++position_;
        }
        return text_.substr(start, end - start);
    }

    // Line ends of the whole text: CR LF, CR alone and LF alone each count once.
    int lineEnds() const {
        int count = 0;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') ++count;
            else if (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')) ++count;
        }
        return count;
    }

    bool empty() const { return text_.empty(); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

FirmwareProblem checkLine(std::string_view line) {
    if (line.size() >= static_cast<std::size_t>(kMaxFirmwareLineLength)) return FirmwareProblem::LineTooLong;
    if (line.empty() || line[0] != ':') return FirmwareProblem::NoColon;
    const std::string_view digits = line.substr(1);
    if (digits.size() % 2 != 0) return FirmwareProblem::OddDigits;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return hexValue(c) >= 0; })) {
        return FirmwareProblem::NotHex;
    }
    const std::vector<std::uint8_t> bytes = decodeFirmwareLine(digits.data(), digits.size());
    if (bytes.size() < static_cast<std::size_t>(kRecordOverhead) ||
        bytes.size() != static_cast<std::size_t>(bytes[0]) + kRecordOverhead) {
        return FirmwareProblem::CountMismatch;
    }
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    if ((sum & 0xFF) != 0) return FirmwareProblem::BadChecksum;
    if (bytes.size() > static_cast<std::size_t>(kFirmwareDataCapacity)) return FirmwareProblem::RecordTooLong;
    return FirmwareProblem::None;
}

} // namespace

std::vector<std::uint8_t> decodeFirmwareLine(const char* afterColon, std::size_t length) {
    std::vector<std::uint8_t> bytes;
    if (afterColon == nullptr) return bytes;
    bytes.reserve(length / 2);
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const int high = std::max(hexValue(afterColon[i]), 0);
        const int low = std::max(hexValue(afterColon[i + 1]), 0);
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

FirmwareCheck checkFirmwareText(const char* text, std::size_t length) {
    FirmwareCheck check;
    LineCursor cursor(text, length);
    if (cursor.empty()) {
        check.problem = FirmwareProblem::Empty;
        check.line = 1;
        return check;
    }
    for (int number = 1;; ++number) {
        const std::string_view line = cursor.next();
        // An empty line ends the image, except as the first line: a text must start with a record.
        if (line.empty() && number > 1) return check;
        const FirmwareProblem problem = checkLine(line);
        if (problem != FirmwareProblem::None) {
            check.problem = problem;
            check.line = number;
            check.records = 0;
            return check;
        }
        ++check.records;
    }
}

bool downloadFirmware(KeyboardTransport& transport, const char* text, std::size_t length, NotifyTarget* progress) {
    const FirmwareCheck check = checkFirmwareText(text, length);
    if (!check.ok()) return false;
    transport.drainInput();

    LineCursor cursor(text, length);
    const int lineEnds = cursor.lineEnds();
    long long sum = 0;
    int lastPosted = 0;
    for (int sent = 0; sent < check.records; ++sent) {
        const std::string_view line = cursor.next();
        const std::vector<std::uint8_t> bytes = decodeFirmwareLine(line.data() + 1, line.size() - 1);
        DeviceReport report = makeRequest(command::FirmwareLine);
        std::copy(bytes.begin(), bytes.end(), report.begin() + 1 + kFirmwareDataOffset);
        if (!transport.writeReport(report.data(), kReportSize)) return false;

        sum += kFirmwareProgressScale;
        if (lineEnds > 0) {
            const int value = static_cast<int>(std::min<long long>(sum / lineEnds, kFirmwareProgressScale));
            if (value > lastPosted) {
                notify(progress, TransferProgress::step(value, kFirmwareProgressScale));
                lastPosted = value;
            }
        }
    }
    return true;
}

} // namespace zelvik
