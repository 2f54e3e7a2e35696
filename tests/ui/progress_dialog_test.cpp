#include "forms/window_tables.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main/main_window.h"
#include "ui/skin/held_keys.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/device_message.h"
#include "ui/skin/ui_text.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace zelvik {
namespace {

using testing::click;
using testing::FakeSession;
using testing::waitFor;

class ProgressDialogTest : public ::testing::Test {
protected:
    void post(ProgressDialog& dlg, const JobNotice& notice) {
        QApplication::sendEvent(&dlg, std::make_unique<JobNoticeEvent>(notice).get());
    }
    Configuration model;
    FakeSession session;
};

TEST_F(ProgressDialogTest, BarFollowsTheProgressOnThe150ScaleAndStaysInItsTrack) {
    session.holdDone = true;
    session.progress = {};
    ProgressDialog dlg(model, session, "zh-CN");
    dlg.setJob(testing::kWriteKeys);
    ASSERT_TRUE(dlg.begin());
    EXPECT_EQ(dlg.progress(), 1);
    EXPECT_EQ(dlg.size(), QSize(tables::kSmallDialogSize.width, tables::kSmallDialogSize.height));
    EXPECT_FALSE(dlg.mask().contains(QPoint(0, 0)));

    // On the 150 scale: a download's steps, the backlight's one step; a key table's slot index as it is.
    struct Case {
        TransferProgress transfer;
        int percent, bar;
    } cases[] = {{TransferProgress::step(75, 150), 50, 145},
                 {TransferProgress::step(150, 150), 100, 290},
                 {TransferProgress::slot(215, 216), 143, 290},
                 {TransferProgress::slot(0, 216), 0, 0}};
    const QImage selected = SkinResources::instance()->image(tables::picture::progress(tables::Look::Selected));
    const QImage normal = SkinResources::instance()->image(tables::picture::progress(tables::Look::Normal));
    for (const Case& c : cases) {
        const int w = c.transfer.position;
        post(dlg, JobProgress{ProgressPhase::Whole, c.transfer});
        EXPECT_EQ(dlg.progress(), c.percent) << w;
        EXPECT_EQ(dlg.barWidth(), c.bar) << w;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&dlg)->text(QAccessible::Description),
                  QString("%1%").arg(std::min(c.percent, 100)))
            << "a screen reader reads the progress";
        QAccessibleInterface* bar = testing::accessibleChildWithRole(&dlg, QAccessible::ProgressBar);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->valueInterface(), nullptr);
        EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), std::min(c.percent, 100)) << "and as a value";
        const QImage shot = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int y = tables::kProgressBar.top + 11;
        if (c.bar > 0) {
            EXPECT_EQ(shot.pixel(40 + c.bar - 1, y), selected.pixel(40 + c.bar - 1, y)) << w;
        }
        if (c.bar < 290) {
            EXPECT_EQ(shot.pixel(40 + c.bar, y), normal.pixel(40 + c.bar, y)) << w;
        }
        EXPECT_EQ(shot.pixel(335, y), normal.pixel(335, y)) << "nothing past the track";
    }
}

// To assistive technology the bar is a progress bar of its own, named in the window's language, over
// the drawn bar, from 0 to 100 percent (its value follows the bar: see above).
TEST_F(ProgressDialogTest, TheBarIsAProgressBarOfItsOwn) {
    session.holdDone = true;
    session.progress = {};
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        ProgressDialog dlg(model, session, language);
        dlg.setJob(testing::kWriteKeys);
        ASSERT_TRUE(dlg.begin());
        dlg.show();
        QAccessibleInterface* bar = testing::accessibleChildWithRole(&dlg, QAccessible::ProgressBar);
        ASSERT_NE(bar, nullptr);
        const QString name = toQString(texts::accessNames::kProgressBar.in(language));
        EXPECT_EQ(bar->text(QAccessible::Name), name);
        EXPECT_EQ(bar->rect(), QRect(dlg.mapToGlobal(QPoint(40, 150)), QSize(290, 22)));
        EXPECT_EQ(bar->parent(), QAccessible::queryAccessibleInterface(&dlg));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&dlg);
        EXPECT_EQ(window->child(window->indexOfChild(bar)), bar);
        EXPECT_EQ(window->childAt(bar->rect().center().x(), bar->rect().center().y()), bar);
        EXPECT_TRUE(bar->state().readOnly);
        QAccessibleValueInterface* value = bar->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), 100);
        EXPECT_EQ(value->currentValue().toInt(), 1) << "a started job shows a sliver";
        value->setCurrentValue(60);
        EXPECT_EQ(dlg.progress(), 1) << "read only";
        dlg.reject();
    }
}

// A write that verifies: the write fills the first half of the bar, reading it back the second.
TEST_F(ProgressDialogTest, AVerifyingWriteShowsItsTwoPhasesOnOneBar) {
    session.holdDone = true;
    session.progress = {};
    using enum ProgressPhase;
    struct Case {
        DeviceJob job;
        JobProgress progress;
        int percent, bar;
    } cases[] = {
        {testing::kWriteKeys, {Writing, TransferProgress::slot(0, 216)}, 0, 0},
        {testing::kWriteKeys, {Writing, TransferProgress::slot(107, 216)}, 25, 72},
        {testing::kWriteKeys, {Writing, TransferProgress::slot(215, 216)}, 50, 145},
        {testing::kWriteKeys, {Verifying, TransferProgress::slot(107, 216)}, 75, 217},
        {testing::kWriteKeys, {Verifying, TransferProgress::slot(215, 216)}, 100, 290},
        {testing::kWriteBacklight, {Writing, TransferProgress::step(150, 150)}, 50, 145},
        {testing::kWriteBacklight, {Verifying, TransferProgress::step(150, 150)}, 100, 290},
    };
    for (const Case& c : cases) {
        ProgressDialog dlg(model, session, "zh-CN");
        dlg.setJob(c.job);
        ASSERT_TRUE(dlg.begin());
        post(dlg, c.progress);
        const std::string what = std::to_string(static_cast<int>(c.job)) + " " +
                                 std::to_string(c.progress.transfer.position) + " " +
                                 std::to_string(static_cast<int>(c.progress.phase));
        EXPECT_EQ(dlg.progress(), c.percent) << what;
        EXPECT_EQ(dlg.barWidth(), c.bar) << what;
    }
}

TEST_F(ProgressDialogTest, DoneMessageClosesWithTheJobsOutcome) {
    for (bool succeed : {true, false}) {
        session.succeed = succeed;
        ProgressDialog dlg(model, session, "zh-CN");
        dlg.setJob(testing::kReadAll);
        EXPECT_EQ(dlg.run(), succeed ? ProgressDialog::Succeeded : ProgressDialog::Failed);
    }
    EXPECT_EQ(session.finished, 2);
}

TEST_F(ProgressDialogTest, CancelClosesAtOnceAndDropsTheJobsResult) {
    session.holdDone = true;
    for (int button : {tables::progressid::Cancel, tables::progressid::Close}) {
        ProgressDialog dlg(model, session, "zh-CN");
        dlg.setJob(testing::kReadAll);
        ASSERT_TRUE(dlg.begin());
        dlg.show();
        const KeyRect r = dlg.elementById(button)->rect;
        // Cancel's caption lies over its button: clicking the caption cancels too.
        click(&dlg, QPoint((r.left + r.right) / 2, r.bottom - 3));
        EXPECT_EQ(dlg.outcome(), ProgressDialog::Cancelled);
        EXPECT_EQ(dlg.result(), ProgressDialog::Cancelled);
        EXPECT_EQ(dlg.progress(), 0);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(session.finished, 0);
    EXPECT_EQ(session.abandoned, 2);
}

TEST_F(ProgressDialogTest, ATaskIsNoJobOfThisWindow) {
    for (DeviceJob job : {DeviceJob::ReadVersion, DeviceJob::UpdateFirmware, DeviceJob::Verify}) {
        ProgressDialog dlg(model, session, "zh-CN");
        dlg.setJob(job);
        EXPECT_EQ(dlg.run(), ProgressDialog::Cancelled);
    }
    EXPECT_TRUE(session.jobs.empty());
}

TEST_F(ProgressDialogTest, MessagesAfterTheWindowIsGoneAreDropped) {
    session.gate = false; // the job posts only after the dialog was cancelled and destroyed
    {
        ProgressDialog dlg(model, session, "zh-CN");
        dlg.setJob(testing::kWriteBacklight);
        ASSERT_TRUE(dlg.begin());
        click(&dlg, QPoint(280, 215));
        EXPECT_EQ(dlg.outcome(), ProgressDialog::Cancelled);
    }
    session.gate = true;
    session.waitForJob();
    QApplication::processEvents();
    EXPECT_EQ(session.finished, 0);
}

// A key as the display delivers it to the window with the focus: Qt's key, the display's time,
// marked as a repeat or not, and under X11 the server's key code.
void deliver(QWidget* window, QEvent::Type type, int key, ulong time, bool marked = false, quint32 code = 0) {
    QKeyEvent event(type, key, Qt::NoModifier, code, 0, 0, QString(), marked);
    event.setTimestamp(time);
    QApplication::sendEvent(window->windowHandle(), &event);
}
// Under X11 with detectable auto-repeat: what the server says of the key (its repeats are presses,
// unmarked), then the event Qt makes of it.
constexpr quint32 kEnterCode = 36;
void fromX(QWidget* window, QEvent::Type type, ulong time) {
    ASSERT_TRUE(HeldKeys::noteDisplayKey(type == QEvent::KeyPress, kEnterCode, time));
    deliver(window, type, Qt::Key_Return, time, false, kEnterCode);
}

// A key that went down before the window opened, held on, never presses its Cancel: under X11
// (unmarked repeats; the release going to the window behind, which Qt drops), under Wayland (marked
// repeats). Once let go, a fresh press of Enter or Space cancels, at once, even where the program
// never heard the key's release.
TEST_F(ProgressDialogTest, AKeyHeldWhenTheWindowOpensNeverPressesItsCancel) {
    session.holdDone = true;
    ulong time = 100000;
    auto opened = [&](QWidget& opener) {
        opener.show();
        auto dlg = std::make_unique<ProgressDialog>(model, session, "en-US");
        dlg->setJob(testing::kWriteKeys);
        EXPECT_TRUE(dlg->begin());
        dlg->show();
        EXPECT_EQ(dlg->elementById(tables::progressid::Cancel),
                  &dlg->elements()[static_cast<size_t>(dlg->focusedIndex())]);
        return dlg;
    };
    {
        SCOPED_TRACE("Enter held, X11");
        QWidget opener;
        opener.show();
        fromX(&opener, QEvent::KeyPress, time += 100);
        auto dlg = opened(opener);
        for (int repeat = 0; repeat < 20; ++repeat) fromX(dlg.get(), QEvent::KeyPress, time += 33);
        // The server tells of a repeat and the release at once; Qt delivers the repeat after both.
        ASSERT_TRUE(HeldKeys::noteDisplayKey(true, kEnterCode, time += 33));
        ASSERT_TRUE(HeldKeys::noteDisplayKey(false, kEnterCode, time + 5));
        deliver(dlg.get(), QEvent::KeyPress, Qt::Key_Return, time, false, kEnterCode);
        EXPECT_TRUE(dlg->isVisible()) << "the repeats press nothing";
        fromX(dlg.get(), QEvent::KeyPress, time += 300);
        EXPECT_FALSE(dlg->isVisible()) << "a fresh press cancels";
        EXPECT_EQ(dlg->outcome(), ProgressDialog::Cancelled);
        fromX(dlg.get(), QEvent::KeyRelease, time += 50);
    }
    {
        SCOPED_TRACE("Space held, Wayland");
        QWidget opener;
        opener.show();
        deliver(&opener, QEvent::KeyPress, Qt::Key_Space, time += 100);
        auto dlg = opened(opener);
        for (int repeat = 0; repeat < 20; ++repeat) {
            deliver(dlg.get(), QEvent::KeyRelease, Qt::Key_Space, time += 33, true);
            deliver(dlg.get(), QEvent::KeyPress, Qt::Key_Space, time, true);
        }
        EXPECT_TRUE(dlg->isVisible()) << "the repeats press nothing";
        deliver(dlg.get(), QEvent::KeyRelease, Qt::Key_Space, time += 40);
        deliver(dlg.get(), QEvent::KeyPress, Qt::Key_Space, time += 300);
        EXPECT_FALSE(dlg->isVisible()) << "a fresh press cancels";
        deliver(dlg.get(), QEvent::KeyRelease, Qt::Key_Space, time += 50);
    }
    {
        SCOPED_TRACE("Enter let go over the window behind, Wayland");
        QWidget opener;
        opener.show();
        deliver(&opener, QEvent::KeyPress, Qt::Key_Return, time += 100);
        auto dlg = opened(opener);
        deliver(dlg.get(), QEvent::KeyPress, Qt::Key_Return, time += 300);
        EXPECT_FALSE(dlg->isVisible()) << "a fresh press cancels";
        deliver(dlg.get(), QEvent::KeyRelease, Qt::Key_Return, time += 50);
    }
}

// Enter held on WriteKeys (X11): one write. Its repeats press neither the progress window's Cancel
// nor, after the write, WriteKeys again; let go and pressed again, it writes again.
TEST_F(ProgressDialogTest, EnterHeldOnWriteKeysWritesOnce) {
    session.holdDone = true; // each write ends when the test says so
    QStringList reports;
    DialogServices services;
    services.report = [&](QWidget*, MessageKind, const QString&, const QString& text) { reports.push_back(text); };
    MainWindow w(session, services, std::string(kLanguageEnglish));
    ASSERT_TRUE(w.initDialog());
    w.show();
    const SkinElement* write = w.elementById(tables::mainid::WriteKeys);
    w.focusElement(static_cast<int>(write - w.elements().data()));
    ulong time = 500000;
    // While WriteKeys runs (the keyboard read first, then the write): the repeats go to each progress
    // window, then its job ends.
    std::function<void(int, QPointer<ProgressDialog>)> holdThrough = [&](int windows, QPointer<ProgressDialog> before) {
        QTimer::singleShot(0, &w, [&, windows, before] {
            ProgressDialog* progress = nullptr;
            ASSERT_TRUE(testing::waitFor([&] {
                progress = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget());
                return progress != nullptr && before.isNull();
            }));
            for (int repeat = 0; repeat < 10; ++repeat) fromX(progress, QEvent::KeyPress, time += 33);
            EXPECT_TRUE(progress->isVisible()) << "Cancel was not pressed";
            if (windows > 1) holdThrough(windows - 1, QPointer<ProgressDialog>(progress));
            post(*progress, JobFinished{windows > 1 ? testing::kReadAll : testing::kWriteKeys, JobOutcome::Succeeded});
        });
    };
    holdThrough(2, nullptr);
    fromX(&w, QEvent::KeyPress, time += 100);
    EXPECT_EQ(session.jobs, (std::vector<DeviceJob>{testing::kReadAll, testing::kWriteKeys}));
    EXPECT_EQ(session.finished, 2);
    EXPECT_EQ(session.abandoned, 0);
    EXPECT_EQ(reports.size(), 1) << "the write's outcome";
    for (int repeat = 0; repeat < 10; ++repeat) fromX(&w, QEvent::KeyPress, time += 33);
    EXPECT_EQ(session.jobs.size(), 2u) << "WriteKeys was not pressed again";
    fromX(&w, QEvent::KeyRelease, time += 40);
    holdThrough(2, nullptr);
    fromX(&w, QEvent::KeyPress, time += 500);
    EXPECT_EQ(session.jobs.size(), 4u) << "a fresh press writes again";
    fromX(&w, QEvent::KeyRelease, time += 40);
}

} // namespace
} // namespace zelvik
