// The two interface languages, "zh-CN" and "en-US", and the one way a text in both of them is
// looked up: English for "en-US", Chinese for any other language (Chinese is the language every
// run of the configurator starts in). The texts themselves are in model/texts.h.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zelvik {

inline constexpr std::string_view kLanguageChinese = "zh-CN";
inline constexpr std::string_view kLanguageEnglish = "en-US";

// A text in both languages.
template <typename Text>
struct Bilingual {
    Text chinese{};
    Text english{};

    // The text for `language`: English for "en-US", Chinese for any other.
    constexpr const Text& in(std::string_view language) const {
        return language == kLanguageEnglish ? english : chinese;
    }
    constexpr Text& in(std::string_view language) { return language == kLanguageEnglish ? english : chinese; }

    friend bool operator==(const Bilingual&, const Bilingual&) = default;
};

// A fixed text of the programs (model/texts.h).
using BilingualText = Bilingual<std::string_view>;
// A text a window holds and may change (an element's caption, a list row).
using TextByLanguage = Bilingual<std::string>;

// A fixed text as one a window holds.
inline TextByLanguage ownedText(const BilingualText& text) {
    return {std::string(text.chinese), std::string(text.english)};
}

// The text with each "%d" in turn replaced by the next of the numbers (a "%d" beyond them stays).
std::string withNumbers(std::string_view text, std::initializer_list<long long> numbers);

// The text with every "%1", "%2", ... replaced by the first, second, ... of the values (a text may
// use a value twice: "zelvikctl write-keys %1 and zelvikctl backlight %1"). A value is never searched
// for marks itself (a path may hold "%2"), and a mark without a value stays. The one way texts are
// filled in, in both programs.
std::string withTexts(std::string_view text, std::initializer_list<std::string_view> values);
std::string withTexts(std::string_view text, std::span<const std::string_view> values);

// Each language of `text` filled with that language of each value, as withTexts fills: a message
// made once and told later in whichever language the user has then.
TextByLanguage withTextsInBoth(const BilingualText& text, std::initializer_list<TextByLanguage> values);

// A value that reads the same in both languages: a path, a number, a name from a file.
inline TextByLanguage inBoth(std::string text) { return {text, text}; }

// "zh-CN" or "en-US" for a language name given on the command line ("zh-CN", "zh", "en-US",
// "en", any case); empty for anything else.
std::string normaliseLanguage(std::string_view name);

} // namespace zelvik
