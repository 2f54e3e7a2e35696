#include "ui/dialogs/cjx58_dialog_progress.h"

#include "ui/skin/cjx58_app.h"
#include "ui/skin/device_message.h"
#include "ui/skin/skin_style.h"
#include "forms/window_tables.h"

#include <QPainter>

#include <algorithm>

namespace zelvik {

CJX58DialogProgress::CJX58DialogProgress(ConfigurationModel& model, DeviceSession& session, QWidget* parent)
    : SkinWindow(model, tables::kProgressElementCount, parent), session_(session),
      relay_(std::make_shared<MessageRelay>(this)) {
    setWindowTitle("Zelvik");
}

CJX58DialogProgress::~CJX58DialogProgress() {
    if (model_.notifyWindow == relay_.get()) model_.notifyWindow = nullptr;
    relay_->detach();
    if (running_) session_.abandonJob();
}

bool CJX58DialogProgress::begin() {
    const CJX58App* app = CJX58App::instance();
    if (app) {
        using namespace tables::picture;
        setSkin(app->image(ProgressNormal), app->image(ProgressHover), app->image(ProgressSelected), toQRgb(tables::kShapeRed));
    }
    fillElements(tables::progressElements());
    progress_ = 1;
    outcome_ = Cancelled;
    model_.notifyWindow = relay_.get(); // where device progress goes while this window is open
    if (!isDeviceJob(job_)) return false;
    running_ = session_.startJob(job_, model_, relay_);
    return running_;
}

int CJX58DialogProgress::run() {
    if (!begin()) return Cancelled;
    return exec();
}

int CJX58DialogProgress::barWidth() const {
    return std::clamp(progress_, 0, 100) * tables::kProgressBar.width() / 100;
}

void CJX58DialogProgress::end(Outcome outcome) {
    outcome_ = outcome;
    relay_->detach();
    if (running_ && outcome == Cancelled) session_.abandonJob(); // a cancelled read changes nothing
    running_ = false;
    done(outcome);
}

void CJX58DialogProgress::onCommand(int id) {
    if (id == tables::progressid::Close || id == tables::progressid::Cancel) reject();
}

void CJX58DialogProgress::reject() {
    progress_ = 0;
    end(Cancelled);
}

void CJX58DialogProgress::customEvent(QEvent* event) {
    if (event->type() != DeviceMessageEvent::kType) return SkinWindow::customEvent(event);
    const auto* m = static_cast<const DeviceMessageEvent*>(event);
    if (!running_) return;
    if (m->message == WM_DEVICE_PROGRESS) {
        progress_ = static_cast<int>(std::min<uintptr_t>(m->wParam, 1u << 20) * 100 / 150);
        update();
    } else if (m->message == WM_DEVICE_JOB_DONE) {
        running_ = false;
        end(session_.finishJob(model_, m->wParam) ? Succeeded : Failed);
    }
}

void CJX58DialogProgress::paintExtras(QPainter& painter) {
    const KeyRect& bar = tables::kProgressBar;
    const QRect r(bar.left, bar.top, barWidth(), bar.height());
    if (r.width() > 0) painter.drawImage(r, selectedPicture_, r);
}

} // namespace zelvik
