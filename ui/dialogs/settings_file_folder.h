// The folder the file dialogs open in: the folder of the settings file last opened or saved,
// remembered between runs (QSettings, organisation and application "zelvik"); without one, or when
// it is gone, the user's documents folder, else the home folder. Never the program's working
// folder, which for a program started from a menu is wherever the desktop happened to be.
#pragma once

#include <QString>

class QSettings;

namespace zelvik {

// The store the folder is remembered in.
inline constexpr char kSettingsOrganisation[] = "zelvik";
inline constexpr char kSettingsApplication[] = "zelvik";

// The folder to open a file dialog in.
QString settingsFileFolder(const QSettings& store);
// Remembers the folder of a settings file the user has just chosen.
void rememberSettingsFileFolder(QSettings& store, const QString& chosenFile);

// The name filters of the settings-file dialogs: settings files, and all files ("*" where a file
// name need not hold a dot).
QString settingsFileFilters();

} // namespace zelvik
