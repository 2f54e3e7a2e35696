// The program's real keyboard session (one device worker, the keyboard interface) on the
// simulated keyboard, and desktop services that record what a window says and asks.
#pragma once

#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/device_session.h"
#include "model/configuration.h"
#include "model/function_catalogue.h"
#include "ui/dialogs/dialog_services.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace zelvik::testing {

struct SimulatedSession {
    SimulatedSession() {
        model.resetToDefaults();
        device->useConnector(SimulatedKeyboard::connector(keyboard));
        session.open();
    }

    Configuration model;
    ConfigurationViews views;
    std::string language = "zh-CN";

    std::shared_ptr<Keyboard> device = std::make_shared<Keyboard>();
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    KeyboardSession session{device, nullptr};
};

// A report of how a command ended, as the window asked for it.
struct RecordedReport {
    MessageKind kind;
    QString title;
    QString text;
};

// Services whose message boxes are recorded: every text in `messages` (a report by its text), and
// every report whole in `reports` when it is given; every other service is left for the test to set.
inline DialogServices recordingServices(QStringList& messages, std::vector<RecordedReport>* reports = nullptr) {
    DialogServices s;
    s.message = [&messages](QWidget*, const QString& text) { messages.push_back(text); };
    s.report = [&messages, reports](QWidget*, MessageKind kind, const QString& title, const QString& text) {
        messages.push_back(text);
        if (reports) reports->push_back({kind, title, text});
    };
    return s;
}

} // namespace zelvik::testing
