// The skinned windows' focus mark on Qt's own windows: the picture of the layout, the message boxes,
// the file and print dialogs.
//
// The skinned windows mark the focused element with a white dashed ring on a black one, just outside
// it (SkinWindow::paintFocusMark). Qt's style marks a focused push button with the same accent outline
// as the default button, so that a keyboard user cannot tell which button Enter presses. Here the
// focused control of every window that is not skinned gets that ring, outside its edges, and only the
// default button keeps the accent outline.
#pragma once

#include <QPointer>
#include <QProxyStyle>

class QFocusFrame;
class QPainter;
class QRect;
class QWidget;

namespace zelvik {

// The mark itself: a white dashed ring on a black one, 3 pixels outside `around`, 2 pixels wide each
// side of its line. The skinned windows draw it round their focused element.
void paintFocusRing(QPainter& painter, const QRect& around);
// How far the ring reaches outside what it surrounds.
inline constexpr int kFocusRingReach = 5;

// The style that draws the ring (as Qt's focus frame) and leaves the accent outline to the default
// button: `base`'s look otherwise.
class FocusMarkStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Takes `base` over (nullptr: the application's style as it is named now).
    explicit FocusMarkStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Puts the ring round the focused control of every window that is not skinned, from its creation
// until it is destroyed; the application's style must be a FocusMarkStyle (showFocusMarks()).
class FocusMarks final : public QObject {
    Q_OBJECT

public:
    explicit FocusMarks(QObject* parent = nullptr);
    ~FocusMarks() override;

    // The control the ring is round now; nullptr while there is none (the focus in a skinned window,
    // which marks its elements itself, or in no window).
    QWidget* markedWidget() const;

private:
    void follow(QWidget* now);

    QPointer<QFocusFrame> frame_;
};

// The application's style becomes a FocusMarkStyle over the one it has, and the ring follows the
// focus from now on, for the whole run. Once the application object exists.
void showFocusMarks();

} // namespace zelvik
