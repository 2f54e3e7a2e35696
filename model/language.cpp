#include "model/language.h"

#include <algorithm>
#include <cctype>

namespace zelvik {

std::string withNumbers(std::string_view text, std::initializer_list<long long> numbers) {
    std::string out(text);
    size_t from = 0;
    for (long long n : numbers) {
        const size_t at = out.find("%d", from);
        if (at == std::string::npos) break;
        const std::string digits = std::to_string(n);
        out.replace(at, 2, digits);
        from = at + digits.size();
    }
    return out;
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
