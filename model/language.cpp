#include "model/language.h"

#include <algorithm>
#include <cctype>

namespace zelvik {

std::string normaliseLanguage(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "zh-cn" || lower == "zh" || lower == "zh_cn") return std::string(kLanguageChinese);
    if (lower == "en-us" || lower == "en" || lower == "en_us") return std::string(kLanguageEnglish);
    return {};
}

} // namespace zelvik
