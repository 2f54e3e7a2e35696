// Small fixtures shared by the hardware-interface tests.
#pragma once

#include "hwi/protocol/keyboard_transport.h"
#include "hwi/notify_target.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <variant>
#include <vector>

namespace zelvik::test {

// Records every posted notice; thread-safe.
template <class Notice>
class NoticeRecorder final : public NoticeTarget<Notice> {
public:
    void post(const Notice& notice) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(notice);
        changed_.notify_all();
    }
    std::vector<Notice> posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    // The notices of one kind, in order.
    template <class Kind>
    std::vector<Kind> all() const {
        std::lock_guard lock(mutex_);
        std::vector<Kind> kind;
        for (const Notice& n : posted_) {
            if (const Kind* k = std::get_if<Kind>(&n)) kind.push_back(*k);
        }
        return kind;
    }
    // Waits until `count` notices arrived. The deadline only keeps a broken build from hanging; no
    // test result depends on it.
    bool waitFor(std::size_t count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return posted_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Notice> posted_;
};

// The library's notices.
using RecordingTarget = NoticeRecorder<DeviceNotice>;

// The positions of the transfer progress a library target received, in order.
inline std::vector<int> positions(const RecordingTarget& target) {
    std::vector<int> values;
    for (const TransferProgress& p : target.all<TransferProgress>()) values.push_back(p.position);
    return values;
}

// A transport that answers from a script: each answer is a payload of any length (64 for a whole
// one). Running out of answers is a read time-out. Records every report written. `waiting` holds
// reports already queued before the exchange (left over from an earlier one): a read that does not
// wait takes only those; a read that waits takes them first, then the answers.
class ScriptedTransport final : public KeyboardTransport {
public:
    std::deque<std::vector<std::uint8_t>> waiting;
    std::deque<std::vector<std::uint8_t>> answers;
    std::vector<std::vector<std::uint8_t>> written;
    // Answer this payload for ever once the script is used up (a keyboard that never ends).
    std::vector<std::uint8_t> endless;

protected:
    bool sendReport(const std::uint8_t* report) override {
        written.emplace_back(report, report + kReportSize);
        return true;
    }
    int receivePayload(std::uint8_t* payload, int timeoutMs) override {
        std::vector<std::uint8_t> next;
        if (!waiting.empty()) {
            next = std::move(waiting.front());
            waiting.pop_front();
        } else if (timeoutMs == 0) {
            return 0;
        } else if (!answers.empty()) {
            next = std::move(answers.front());
            answers.pop_front();
        } else if (!endless.empty()) {
            next = endless;
        } else {
            return 0;
        }
        const std::size_t n = std::min<std::size_t>(next.size(), kPayloadSize);
        std::copy_n(next.begin(), n, payload);
        return static_cast<int>(n);
    }
};

// A payload from hex digits (spaces ignored), zero-filled to 64 bytes.
inline std::vector<std::uint8_t> payload(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(value(hex[i]) << 4 | value(hex[i + 1])));
        i += 2;
    }
    bytes.resize(kPayloadSize, 0);
    return bytes;
}

} // namespace zelvik::test
