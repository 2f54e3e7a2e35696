/*
 * Keeps the user's choices in one QSettings store, under the keys below. Each change is followed
 * by sync(), so it is written out at once and not at some later point. The store can hold stale or
 * hand-edited values, so languages, layers, scales, recent files and the export folder are checked
 * when read, and a bad one gives way to a default or an empty result. startLanguage() builds on
 * this: an empty language() means that nothing usable was chosen.
 */
#include "ui/dialogs/preferences.h"

#include "jobs/program_options.h"
#include "model/language.h"
#include "ui/dialogs/settings_file_folder.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>

namespace zelvik {
namespace {

// These names are the stored format: after a rename, values saved under the old key are no longer
// found. The part before the slash becomes the section in an INI file.
constexpr char kLanguageKey[] = "interface/language";
constexpr char kRecentKey[] = "files/recent";
constexpr char kPictureLayerKey[] = "picture/layer";
constexpr char kPictureDarkKey[] = "picture/dark";
constexpr char kPicturePaperKey[] = "picture/paper";
constexpr char kPictureScaleKey[] = "picture/pngScale";
constexpr char kPictureFolderKey[] = "picture/folder";
constexpr char kKeyLabelsKey[] = "keyboard/labels";

} // namespace

Preferences::Preferences() : store_(std::make_unique<QSettings>(kSettingsOrganisation, kSettingsApplication)) {}

Preferences::Preferences(const QString& file) : store_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

Preferences::~Preferences() = default;

// Only the two known codes pass, so callers need no check of their own.
std::string Preferences::language() const {
    const std::string stored = store_->value(kLanguageKey).toString().toStdString();
    return stored == kLanguageChinese || stored == kLanguageEnglish ? stored : std::string();
}

void Preferences::setLanguage(std::string_view language) {
    // The length is passed along because a string_view need not end in a null character.
    store_->setValue(kLanguageKey, QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())));
    store_->sync();
}

// Not const, since it also cleans the store.
QStringList Preferences::recentFiles() {
    const QStringList stored = store_->value(kRecentKey).toStringList();
    QStringList existing;
    for (const QString& file : stored) {
        // The count is tested first, so once eight files are kept the rest are dropped without a
        // look at the disk. A folder fails isFile() and goes too.
        if (existing.size() < kRecentFileCount && QFileInfo(file).isFile() && !existing.contains(file)) existing << file;
    }
    // Writes only when something was dropped, so a plain read leaves the store alone.
    if (existing != stored) {
        store_->setValue(kRecentKey, existing);
        store_->sync();
    }
    return existing;
}

void Preferences::addRecentFile(const QString& path) {
    if (path.isEmpty()) return;
    // Made absolute so that one file opened from two working folders is a single entry.
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = store_->value(kRecentKey).toStringList();
    // Removing before prepending moves a known file to the front: adding C to A, B, C gives C, A,
    // B.
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFileCount) files.removeLast();
    store_->setValue(kRecentKey, files);
    store_->sync();
}

void Preferences::clearRecentFiles() {
    store_->remove(kRecentKey);
    store_->sync();
}

PictureChoices Preferences::pictureChoices() const {
    PictureChoices choices;
    // Text that is no number reads as 0, which means both layers; a stored 5 is ignored and leaves
    // the default, also 0.
    const int layer = store_->value(kPictureLayerKey, 0).toInt();
    if (layer >= 0 && layer <= 2) choices.layer = layer;
    choices.dark = store_->value(kPictureDarkKey, false).toBool();
    const QString paper = store_->value(kPicturePaperKey).toString();
    // The system's locale decides only while no paper is stored. Any stored word but "letter"
    // means A4.
    choices.letter = paper.isEmpty() ? QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                                     : paper == "letter";
    // Text that is no number reads as 0, fails the range and leaves the default of 2.
    const int scale = store_->value(kPictureScaleKey, choices.pngScale).toInt();
    if (scale >= 1 && scale <= 8) choices.pngScale = scale;
    return choices;
}

void Preferences::setPictureChoices(const PictureChoices& choices) {
    store_->setValue(kPictureLayerKey, choices.layer);
    store_->setValue(kPictureDarkKey, choices.dark);
    store_->setValue(kPicturePaperKey, choices.letter ? "letter" : "a4");
    store_->setValue(kPictureScaleKey, choices.pngScale);
    store_->sync();
}

QString Preferences::pictureFolder() const {
    const QString folder = store_->value(kPictureFolderKey).toString();
    // The folder may have been deleted or unmounted since the export.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void Preferences::rememberPictureFolder(const QString& exportedFile) {
    if (exportedFile.isEmpty()) return;
    store_->setValue(kPictureFolderKey, QFileInfo(exportedFile).absolutePath());
    store_->sync();
}

std::string Preferences::keyLabels() const { return store_->value(kKeyLabelsKey).toString().toStdString(); }

void Preferences::setKeyLabels(std::string_view layout) {
    // Removing the key makes keyLabels() return empty again.
    if (layout.empty()) {
        store_->remove(kKeyLabelsKey);
    } else {
        store_->setValue(kKeyLabelsKey, QString::fromUtf8(layout.data(), static_cast<qsizetype>(layout.size())));
    }
    store_->sync();
}

// The first non-empty source wins. `given` is returned as it stands, without the check that
// language() makes.
std::string startLanguage(std::string_view given, const Preferences& preferences) {
    if (!given.empty()) return std::string(given);
    if (std::string chosen = preferences.language(); !chosen.empty()) return chosen;
    return languageFromEnvironment();
}

} // namespace zelvik
