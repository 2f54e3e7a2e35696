// The configurator's tour for the start-up benchmark: from the main window, open and close each
// window once as a user would, with the pointer passing over the buttons (hover and pressed looks):
// the key settings window with every page, the backlight window, the firmware window, and the
// progress window of a key write with its closing message.
#include "bench/startup/shown_probe.h"
#include "forms/window_tables.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace zelvik::bench {
namespace {

using tables::ElementEntry;

template <typename Table>
QPoint centreOf(const Table& table, int id) {
    for (const ElementEntry& e : table) {
        if (e.id == id && e.kind == tables::ElementKind::Button)
            return QPoint((e.rect.left + e.rect.right) / 2, (e.rect.top + e.rect.bottom) / 2);
    }
    return {-1, -1};
}

void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Moves the pointer over the point, paints, presses, paints and releases there. The release may
// open a modal window, so it runs from the event loop and not from the tour's tick.
void click(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseMove, at);
    w->repaint();
    mouse(w, QEvent::MouseButtonPress, at);
    w->repaint();
    QPointer<QWidget> target(w);
    QTimer::singleShot(0, w, [target, at] {
        if (target) mouse(target, QEvent::MouseButtonRelease, at);
    });
}

bool isA(const QWidget* w, const char* className) {
    return std::strcmp(w->metaObject()->className(), className) == 0;
}

class WindowTour : public QObject {
public:
    WindowTour(QWidget* main, std::function<void(bool)> done) : QObject(main), main_(main), done_(std::move(done)) {
        const auto table = tables::mainWindowElements();
        steps_ = {centreOf(table, tables::mainid::key(2)), centreOf(table, tables::mainid::Backlight),
                  centreOf(table, tables::mainid::Firmware), centreOf(table, tables::mainid::WriteKeys)};
        connect(&tick_, &QTimer::timeout, this, &WindowTour::onTick);
        tick_.start(30);
    }

private:
    void onTick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != main_) {
            quiet_ = 0;
            handle(modal);
            return;
        }
        if (++quiet_ < 5) return; // the last window has closed and the main window has settled
        if (steps_.empty()) {
            tick_.stop();
            bool complete = true;
            for (const char* window : kWindows) {
                if (!opened_.count(window)) {
                    std::fprintf(stderr, "tour: %s did not open\n", window);
                    complete = false;
                }
            }
            done_(complete);
            return;
        }
        click(main_, steps_.front());
        steps_.pop_front();
        quiet_ = 0;
    }

    // One action on a modal window per tick.
    void handle(QWidget* modal) {
        if (modal != current_) {
            current_ = modal;
            opened_.insert(modal->metaObject()->className());
            actions_.clear();
            if (isA(modal, "zelvik::KeySettingsWindow")) {
                const auto table = tables::keySettingsElements();
                for (int page = 2; page <= 7; ++page) actions_.push_back(centreOf(table, tables::keysettingsid::tab(page)));
                actions_.push_back(centreOf(table, tables::keysettingsid::Cancel));
            } else if (isA(modal, "zelvik::BacklightWindow")) {
                actions_.push_back(centreOf(tables::backlightElements(), tables::backlightid::Cancel));
            } else if (isA(modal, "zelvik::FirmwareWindow")) {
                // Give its version read time to end before leaving.
                for (int i = 0; i < 20; ++i) actions_.push_back({-1, -1});
                actions_.push_back(centreOf(tables::firmwareElements(), tables::firmwareid::Cancel));
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
            return;
        }
        if (isA(modal, "zelvik::ProgressDialog")) return; // it closes itself when the job ends
        if (actions_.empty()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        const QPoint at = actions_.front();
        actions_.pop_front();
        if (at.x() >= 0) click(modal, at);
    }

    static constexpr const char* kWindows[] = {"zelvik::KeySettingsWindow", "zelvik::BacklightWindow",
                                               "zelvik::FirmwareWindow", "zelvik::ProgressDialog",
                                               "QMessageBox"};

    QWidget* main_;
    std::function<void(bool)> done_;
    std::set<std::string> opened_;
    std::deque<QPoint> steps_;
    QPointer<QWidget> current_;
    std::deque<QPoint> actions_;
    QTimer tick_;
    int quiet_ = 0;
};

const bool registered = setTour([](QWidget* shown, std::function<void(bool)> done) {
    new WindowTour(shown, std::move(done));
});

} // namespace
} // namespace zelvik::bench
