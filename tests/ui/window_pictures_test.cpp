// Windows draw their normal picture when they first paint, at their own device pixel ratio, and let
// it go when they are hidden; the hover and pressed looks they paint under the elements that show
// them. The HiDpi tests run when the screen has a ratio above 1 (ctest runs them with
// QT_SCALE_FACTOR=2) and skip otherwise.
#include "forms/picture_layout.h"
#include "forms/window_tables.h"
#include "model/function_catalogue.h"
#include "res/qt_rect.h"
#include "res/zelvik_res.h"
#include "ui/dialogs/key_settings_window.h"
#include "ui/main/main_window.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/skin_scroll_bar.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>

namespace zelvik {
namespace {

using testing::FakeSession;
using testing::mouseMove;

QPoint centreOf(const KeyRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

template <typename Table>
KeyRect buttonRect(const Table& table, int id) {
    for (const auto& e : table) {
        if (e.id == id && e.kind == tables::ElementKind::Button) return e.rect;
    }
    return {0, 0, 0, 0};
}

DialogServices quietServices() {
    DialogServices services = DialogServices::standard();
    services.message = [](QWidget*, const QString&) {};
    services.report = [](QWidget*, MessageKind, const QString&, const QString&) {};
    services.trayAvailable = [] { return false; };
    return services;
}

QImage shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

qreal screenRatio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// The logical rectangle r in device pixels at the ratio.
QRect devicePixels(const QRect& r, qreal ratio) {
    return QRect(int(std::lround(r.left() * ratio)), int(std::lround(r.top() * ratio)),
                 int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio)));
}

TEST(WindowPicturesTest, AWindowHoldsItsPictureWhileItShowsAndPaintsTheLooksOfItsElements) {
    using tables::Look;
    using tables::picture::mainWindow;
    const qreal ratio = screenRatio();
    FakeSession session;
    MainWindow w(session, quietServices(), "zh-CN");
    ASSERT_TRUE(w.initDialog());
    EXPECT_EQ(w.pictureBytes(), 0) << "nothing drawn before the window paints";
    w.show();
    const QImage first = shot(w);
    const qsizetype normalBytes = res::picture(mainWindow(Look::Normal), ratio).sizeInBytes();
    EXPECT_EQ(w.pictureBytes(), normalBytes);

    // The pointer over Save, and key 30 assigned: the window shows the hover and pressed looks
    // there as the whole pictures have them, and the normal picture everywhere else.
    const QRect save = toQRect(buttonRect(tables::mainWindowElements(), tables::mainid::Save));
    mouseMove(&w, save.center());
    Configuration assigned = w.configuration();
    assigned.keys[30][0].kind = KindSingle;
    w.setConfiguration(assigned);
    const QImage seen = shot(w);
    // Below Save's caption, where the window writes nothing over the look.
    const QRect lit = devicePixels(QRect(save.left(), save.bottom() - 9, save.width(), 9), ratio);
    const QRect key = devicePixels(toQRect(KeyLayout::rect(30)), ratio);
    const QRect otherKey = devicePixels(toQRect(KeyLayout::rect(31)), ratio);
    EXPECT_EQ(seen.copy(lit), res::picture(mainWindow(Look::Hover), ratio).copy(lit));
    EXPECT_NE(seen.copy(lit), first.copy(lit));
    EXPECT_EQ(seen.copy(key), res::picture(mainWindow(Look::Selected), ratio).copy(key));
    EXPECT_EQ(seen.copy(otherKey), first.copy(otherKey));
    EXPECT_EQ(w.pictureBytes(), normalBytes) << "the looks are painted into the one picture";

    // Hidden (as in the notification area), it holds nothing; shown again, it draws again.
    w.hide();
    EXPECT_EQ(w.pictureBytes(), 0);
    w.show();
    EXPECT_EQ(shot(w), seen);
    EXPECT_EQ(w.pictureBytes(), normalBytes);

    // The pointer gone and the key cleared, both show their normal look again.
    mouseMove(&w, QPoint(w.width() / 2, 3));
    w.setConfiguration(Configuration());
    EXPECT_EQ(shot(w), first);
    w.hide();
}

TEST(WindowPicturesTest, TheTenthOpeningLooksLikeTheFirst) {
    Configuration model;
    ConfigurationViews views;
    model.resetToDefaults();
    const DialogServices services = quietServices();
    std::vector<QImage> shots;
    for (int opening = 0; opening < 10; ++opening) {
        KeySettingsWindow d(model, views, {30, 0}, "zh-CN", services);
        d.begin();
        d.show();
        // The pointer over OK: the hover look is part of the picture too.
        mouseMove(&d, centreOf(buttonRect(tables::keySettingsElements(), tables::keysettingsid::Ok)));
        shots.push_back(shot(d));
        d.reject();
    }
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i], shots[0]) << "opening " << i + 1;

    FakeSession session;
    MainWindow main(session, quietServices(), "zh-CN");
    ASSERT_TRUE(main.initDialog());
    main.show();
    const QImage first = shot(main);
    for (int again = 0; again < 3; ++again) {
        main.hide();
        main.show();
        EXPECT_EQ(shot(main), first);
    }
    main.hide();
}

// ---- At a device pixel ratio above 1 ----

TEST(HiDpiTest, TheMainWindowShowsItsPicturesAtTheScreensRatioWithALogicalShape) {
    const qreal ratio = screenRatio();
    if (ratio == 1) GTEST_SKIP() << "the screen has ratio 1; run with QT_SCALE_FACTOR=2";
    using tables::Look;
    using tables::picture::mainWindow;
    FakeSession session;
    MainWindow w(session, quietServices(), "zh-CN");
    ASSERT_TRUE(w.initDialog());
    w.show();
    EXPECT_EQ(w.devicePixelRatioF(), ratio);
    EXPECT_EQ(w.size(), QSize(tables::kMainWindowSize.width, tables::kMainWindowSize.height)) << "logical size";
    EXPECT_EQ(w.mask(), res::pictureShape(mainWindow(Look::Normal))) << "logical shape";

    const SkinResources* app = SkinResources::instance();
    const QImage normal = app->image(mainWindow(Look::Normal), ratio), hover = app->image(mainWindow(Look::Hover), ratio);
    const QImage pressed = app->image(mainWindow(Look::Selected), ratio);
    ASSERT_EQ(normal.devicePixelRatio(), ratio);

    // The pointer over Save, and key 30 assigned: hover and pressed looks in their places.
    const QRect save = toQRect(buttonRect(tables::mainWindowElements(), tables::mainid::Save));
    const QRect key = toQRect(KeyLayout::rect(30));
    mouseMove(&w, save.center());
    Configuration assigned = w.configuration();
    assigned.keys[30][0].kind = KindSingle;
    w.setConfiguration(assigned);
    const QImage seen = shot(w);
    ASSERT_EQ(seen.size(), normal.size()) << "drawn in device pixels, not enlarged";
    const QRect logo = devicePixels(QRect(tables::layout::kMainLogo.left, tables::layout::kMainLogo.top, 200, 48), ratio);
    EXPECT_EQ(seen.copy(logo), normal.copy(logo)) << "the logo, pixel for pixel";
    // Below the caption the window writes over it: the button's lit bottom edge.
    const QRect saveArea = devicePixels(QRect(save.left() + 2, save.bottom() - 9, save.width() - 4, 9), ratio);
    EXPECT_EQ(seen.copy(saveArea), hover.copy(saveArea)) << "Save under the pointer";
    EXPECT_NE(seen.copy(saveArea), normal.copy(saveArea));
    const QRect keyArea = devicePixels(key, ratio).adjusted(2, 2, -2, -2);
    EXPECT_EQ(seen.copy(keyArea), pressed.copy(keyArea)) << "the assigned key";
    EXPECT_NE(seen.copy(keyArea), normal.copy(keyArea));

    // Hit tests stay logical: the key's logical centre is the key.
    EXPECT_EQ(w.hitTestAt(key.center()), HitAnswer::Client);
    w.hide();
}

TEST(HiDpiTest, TheKeySettingsWindowAndItsScrollBarsDrawAtTheScreensRatio) {
    const qreal ratio = screenRatio();
    if (ratio == 1) GTEST_SKIP() << "the screen has ratio 1; run with QT_SCALE_FACTOR=2";
    Configuration model;
    ConfigurationViews views;
    model.resetToDefaults();
    KeySettingsWindow d(model, views, {30, 0}, "zh-CN", quietServices());
    d.begin();
    d.show();
    EXPECT_EQ(d.size(), QSize(tables::kKeySettingsSize.width, tables::kKeySettingsSize.height));
    EXPECT_EQ(d.mask(), res::pictureShape(tables::picture::keySettings(1, tables::Look::Normal)));
    const QImage page1 = SkinResources::instance()->image(tables::picture::keySettings(1, tables::Look::Normal), ratio);
    const QImage seen = shot(d);
    ASSERT_EQ(seen.size(), page1.size());
    // The rounded top-left corner, where no caption or child window lies.
    const QRect corner = devicePixels(QRect(0, 0, 30, 30), ratio);
    EXPECT_EQ(seen.copy(corner), page1.copy(corner));

    auto* bar = d.findChild<SkinScrollBar*>("entryScrollBar");
    ASSERT_NE(bar, nullptr);
    bar->show();
    bar->setScrollInfo({0, 28, 9, 0, -1}, SkinScrollBar::All, true);
    const QImage skin = SkinResources::instance()->image(tables::picture::kScrollBarSkin, ratio);
    const QImage barShot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int cell = int(std::lround(tables::kScrollCell * ratio));
    EXPECT_EQ(bar->cell(), tables::kScrollCell) << "cells in logical pixels";
    EXPECT_EQ(barShot.copy(0, 0, cell, cell), skin.copy(0, 0, cell, cell)) << "the up arrow at the screen's ratio";
    d.reject();
}

} // namespace
} // namespace zelvik
