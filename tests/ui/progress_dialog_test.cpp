#include "forms/window_tables.h"
#include "model/function_catalogue.h"
#include "model/texts.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/device_message.h"
#include "ui/skin/ui_text.h"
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
    void post(ProgressDialog& dlg, int message, uintptr_t w) {
        QApplication::sendEvent(&dlg, std::make_unique<DeviceMessageEvent>(message, w, 0).get());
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

    struct Case {
        uintptr_t w;
        int percent, bar;
    } cases[] = {{75, 50, 145}, {150, 100, 290}, {215, 143, 290}, {0, 0, 0}};
    const QImage selected = SkinResources::instance()->image(tables::picture::progress(tables::Look::Selected));
    const QImage normal = SkinResources::instance()->image(tables::picture::progress(tables::Look::Normal));
    for (const Case& c : cases) {
        post(dlg, WM_DEVICE_PROGRESS, c.w);
        EXPECT_EQ(dlg.progress(), c.percent) << c.w;
        EXPECT_EQ(dlg.barWidth(), c.bar) << c.w;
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
            EXPECT_EQ(shot.pixel(40 + c.bar - 1, y), selected.pixel(40 + c.bar - 1, y)) << c.w;
        }
        if (c.bar < 290) {
            EXPECT_EQ(shot.pixel(40 + c.bar, y), normal.pixel(40 + c.bar, y)) << c.w;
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
    struct Case {
        int job;
        uintptr_t w;
        intptr_t phase;
        int percent, bar;
    } cases[] = {
        {testing::kWriteKeys, 0, ProgressWriting, 0, 0},
        {testing::kWriteKeys, 107, ProgressWriting, 25, 72},
        {testing::kWriteKeys, 215, ProgressWriting, 50, 145},
        {testing::kWriteKeys, 107, ProgressVerifying, 75, 217},
        {testing::kWriteKeys, 215, ProgressVerifying, 100, 290},
        {testing::kWriteBacklight, 150, ProgressWriting, 50, 145},
        {testing::kWriteBacklight, 150, ProgressVerifying, 100, 290},
    };
    for (const Case& c : cases) {
        ProgressDialog dlg(model, session, "zh-CN");
        dlg.setJob(c.job);
        ASSERT_TRUE(dlg.begin());
        QApplication::sendEvent(&dlg, std::make_unique<DeviceMessageEvent>(WM_DEVICE_PROGRESS, c.w, c.phase).get());
        EXPECT_EQ(dlg.progress(), c.percent) << c.job << " " << c.w << " " << c.phase;
        EXPECT_EQ(dlg.barWidth(), c.bar) << c.job << " " << c.w << " " << c.phase;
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

TEST_F(ProgressDialogTest, UnknownJobStartsNothing) {
    for (int job : {0, 2, 5}) {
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
