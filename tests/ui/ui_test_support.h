// Helpers of the window tests: mouse events delivered straight to a widget, waiting on the event
// loop, and a keyboard session whose presence and jobs the test controls.
#pragma once

#include "jobs/device_session.h"
#include "model/configuration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace zelvik::testing {

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
inline void mouseMove(QWidget* w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
    sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, buttons);
}
inline void mousePress(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
inline void mouseRelease(QWidget* w, QPoint p) { sendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
inline void click(QWidget* w, QPoint p) {
    mouseMove(w, p);
    mousePress(w, p);
    mouseRelease(w, p);
}

// Runs the event loop until the condition holds or the safety limit passes; the condition's value.
inline bool waitFor(const std::function<bool()>& condition, int limitMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A keyboard session for tests: presence set by the test; a job posts the given progress (steps of 150)
// and its end from a worker thread, and reads back what the test gives.
class FakeSession : public DeviceSession {
public:
    ~FakeSession() override { waitForJob(); }

    Presence open() override {
        ++opens;
        open_ = presence == Presence::Present;
        return presence;
    }
    bool detect() override { return presence != Presence::Absent; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

    bool startJob(DeviceJob job, const Configuration&, std::shared_ptr<JobTarget> target) override {
        waitForJob();
        if (!isConfigurationJob(job)) return false;
        jobs.push_back(job);
        worker_ = std::thread([this, job, target] {
            while (!gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (int value : progress) target->post(JobProgress{ProgressPhase::Whole, TransferProgress::step(value, 150)});
            if (!holdDone) target->post(JobFinished{job, succeed ? JobOutcome::Succeeded : JobOutcome::Failed});
        });
        return true;
    }
    bool finishJob(Configuration& model, JobOutcome outcome) override {
        ++finished;
        const bool ok = outcome == JobOutcome::Succeeded;
        if (ok && readBack) readBack(model);
        return ok;
    }
    void abandonJob() override { ++abandoned; }
    void waitForJob() override {
        if (worker_.joinable()) worker_.join();
    }

    Presence presence = Presence::Present;
    std::vector<int> progress{75, 150};
    std::atomic<bool> succeed{true};
    bool holdDone = false;        // never post the job's end
    std::atomic<bool> gate{true}; // the job posts nothing until this is true
    std::function<void(Configuration&)> readBack;
    std::vector<DeviceJob> jobs;
    int opens = 0;
    int finished = 0;
    int abandoned = 0;

private:
    bool open_ = false;
    std::thread worker_;
};

inline constexpr DeviceJob kWriteKeys = DeviceJob::WriteKeys;
inline constexpr DeviceJob kReadAll = DeviceJob::ReadAll;
inline constexpr DeviceJob kWriteBacklight = DeviceJob::WriteBacklight;

} // namespace zelvik::testing
