// Notices posted from worker threads to windows: a QEvent carrying one notice (a job's progress or
// end, a key event of the keystroke hook), and a target that posts them to one receiver until it is
// detached.
#pragma once

#include "hwi/notify_target.h"
#include "jobs/job_notice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <mutex>
#include <utility>

namespace zelvik {

template <class Notice>
class NoticeEvent final : public QEvent {
public:
    // One event type for each kind of notice, registered when first asked for.
    static QEvent::Type eventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit NoticeEvent(Notice notice) : QEvent(eventType()), notice(std::move(notice)) {}
    const Notice notice;
};

// The library's notices (here: key events of the keystroke hook) and a job's.
using DeviceNoticeEvent = NoticeEvent<DeviceNotice>;
using JobNoticeEvent = NoticeEvent<JobNotice>;

// Posts NoticeEvents to one receiver from any thread, until detach(). A worker may keep the relay
// longer than the window lives: its notices after detach() are dropped.
template <class Notice>
class NoticeRelay final : public NoticeTarget<Notice> {
public:
    explicit NoticeRelay(QObject* receiver) : receiver_(receiver) {}
    void post(const Notice& notice) override {
        std::lock_guard lock(mutex_);
        if (receiver_) QCoreApplication::postEvent(receiver_, new NoticeEvent<Notice>(notice));
    }
    void detach() {
        std::lock_guard lock(mutex_);
        receiver_ = nullptr;
    }

private:
    std::mutex mutex_;
    QObject* receiver_;
};

using KeyEventRelay = NoticeRelay<DeviceNotice>;
using JobRelay = NoticeRelay<JobNotice>;

} // namespace zelvik
