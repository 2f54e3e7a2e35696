// DialogServices: what every window asks of the desktop (message boxes, file and colour dialogs,
// opening the help, the notification area), the settings file, and the windows the main window
// opens. One set for all windows.
//
// The standard services use Qt's message box, colour picker and file dialogs (opened in the folder
// of settings files last used, ui/dialogs/settings_file_folder.h), the desktop's URL handler and
// the settings file; tests replace any of them (a picker that answers at once, a
// message box that records its text, a settings file that is never written).
#pragma once

#include "jobs/firmware_update.h"
#include "model/configuration_views.h"
#include "model/key_layout.h"

#include <chrono>
#include <filesystem>

#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPrinter;
class QWidget;

namespace zelvik {

class Configuration;
class DeviceSession;
class LayoutList;
class Preferences;
struct SettingsFileResult;

// What the window of the picture of the layout was opened for: its default button.
enum class PictureCommand { Export, Print };

// The answer to the offer to save the configuration before a firmware download.
enum class SaveOffer { Save, DontSave, Cancel };

// What the firmware window leaves to the main window when it has closed.
struct FirmwareWindowResult {
    // The configuration was saved to a settings file from it (offered before a download).
    bool savedSettings = false;
    // A backup chosen with "Open a backup…", for the main window to open as Open opens a file;
    // empty when none was chosen.
    QString backupToOpen;
};

// How the backlight window ended: nothing stored (Cancel, close), the colours stored (OK), or stored
// and written to the keyboard as sent.
enum class BacklightOutcome { Cancelled, Kept, Written };

// A question with two answers, asked before something that cannot be taken back.
struct Question {
    QString title;
    QString text; // line ends may be "\r\n"
    QString yes;  // the answer that goes ahead
    QString no;   // the safe answer: Enter and Escape choose it
};

// What a report says: that something was done (information), or that it was not done as asked: a
// failure, a write the keyboard did not take as sent or one that could not be verified (warning).
enum class MessageKind { Information, Warning };

struct DialogServices {
    // Shows a message box with an OK button. Line ends may be "\r\n"; an empty text shows nothing.
    std::function<void(QWidget* parent, const QString& text)> message;
    // Reports how a command ended: a message box with the kind's icon, the title (on the window's frame
    // and, where a desktop draws no frame, in the box above the text) and an OK button. Line ends may be
    // "\r\n"; an empty text shows nothing.
    std::function<void(QWidget* parent, MessageKind kind, const QString& title, const QString& text)> report;
    // A settings file to save to (save = true) or to open; empty when the user cancels.
    std::function<QString(QWidget* parent, bool save)> chooseSettingsFile;
    // A firmware file to open: the dialog offers firmware images (*.hex) first, then all files, in the
    // given language; empty when the user cancels.
    std::function<QString(QWidget* parent, std::string_view language)> chooseFirmwareFile;
    // A backup to open: a settings file, the file dialog starting in `folder` (the backups folder);
    // empty when the user cancels.
    std::function<QString(QWidget* parent, const std::filesystem::path& folder)> chooseBackupFile;
    // The colour picker opened on `initial`; an invalid colour when the user cancels.
    std::function<QColor(QWidget* parent, const QColor& initial, const QString& title)> pickColour;
    // Asks the question with the buttons Save, Don't save and Cancel, in the given language.
    std::function<SaveOffer(QWidget* parent, const QString& question, std::string_view language)> offerSave;
    // Asks the question; true for its `yes`, false for `no` and when the box is closed.
    std::function<bool(QWidget* parent, const Question& question)> confirm;
    // After a firmware update left the keyboard holding something else than its backup: the text with
    // the buttons Restore and Keep, in the given language; true for Restore.
    std::function<bool(QWidget* parent, const QString& title, const QString& text, std::string_view language)>
        askRestore;
    // Another program holds the keyboard: the text (who, doing what) titled, with the buttons Try
    // Again and Cancel, in the given language; true for Try Again.
    std::function<bool(QWidget* parent, const QString& title, const QString& text, std::string_view language)>
        askTryAgain;
    // How long the firmware window waits for the keyboard to come back after a download.
    std::chrono::milliseconds firmwareReturnLimit = kReturnTimeLimit;
    // Where the firmware window keeps its backups (tests give a folder of their own).
    std::filesystem::path backupFolder = defaultBackupFolder();
    // A file to export the picture of the layout to: the dialog offers SVG, PNG and PDF, opens in
    // `folder` with `name` proposed, in the given language; empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& folder, const QString& name, std::string_view language)>
        choosePictureFile;
    // The desktop's print dialog for the printer (it may change the printer's settings); true when
    // the user chose to print.
    std::function<bool(QWidget* parent, QPrinter& printer)> askPrint;
    // Opens a URL (the user guide) with the desktop's handler; false when the desktop opened nothing
    // (no program for it, or the program failed), for the caller to say so. The standard service
    // waits up to a few seconds for the desktop's verdict, handling events meanwhile.
    std::function<bool(const QUrl& url)> openUrl;
    // Whether the desktop has a notification area; without one, minimising minimises.
    std::function<bool()> trayAvailable;

    // Saves a configuration with its lists' views to a settings file: the writer's result
    // (settings/settings_file.h), with the reason in both languages on failure.
    std::function<SettingsFileResult(const Configuration& configuration, const ConfigurationViews& views,
                                     const std::string& path)>
        saveSettings;
    // Loads a settings file into a configuration and its views: the reader's result
    // (settings/settings_file.h), with the sections the file lacks; on failure both are unchanged.
    std::function<SettingsFileResult(Configuration& configuration, ConfigurationViews& views, const std::string& path)>
        loadSettings;
    // What is kept between runs (the language chosen, the recent files); nullptr: nothing is.
    std::shared_ptr<Preferences> preferences;

    // The windows the main window opens, on the configuration they are given and in the language:
    // the key settings of a key (which show the lists as `views` have them scrolled and store the
    // views of what they store) returns true when OK stored a change into it; the backlight settings
    // say whether they stored colours and wrote them; the firmware window says whether the configuration was saved to a settings file from it and
    // which backup, if any, was chosen to open.
    std::function<bool(QWidget* parent, Configuration& configuration, ConfigurationViews& views, KeyOnLayer key,
                       std::string_view language)>
        keySettings;
    std::function<BacklightOutcome(QWidget* parent, Configuration& configuration, DeviceSession& session,
                                   std::string_view language)>
        backlightSettings;
    std::function<FirmwareWindowResult(QWidget* parent, const Configuration& configuration,
                                       const ConfigurationViews& views, DeviceSession& session,
                                       std::string_view language)>
        firmwareUpdate;
    // The picture of the layout as it prints and exports (ui/dialogs/layout_picture_window.h), with
    // `title` beside each layer's name, opened for export or for printing.
    std::function<void(QWidget* parent, const Configuration& configuration, const QString& title,
                       PictureCommand command, std::string_view language)>
        layoutPicture;
    // The keyboard layout to label the keys as (ui/dialogs/keyboard_layout_window.h): the list's rows
    // with `current` chosen, the desktop's (named `session`) first; the choice taken (empty: the
    // desktop's), nothing when the user cancels.
    std::function<std::optional<std::string>(QWidget* parent, const LayoutList& list, const std::string& current,
                                             const std::string& session, std::string_view language)>
        chooseKeyboardLayout;

    // Qt's dialogs and desktop services, the settings file, the user's preferences, the key
    // settings, backlight, firmware and picture windows.
    static DialogServices standard();
};

} // namespace zelvik
