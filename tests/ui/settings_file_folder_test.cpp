/*
 * Pins down which folder a settings store yields and which name filters go with it. One store file
 * in a scratch folder is opened several times to stand for separate runs: first with nothing
 * remembered, then after a path is remembered, then once that folder is deleted.
 */
#include "ui/dialogs/settings_file_folder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvik {
namespace {

// The folder logic on a store in a scratch folder; no window is involved.
TEST(SettingsFileFolderTest, LastUsedFolderWhileItExistsElseDocumentsNeverTheWorkingFolder) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString storeFile = scratch.filePath("zelvik.conf");
    const QString working = QDir::currentPath();
    // With the working folder moved to the scratch folder, a wrong answer of the current folder
    // cannot coincide with the expected fallback.
    ASSERT_TRUE(QDir::setCurrent(scratch.path()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    {
        const QSettings store(storeFile, QSettings::IniFormat);
        EXPECT_EQ(settingsFileFolder(store), fallback);
        EXPECT_NE(settingsFileFolder(store), QDir::currentPath());
    }

    ASSERT_TRUE(QDir(scratch.path()).mkpath("configs"));
    {
        // The closing brace destroys this store, which writes its changes to the file before
        // nextRun opens it.
        QSettings store(storeFile, QSettings::IniFormat);
        rememberSettingsFileFolder(store, scratch.filePath("configs/office.pro"));
        rememberSettingsFileFolder(store, QString()); // a cancelled dialog forgets nothing
    }
    {
        const QSettings nextRun(storeFile, QSettings::IniFormat);
        EXPECT_EQ(settingsFileFolder(nextRun), scratch.filePath("configs"));
    }

    ASSERT_TRUE(QDir(scratch.filePath("configs")).removeRecursively());
    const QSettings store(storeFile, QSettings::IniFormat);
    EXPECT_EQ(settingsFileFolder(store), fallback) << "a folder that is gone";
    QDir::setCurrent(working);
}

TEST(SettingsFileFolderTest, AllFilesMeansEveryName) {
    // Qt separates name filters by two semicolons.
    const QStringList filters = settingsFileFilters().split(";;");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0], "pro(*.pro)");
#ifdef Q_OS_WIN
    EXPECT_EQ(filters[1], "All Files(*.*)");
#else
    EXPECT_EQ(filters[1], "All Files(*)") << "*.* hides names without a dot";
#endif
}

} // namespace
} // namespace zelvik
