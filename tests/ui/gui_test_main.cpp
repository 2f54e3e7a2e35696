// Test main for the window tests: one QApplication and one set of start-up resources for the
// whole program, on the offscreen platform unless a display is asked for.
#include "model/configuration.h"
#include "ui/skin/skin_resources.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The offscreen platform cannot shape windows and says so for every window; the tests check the
// widget's own mask instead.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains("does not support setting window masks")) return;
    if (message.contains("does not support grabbing the keyboard")) return; // the window captures its keys anyway
    if (message.contains("does not support propagateSizeHints")) return;     // message boxes size themselves
    if (message.contains("does not support raise")) return;                  // menus show all the same
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // What the windows remember between runs (the language, the recent files, the file dialogs'
    // folder) goes to a configuration folder of the tests' own, never the user's.
    std::string configHome = (std::filesystem::temp_directory_path() / "zelvik-ui-tests-config-XXXXXX").string();
    if (!mkdtemp(configHome.data())) return 1;
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // The keys are labelled as the session's keyboard layout types them: the tests' session is US,
    // whatever the desktop they run on.
    setenv("XKB_DEFAULT_LAYOUT", "us", 1);
    unsetenv("XKB_DEFAULT_VARIANT");
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zelvik::SkinResources resources;
    if (!resources.initInstance()) return 1;
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(configHome);
    return result;
}
