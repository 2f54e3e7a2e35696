/*
 * Picks the start folder for the settings-file dialogs from a stored value or a fallback, and
 * stores the folder of a newly chosen file.
 */
#include "ui/dialogs/settings_file_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zelvik {
namespace {

constexpr char kFolderKey[] = "files/settingsFolder";

} // namespace

QString settingsFileFolder(const QSettings& store) {
    const QString remembered = store.value(kFolderKey).toString();
    // isDir() also rejects a remembered path that now names a plain file.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void rememberSettingsFileFolder(QSettings& store, const QString& chosenFile) {
    // An empty name, as from a cancelled dialog, leaves the remembered folder unchanged.
    if (chosenFile.isEmpty()) return;
    store.setValue(kFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString settingsFileFilters() {
#ifdef Q_OS_WIN
    return QStringLiteral("pro(*.pro);;All Files(*.*)");
#else
    return QStringLiteral("pro(*.pro);;All Files(*)");
#endif
}

} // namespace zelvik
