/*
 * Turns an image file into bytes that are ready to send, and a refused image into a sentence with
 * its line number. The download goes through the same load and check that callers can run alone,
 * so both refuse the same files. Bytes are handed to the keyboard only after the check has passed
 * the whole text.
 */
#include "jobs/firmware_job.h"

#include "model/file_fault.h"
#include "model/texts.h"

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
    const BilingualText& text; // %d is the line
};

// Pairs a problem with its message. A problem without a row here is described as an empty string,
// the same answer a sound image gives, so a new problem needs its row.
constexpr ProblemText kProblemTexts[] = {
    {FirmwareProblem::Empty, texts::firmwareProblem::kNoRecords},
    {FirmwareProblem::NoColon, texts::firmwareProblem::kNoColon},
    {FirmwareProblem::OddDigits, texts::firmwareProblem::kOddDigits},
    {FirmwareProblem::NotHex, texts::firmwareProblem::kNotHex},
    {FirmwareProblem::CountMismatch, texts::firmwareProblem::kCountMismatch},
    {FirmwareProblem::BadChecksum, texts::firmwareProblem::kBadChecksum},
    {FirmwareProblem::LineTooLong, texts::firmwareProblem::kLineTooLong},
    {FirmwareProblem::RecordTooLong, texts::firmwareProblem::kRecordTooLong},
};

// Only the first "%d" is replaced, and a pattern without one comes back unchanged, so a message
// need not name a line.
std::string withLine(std::string_view pattern, int line) {
    std::string text(pattern);
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(line));
    return text;
}

} // namespace

FirmwareResult loadFirmwareImage(const std::filesystem::path& path, std::string& text) {
    FirmwareResult result;
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            result.outcome = FirmwareOutcome::OpenFailed;
            result.fileError = path.empty() ? ownedText(texts::file::kNoFileChosen) : systemErrorText(errno);
            return result;
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        if (file.bad()) {
            result.outcome = FirmwareOutcome::OpenFailed;
            result.fileError = systemErrorText(errno);
            return result;
        }
        text = std::move(bytes).str();
    } catch (const std::bad_alloc&) {
        result.outcome = FirmwareOutcome::NoMemory;
        return result;
    }

    // The download passes the length as an int. 2147483647 bytes still pass here; one more would
    // not survive that cast.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        result.outcome = FirmwareOutcome::NoMemory; // beyond what the device interface takes in one call
        return result;
    }
    result.check = checkFirmwareText(text.data(), text.size());
    result.outcome = result.check.ok() ? FirmwareOutcome::Downloaded : FirmwareOutcome::Failed;
    return result;
}

FirmwareResult runFirmwareDownload(const std::filesystem::path& path, Keyboard& device, NotifyTarget* progress) {
    std::string text;
    FirmwareResult result = loadFirmwareImage(path, text);
    if (result.outcome != FirmwareOutcome::Downloaded) return result;
    const bool sent = device.writeFirmware(text.data(), static_cast<int>(text.size()), progress);
    // When sending fails, the check still says the image is sound. That tells a failed write from
    // a refused image, since both end as Failed.
    result.outcome = sent ? FirmwareOutcome::Downloaded : FirmwareOutcome::Failed;
    return result;
}

std::string describeFirmwareProblem(const FirmwareCheck& check, std::string_view language) {
    for (const ProblemText& p : kProblemTexts) {
        if (p.problem == check.problem) return withLine(p.text.in(language), check.line);
    }
    return {};
}

} // namespace zelvik
