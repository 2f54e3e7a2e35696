/*
 * Turns a failed read, write or folder creation into a message in Chinese and English. Each fault
 * function fills its own sentence with the path and the reason from systemErrorText.
 */
#include "model/file_fault.h"

#include "model/texts.h"

#include <system_error>

namespace zelvik {

TextByLanguage systemErrorText(int error) {
    // The generic category reads the number as an errno value, so callers must pass one.
    const std::string words = std::error_code(error, std::generic_category()).message();
    for (const texts::file::SystemError& known : texts::file::kSystemErrors)
        if (known.error == error) return {std::string(known.chinese), words};
    // An error without a Chinese wording shows the system's words in both languages.
    return {words, words};
}

TextByLanguage fileReadFault(const std::filesystem::path& path, int error) {
    return withTextsInBoth(texts::file::kCannotRead, {inBoth(path.string()), systemErrorText(error)});
}

TextByLanguage fileWriteFault(const FileWriteResult& result) {
    if (result.ok) return {};
    // Any step other than these two is worded as a failed write.
    const BilingualText& text = result.step == FileWriteStep::CreateInFolder ? texts::file::kCannotCreateIn
                                : result.step == FileWriteStep::Replace      ? texts::file::kCannotReplace
                                                                             : texts::file::kCannotWrite;
    return withTextsInBoth(text, {inBoth(result.where.string()), systemErrorText(result.error)});
}

TextByLanguage folderFault(const std::filesystem::path& folder, int error) {
    return withTextsInBoth(texts::file::kCannotMakeFolder, {inBoth(folder.string()), systemErrorText(error)});
}

} // namespace zelvik
