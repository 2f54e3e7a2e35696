// Test main for the window tests: one QApplication and one set of start-up resources for the
// whole program, on the offscreen platform unless a display is asked for.
#include "model/configuration.h"
#include "ui/skin/skin_resources.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The offscreen platform cannot shape windows and says so for every window; the tests check the
// widget's own mask instead.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains("does not support setting window masks")) return;
    if (message.contains("does not support grabbing the keyboard")) return; // the window captures its keys anyway
    if (message.contains("does not support propagateSizeHints")) return;     // message boxes size themselves
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zelvik::SkinResources resources;
    if (!resources.initInstance()) return 1;
    return RUN_ALL_TESTS();
}
