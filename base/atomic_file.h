// Replacing a file so that a failure never costs the user the old one: the bytes go to a new
// temporary file in the same folder, are flushed to the disk, and only then renamed over the
// target. Until the rename the old file is untouched; after it the new one is complete.
//
// Used by the settings file, the exported pictures and JSON, and the simulated keyboard's state
// file. POSIX implementation (rename within one folder is atomic there). Why a replacement failed
// is put in words, in both languages, by model/file_fault.h.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvik {

// The step of a replacement that failed.
enum class FileWriteStep {
    None,           // nothing failed
    CreateInFolder, // the temporary file could not be made in the target's folder
    Write,          // the bytes could not be written or flushed to the disk
    Replace,        // the new file could not be renamed over the target
};

struct FileWriteResult {
    bool ok = true;
    // Why not: the step, the folder (for CreateInFolder) or the target, and the system's error number.
    FileWriteStep step = FileWriteStep::None;
    std::filesystem::path where;
    int error = 0;
};

// Writes `size` bytes of `data` to the open file `fd` as POSIX write() does: the count written,
// or -1 with errno set. Tests pass their own to simulate a full disk.
using WriteFunction = long (*)(int fd, const void* data, std::size_t size);

// Replaces `target` (following a symbolic link to the file it names) by `bytes`. An existing
// file's permission bits carry over to the new file; a new file gets the usual ones (0666 less
// the umask). On failure the target is unchanged and no temporary file is left behind.
FileWriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                    WriteFunction write = nullptr);

} // namespace zelvik
