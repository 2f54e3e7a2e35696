#include "ui/skin/focus_mark.h"

#include "ui/skin/skin_window.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPen>
#include <QStyleFactory>
#include <QStyleOption>

namespace zelvik {
namespace {

// The mark's two rings.
constexpr QRgb kFocusUnder = 0xFF000000;
constexpr QRgb kFocusOver = 0xFFFFFFFF;

// The base style: the one given, else a fresh copy of the application's.
QStyle* baseOf(QStyle* base) {
    if (base) return base;
    const QString name = QApplication::style() ? QApplication::style()->name() : QString();
    return QStyleFactory::create(name.isEmpty() ? QStringLiteral("Fusion") : name);
}

} // namespace

void paintFocusRing(QPainter& painter, const QRect& around) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Apart from every border and look (orange edges, the default button, selected keys): a white
    // dashed ring on a black one, just outside what takes the keys.
    const QRectF ring = QRectF(around).adjusted(-3, -3, 3, 3);
    painter.setPen(QPen(QColor(kFocusUnder), 4));
    painter.drawRoundedRect(ring, 5, 5);
    QPen dashes(QColor(kFocusOver), 2);
    dashes.setDashPattern({3, 2});
    painter.setPen(dashes);
    painter.drawRoundedRect(ring, 5, 5);
    painter.restore();
}

FocusMarkStyle::FocusMarkStyle(QStyle* base) : QProxyStyle(baseOf(base)) {}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (element == PE_PanelButtonCommand && option && (option->state & State_HasFocus)) {
        // The accent outline says "default button" only: the focus has its ring.
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton copy(*button);
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        } else {
            QStyleOption copy(*option);
            copy.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, &copy, painter, widget);
        }
        return;
    }
    // A button's own focus rectangle, drawn in the accent inside it, gives way to the ring outside it.
    if (element == PE_FrameFocusRect && widget && widget->inherits("QAbstractButton")) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element == CE_FocusFrame && option) {
        // The frame is the focused control with kFocusRingReach pixels round it.
        paintFocusRing(*painter, option->rect.adjusted(kFocusRingReach, kFocusRingReach, -kFocusRingReach,
                                                      -kFocusRingReach));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int FocusMarkStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) return kFocusRingReach;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int FocusMarkStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    // Over the controls beside it, so that none hides a part of it, and never in their way (the frame
    // lets the pointer through).
    if (hint == SH_FocusFrame_AboveWidget) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

FocusMarks::FocusMarks(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

FocusMarks::~FocusMarks() { delete frame_.data(); }

QWidget* FocusMarks::markedWidget() const { return frame_ ? frame_->widget() : nullptr; }

void FocusMarks::follow(QWidget* now) {
    // A skinned window marks its own elements; a window itself (a menu) has no frame round it.
    const bool marked = now && !now->isWindow() && now->window() && !qobject_cast<SkinWindow*>(now->window()) &&
                        now->focusPolicy() != Qt::NoFocus;
    if (!marked) {
        if (frame_) frame_->setWidget(nullptr);
        return;
    }
    // The frame lives in the window of the control; a closed window takes it along.
    if (!frame_) frame_ = new QFocusFrame(now->window());
    frame_->setWidget(now);
}

void showFocusMarks() {
    if (!qApp) return;
    if (!qobject_cast<FocusMarkStyle*>(QApplication::style())) QApplication::setStyle(new FocusMarkStyle());
    static QPointer<FocusMarks> marks;
    if (!marks) marks = new FocusMarks(qApp);
}

} // namespace zelvik
