// The configurator's entry point: start-up in its fixed order, the main window, and the end.
//
//   Zelvik [--simulate[=STATE_FILE]] [--simulate-fault=FAULT] [--lang zh-CN|en-US]
//
// --simulate runs on the simulated keyboard instead of the real one; it keeps its memory in
// STATE_FILE, by default in the user's data folder. --simulate-fault makes it fail or store wrongly
// as zelvikctl's does, so that the messages of failed and unverified writes can be seen without
// hardware. --lang starts in the given language instead of Chinese.
#include "hwi/device_monitor.h"
#include "jobs/device_session.h"
#include "jobs/program_options.h"
#include "model/texts.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/main/main_window.h"
#include "ui/skin/key_repeat.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/ui_text.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// The options, or nothing after printing usage or the version (exit code in `exitCode`).
std::optional<zelvik::ProgramOptions> parseOptions(const QStringList& arguments, int& exitCode) {
    std::vector<std::string> args;
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
    std::string error;
    std::optional<zelvik::ProgramOptions> options =
        zelvik::parseProgramOptions(args, zelvik::ProgramSyntax{.faults = true}, zelvik::kLanguageChinese, error);
    if (!options) {
        print(stderr, "Zelvik: " + error + "\n\n");
        print(stderr, zelvik::texts::kConfiguratorUsage);
        exitCode = 2;
        return std::nullopt;
    }
    if (options->help || options->version) {
        if (options->help) print(stdout, zelvik::texts::kConfiguratorUsage);
        if (options->version) std::printf("Zelvik %s\n", ZELVIK_VERSION);
        exitCode = 0;
        return std::nullopt;
    }
    if (options->simulate && options->stateFile.empty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zelvik";
        QDir().mkpath(folder);
        options->stateFile = (folder + "/simulated-keyboard.state").toStdString();
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Zelvik");
    QApplication::setApplicationVersion(ZELVIK_VERSION);
    zelvik::SkinResources::applyPlatformLook();
    // A held key is one press for recordings, the single-key capture and the key test.
    zelvik::reportHeldKeysWithoutReleases();
    // The main window may hide in the notification area; only its own end ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    int exitCode = 0;
    const std::optional<zelvik::ProgramOptions> options = parseOptions(QApplication::arguments(), exitCode);
    if (!options) return exitCode;

    zelvik::SkinResources app;
    if (!app.initInstance()) {
        QStringList ids;
        for (int id : app.missingPictures()) ids << QString::number(id);
        const zelvik::BilingualText& lacks = zelvik::texts::mainWindow::kMissingPictures;
        QMessageBox::critical(nullptr, zelvik::toQString(zelvik::texts::kProgramName),
                              (zelvik::toQString(lacks.chinese) + "\n" + zelvik::toQString(lacks.english)).arg(ids.join(", ")));
        return 1;
    }
    // Slow enough to watch the progress bars, as a real keyboard would be, and away for a moment
    // after a firmware download.
    const zelvik::SimulatedPace pace{std::chrono::milliseconds(1), 600, 1500};
    auto keyboard = std::make_shared<zelvik::Keyboard>();
    if (!zelvik::setUpDevice(*keyboard, *options, pace)) {
        print(stderr, "Zelvik: " + options->stateFile +
                          std::string(zelvik::texts::kConfiguratorStateFileIgnored) + "\n");
    }

    int result = 1;
    {
        zelvik::KeyboardSession session(keyboard, zelvik::DeviceMonitor::create());
        zelvik::DialogServices services = zelvik::DialogServices::standard();
        // The simulated keyboard is back after its restart time or never: the firmware window waits
        // for it no longer than that.
        const auto returnLimit = zelvik::returnTimeLimit(*options, pace, zelvik::kReturnTimeLimit);
        services.firmwareReturnLimit = returnLimit;
        services.firmwareUpdate = [returnLimit](QWidget* parent, const zelvik::Configuration& configuration,
                                                zelvik::DeviceSession& session, std::string_view language) {
            zelvik::DialogServices own = zelvik::DialogServices::standard();
            own.firmwareReturnLimit = returnLimit;
            return zelvik::runFirmwareUpdate(parent, configuration, session, language, std::move(own));
        };
        zelvik::MainWindow window(session, std::move(services), options->language);
        if (window.initDialog()) {
            window.run();
            result = 0;
        }
        session.waitForJob();
    }
    app.release();
    keyboard->close();
    return result;
}
