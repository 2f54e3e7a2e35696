// WorkerSession: the program's keyboard session. The model's device interface, the one device
// worker that runs every job and task of the program one at a time, and the udev monitor that
// tells the main window about devices coming and going.
#pragma once

#include "jobs/device_jobs.h"
#include "ui/main/device_session.h"

#include <memory>

namespace zelvik {

class DeviceMonitor;

class WorkerSession final : public DeviceSession {
public:
    // `device` is the model's device interface; it is shared, so it outlives the running job.
    // With watchChanges the session offers a udev monitor (none where udev cannot give one).
    explicit WorkerSession(std::shared_ptr<CJX58HWI> device, bool watchChanges = true);
    // Waits for the running job or task: the program never ends under a transfer.
    ~WorkerSession() override;

    Presence open() override;
    Presence detect() override;
    void close() override;
    bool isOpen() const override;

    bool startJob(int job, const ConfigurationModel& model, MessagePoster post) override;
    bool finishJob(ConfigurationModel& model) override;
    void waitForJob() override;
    bool startTask(DeviceTask task, MessagePoster post) override;
    bool busy() const override;

    int changeNotifier() override;
    bool takeChange() override;

private:
    class Relay;
    std::shared_ptr<Relay> newRelay(MessagePoster post);

    std::shared_ptr<CJX58HWI> device_;
    DeviceWorker worker_;
    // Where the running job's messages go; it records the job's outcome on the way.
    std::shared_ptr<Relay> relay_;
    std::unique_ptr<DeviceMonitor> monitor_;
};

} // namespace zelvik
