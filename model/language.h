// The two interface languages, "zh-CN" and "en-US", and bilingual texts: every text a window shows
// exists in Chinese and in English; the model's language picks one when the window draws.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zelvik {

inline constexpr std::string_view kLanguageChinese = "zh-CN";
inline constexpr std::string_view kLanguageEnglish = "en-US";

// Language code -> text in that language.
using TextByLanguage = std::map<std::string, std::string, std::less<>>;

TextByLanguage bilingual(std::string_view chinese, std::string_view english);

// The entry for the language. A map without one gets an empty entry, which is returned: a text
// defined for one language only is empty in the other.
std::string& textForLanguage(TextByLanguage& text, std::string_view language);

// The same lookup without adding an entry; empty when there is none.
std::string textForLanguage(const TextByLanguage& text, std::string_view language);

// "zh-CN" or "en-US" for a language name given on the command line ("zh-CN", "zh", "en-US",
// "en", any case); empty for anything else.
std::string normaliseLanguage(std::string_view name);

} // namespace zelvik
