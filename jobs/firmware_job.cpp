#include "jobs/firmware_job.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

namespace zelvik {
namespace {

struct ProblemText {
    FirmwareProblem problem;
    const char* chinese; // %d is the line
    const char* english;
};

constexpr ProblemText kProblemTexts[] = {
    {FirmwareProblem::Empty, "文件中没有固件记录", "the file holds no firmware records"},
    {FirmwareProblem::NoColon, "第 %d 行不是以“:”开头", "line %d does not start with \":\""},
    {FirmwareProblem::OddDigits, "第 %d 行的十六进制数字个数为奇数", "line %d has an odd number of hexadecimal digits"},
    {FirmwareProblem::NotHex, "第 %d 行含有非十六进制字符", "line %d holds a character that is not a hexadecimal digit"},
    {FirmwareProblem::CountMismatch, "第 %d 行的字节数与行长度不符", "the byte count of line %d does not match its length"},
    {FirmwareProblem::BadChecksum, "第 %d 行的校验和错误", "line %d has a wrong checksum"},
    {FirmwareProblem::LineTooLong, "第 %d 行过长", "line %d is too long"},
    {FirmwareProblem::RecordTooLong, "第 %d 行的数据超过一条记录的容量", "line %d holds more data than one record can carry"},
};

std::string withLine(std::string_view pattern, int line) {
    std::string text(pattern);
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(line));
    return text;
}

} // namespace

FirmwareResult runFirmwareDownload(const std::filesystem::path& path, CJX58HWI& device, NotifyTarget* progress) {
    FirmwareResult result;
    std::string text;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            result.outcome = FirmwareOpenFailed;
            result.fileError = path.empty() ? "no file chosen" : std::strerror(errno);
            return result;
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        if (file.bad()) {
            result.outcome = FirmwareOpenFailed;
            result.fileError = std::strerror(errno);
            return result;
        }
        text = std::move(bytes).str();
    } catch (const std::bad_alloc&) {
        result.outcome = FirmwareNoMemory;
        return result;
    }

    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        result.outcome = FirmwareNoMemory; // beyond what the device interface takes in one call
        return result;
    }
    result.check = checkFirmwareText(text.data(), text.size());
    if (!result.check.ok()) {
        result.outcome = FirmwareFailed;
        return result;
    }
    const bool sent = device.WriteFirmwareToKeyboard(text.data(), static_cast<int>(text.size()), progress);
    result.outcome = sent ? FirmwareDownloaded : FirmwareFailed;
    return result;
}

std::string describeFirmwareProblem(const FirmwareCheck& check, std::string_view language) {
    for (const ProblemText& p : kProblemTexts) {
        if (p.problem == check.problem) return withLine(language == "zh-CN" ? p.chinese : p.english, check.line);
    }
    return {};
}

} // namespace zelvik
