// The keyboard focus as a sighted keyboard user meets it, on Qt's offscreen platform: where it is
// when each window opens and that its mark shows at once, the Tab order, a mark unlike every look,
// and what a focused control shows (a function's tooltip, the capture field's Enter).
#include "forms/window_tables.h"
#include "ui/dialogs/backlight_window.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/dialogs/key_settings_window.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/main/main_window.h"
#include "ui/skin/skin_resources.h"
#include "ui_test_support.h"

#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <string>

namespace zelvik {
namespace {

using testing::FakeSession;
using testing::waitFor;

void pressKey(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
}

int focusedId(const SkinWindow& w) {
    return w.focusedIndex() < 0 ? -1 : w.elements()[static_cast<size_t>(w.focusedIndex())].id;
}

// How much of the line of the focus ring (3 pixels outside `r`, along its top edge, its rounded
// corners left out) is drawn in the mark's white, and whether any of it is the accent orange.
struct RingLine {
    int white = 0;
    int length = 0;
    bool orange = false;
};
RingLine ringLine(const QImage& shot, const KeyRect& r) {
    RingLine line;
    const int y = r.top - 3;
    for (int x = r.left + 4; x < r.right - 4; ++x) {
        const QColor c = shot.pixelColor(x, y);
        ++line.length;
        if (c.red() > 235 && c.green() > 235 && c.blue() > 235) ++line.white;
        if (c.red() > 200 && c.green() > 70 && c.green() < 150 && c.blue() < 60) line.orange = true;
    }
    return line;
}

// Each window as it opens: shown, active, with nothing done to it yet.
struct Opened {
    Configuration model;
    ConfigurationViews views;
    FakeSession session;
    std::unique_ptr<SkinWindow> window;

    Opened(const std::string& which, const char* language) {
        session.holdDone = true;
        if (which == "main") {
            auto main = std::make_unique<MainWindow>(session, DialogServices{}, language);
            EXPECT_TRUE(main->initDialog());
            window = std::move(main);
        } else if (which == "backlight") {
            auto w = std::make_unique<BacklightWindow>(model, session, DialogServices{}, language);
            w->begin();
            window = std::move(w);
        } else if (which == "firmware") {
            auto w = std::make_unique<FirmwareWindow>(model, views, session, DialogServices{}, language);
            w->begin();
            window = std::move(w);
        } else if (which == "progress") {
            auto w = std::make_unique<ProgressDialog>(model, session, language);
            w->setJob(testing::kWriteKeys);
            EXPECT_TRUE(w->begin());
            window = std::move(w);
        } else {
            // "macro keys": a key holding a macro opens on the macro page, where the loop count's
            // edit shows.
            if (which == "macro keys") {
                model.keys[30][0].kind = KindMacro;
                model.keys[30][0].sequence.appendRaw("A", ItemList());
            }
            auto w = std::make_unique<KeySettingsWindow>(model, views, KeyOnLayer{30, 0}, language,
                                                         DialogServices{});
            w->begin();
            window = std::move(w);
        }
        window->show();
        window->activateWindow();
        waitFor([this] { return window->isActiveWindow(); }, 2000);
    }
};

// A window opens with the focus on its first control and its mark drawn; Tab goes on in reading
// order (OK before Cancel), the close button last, and round again.
TEST(WindowFocusTest, EachWindowOpensFocusedOnItsFirstControlAndTabsInReadingOrder) {
    using namespace tables;
    namespace ks = keysettingsid;
    struct Case {
        const char* window;
        std::vector<int> order; // from the first control, one Tab each
    } cases[] = {
        {"main", {mainid::Save, mainid::Open, mainid::Clear, mainid::WriteKeys}},
        {"backlight",
         {backlightid::area(1), backlightid::area(2), backlightid::area(3), backlightid::Default,
          backlightid::Write, backlightid::Ok, backlightid::Cancel, backlightid::Close, backlightid::area(1)}},
        {"firmware",
         {firmwareid::GetVersion, firmwareid::Open, firmwareid::OpenBackup, firmwareid::Update, firmwareid::Cancel,
          firmwareid::Close}},
        {"progress", {progressid::Cancel, progressid::Close, progressid::Cancel}},
        {"keys",
         {ks::tab(1), ks::SingleOption, ks::SingleKeyArea, ks::SingleRecord, ks::ComboNew, ks::ComboRemove,
          ks::ComboRecord, ks::FirstComboRow, ks::Clear, ks::Ok, ks::Cancel, ks::Close, ks::tab(1)}},
        {"macro keys", {ks::tab(2), ks::AutoInterval}},
    };
    for (const Case& c : cases) {
        for (const char* language : {"zh-CN", "en-US"}) {
            SCOPED_TRACE(::testing::Message() << c.window << " " << language);
            Opened opened(c.window, language);
            SkinWindow& w = *opened.window;
            ASSERT_TRUE(w.takesKeys()) << "the window has the keys, no edit of it";
            const QImage shot = w.grab().toImage();
            ASSERT_GE(w.focusedIndex(), 0) << "focused on opening";
            const SkinElement& first = w.elements()[static_cast<size_t>(w.focusedIndex())];
            // The mark goes round what takes the keys: an area button's swatch.
            KeyRect around = first.rect;
            if (const auto* backlight = dynamic_cast<BacklightWindow*>(&w)) {
                const QRect swatch = backlight->swatchRect(1);
                around = {swatch.left(), swatch.top(), swatch.right() + 1, swatch.bottom() + 1};
            }
            const RingLine ring = ringLine(shot, around);
            EXPECT_GT(ring.white, ring.length / 3) << "its mark shows at once";
            std::vector<int> order{focusedId(w)};
            while (order.size() < c.order.size()) {
                pressKey(&w, Qt::Key_Tab);
                order.push_back(focusedId(w));
            }
            EXPECT_EQ(order, c.order);
        }
    }
}

// The focus ring is white dashes on black just outside the element, unlike the orange border of the
// language button or any key's look, and the capture field's ring goes round the
// field that shows the captured key, not round its caption.
TEST(WindowFocusTest, TheRingIsUnlikeEveryLookAndSurroundsWhatTakesTheKeys) {
    Opened main("main", "zh-CN");
    SkinWindow& w = *main.window;
    for (const int id : {tables::mainid::Language, tables::mainid::key(30)}) {
        SCOPED_TRACE(id);
        const SkinElement* e = w.elementById(id);
        w.focusElement(static_cast<int>(e - w.elements().data()));
        const RingLine ring = ringLine(w.grab().toImage(), e->rect);
        EXPECT_GT(ring.white, ring.length / 3);
        EXPECT_FALSE(ring.orange);
        w.focusElement(-1);
        EXPECT_EQ(ringLine(w.grab().toImage(), e->rect).white, 0) << "nothing there without the focus";
    }

    Opened keys("keys", "en-US");
    auto& settings = static_cast<KeySettingsWindow&>(*keys.window);
    const SkinElement* field = settings.elementById(keyid::SingleKeyArea);
    settings.focusElement(static_cast<int>(field - settings.elements().data()));
    const QImage shot = settings.grab().toImage();
    const KeyRect shown = settings.elementById(keyid::CapturedKeyLabel)->rect;
    EXPECT_GT(ringLine(shot, {shown.left - 2, shown.top - 3, shown.right + 2, shown.bottom + 3}).white, 20)
        << "round the field of the captured key";
    EXPECT_EQ(ringLine(shot, field->rect).white, 0) << "not round the caption";
    // Enter there starts the single-key capture, as Record does.
    pressKey(&settings, Qt::Key_Return);
    EXPECT_EQ(settings.editor().recording(), KeySettingsEditor::Recording::SingleKey);
    EXPECT_TRUE(settings.isVisible()) << "Enter did not close the window";
}

// A focused function button shows its tooltip, as the pointer over it does; the focus leaving the
// buttons takes it away.
TEST(WindowFocusTest, AFocusedFunctionButtonShowsItsTooltip) {
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        Opened keys("keys", language);
        auto& d = static_cast<KeySettingsWindow&>(*keys.window);
        pressKey(&d, Qt::Key_PageDown, Qt::ControlModifier);
        pressKey(&d, Qt::Key_PageDown, Qt::ControlModifier);
        pressKey(&d, Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(d.editor().page(), KeySettingsPage::Multimedia);
        EXPECT_FALSE(d.tooltipShown()) << "a tab shows no tooltip";
        pressKey(&d, Qt::Key_Tab);
        EXPECT_TRUE(d.tooltipShown());
        EXPECT_EQ(d.tooltipText().toStdString(), texts::keySettings::kMedia[0].in(language));
        pressKey(&d, Qt::Key_Right);
        EXPECT_EQ(d.tooltipText().toStdString(), texts::keySettings::kMedia[1].in(language));
        pressKey(&d, Qt::Key_Tab);
        EXPECT_FALSE(d.tooltipShown()) << "on Clear";
    }
}

// A held Enter or Space presses once: its repeats would choose a function and take it back again.
TEST(WindowFocusTest, AHeldKeyPressesOnce) {
    Opened keys("keys", "en-US");
    auto& d = static_cast<KeySettingsWindow&>(*keys.window);
    const SkinElement* play = d.elementById(keyid::FirstMedia + 1);
    d.pressElement(static_cast<int>(d.elementById(keyid::tab(4)) - d.elements().data()));
    d.focusElement(static_cast<int>(play - d.elements().data()));
    for (const bool repeat : {false, true, true, true}) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" "), repeat);
        QApplication::sendEvent(&d, &space);
    }
    EXPECT_EQ(d.editor().selectedCode(KeySettingsPage::Multimedia), play->code);
}

// Enter presses the focused button, whichever it is, in every skinned window: not a default one.
TEST(WindowFocusTest, EnterPressesTheFocusedButton) {
    using namespace tables;
    Configuration model;
    model.areaColour[1] = {1, 2, 3};
    ConfigurationViews views;
    FakeSession session;
    session.holdDone = true;
    std::vector<std::string> asked; // what the services were asked for
    DialogServices services;
    services.chooseFirmwareFile = [&](QWidget*, std::string_view) {
        asked.push_back("firmware file");
        return QString();
    };
    services.chooseBackupFile = [&](QWidget*, const std::filesystem::path&) {
        asked.push_back("backup");
        return QString();
    };
    services.openUrl = [&](const QUrl&) {
        asked.push_back("guide");
        return true;
    };
    auto enterOn = [](SkinWindow& w, int id) {
        w.show();
        const SkinElement* e = w.elementById(id);
        w.focusElement(static_cast<int>(e - w.elements().data()));
        ASSERT_EQ(focusedId(w), id);
        pressKey(&w, Qt::Key_Return);
    };
    {
        FirmwareWindow w(model, views, session, services, "en-US");
        w.begin();
        enterOn(w, firmwareid::Open);
        enterOn(w, firmwareid::OpenBackup);
        EXPECT_EQ(asked, (std::vector<std::string>{"firmware file", "backup"}));
        enterOn(w, firmwareid::Cancel);
        EXPECT_FALSE(w.isVisible());
    }
    {
        BacklightWindow w(model, session, services, "en-US");
        w.begin();
        enterOn(w, backlightid::Default);
        EXPECT_EQ(w.workingColours(), kDefaultAreaColours);
        EXPECT_TRUE(w.isVisible());
        enterOn(w, backlightid::Cancel);
        EXPECT_FALSE(w.isVisible());
    }
    {
        MainWindow w(session, services, "en-US");
        ASSERT_TRUE(w.initDialog());
        enterOn(w, mainid::Help);
        EXPECT_EQ(asked.back(), "guide");
    }
}

// The title bar's buttons are reached in the order they are drawn, left to right, after every other
// control: Shift+Tab from the first control goes back through them from the right.
TEST(WindowFocusTest, TheTitleBarsButtonsComeInTheOrderTheyAreDrawn) {
    using namespace tables::mainid;
    Opened main("main", "en-US");
    SkinWindow& w = *main.window;
    ASSERT_EQ(focusedId(w), Save);
    std::vector<int> back;
    for (int i = 0; i < 3; ++i) {
        pressKey(&w, Qt::Key_Backtab, Qt::ShiftModifier);
        back.push_back(focusedId(w));
    }
    EXPECT_EQ(back, (std::vector<int>{Exit, Help, Minimise}));
    EXPECT_LT(w.elementById(Minimise)->rect.left, w.elementById(Help)->rect.left) << "as drawn";
    EXPECT_LT(w.elementById(Help)->rect.left, w.elementById(Exit)->rect.left);
}

// The focus mark hides no caption: wherever the focus is, every letter drawn by a label looks as it
// does without the mark (the area buttons' marks once covered the "1" of "Area 1").
TEST(WindowFocusTest, TheMarkHidesNoCaption) {
    using tables::Look;
    const struct {
        const char* window;
        tables::PictureId picture;
    } windows[] = {
        {"main", tables::picture::mainWindow(Look::Normal)},
        {"backlight", tables::picture::backlight(Look::Normal)},
        {"firmware", tables::picture::firmware(Look::Normal)},
        {"progress", tables::picture::progress(Look::Normal)},
    };
    for (const auto& c : windows) {
        for (const char* language : {"zh-CN", "en-US"}) {
            SCOPED_TRACE(::testing::Message() << c.window << " " << language);
            Opened opened(c.window, language);
            SkinWindow& w = *opened.window;
            const QImage ground = SkinResources::instance()->image(c.picture).convertToFormat(QImage::Format_RGB32);
            w.focusElement(-1);
            const QImage plain = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The letters: inside each shown caption, where the window drew something over its picture.
            std::vector<std::pair<QPoint, int>> ink; // a pixel and the id of its caption
            for (const SkinElement& label : w.elements()) {
                if (!label.label || !label.visible || label.caption.in(language).empty()) continue;
                for (int y = label.rect.top; y < label.rect.bottom; ++y) {
                    for (int x = label.rect.left; x < label.rect.right; ++x) {
                        if (plain.pixel(x, y) != ground.pixel(x, y)) ink.push_back({QPoint(x, y), label.id});
                    }
                }
            }
            ASSERT_FALSE(ink.empty());
            bool oneKey = false;
            for (size_t i = 0; i < w.elements().size(); ++i) {
                const SkinElement& e = w.elements()[i];
                if (!w.isReachable(e) || (e.look == tables::ButtonLook::Key && std::exchange(oneKey, true))) continue;
                w.focusElement(static_cast<int>(i));
                const QImage marked = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
                int hidden = 0, caption = 0;
                for (const auto& [p, id] : ink) {
                    if (marked.pixel(p) != plain.pixel(p)) ++hidden, caption = id;
                }
                EXPECT_EQ(hidden, 0) << "the mark of " << e.id << " over caption " << caption;
            }
        }
    }
}

// A focused function button's tooltip stands beside its row, level with it: over no other button of
// any row, on every page of functions, in both languages.
TEST(WindowFocusTest, AFunctionButtonsTooltipStandsBesideItsRow) {
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        Opened keys("keys", language);
        auto& d = static_cast<KeySettingsWindow&>(*keys.window);
        const auto* tip = d.findChild<QLabel*>("tooltip");
        ASSERT_NE(tip, nullptr);
        for (const int page : {4, 6, 7}) {
            d.pressElement(static_cast<int>(d.elementById(keyid::tab(page)) - d.elements().data()));
            for (size_t i = 0; i < d.elements().size(); ++i) {
                const SkinElement& e = d.elements()[i];
                if (e.id / 100 != page || e.look == tables::ButtonLook::Hidden || !d.isReachable(e) || e.label) continue;
                SCOPED_TRACE(e.id);
                d.focusElement(static_cast<int>(i));
                ASSERT_TRUE(d.tooltipShown());
                const QRect shown(d.mapFromGlobal(tip->pos()), tip->size());
                EXPECT_LT(shown.top(), e.rect.bottom) << "level with its row";
                EXPECT_GT(shown.bottom(), e.rect.top);
                for (const SkinElement& other : d.elements()) {
                    if (other.id / 100 != page || !d.isReachable(other)) continue;
                    EXPECT_FALSE(shown.intersects(QRect(QPoint(other.rect.left, other.rect.top),
                                                        QPoint(other.rect.right - 1, other.rect.bottom - 1))))
                        << "over " << other.id;
                }
            }
        }
    }
}

} // namespace
} // namespace zelvik
