// SkinScrollBar: the skinned scroll bar of the key settings dialog's lists.
//
// It keeps its own scroll state (minimum, maximum, page, position) and draws itself from a skin
// of 9 x 3 square cells (rows normal, hot, pressed; columns up, down, thumb, track for a vertical
// bar and left, right, thumb, track for a horizontal one). It never moves its own position: it
// tells its owner through scrolled(code, position), and the owner sets the new position, as the
// platform's scroll bars do. Holding an arrow or a page area repeats: once at once, again after
// 500 ms, then every 100 ms. The repeat runs on a Timers object that tests may replace.
//
// To assistive technology it is a scroll bar with a value: the position, from the minimum to the
// last position that still fills the page (maximum - page + 1), in steps of one. Setting the value
// there asks the owner as a thumb dragged to that position does (ThumbPosition).
#pragma once

#include "forms/scroll_geometry.h"
#include "forms/window_tables.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

namespace zelvik {

class SkinScrollBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDelayTimer = 200;  // first repeat, after 500 ms
    static constexpr int kRepeatTimer = 100; // every 100 ms after that
    static constexpr int kDelayPeriod = 500;
    static constexpr int kRepeatPeriod = 100;

    // The clock of the repeat. start() replaces a running timer of the same id.
    class Timers {
    public:
        virtual ~Timers() = default;
        virtual void start(int id, int periodMs) = 0;
        virtual void stop(int id) = 0;
    };

    // Which fields setScrollInfo and scrollInfo touch.
    enum InfoMask : unsigned { Range = 1, Page = 2, Position = 4, TrackPosition = 16, All = 1 | 2 | 4 | 16 };
    struct ScrollInfo {
        int minimum = 0;
        int maximum = 0;
        int page = 0;
        int position = 0;
        int trackPosition = -1;
    };

    explicit SkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~SkinScrollBar() override;

    // Stores the skin; cell = width / 9; the bar's thickness becomes one cell, keeping its place
    // and length.
    void setSkin(const QImage& skin);
    // The skin is the picture `id` of the shared resources (SkinResources), drawn at the bar's device
    // pixel ratio when the bar first paints and again when the ratio changes.
    void setSkinPicture(tables::PictureId id);
    int cell() const { return cell_; }

    // Both answer 1, as the platform's calls do.
    int setScrollInfo(const ScrollInfo& info, unsigned mask, bool redraw);
    int scrollInfo(ScrollInfo& info, unsigned mask) const;
    ScrollInfo scrollInfo() const;
    // maximum += delta (page - 1 when that is negative), position clamped to the scrollable range.
    void adjustRange(int delta);
    // The last position that still fills the page: maximum - page + 1, at least the minimum.
    int lastPosition() const;
    // Asks the owner to scroll to a position (clamped to minimum..lastPosition()) as a thumb dragged
    // there does: scrolled(ThumbPosition, position). What assistive technology sets the value with.
    void scrollTo(int position);

    // The repeat's clock (not owned); nullptr restores the bar's own Qt timers.
    void setTimers(Timers* timers);
    // A timer of the repeat fired.
    void onTimer(int id);

    // Current state, for the owner and for tests.
    ScrollState state() const;
    ScrollPart pressedPart() const { return pressedPart_; }
    ScrollPart hotPart() const { return hotPart_; }
    bool isRepeating() const { return repeating_; }
    bool isDragging() const { return dragging_; }

signals:
    // What was done with a part; position: the thumb's position for ThumbTrack and ThumbPosition,
    // else 0.
    void scrolled(zelvik::ScrollPart part, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class QtTimers;

    int along(QPoint p) const { return vertical_ ? p.y() : p.x(); }
    QRect partRect(const AxisSpan& span) const;
    bool pointerInPart(QPoint p, ScrollPart part) const;
    void notify(ScrollPart part, int position = 0);
    void hover(QPoint p);
    void drawCell(QPainter& painter, int column, int row, const QRect& target) const;
    void drawThumb(QPainter& painter, const QRect& target, int row) const;
    void tile(QPainter& painter, const QRect& target) const;

    bool vertical_;
    QImage skin_;
    std::optional<tables::PictureId> skinPicture_; // none: the skin was given as an image
    int cell_ = 0;
    int minimum_ = 0;
    int maximum_ = 0;
    int page_ = 0;
    int position_ = 0;
    int trackPosition_ = -1;
    bool dragging_ = false;
    int dragStartAlong_ = 0;
    int dragStartPosition_ = 0;
    ScrollPart pressedPart_ = ScrollPart::None;
    bool repeating_ = false;
    ScrollPart hotPart_ = ScrollPart::None;
    bool outside_ = false;
    QPoint pointer_{-1, -1};

    std::unique_ptr<QtTimers> ownTimers_;
    Timers* timers_ = nullptr;
};

} // namespace zelvik
