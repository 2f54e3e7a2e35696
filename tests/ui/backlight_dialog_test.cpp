/*
 * Drives the backlight window through mouse clicks on a simulated keyboard and checks what it
 * shows, stores and sends. The fixture gives three areas distinct colours and replaces the colour
 * picker with a callback, so a click on a key or button leads straight to a changed working
 * colour. Working colours live in the window; the model receives them on OK or Write, and the
 * keyboard on Write. The model, session and language come from the simulated session and outlive a
 * window, so a test that changes them calls reopen() before it clicks.
 */
#include "forms/window_tables.h"
#include "simulated_session.h"
#include "ui/dialogs/backlight_window.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/image_ops.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace zelvik {
namespace {

using Rgb = BacklightWindow::Rgb;
using testing::click;

QPoint centreOf(const KeyRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The backlight window on the simulated keyboard; the colour picker answers with `answer` and
// records the colour it was opened on.
class BacklightDialogTest : public ::testing::Test, protected testing::SimulatedSession {
protected:
    void SetUp() override {
        model.areaColour[1] = {10, 20, 30};
        model.areaColour[2] = {40, 50, 60};
        model.areaColour[3] = {70, 80, 90};
        services = testing::recordingServices(messages, &reports);
        // The callback reads `answer` at the moment the picker is asked for, so a test can change
        // the colour between two clicks without opening a new window.
        services.pickColour = [this](QWidget*, const QColor& initial, const QString&) {
            pickedFrom.push_back(Rgb{initial.red(), initial.green(), initial.blue()});
            return answer;
        };
        // The copy is taken after the three colours are set, because the tests compare the model
        // with it to prove that nothing was stored.
        before = model.areaColour;
        reopen();
    }
    // A fresh window on the configuration as it is now.
    void reopen() {
        pickedFrom.clear();
        messages.clear();
        reports.clear();
        // The new window is built before the assignment destroys the old one. Working colours the
        // old window never stored are lost here, which is what makes the cases of a loop
        // independent of each other.
        dlg = std::make_unique<BacklightWindow>(model, session, services, language);
        dlg->begin();
    }

    // The assertion leaves this helper and not the test that called it: an unknown id is recorded
    // as a failure and no click is sent, but the test goes on.
    void clickElement(int id) {
        const SkinElement* e = dlg->elementById(id);
        ASSERT_NE(e, nullptr) << id;
        click(dlg.get(), centreOf(e->rect));
    }
    // Keys are elements too, numbered from 100 by slot: slot 1 is element 100 and slot 80 is
    // element 179.
    void clickKey(int slot) { clickElement(99 + slot); }

    // A point of the window that lies on a key of the area (a marker pixel of its mask source).
    static QPoint pointOfArea(int area) {
        // The search starts halfway down the mask and takes the first marker pixel in row order.
        // The mask has its own origin, so the region's left and top are added to turn the pixel
        // into a window position.
        const QImage& mask = SkinResources::instance()->mask(area);
        for (int y = mask.height() / 2; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                if (mask.pixel(x, y) == kMarkerColour) {
                    return QPoint(x + tables::kBacklightMaskRegion.left, y + tables::kBacklightMaskRegion.top);
                }
            }
        }
        // A null point means that no marker pixel was found; the caller has to test for it before
        // reading a pixel there.
        return {};
    }

    DialogServices services;
    BacklightWindow::AreaColours before{};
    QStringList messages;
    std::vector<testing::RecordedReport> reports;
    QColor answer{200, 100, 50};
    std::vector<Rgb> pickedFrom;
    std::unique_ptr<BacklightWindow> dlg;
};

// Slots from the three key areas and the three area buttons must lead to the same picker. The
// colour the picker opened on identifies the area that was hit, which works because the fixture's
// three colours differ.
TEST_F(BacklightDialogTest, KeysAndAreaButtonsOpenThePickerOnTheirAreasColour) {
    struct Case {
        const char* what;
        int slot;     // a key, or 0
        int buttonId; // an area button, or 0
        int area;
    } cases[] = {
        {"Esc", 1, 0, 1},         {"last key of the main block", 74, 0, 1},
        {"navigation key", 80, 0, 2}, {"first keypad key", 92, 0, 3},
        {"keypad key", 100, 0, 3},  {"area 1 button", 0, 81, 1},
        {"area 2 button", 0, 82, 2}, {"area 3 button", 0, 83, 3},
    };
    for (const Case& c : cases) {
        // Without a fresh window the colour picked in the last case would remain among the working
        // colours, and pickedFrom would hold more than one entry.
        reopen();
        if (c.slot) clickKey(c.slot);
        else clickElement(c.buttonId);
        ASSERT_EQ(pickedFrom.size(), 1u) << c.what;
        EXPECT_EQ(pickedFrom[0], model.areaColour[static_cast<size_t>(c.area)]) << c.what;
        for (int area = 1; area <= 3; ++area) {
            // The picked colour is expected in the clicked area alone. For slot 80, area 2 becomes
            // 200, 100, 50 while areas 1 and 3 still match the model.
            const Rgb expected = area == c.area ? Rgb{200, 100, 50} : model.areaColour[static_cast<size_t>(area)];
            EXPECT_EQ(dlg->workingColours()[static_cast<size_t>(area)], expected) << c.what << " area " << area;
        }
        EXPECT_EQ(model.areaColour, before) << c.what << ": the model waits for OK";
    }
}

TEST_F(BacklightDialogTest, CancelledPickerAndLabelsChangeNothing) {
    answer = QColor(); // the picker was cancelled
    clickElement(82);
    EXPECT_EQ(pickedFrom.size(), 1u);
    EXPECT_EQ(dlg->workingColours(), model.areaColour);
    // The title and the captions are labels: a click on the title is no command.
    click(dlg.get(), QPoint(600, 20));
    EXPECT_EQ(pickedFrom.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

// Checks the pixels of a grabbed picture at one key and one swatch per area. Area 1 keeps the
// fixture's colour, while areas 2 and 3 get the two colours that the skin pictures also use for
// their own purposes.
TEST_F(BacklightDialogTest, EveryAreaAndSwatchIsDrawnInItsColourAndPureBlueStaysOffTheColourKey) {
    answer = QColor(0, 0, 255);
    clickElement(82);
    answer = QColor(1, 2, 254); // the mask pictures' ground colour is an area colour like any other
    clickElement(83);
    // The fixed format gives opaque pixels, so they compare equal to the values made by qRgb.
    const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Index 0 is a filler, since areas count from 1. Area 2 was picked as 0, 0, 255 but is drawn
    // as 0, 1, 255, one step of green away from the colour key; area 3 is drawn exactly as picked.
    const QRgb expected[] = {0, qRgb(10, 20, 30), qRgb(0, 1, 255), qRgb(1, 2, 254)};
    for (int area = 1; area <= 3; ++area) {
        const QPoint key = pointOfArea(area);
        ASSERT_FALSE(key.isNull()) << area;
        EXPECT_EQ(shot.pixel(key), expected[area]) << "key of area " << area;
        EXPECT_EQ(shot.pixel(dlg->swatchRect(area).center()), expected[area]) << "swatch of area " << area;
    }
    // Both corners belong to a QRect made from two points, so this swatch is 41 pixels wide and 14
    // high.
    EXPECT_EQ(dlg->swatchRect(1), QRect(QPoint(326, 55), QPoint(366, 68)));

    clickElement(94); // OK: the model gets the colour chosen, not the one drawn
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(model.areaColour[2], (Rgb{0, 0, 255}));
}

TEST_F(BacklightDialogTest, DefaultThenCancelOrCloseLeavesTheModel) {
    for (int leave : {92, 88}) {
        reopen();
        clickElement(90);
        // This check gives the later ones their meaning: the defaults really differ from the
        // fixture's colours, so an unchanged model shows that they were dropped.
        EXPECT_NE(dlg->workingColours(), before);
        clickElement(leave);
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(model.areaColour, before);
    }
}

TEST_F(BacklightDialogTest, DefaultThenOkStoresTheDefaultColoursWithoutWriting) {
    Configuration cleared;
    cleared.resetToDefaults();
    // One key light is set to a value the test can recognise, to show that OK after Default
    // replaces the area colours and leaves the key table alone.
    model.keys[5][1].light = LightRed;
    reopen();
    clickElement(90);
    clickElement(94);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(model.areaColour, cleared.areaColour);
    EXPECT_EQ(model.keys[5][1].light, LightRed) << "the key lights go back unchanged";
    // OK stores in the model only; not one report may have reached the keyboard.
    EXPECT_EQ(keyboard->reportsReceived(), 0);
    EXPECT_TRUE(messages.empty());
}

// Taken as sent, the colours are reported as written (information) and the window closes. Not taken
// (refused, stored wrongly, not read back), it warns with what was sent and what the keyboard holds,
// and stays open: written again on a sound keyboard, it succeeds and closes.
TEST_F(BacklightDialogTest, WriteSendsTheNineValuesAndClosesOnlyWhenTheKeyboardTookThem) {
    enum Fault { None, Refused, StoredWrongly, NotReadBack };
    const QString writtenEnglish = "OK! The colours of the three backlight areas written and verified.";
    const QString writtenChinese = "完成！已写入三个背光区域的颜色，读回检查无误。";
    struct Case {
        const char* what;
        Fault fault;
        const char* language;
        QString said, title;
    } cases[] = {
        {"taken", None, "en-US", writtenEnglish, "Backlight written"},
        {"refused", Refused, "en-US",
         "Failed: the keyboard did not complete the transfer. Check the connection and try again.",
         "Problem writing the backlight"},
        {"refused, Chinese", Refused, "zh-CN", "失败：键盘没有完成数据传输。请检查连接后重试。", "写入背光出现问题"},
        {"stored wrongly", StoredWrongly, "en-US",
         QString::fromUtf8(texts::device::kWrittenDiffers.english.data()) +
             "\nBacklight area 1 (main block): 10, 20, 30 → 11, 20, 30",
         "Problem writing the backlight"},
        {"stored wrongly, Chinese", StoredWrongly, "zh-CN",
         QString::fromUtf8(texts::device::kWrittenDiffers.chinese.data()) + "\n背光区域 1 (主键区): 10, 20, 30 → 11, 20, 30",
         "写入背光出现问题"},
        {"not read back", NotReadBack, "en-US",
         "Written, not verified: reading the keyboard back failed. Check the connection and write again.",
         "Problem writing the backlight"},
    };
    for (const Case& c : cases) {
        language = c.language;
        // The keyboard is shared by the cases, so a fault left from the last one has to go before
        // the window opens. The new fault is set after that and meets the write alone.
        keyboard->clearFaults();
        reopen();
        // The window must be shown first, or the later visibility checks could not tell a window
        // that closed from one that never appeared.
        dlg->show();
        if (c.fault == Refused) keyboard->failWrite(1);
        if (c.fault == StoredWrongly) keyboard->corruptLightRecord(true);
        if (c.fault == NotReadBack) keyboard->failRead(1);
        answer = QColor(0, 0, 255);
        clickKey(80);
        clickElement(91); // runs the progress dialog to its end
        EXPECT_EQ(messages, QStringList{c.said}) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0].kind, c.fault == None ? MessageKind::Information : MessageKind::Warning) << c.what;
        EXPECT_EQ(reports[0].title, c.title) << c.what;
        EXPECT_EQ(model.areaColour[2], (Rgb{0, 0, 255})) << c.what;
        // Three values per area in the order of the areas: area 1 is untouched, area 2 is the blue
        // picked through slot 80, area 3 is untouched.
        const std::vector<int> sent{10, 20, 30, 0, 0, 255, 70, 80, 90};
        if (c.fault == None) {
            EXPECT_FALSE(dlg->isVisible()) << c.what << ": written, the window closes";
            EXPECT_EQ(dlg->result(), QDialog::Accepted) << c.what;
            const LightRecord held = keyboard->lightRecord();
            EXPECT_EQ(std::vector<int>(held.begin(), held.end()), sent);
            continue;
        }
        EXPECT_TRUE(dlg->isVisible()) << c.what << ": the window stays for another write";
        keyboard->clearFaults();
        clickElement(91);
        // The second write adds its message to the list, which still holds the warning, so the
        // last entry is the one to compare. The language is compared as a std::string because two
        // char pointers would compare by address.
        EXPECT_EQ(messages.last(), c.language == std::string("en-US") ? writtenEnglish : writtenChinese) << c.what;
        EXPECT_FALSE(dlg->isVisible()) << c.what;
        EXPECT_EQ(dlg->result(), QDialog::Accepted) << c.what;
        const LightRecord held = keyboard->lightRecord();
        EXPECT_EQ(std::vector<int>(held.begin(), held.end()), sent) << c.what;
    }
}

} // namespace
} // namespace zelvik
