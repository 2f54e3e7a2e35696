// The firmware download as a device task: read the image file whole, check it, then send it to the
// keyboard with progress on the 150 scale. Shared by the firmware window and zelvikctl.
#pragma once

#include "hwi/protocol/firmware_download.h"
#include "hwi/keyboard.h"
#include "model/language.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvik {

// Outcome of a download.
enum class FirmwareOutcome {
    NoMemory,   // the file could not be held in memory
    Downloaded, // every record went to the keyboard
    Failed,     // the image was refused (nothing sent) or a write failed
    OpenFailed, // the file could not be opened or read
};

struct FirmwareResult {
    FirmwareOutcome outcome = FirmwareOutcome::Failed;
    FirmwareCheck check;    // what the check found; ok() when the image was sound
    TextByLanguage fileError; // for OpenFailed: the system's reason
};

// Reads `path` whole into `text` and checks the image, sending nothing: Downloaded (meaning
// "ready to send") when it is sound, else the outcome runFirmwareDownload would give.
FirmwareResult loadFirmwareImage(const std::filesystem::path& path, std::string& text);

// Reads `path`, checks the image, and when it is sound downloads it through `device`, posting
// progress to `progress` (may be null). The keyboard is not touched unless the whole image is sound.
FirmwareResult runFirmwareDownload(const std::filesystem::path& path, Keyboard& device, NotifyTarget* progress);

// Why an image was refused, in the language ("which line, what is wrong"); empty when it is sound.
std::string describeFirmwareProblem(const FirmwareCheck& check, std::string_view language);

} // namespace zelvik
