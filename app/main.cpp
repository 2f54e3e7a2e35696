// The configurator's entry point: start-up in its fixed order, the main window, and the end.
//
//   Zelvik [--simulate[=STATE_FILE]] [--lang zh-CN|en-US]
//
// --simulate runs on the simulated keyboard instead of the real one; it keeps its memory in
// STATE_FILE, by default in the user's data folder. --lang starts in the given language instead
// of Chinese.
#include "ui/skin/cjx58_app.h"
#include "forms/language.h"
#include "hwi/device_monitor.h"
#include "hwi/jx58hwi.h"
#include "hwi/simulated_keyboard.h"
#include "model/configuration_model.h"
#include "ui/main/cjx58_dlg.h"
#include "ui/main/device_session.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "Usage: Zelvik [--simulate[=STATE_FILE]] [--lang zh-CN|en-US]\n"
    "  --simulate[=STATE_FILE]  use the simulated keyboard; its memory is kept in STATE_FILE\n"
    "                           (default: <data folder>/zelvik/simulated-keyboard.state)\n"
    "  --lang LANGUAGE          start in zh-CN (the default) or en-US\n"
    "  --version                print the version and end\n";

struct Options {
    bool simulate = false;
    QString stateFile;
    std::string language;
};

// The options, or nothing after printing usage (exit code in `exitCode`).
std::optional<Options> parseOptions(const QStringList& arguments, int& exitCode) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--simulate") {
            options.simulate = true;
        } else if (a.startsWith("--simulate=")) {
            options.simulate = true;
            options.stateFile = a.mid(11);
        } else if (a == "--lang" || a.startsWith("--lang=")) {
            QString value;
            if (a == "--lang") {
                if (++i >= arguments.size()) break;
                value = arguments[i];
            } else {
                value = a.mid(7);
            }
            options.language = zelvik::normaliseLanguage(value.toStdString());
            if (options.language.empty()) {
                std::fprintf(stderr, "Zelvik: unknown language '%s'\n%s", qPrintable(value), kUsage);
                exitCode = 2;
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return std::nullopt;
        } else if (a == "--version") {
            std::printf("Zelvik %s\n", ZELVIK_VERSION);
            exitCode = 0;
            return std::nullopt;
        } else {
            std::fprintf(stderr, "Zelvik: unknown option '%s'\n%s", qPrintable(a), kUsage);
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (options.simulate && options.stateFile.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zelvik";
        QDir().mkpath(folder);
        options.stateFile = folder + "/simulated-keyboard.state";
    }
    return options;
}

// Puts the model's keyboard on the simulated one, remembering its memory in the state file.
void useSimulatedKeyboard(CJX58HWI& device, const QString& stateFile) {
    auto keyboard = std::make_shared<zelvik::SimulatedKeyboard>();
    // Slow enough to watch the progress bar, as a real keyboard would be.
    keyboard->setReportLatency(std::chrono::milliseconds(1));
    keyboard->setStorePauseMs(600);
    if (!keyboard->attachStateFile(stateFile.toStdString())) {
        std::fprintf(stderr, "Zelvik: %s is not a simulated keyboard's state file; starting afresh without it\n",
                     qPrintable(stateFile));
    }
    device.useConnector(zelvik::SimulatedKeyboard::connector(keyboard));
}

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Zelvik");
    QApplication::setApplicationVersion(ZELVIK_VERSION);
    zelvik::CJX58App::applyPlatformLook();
    // The main window may hide in the notification area; only its own end ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    int exitCode = 0;
    const std::optional<Options> options = parseOptions(QApplication::arguments(), exitCode);
    if (!options) return exitCode;

    zelvik::ConfigurationModel& model = zelvik::theModel();
    zelvik::CJX58App app;
    if (!app.initInstance(model)) {
        QStringList ids;
        for (int id : app.missingPictures()) ids << QString::number(id);
        QMessageBox::critical(nullptr, "Zelvik",
                              QString::fromUtf8("图片库缺少图片：%1\nThe picture library lacks pictures: %1")
                                  .arg(ids.join(", ")));
        return 1;
    }
    if (!options->language.empty()) model.language = options->language;
    if (options->simulate) useSimulatedKeyboard(*model.device, options->stateFile);

    int result = 1;
    {
        zelvik::HwiDeviceSession session(model.device, zelvik::DeviceMonitor::create());
        zelvik::CJX58Dlg window(model, session, zelvik::MainWindowServices::standard());
        if (window.initDialog()) {
            window.run();
            result = 0;
        }
        session.waitForJob();
    }
    app.release();
    model.device->__closeDev();
    return result;
}
