// One job at a time on a keyboard, across every program of ours and whoever runs it.
//
// A job claims the keyboard for its whole length (KeyboardClaim) with an exclusive advisory lock on
// a lock file that every program finds at the same place for the same keyboard (the connector
// names it: keyboard_transport.h). The kernel releases the lock when the holder ends, however it
// ends (a crash, kill -9), so a lock is never stale and no file of process numbers is trusted.
// While it holds the lock, the holder keeps one line in the lock file saying who it is (program,
// process, job), so that a program that finds the keyboard busy can say who holds it and doing what.
//
// The lock is held on the file's open description: two claims in one process exclude each other
// as two programs do. Child processes do not inherit it.
#pragma once

#include "hwi/export.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelvik {

// Who holds a keyboard: the line a holder keeps in the lock file.
struct KeyboardHolder {
    std::string program;   // the program's name ("zelvikctl"); no tab or line end
    long long process = 0; // its process id
    std::string job;       // what it does, one word ("write-keys"); the jobs layer names them

    friend bool operator==(const KeyboardHolder&, const KeyboardHolder&) = default;
};

// This process's id, as a holder names it.
ZELVIK_HWI_EXPORT long long currentProcessId();

// The holder as its line in the lock file: "program<TAB>process<TAB>job\n" (tabs and line ends in
// the program's name or the job are made spaces).
ZELVIK_HWI_EXPORT std::string holderLine(const KeyboardHolder& holder);
// The holder a line names; nothing for an empty or malformed line.
ZELVIK_HWI_EXPORT std::optional<KeyboardHolder> parseHolderLine(std::string_view line);

// The folder of lock files every user may use: /run/lock, else /var/lock, else the temporary folder.
ZELVIK_HWI_EXPORT std::filesystem::path systemLockFolder();

// A claim on a keyboard for one job: held until release() or destruction. Move-only.
class ZELVIK_HWI_EXPORT KeyboardClaim {
public:
    // A claim that needs no lock (a keyboard no other program can reach): claimed at once.
    KeyboardClaim() = default;
    ~KeyboardClaim();
    KeyboardClaim(KeyboardClaim&& other) noexcept;
    KeyboardClaim& operator=(KeyboardClaim&& other) noexcept;
    KeyboardClaim(const KeyboardClaim&) = delete;
    KeyboardClaim& operator=(const KeyboardClaim&) = delete;

    // Locks `lockFile` for `me`, waiting up to `wait` while another holds it, and writes `me` into
    // it. The file and its folder are made when missing; with `everyUser` the file is made writable
    // by every user (a shared folder such as /run/lock). Busy, with the holder when it could be read,
    // when the wait ended first. A lock file that cannot be made or opened does not keep the job
    // from the keyboard: the claim is then claimed without a lock (locked() false, error() why).
    static KeyboardClaim acquire(const std::filesystem::path& lockFile, const KeyboardHolder& me,
                                 std::chrono::milliseconds wait, bool everyUser = false);

    // Whether the job may use the keyboard; false when another holds it.
    bool claimed() const { return !busy_; }
    bool busy() const { return busy_; }
    // Busy: who holds the keyboard; nothing when its line could not be read (a holder that has not
    // written it yet, or a lock file this user may not read).
    const std::optional<KeyboardHolder>& holder() const { return holder_; }
    // Whether a lock is held.
    bool locked() const { return fd_ >= 0 && !busy_; }
    // The system's error number when the lock file could not be used; 0 otherwise.
    int error() const { return error_; }

    // Runs `action` when the claim is released, before the lock goes (the simulated keyboard saves
    // its memory there, so that the next holder reads it). Replaces an earlier one.
    void onRelease(std::function<void()> action) { onRelease_ = std::move(action); }
    // Runs the release action, empties the holder's line and lets the lock go. Idempotent.
    void release();

private:
    int fd_ = -1;
    bool busy_ = false;
    bool writable_ = false;
    int error_ = 0;
    std::optional<KeyboardHolder> holder_;
    std::function<void()> onRelease_;
};

} // namespace zelvik
