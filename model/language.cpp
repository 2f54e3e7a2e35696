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

std::string withTexts(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "%n" for the n-th value, at its first place only.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            const std::string mark(text.substr(i, 2));
            if (n < values.size() && text.find(mark) == i) {
                out += *(values.begin() + n);
                ++i;
                continue;
            }
        }
        out += text[i];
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
