#include "ui/dialogs/device_progress_window.h"

#include "forms/window_tables.h"
#include "ui/skin/device_message.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace zelvik {
namespace {

constexpr int kProgressScale = 150; // the progress of a whole transfer

QRect barRect(int width) {
    const KeyRect& bar = tables::kProgressBar;
    return QRect(bar.left, bar.top, width, bar.height());
}

} // namespace

DeviceProgressWindow::DeviceProgressWindow(std::string language, size_t elementCount, QWidget* parent)
    : SkinWindow(std::move(language), elementCount, parent), relay_(std::make_shared<JobRelay>(this)) {}

DeviceProgressWindow::~DeviceProgressWindow() { stopReceiving(); }

void DeviceProgressWindow::stopReceiving() {
    relay_->detach();
}

std::shared_ptr<JobTarget> DeviceProgressWindow::relay() const { return relay_; }

int DeviceProgressWindow::barWidth() const {
    return std::clamp(progress_, 0, 100) * tables::kProgressBar.width() / 100;
}

void DeviceProgressWindow::setProgress(int percent) {
    const int shownBefore = std::min(progress_, 100);
    progress_ = percent;
    update(barRect(tables::kProgressBar.width()));
    // Screen readers read the window's description: the progress, in whole percent.
    if (std::min(progress_, 100) != shownBefore || accessibleDescription().isEmpty()) {
        setAccessibleDescription(QString("%1%").arg(std::clamp(progress_, 0, 100)));
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void DeviceProgressWindow::setProgressFromTransfer(const TransferProgress& transfer) {
    setProgress(std::clamp(transfer.position, 0, 1 << 20) * 100 / kProgressScale);
}

void DeviceProgressWindow::customEvent(QEvent* event) {
    if (event->type() != JobNoticeEvent::eventType()) return SkinWindow::customEvent(event);
    const JobNotice& notice = static_cast<const JobNoticeEvent*>(event)->notice;
    if (const auto* progress = std::get_if<JobProgress>(&notice)) jobProgress(*progress);
    if (const auto* finished = std::get_if<JobFinished>(&notice)) jobFinished(*finished);
}

void DeviceProgressWindow::paintExtras(QPainter& painter) {
    const QRect r = barRect(barWidth());
    if (r.width() <= 0) return;
    paintLook(painter, Look::Selected, r);
}

} // namespace zelvik
