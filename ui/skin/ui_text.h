// The programs' texts (model/texts.h) as Qt strings.
#pragma once

#include "model/language.h"

#include <QString>

#include <string_view>

namespace zelvik {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text in `language`, by the one rule of model/language.h.
inline QString uiText(const BilingualText& text, std::string_view language) {
    return toQString(text.in(language));
}

} // namespace zelvik
