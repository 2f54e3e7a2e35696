// Preferences: what the configurator keeps between runs in the user's configuration folder, in the
// store of settings_file_folder.h ($XDG_CONFIG_HOME/zelvik/zelvik.conf on Linux): the language the
// language button chose last, the settings files opened or saved last, how the picture of the
// layout was last drawn and where it was exported, and the keyboard layout the keys are labelled as. --lang is never stored: it holds for its run
// only.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>

class QSettings;

namespace zelvik {

// How the picture of the layout is drawn: the choices of its window.
struct PictureChoices {
    int layer = 0;       // 1 or 2: that layer alone; 0: both
    bool dark = false;
    bool letter = false; // Letter paper instead of A4
    int pngScale = 2;    // pixels per unit of a PNG, 1 to 8
    friend bool operator==(const PictureChoices&, const PictureChoices&) = default;
};

class Preferences {
public:
    static constexpr int kRecentFileCount = 8;

    // The user's own store.
    Preferences();
    // A store of its own in an INI file (tests).
    explicit Preferences(const QString& file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // "zh-CN" or "en-US" as the language button left it; empty while it was never pressed (or
    // when the store holds anything else).
    std::string language() const;
    void setLanguage(std::string_view language);

    // The settings files opened or saved last, newest first, at most kRecentFileCount: those that
    // still exist; the others are forgotten here.
    QStringList recentFiles();
    // Puts a file (made absolute) first, dropping its older entry and the oldest beyond the count.
    void addRecentFile(const QString& path);
    void clearRecentFiles();

    // The picture's choices as last made (values out of range come back as the defaults; without any,
    // Letter paper where the system measures in the US way).
    PictureChoices pictureChoices() const;
    void setPictureChoices(const PictureChoices& choices);
    // The folder of the picture last exported; empty when none was, or it is gone.
    QString pictureFolder() const;
    void rememberPictureFolder(const QString& exportedFile);

    // The keyboard layout the keys are labelled as (ui/dialogs/keyboard_layout_window.h): an xkb
    // layout name such as "de" or "us(dvorak)"; empty for the desktop's (also when none was chosen).
    std::string keyLabels() const;
    void setKeyLabels(std::string_view layout);

private:
    std::unique_ptr<QSettings> store_;
};

// The language a run starts in: `given` (--lang) when not empty; else the one the language button
// chose last; else the session's (LC_ALL, then LC_MESSAGES, then LANG: Chinese for "zh...",
// English otherwise).
std::string startLanguage(std::string_view given, const Preferences& preferences);

} // namespace zelvik
