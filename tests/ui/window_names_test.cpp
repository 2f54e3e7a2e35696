#include "model/function_catalogue.h"
#include "model/texts.h"
#include "ui/dialogs/backlight_window.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/dialog_services.h"
#include "ui_test_support.h"

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace zelvik {
namespace {

using testing::FakeSession;

// Each window is titled with its own name in the language it opens in, so task lists and window
// managers can tell them apart.
TEST(WindowNamesTest, EveryDialogIsTitledWithItsOwnNameInItsLanguage) {
    Configuration model;
    FakeSession session;
    session.holdDone = true;
    struct Case {
        const char* language;
        const char* backlight;
        const char* firmware;
        const char* progress;
    } cases[] = {{"zh-CN", "背光设置面板", "键盘固件升级", "读写进度"},
                 {"en-US", "BackLight Settings", "Firmware Update", "Progress"}};
    for (const Case& c : cases) {
        BacklightWindow backlight(model, session, DialogServices{}, c.language);
        backlight.begin();
        EXPECT_EQ(backlight.windowTitle(), QString::fromUtf8(c.backlight));
        FirmwareWindow firmware(model, session, DialogServices{}, c.language);
        firmware.begin();
        EXPECT_EQ(firmware.windowTitle(), QString::fromUtf8(c.firmware));
        ProgressDialog progress(model, session, c.language);
        progress.setJob(testing::kWriteKeys);
        ASSERT_TRUE(progress.begin());
        EXPECT_EQ(progress.windowTitle(), QString::fromUtf8(c.progress));
    }
}

// The standard message box and the question about saving carry the program's name.
TEST(WindowNamesTest, MessageBoxesAreTitledWithTheProgramsName) {
    const DialogServices services = DialogServices::standard();
    QStringList titles;
    auto closeNextBox = [&titles] {
        QTimer::singleShot(0, [&titles] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titles << box->windowTitle();
            box->reject();
        });
    };
    closeNextBox();
    services.message(nullptr, "OK!");
    closeNextBox();
    EXPECT_EQ(services.offerSave(nullptr, "?", kLanguageEnglish), SaveOffer::Cancel);
    EXPECT_EQ(titles, (QStringList{"Zelvik", "Zelvik"}));
}

} // namespace
} // namespace zelvik
