// What the backlight and firmware windows ask of the desktop.
//
// The standard services use Qt's message box, colour picker and file dialogs and the settings file;
// tests replace any of them (a picker that answers at once, a message box that records its text).
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace zelvik {

class ConfigurationModel;

// The answer to the offer to save the configuration before a firmware download.
enum class SaveOffer { Save, DontSave, Cancel };

struct DialogServices {
    // Shows a message box with an OK button. Line ends may be "\r\n".
    std::function<void(QWidget* parent, const QString& text)> message;
    // The colour picker opened on `initial`; an invalid colour when the user cancels.
    std::function<QColor(QWidget* parent, const QColor& initial, const QString& title)> pickColour;
    // A firmware file to open (any file type); empty when the user cancels.
    std::function<QString(QWidget* parent)> chooseFirmwareFile;
    // Asks the question with the buttons Save, Don't save and Cancel, in the given language.
    std::function<SaveOffer(QWidget* parent, const QString& question, std::string_view language)> offerSave;
    // A settings file to save to; empty when the user cancels.
    std::function<QString(QWidget* parent)> chooseSettingsFile;
    // Saves the model's configuration to a settings file; false with the reason.
    std::function<bool(const ConfigurationModel& model, const std::string& path, std::string& reason)> saveSettings;

    static DialogServices standard();
};

} // namespace zelvik
