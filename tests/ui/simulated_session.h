// The program's real keyboard session (one device worker, the model's device interface) on the
// simulated keyboard, and desktop services that record what a window says and asks.
#pragma once

#include "hwi/simulated/simulated_keyboard.h"
#include "jobs/device_session.h"
#include "model/configuration_model.h"
#include "model/function_catalogue.h"
#include "ui/dialogs/dialog_services.h"

#include <QStringList>

#include <memory>

namespace zelvik::testing {

struct SimulatedSession {
    SimulatedSession() {
        buildCatalogue(model);
        model.resetToDefaults();
        model.device->useConnector(SimulatedKeyboard::connector(keyboard));
        session.open();
    }

    ConfigurationModel model;
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    KeyboardSession session{model.device, nullptr};
};

// Services whose message boxes are recorded; every other service is left for the test to set.
inline DialogServices recordingServices(QStringList& messages) {
    DialogServices s;
    s.message = [&messages](QWidget*, const QString& text) { messages.push_back(text); };
    return s;
}

} // namespace zelvik::testing
