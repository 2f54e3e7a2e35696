/*
 * Fills numbers and texts into message templates and recognises the language names a user may
 * type. Numbers replace "%d" marks in order of appearance, while texts replace numbered marks,
 * which may repeat or come in any order, as translations need. The version for both languages runs
 * the text filling once per language.
 */
#include "model/language.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zelvik {

std::string withNumbers(std::string_view text, std::initializer_list<long long> numbers) {
    std::string out(text);
    size_t from = 0;
    for (long long n : numbers) {
        const size_t at = out.find("%d", from);
        if (at == std::string::npos) break;
        const std::string digits = std::to_string(n);
        out.replace(at, 2, digits);
        // Goes on behind the digits just written, so "%d of %d" with 3 and 10 becomes "3 of 10".
        from = at + digits.size();
    }
    return out;
}

std::string withTexts(std::string_view text, std::initializer_list<std::string_view> values) {
    return withTexts(text, std::span<const std::string_view>(values.begin(), values.size()));
}

std::string withTexts(std::string_view text, std::span<const std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    // One pass over the text: what a value brings in is never looked at for marks.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // "%1" gives index 0. Only one digit is read, so "%10" is the first value followed by
            // "0".
            const auto n = static_cast<size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

TextByLanguage withTextsInBoth(const BilingualText& text, std::initializer_list<TextByLanguage> values) {
    TextByLanguage filled;
    for (const std::string_view language : {kLanguageChinese, kLanguageEnglish}) {
        std::vector<std::string_view> in;
        // These are views into the strings of values, which stay alive until the call returns.
        for (const TextByLanguage& value : values) in.push_back(value.in(language));
        filled.in(language) = withTexts(text.in(language), in);
    }
    return filled;
}

std::string normaliseLanguage(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the unsigned parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "zh-cn" || lower == "zh" || lower == "zh_cn") return std::string(kLanguageChinese);
    if (lower == "en-us" || lower == "en" || lower == "en_us") return std::string(kLanguageEnglish);
    return {};
}

} // namespace zelvik
