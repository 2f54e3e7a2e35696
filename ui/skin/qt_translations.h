// Qt's own texts (titles and buttons of the file dialogs, the colour picker and the message boxes)
// in the program's language: Qt's Chinese translations (Debian: qt6-translations-l10n) while the
// program speaks Chinese, Qt's built-in English otherwise. Called at start and on every switch.
#pragma once

#include <string_view>

namespace zelvik {

// Installs or removes Qt's translations for `language`. False when Chinese is asked for and Qt's
// translations are not installed (Qt's texts then stay English).
bool useQtTranslations(std::string_view language);

} // namespace zelvik
