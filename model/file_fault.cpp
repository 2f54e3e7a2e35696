#include "model/file_fault.h"

#include "model/texts.h"

#include <system_error>
#include <vector>

namespace zelvik {

TextByLanguage withTextsInBoth(const BilingualText& text, std::initializer_list<TextByLanguage> values) {
    TextByLanguage filled;
    for (const std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
        std::vector<std::string_view> in;
        for (const TextByLanguage& value : values) in.push_back(value.in(language));
        filled.in(language) = withTexts(text.in(language), in);
    }
    return filled;
}

TextByLanguage systemErrorText(int error) {
    const std::string words = std::error_code(error, std::generic_category()).message();
    for (const texts::file::SystemError& known : texts::file::kSystemErrors)
        if (known.error == error) return {std::string(known.chinese), words};
    return {words, words};
}

namespace {

TextByLanguage both(const std::filesystem::path& path) { return {path.string(), path.string()}; }

} // namespace

TextByLanguage fileReadFault(const std::filesystem::path& path, int error) {
    return withTextsInBoth(texts::file::kCannotRead, {both(path), systemErrorText(error)});
}

TextByLanguage fileWriteFault(const FileWriteResult& result) {
    if (result.ok) return {};
    const BilingualText& text = result.step == FileWriteStep::CreateInFolder ? texts::file::kCannotCreateIn
                                : result.step == FileWriteStep::Replace      ? texts::file::kCannotReplace
                                                                             : texts::file::kCannotWrite;
    return withTextsInBoth(text, {both(result.where), systemErrorText(result.error)});
}

TextByLanguage folderFault(const std::filesystem::path& folder, int error) {
    return withTextsInBoth(texts::file::kCannotMakeFolder, {both(folder), systemErrorText(error)});
}

} // namespace zelvik
