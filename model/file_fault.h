// Why a file could not be read or written, in both languages: the file and the system's reason,
// with the reasons users meet most said in Chinese too (any other in the system's own words).
// The settings file, the firmware image, the backups and the exported pictures all say it so.
#pragma once

#include "base/atomic_file.h"
#include "model/language.h"

#include <filesystem>

namespace zelvik {

// The system's reason for the error number `error` (errno).
TextByLanguage systemErrorText(int error);

// "Cannot read "PATH": reason".
TextByLanguage fileReadFault(const std::filesystem::path& path, int error);

// Why the failed replacement `result` (writeFileAtomically) did not happen; empty when it did.
TextByLanguage fileWriteFault(const FileWriteResult& result);

// "FOLDER: reason", for a folder that could not be made.
TextByLanguage folderFault(const std::filesystem::path& folder, int error);

} // namespace zelvik
