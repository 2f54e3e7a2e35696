// Development helper: shows the backlight or the firmware window on the simulated keyboard, for
// looking at them and trying them by hand (and for screenshots under Xvfb).
//
//   zelvik-dialog-preview backlight|firmware [--english] [--firmware FILE] [--latency-us N]
//
// --firmware makes Open choose FILE without asking; --latency-us slows every report down so that
// a download can be watched.
#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/device_session.h"
#include "model/configuration.h"
#include "ui/dialogs/backlight_window.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/skin/skin_resources.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    std::string which;
    bool english = false;
    QString firmware;
    long latencyUs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--english") == 0) {
            english = true;
        } else if (std::strcmp(argv[i], "--firmware") == 0 && i + 1 < argc) {
            firmware = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--latency-us") == 0 && i + 1 < argc) {
            latencyUs = std::strtol(argv[++i], nullptr, 10);
        } else {
            which = argv[i];
        }
    }
    if (which != "backlight" && which != "firmware") {
        std::fprintf(stderr, "usage: zelvik-dialog-preview backlight|firmware [--english] [--firmware FILE] [--latency-us N]\n");
        return 2;
    }

    zelvik::Configuration configuration;
    const zelvik::ConfigurationViews views;
    auto device = std::make_shared<zelvik::Keyboard>();
    zelvik::SkinResources app;
    if (!app.initInstance()) return 1;
    const std::string language(english ? zelvik::kLanguageEnglish : zelvik::kLanguageChinese);

    auto keyboard = std::make_shared<zelvik::SimulatedKeyboard>();
    keyboard->setReportLatency(std::chrono::microseconds(latencyUs));
    device->useConnector(zelvik::SimulatedKeyboard::connector(keyboard));
    zelvik::KeyboardSession session(device, nullptr);
    session.open();

    zelvik::DialogServices services = zelvik::DialogServices::standard();
    if (!firmware.isEmpty()) services.chooseFirmwareFile = [firmware](QWidget*, std::string_view) { return firmware; };
    if (which == "backlight") {
        zelvik::BacklightWindow dialog(configuration, session, services, language);
        return dialog.run();
    }
    zelvik::FirmwareWindow dialog(configuration, views, session, services, language);
    return dialog.run();
}
