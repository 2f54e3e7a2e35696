/*
 * Keeps a progress value, draws it as a bar and reports it to assistive technology, for windows
 * that follow a device job. The job posts notices to the relay; customEvent() unpacks them and
 * hands them to the derived window's jobProgress() and jobFinished(). progress_ may go past 100,
 * so the drawing and the accessible values clamp it themselves. A separate function words the
 * offer to try again when the keyboard is busy.
 */
#include "ui/dialogs/device_progress_window.h"

#include "forms/window_tables.h"
#include "model/texts.h"
#include "ui/skin/device_message.h"
#include "ui/skin/skin_accessible.h"
#include "ui/skin/ui_text.h"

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

// The relay is shared with the job, which may hold it longer than the window lives. It points back
// to this window until stopReceiving() detaches it.
DeviceProgressWindow::DeviceProgressWindow(std::string language, size_t elementCount, QWidget* parent)
    : SkinWindow(std::move(language), elementCount, parent), relay_(std::make_shared<JobRelay>(this)) {}

DeviceProgressWindow::~DeviceProgressWindow() { stopReceiving(); }

void DeviceProgressWindow::stopReceiving() {
    relay_->detach();
}

std::shared_ptr<JobTarget> DeviceProgressWindow::relay() const { return relay_; }

int DeviceProgressWindow::barWidth() const {
    // Whole-number division rounds down: on the 290-pixel track 50 percent gives 145 pixels and 33
    // percent gives 95.
    return std::clamp(progress_, 0, 100) * tables::kProgressBar.width() / 100;
}

void DeviceProgressWindow::setProgress(int percent) {
    const int shownBefore = std::min(progress_, 100);
    progress_ = percent;
    // Repaints the whole track, not just the filled part, so that a bar that gets shorter leaves
    // nothing behind.
    update(barRect(tables::kProgressBar.width()));
    // Screen readers read the bar's value and the window's description: the progress, in whole percent.
    if (std::min(progress_, 100) != shownBefore || accessibleDescription().isEmpty()) {
        setAccessibleDescription(QString("%1%").arg(std::clamp(progress_, 0, 100)));
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
        announceAccessibleValue(this);
    }
}

std::optional<SkinWindow::ValueAccess> DeviceProgressWindow::accessibleValue() const {
    ValueAccess bar;
    bar.role = QAccessible::ProgressBar;
    bar.name = text(texts::accessNames::kProgressBar);
    bar.rect = tables::kProgressBar;
    bar.value = std::clamp(progress_, 0, 100);
    bar.minimum = 0;
    bar.maximum = 100;
    return bar;
}

void DeviceProgressWindow::setProgressFromTransfer(const TransferProgress& transfer) {
    // Position 75 gives 50 percent and 150 gives 100. The upper limit of 1 << 20 keeps the
    // multiplication by 100 within an int.
    setProgress(std::clamp(transfer.position, 0, 1 << 20) * 100 / kProgressScale);
}

void DeviceProgressWindow::customEvent(QEvent* event) {
    // Event types other than the job's notice belong to the base class.
    if (event->type() != JobNoticeEvent::eventType()) return SkinWindow::customEvent(event);
    const JobNotice& notice = static_cast<const JobNoticeEvent*>(event)->notice;
    if (const auto* progress = std::get_if<JobProgress>(&notice)) jobProgress(*progress);
    if (const auto* finished = std::get_if<JobFinished>(&notice)) jobFinished(*finished);
}

bool offerToTryAgain(const KeyboardBusy& busy, const DialogServices& services, std::string_view language,
                     QWidget* parent) {
    const QString title = uiText(texts::busy::kTitle, language);
    const QString text = toQString(describeBusy(busy, language)) + "\n" + uiText(texts::busy::kTryAgainLater, language);
    // The answer goes back to the caller, which has to start the job again itself. The warning
    // below can only inform, so that path returns false.
    if (services.askTryAgain) return services.askTryAgain(parent, title, text, language);
    if (services.report) services.report(parent, MessageKind::Warning, title, text);
    return false;
}

void DeviceProgressWindow::paintExtras(QPainter& painter) {
    const QRect r = barRect(barWidth());
    // At 0 percent there is no bar to draw.
    if (r.width() <= 0) return;
    paintLook(painter, Look::Selected, r);
}

} // namespace zelvik
