#include "model/language.h"

#include <algorithm>
#include <cctype>

namespace zelvik {

TextByLanguage bilingual(std::string_view chinese, std::string_view english) {
    TextByLanguage text;
    text.emplace(std::string(kLanguageChinese), std::string(chinese));
    text.emplace(std::string(kLanguageEnglish), std::string(english));
    return text;
}

std::string& textForLanguage(TextByLanguage& text, std::string_view language) {
    auto it = text.find(language);
    if (it == text.end()) it = text.emplace(std::string(language), std::string()).first;
    return it->second;
}

std::string textForLanguage(const TextByLanguage& text, std::string_view language) {
    const auto it = text.find(language);
    return it == text.end() ? std::string() : it->second;
}

std::string normaliseLanguage(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "zh-cn" || lower == "zh" || lower == "zh_cn") return std::string(kLanguageChinese);
    if (lower == "en-us" || lower == "en" || lower == "en_us") return std::string(kLanguageEnglish);
    return {};
}

} // namespace zelvik
