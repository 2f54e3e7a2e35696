// One configurator per session: a later start hands its file to the first, sessions (displays) stay
// apart, and a configurator that ended, cleanly or not, leaves nothing that stops the next start.
#include "ui/main/single_instance.h"
#include "ui_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace zelvik {
namespace {

using testing::waitFor;

// A later start, on a thread of its own: the first answers from this thread's event loop.
SingleInstance::Role laterStart(const QString& folder, const QString& session, const QString& file) {
    SingleInstance::Role role = SingleInstance::Role::NoAnswer;
    std::atomic<bool> done = false;
    std::thread later([&] {
        SingleInstance instance(folder, session);
        role = instance.start(file);
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done.load(); }));
    later.join();
    return role;
}

TEST(SingleInstanceTest, ALaterStartHandsItsFileToTheFirstAndEnds) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    SingleInstance first(runtime.path(), "x11-:7");
    QStringList asked;
    QObject::connect(&first, &SingleInstance::activated, [&](const QString& file) { asked << file; });
    ASSERT_EQ(first.start("/home/someone/first.pro"), SingleInstance::Role::First);
    EXPECT_TRUE(QFile::exists(runtime.filePath("zelvik-x11-:7.socket")));

    // Any name arrives whole, spaces, line ends and Chinese too; without a file only the window is asked for.
    const QString odd = QString::fromUtf8("/home/someone/我的 布局\n(2).pro");
    EXPECT_EQ(laterStart(runtime.path(), "x11-:7", odd), SingleInstance::Role::HandedOver);
    EXPECT_EQ(laterStart(runtime.path(), "x11-:7", QString()), SingleInstance::Role::HandedOver);
    ASSERT_TRUE(waitFor([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked, (QStringList{odd, QString()}));

    // Another display is another session: a configurator of its own.
    SingleInstance other(runtime.path(), "x11-:8");
    EXPECT_EQ(other.start(QString()), SingleInstance::Role::First);

    // Once the first has ended, the next start is the first.
    first.stop();
    SingleInstance next(runtime.path(), "x11-:7");
    EXPECT_EQ(next.start(QString()), SingleInstance::Role::First);
}

TEST(SingleInstanceTest, ASocketLeftByAConfiguratorThatDiedDoesNotStopTheNext) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    {
        QFile stale(runtime.filePath("zelvik-wayland-wayland-0.socket"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(runtime.path(), "wayland-wayland-0");
    EXPECT_EQ(first.start(QString()), SingleInstance::Role::First);
    EXPECT_EQ(laterStart(runtime.path(), "wayland-wayland-0", "/home/someone/a.pro"),
              SingleInstance::Role::HandedOver);
}

} // namespace
} // namespace zelvik
