// The configurator's entry point: the command line, start-up in its fixed order, the main window,
// and the end.
//
//   Zelvik [--simulate[=STATE_FILE]] [--simulate-fault=FAULT] [--lang zh-CN|en-US] [FILE.pro]
//
// The options are read before the application object exists, so that --help, --version and usage
// errors need no display (a terminal over ssh, a package script). --simulate runs on the simulated
// keyboard instead of the real one; it keeps its memory in STATE_FILE, by default in the user's
// data folder. --simulate-fault makes it fail or store wrongly as zelvikctl's does, so that the
// messages of failed and unverified writes can be seen without hardware. --lang gives the language
// of this run; without it the run starts in the language chosen last, at first in the session's.
// FILE.pro is opened once the window shows; without it the window shows what the keyboard holds,
// read once the window shows.
//
// One configurator per session (ui/main/single_instance.h): when one runs already, this start hands
// it FILE.pro (or only asks for its window) and ends with 0; the first comes to the front and opens
// the file as Open does, once no dialog of its own is open.
#include "base/version.h"
#include "hwi/device_monitor.h"
#include "jobs/device_session.h"
#include "jobs/program_options.h"
#include "model/texts.h"
#include "ui/dialogs/preferences.h"
#include "ui/dialogs/firmware_window.h"
#include "ui/main/main_window.h"
#include "ui/main/single_instance.h"
#include "ui/skin/key_repeat.h"
#include "ui/skin/skin_resources.h"
#include "ui/skin/ui_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Qt's own command-line options, which QApplication takes out of the arguments (with one dash or
// two); those of the first list take a value, after a space or "=".
constexpr std::string_view kQtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                                    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                                    "display", "name", "style", "stylesheet"};
constexpr std::string_view kQtFlags[] = {"reverse", "nograb", "dograb", "widgetcount", "sync"};

// The arguments (without the program name) that are not Qt's.
std::vector<std::string> programArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.size() > 1 && arg[0] == '-') {
            std::string_view name = arg.substr(arg.substr(0, 2) == "--" ? 2 : 1);
            const std::string_view bare = name.substr(0, name.find('='));
            bool qt = false;
            for (std::string_view option : kQtOptionsWithValue) {
                if (bare != option) continue;
                qt = true;
                if (bare.size() == name.size()) ++i; // the value follows
            }
            for (std::string_view flag : kQtFlags) qt = qt || name == flag;
            if (qt) continue;
        }
        args.emplace_back(arg);
    }
    return args;
}

// The options, or nothing after printing usage or the version (exit code in `exitCode`). Without
// --lang the language stays empty: the start-up then takes the one remembered or the session's.
std::optional<zelvik::ProgramOptions> parseOptions(int argc, char** argv, int& exitCode) {
    std::string error;
    std::optional<zelvik::ProgramOptions> options =
        zelvik::parseProgramOptions(programArguments(argc, argv), zelvik::ProgramSyntax{.faults = true, .files = 1}, "", error);
    if (!options) {
        print(stderr, "Zelvik: " + error + "\n\n");
        print(stderr, zelvik::texts::kConfiguratorUsage);
        exitCode = 2;
        return std::nullopt;
    }
    if (options->help || options->version) {
        if (options->help) print(stdout, zelvik::texts::kConfiguratorUsage);
        if (options->version) print(stdout, "Zelvik " ZELVIK_VERSION "\n");
        exitCode = 0;
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<zelvik::ProgramOptions> options = parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;

    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Zelvik");
    QApplication::setApplicationVersion(ZELVIK_VERSION);
    zelvik::SkinResources::applyPlatformLook();
    // A held key is one press for recordings, the single-key capture and the key test.
    zelvik::reportHeldKeysWithoutReleases();
    // The main window may hide in the notification area; only its own end ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString file = options->arguments.empty()
                             ? QString()
                             : QFileInfo(QFile::decodeName(options->arguments.front().c_str())).absoluteFilePath();
    zelvik::SingleInstance instance;
    switch (instance.start(file)) {
    case zelvik::SingleInstance::Role::HandedOver: return 0;
    case zelvik::SingleInstance::Role::NoAnswer:
        print(stderr, std::string("Zelvik: ") + std::string(zelvik::texts::kConfiguratorNoAnswer) + "\n");
        return 1;
    case zelvik::SingleInstance::Role::First: break;
    }

    if (options->simulate && options->stateFile.empty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/zelvik";
        QDir().mkpath(folder);
        options->stateFile = (folder + "/simulated-keyboard.state").toStdString();
    }
    zelvik::DialogServices services = zelvik::DialogServices::standard();
    const std::string language = zelvik::startLanguage(options->language, *services.preferences);

    zelvik::SkinResources app;
    if (!app.initInstance()) {
        QStringList ids;
        for (const zelvik::tables::PictureId id : app.missingPictures())
            ids << QString::fromStdString(zelvik::tables::pictureName(id));
        const zelvik::BilingualText& lacks = zelvik::texts::mainWindow::kMissingPictures;
        const std::string names = ids.join(", ").toStdString();
        QMessageBox::critical(nullptr, zelvik::toQString(zelvik::texts::kProgramName),
                              zelvik::toQString(zelvik::withTexts(lacks.chinese, {names}) + "\n" +
                                                zelvik::withTexts(lacks.english, {names})));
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
        // The simulated keyboard is back after its restart time or never: the firmware window waits
        // for it no longer than that.
        const auto returnLimit = zelvik::returnTimeLimit(*options, pace, zelvik::kReturnTimeLimit);
        services.firmwareReturnLimit = returnLimit;
        services.firmwareUpdate = [returnLimit](QWidget* parent, const zelvik::Configuration& configuration,
                                                const zelvik::ConfigurationViews& views, zelvik::DeviceSession& session,
                                                std::string_view language) {
            zelvik::DialogServices own = zelvik::DialogServices::standard();
            own.firmwareReturnLimit = returnLimit;
            return zelvik::runFirmwareUpdate(parent, configuration, views, session, language, std::move(own));
        };
        zelvik::MainWindow window(session, std::move(services), language);
        if (window.initDialog()) {
            if (!file.isEmpty()) {
                // Opened once the window shows, so that what it says stands over the window.
                QTimer::singleShot(0, &window, [&window, file] { window.openSettingsFile(file); });
            } else {
                // Otherwise the window starts from what the keyboard holds, read once it shows, so
                // that a first write never clears keys the user has not seen.
                QTimer::singleShot(0, &window, [&window] { window.startFromKeyboard(); });
            }
            // A later start's file opens as Open opens one; while a dialog of the window is open
            // (key settings, a job's progress, a message) it waits for it to close, so that the
            // dialog's own end does not write over the file opened under it.
            QStringList requested;
            QTimer opener;
            opener.setInterval(100);
            QObject::connect(&opener, &QTimer::timeout, &window, [&] {
                if (QApplication::activeModalWidget() != nullptr) return;
                opener.stop();
                const QStringList files = std::exchange(requested, {});
                for (const QString& f : files) window.openSettingsFile(f);
            });
            QObject::connect(&instance, &zelvik::SingleInstance::activated, &window, [&](const QString& f) {
                window.restoreFromTray();
                QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
                front->raise();
                front->activateWindow();
                if (f.isEmpty()) return;
                requested << f;
                opener.start();
            });
            window.run();
            instance.stop(); // a start from now on is a configurator of its own
            result = 0;
        }
        session.waitForJob();
    }
    app.release();
    keyboard->close();
    return result;
}
