/*
 * Switches Qt's Chinese texts on and off with two statics: the loaded translator, kept for the
 * next switch, and a flag telling whether it is installed now.
 */
#include "ui/skin/qt_translations.h"

#include "model/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace zelvik {

bool useQtTranslations(std::string_view language) {
    // One translator for the program's run, created with the first call (after the application).
    static std::unique_ptr<QTranslator> chinese;
    static bool installed = false;
    if (language != kLanguageChinese) {
        if (installed) QCoreApplication::removeTranslator(chinese.get());
        installed = false;
        return true;
    }
    if (installed) return true;
    if (!chinese) {
        chinese = std::make_unique<QTranslator>();
        if (!chinese->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // An unloaded translator is not kept, so the next call for Chinese tries to load it
            // again.
            chinese.reset();
            return false;
        }
    }
    // The flag follows Qt's answer, so a failed installation is tried again too.
    installed = QCoreApplication::installTranslator(chinese.get());
    return installed;
}

} // namespace zelvik
