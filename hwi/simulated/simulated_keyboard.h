// A software model of the keyboard's side of every exchange, behind the same transport interface as
// the real keyboard. Tests run every layer above the transport against it, and the programs offer it
// (--simulate) so that every feature can be tried without the keyboard.
//
// What it does, as the keyboard does:
// - 0xF1 starts a key table; 0xF0 records are collected per slot (a macro's continuation records are
//   appended to it); the 0xF6 end marker stores the table, replacing the whole previous one. Without
//   an end marker nothing is stored. A slot the host sent no record for reads back empty.
// - 0xF2 is answered with one record per slot in table order (the records as stored; an empty slot as
//   00 F0 layer key 00 00...) and then a report with 0xF6 in byte 0.
// - 0xE1, 0xE0, 0xE6 store the backlight record; 0xE2 is answered with 00 E0 <9 bytes>, then 00 E6.
// - 0xF9 is answered with the version text in payload bytes 2..63.
// - 0x3A firmware records are checked as a boot loader would (byte count fits, bytes sum to 0) and
//   collected. The end-of-file record (type 1) restarts the keyboard: it is gone at once (every open
//   handle fails for good) and back after the restart time (setRestartMs) with a new version text:
//   the last data record's bytes when they are printable text, else the default version with a
//   counted-up number. The key table and the backlight stay unless wipeOnFlash is set.
// Answers the host has not read stay queued, as the system keeps the input reports of an open handle:
// a new request does not discard them, and they wait across closing and opening the keyboard (what
// the keyboard still owes goes to whoever opens it next) until they are read or the keyboard is
// unplugged. One queue serves every open handle. A read that waits, with no answer queued, fails at
// once (standing in for the read time-out, without waiting it out); a read that does not wait
// (time-out 0) only takes an answer already queued.
//
// Programs that share a state file see one keyboard: its connector claims the keyboard for a job
// with a lock beside the state file (keyboard_lock.h), and each job starts from what the file holds
// then and saves to it before the lock goes, so that what one program wrote is what the next reads,
// and a program left open never brings back what it read before.
//
// Thread-safe: the device side, fault injection and inspection may be used from different threads.
#pragma once

#include "hwi/export.h"
#include "hwi/protocol/keyboard_protocol.h"
#include "hwi/protocol/keyboard_transport.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

class ZELVIK_HWI_EXPORT SimulatedKeyboard {
public:
    static constexpr std::string_view kDefaultVersion = "ZELVIK K108 V1.00 (simulated)";
    // Unread answers it keeps; beyond them new answers are dropped, as by a full input buffer.
    static constexpr std::size_t kMaxUnreadAnswers = 4096;

    struct Firmware {
        std::vector<std::vector<std::uint8_t>> records; // every record received, as sent (count + 5 bytes)
        int badRecords = 0;                             // records whose count or checksum was wrong
        bool endSeen = false;                           // an end-of-file record (type 1) arrived
    };

    SimulatedKeyboard();
    ~SimulatedKeyboard();
    SimulatedKeyboard(const SimulatedKeyboard&) = delete;
    SimulatedKeyboard& operator=(const SimulatedKeyboard&) = delete;

    // A connector for Keyboard::useConnector: detect() is isPlugged(), open() gives a transport while
    // plugged in (NotFound otherwise). The connector and its transports share ownership of the keyboard.
    static std::unique_ptr<DeviceConnector> connector(std::shared_ptr<SimulatedKeyboard> keyboard);
    // A transport talking to `keyboard`, as an opened handle would. When the keyboard is unplugged the
    // handle fails for good, even after it is plugged in again.
    static std::unique_ptr<KeyboardTransport> openTransport(std::shared_ptr<SimulatedKeyboard> keyboard);

    // ---- behaviour ----
    // Time every report takes, written or read (1 ms is a full-speed USB interrupt endpoint). Reports
    // move on a frame clock of that period, one per frame, as on the bus: a host that keeps up moves
    // n reports in n periods, however late the operating system wakes it within a frame. Default 0.
    void setReportLatency(std::chrono::microseconds latency);
    // The pause this keyboard needs after a key table or backlight write; what its transports return
    // from storePauseMs(). Default 0.
    void setStorePauseMs(int milliseconds);
    int storePauseMs() const;
    // How long the keyboard is away after a firmware download before it is back. Default 0: back as
    // soon as it is looked for, though every handle opened before has failed.
    void setRestartMs(int milliseconds);
    // The version text (bytes, windows-1252); longer texts are cut to 62 bytes.
    void setVersionText(std::string_view text);
    std::string versionText() const;

    // ---- faults ----
    // The n-th write (or read) from now fails, n >= 1 (1 = the next); 0 cancels. One-shot: later ones
    // succeed again. A failed write does not reach the keyboard; a failed read consumes no answer.
    // Only reads that wait count: taking what is already queued (a time-out of 0) neither counts nor
    // fails.
    void failWrite(int n);
    void failRead(int n);
    // The answer to the n-th request from now (0xF2, 0xE2 or 0xF9; n >= 1; 0 cancels) comes late: it
    // arrives only after a read waiting for it has timed out, and then stays queued for later reads.
    // Answers to requests made while it is still on its way come after it, late as well. One-shot.
    void answerLate(int n);
    // Silent: takes writes but never answers; every read that waits fails.
    void setSilent(bool silent);
    // Garbage: every read returns pseudo-random bytes (of random length, so some reads come up short)
    // instead of an answer; an answer on its way is lost. Deterministic for a given seed.
    void setGarbage(bool garbage, std::uint32_t seed = 1);
    // Unplugged: every transfer of every open transport fails, detect() is false, open() finds nothing.
    // Unread answers and unfinished writes are lost.
    void unplug();
    void plugIn();
    bool isPlugged() const;
    // Stores wrongly while answering as if all went well. The n-th key record (0xF0) taken from now
    // (n >= 1; 0 cancels) is stored with one byte altered (its lowest bit flipped): the last byte of the
    // record's data (a plain or continuous record's last code, a macro record's last data byte), or its
    // count when it has no codes. One-shot.
    void corruptKeyRecord(int n);
    // The next backlight record is stored with its first byte (area 1's red) altered, its lowest bit
    // flipped. One-shot; false cancels.
    void corruptLightRecord(bool corrupt);
    // A firmware download empties the key table and zeroes the backlight record (as an update that
    // does not keep the user's layout).
    void wipeOnFlash(bool wipe);
    // After a firmware download the keyboard does not come back (until plugIn()).
    void noReturnAfterFlash(bool noReturn);
    // Cancels failWrite, failRead, answerLate, silent, garbage and the corruptions (not the plug state);
    // a late answer on its way arrives.
    void clearFaults();

    // ---- stored state ----
    // Writes the key table, the backlight record, the version text and the unread answers to a file
    // (written beside it and renamed over it). Returns false when the file cannot be written.
    bool saveState(const std::filesystem::path& path) const;
    // Replaces the state with a saved one. Returns false, changing nothing, when the file cannot be
    // read or is not a valid state file.
    bool loadState(const std::filesystem::path& path);
    // Loads the file when it exists, then saves to it after every stored key table or backlight record,
    // as the keyboard keeps them over power cycles, and when a handle closes with the unread answers
    // changed, so that the next program run finds them. Returns false (attaching nothing) when an
    // existing file is not a valid state file.
    bool attachStateFile(const std::filesystem::path& path);

    // ---- one keyboard across programs ----
    // Where the programs that share the state file lock the keyboard for a job (what the connector's
    // claim locks): the state file's name with ".lock" added. Empty without a state file: then no
    // other program can reach this keyboard, and a claim needs no lock.
    std::filesystem::path lockFile() const;
    // A job claimed the keyboard: takes what the state file holds now (the key table, the backlight,
    // the version and the unread answers), when it holds a valid state. The connector's claim calls it.
    void jobBegins();
    // The job ends, its claim still held: answers still on their way arrive, and what changed is
    // saved. Outside jobs, once one has run, nothing is saved: another program may hold the keyboard.
    void jobEnds();

    // ---- inspection ----
    // A slot's records as stored (64 bytes each); empty when it holds nothing. Index 0..215.
    std::vector<std::uint8_t> slotRecords(int index) const;
    LightRecord lightRecord() const;
    Firmware firmware() const;
    void clearFirmware();
    // Reports taken (writes that reached the keyboard) and answers read, since construction.
    int reportsReceived() const;
    int answersRead() const;
    // Answers sent and not read yet (late ones still on their way not counted).
    int unreadAnswers() const;

    // The keyboard's memory, as saved to a state file (defined where it is used).
    struct State;

private:
    friend class SimulatedTransport;

    // Transport side. `handle` is the plug generation the transport was opened in.
    bool receive(const std::uint8_t* report, unsigned handle);
    int answer(std::uint8_t* payload, unsigned handle, int timeoutMs);
    void closed(unsigned handle);
    bool transferAllowed(unsigned handle) const; // with the lock held

    // With the lock held:
    void handlePayload(const std::uint8_t* payload);
    void storeFirmwareRecord(const std::uint8_t* payload);
    void beginAnswer(); // a request that is answered arrived; decides whether its answer is late
    void queueAnswer(const Payload& answer);
    void releaseLateAnswers();
    void queueKeyTable();
    void persist();
    void restartAfterFirmware();
    bool pluggedNow() const;
    void unplugLocked();
    unsigned currentHandle() const;
    void latency() const;

    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
    std::chrono::microseconds latency_{0};
    mutable std::chrono::steady_clock::time_point lastFrame_{}; // when the last report's frame ended
    int storePauseMs_ = 0;

    // Exchange in progress.
    bool tableOpen_ = false;
    std::unique_ptr<std::array<std::vector<std::uint8_t>, kSlotCount>> staged_;
    int lastStagedIndex_ = -1;
    bool lightOpen_ = false;
    bool lightStaged_ = false;
    LightRecord stagedLight_{};
    std::deque<Payload> late_; // answers on their way, not readable yet
    bool answeringLate_ = false;
    bool unreadChanged_ = false; // since the state file was last written

    // Faults.
    int writeCountdown_ = 0;
    int readCountdown_ = 0;
    int lateCountdown_ = 0;
    int corruptCountdown_ = 0;
    bool corruptLight_ = false;
    bool silent_ = false;
    bool garbage_ = false;
    std::uint32_t garbageState_ = 1;
    bool plugged_ = true;
    unsigned generation_ = 0;
    // Set while the keyboard restarts after a download: when it is back.
    std::optional<std::chrono::steady_clock::time_point> backAt_;
    int restartMs_ = 0;
    bool wipeOnFlash_ = false;
    bool noReturn_ = false;
    int flashes_ = 0;

    Firmware firmware_;
    int reportsReceived_ = 0;
    int answersRead_ = 0;
    std::filesystem::path stateFile_;
    int jobs_ = 0;              // claims held now
    bool sharedByJobs_ = false; // a job has claimed the keyboard
};

} // namespace zelvik
