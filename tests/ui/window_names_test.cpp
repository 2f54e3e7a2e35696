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

#include "ui/dialogs/key_settings_window.h"

#include <QAccessible>

namespace zelvik {
namespace {

// The ids of the elements assistive technology sees without a name, in a window as it is now.
std::vector<int> unnamed(SkinWindow* w) {
    std::vector<int> out;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(w);
    const std::vector<int> shown = w->accessibleElements();
    for (int i = 0; tree && i < tree->childCount(); ++i) {
        QAccessibleInterface* child = tree->child(i);
        if (child && child->text(QAccessible::Name).trimmed().isEmpty())
            out.push_back(i < static_cast<int>(shown.size()) ? w->elements()[static_cast<size_t>(shown[static_cast<size_t>(i)])].id : -i);
    }
    return out;
}

// Every element of every window, on every page of the key settings, has a name in both languages.
TEST(WindowNamesTest, EveryAccessibleElementOfEveryWindowIsNamedInBothLanguages) {
    Configuration model;
    FakeSession session;
    session.holdDone = true;
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        BacklightWindow backlight(model, session, DialogServices{}, language);
        backlight.begin();
        EXPECT_EQ(unnamed(&backlight), std::vector<int>{}) << "backlight";
        FirmwareWindow firmware(model, session, DialogServices{}, language);
        firmware.begin();
        EXPECT_EQ(unnamed(&firmware), std::vector<int>{}) << "firmware";
        ProgressDialog progress(model, session, language);
        progress.setJob(testing::kWriteKeys);
        ASSERT_TRUE(progress.begin());
        EXPECT_EQ(unnamed(&progress), std::vector<int>{}) << "progress";
        KeySettingsWindow keys(model, {30, 0}, language, DialogServices{});
        keys.begin();
        for (int tab = 1; tab <= 7; ++tab) {
            const SkinElement* page = keys.elementById(keyid::tab(tab));
            ASSERT_NE(page, nullptr);
            keys.pressElement(static_cast<int>(page - keys.elements().data()));
            EXPECT_EQ(unnamed(&keys), std::vector<int>{}) << "key settings page " << tab;
        }
    }
}

} // namespace
} // namespace zelvik
