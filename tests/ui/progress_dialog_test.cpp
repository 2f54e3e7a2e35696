#include "forms/window_tables.h"
#include "model/function_catalogue.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/device_message.h"
#include "ui_test_support.h"

#include <QAccessible>

#include <gtest/gtest.h>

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
    const QImage selected = SkinResources::instance()->image(tables::picture::ProgressSelected);
    const QImage normal = SkinResources::instance()->image(tables::picture::ProgressNormal);
    for (const Case& c : cases) {
        const int w = c.transfer.position;
        post(dlg, JobProgress{ProgressPhase::Whole, c.transfer});
        EXPECT_EQ(dlg.progress(), c.percent) << w;
        EXPECT_EQ(dlg.barWidth(), c.bar) << w;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&dlg)->text(QAccessible::Description),
                  QString("%1%").arg(std::min(c.percent, 100)))
            << "a screen reader reads the progress";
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

} // namespace
} // namespace zelvik
