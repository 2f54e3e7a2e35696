// The transport: moves whole reports between the library and one opened keyboard, plus the connector
// that finds and opens a keyboard. Two implementations exist: hidapi for the real keyboard
// (hwi/hidapi/hidapi_transport.h) and the simulated keyboard (simulated_keyboard.h).
#pragma once

#include "hwi/protocol/device_report.h"
#include "hwi/export.h"
#include "hwi/keyboard_lock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace zelvik {

enum class ReportDirection { Sent, Received };

// Sees every report a transport moves: `report` is the whole 65-byte report (byte 0 the report
// number). A write that failed is shown with ok = false; a read that failed (time-out, error, short
// report) with ok = false and an empty span. Called on the thread doing the transfer.
using ReportTrace = std::function<void(ReportDirection direction, std::span<const std::uint8_t> report, bool ok)>;

// What came of the last attempt to open the keyboard.
enum class DeviceAccess {
    NotFound,         // no keyboard interface present
    Opened,           // opened for reading and writing
    PermissionDenied, // present, but this user may not open it (the udev rule is missing)
    OpenFailed,       // present, but opening it failed for another reason
};


// One opened keyboard interface. Used by one thread at a time; holds no lock.
class ZELVIK_HWI_EXPORT KeyboardTransport {
public:
    static constexpr int kDefaultReadTimeoutMs = 2000;
    // More than the longest answer the keyboard gives (a key table of 216 slots of up to five records),
    // so that one drain empties what a timed-out read-back left; bounded, so that a device that never
    // stops sending cannot hold the caller for ever.
    static constexpr int kMaxDrainedReports = 4096;

    KeyboardTransport() = default;
    virtual ~KeyboardTransport();
    KeyboardTransport(const KeyboardTransport&) = delete;
    KeyboardTransport& operator=(const KeyboardTransport&) = delete;

    // Writes one whole report in one synchronous write. `length` must be 65 and report[0] the report
    // number 0. Returns false when the length is wrong or the write did not go through.
    bool writeReport(const std::uint8_t* report, int length);

    // Reads one input report and copies `length` payload bytes (report bytes 1..length) to
    // destination; on success sets `length` to 64 and returns true. `length` must be 1..64. Returns
    // false, leaving destination unchanged, when no report arrives within the transport's read
    // time-out, when the device fails, or when the report is shorter than 64 payload bytes.
    // `timeLimit` is the protocol's nominal limit (100000) and is not used: readTimeoutMs() bounds
    // every read.
    bool readReport(std::uint8_t* destination, int& length, int timeLimit);

    // Reads and drops every input report already waiting, without waiting for more, and returns how
    // many there were (at most kMaxDrainedReports). The system keeps the reports of an open handle
    // until they are read, so answers that came after a read gave up (a slow keyboard, a timed-out
    // read-back) would otherwise be taken as the answers to the next request. Called before every
    // request. Dropped reports are traced as received.
    int drainInput();

    // Asks the keyboard for its version text (request 0xF9, one answer) and writes its 62 characters
    // to `buffer`, which must hold 62 wide characters; the text is terminated inside them when it is
    // shorter. Bytes are read as windows-1252. Drains stale input first. Returns false, leaving the
    // buffer unchanged, when the request or the answer fails.
    virtual bool readVersion(wchar_t* buffer);

    // How long the keyboard needs, after a key table or backlight write, before it answers again.
    // Given the pause the real keyboard needs, returns the pause to keep with this transport: the real
    // keyboard returns the value as is, a simulation its own.
    virtual int storePauseMs(int keyboardPauseMs) const { return keyboardPauseMs; }

    void setReadTimeoutMs(int milliseconds) { readTimeoutMs_ = milliseconds > 0 ? milliseconds : 1; }
    int readTimeoutMs() const { return readTimeoutMs_; }

    // Installs (or with an empty function removes) the report trace. Set it before transfers start.
    void setReportTrace(ReportTrace trace) { trace_ = std::move(trace); }

protected:
    // Sends one 65-byte report. Returns whether the device took it.
    virtual bool sendReport(const std::uint8_t* report) = 0;
    // Waits up to timeoutMs for one input report and stores its payload (without the report number)
    // in `payload`, which holds 64 bytes. Returns the payload bytes stored (0..64), 0 on time-out and
    // -1 on a device error. With timeoutMs 0 it only takes a report already waiting (0 when none).
    virtual int receivePayload(std::uint8_t* payload, int timeoutMs) = 0;

private:
    int readTimeoutMs_ = kDefaultReadTimeoutMs;
    ReportTrace trace_;
};


// Finds and opens a keyboard. The device interface (Keyboard) owns one; the default looks for the
// real keyboard through hidapi, SimulatedKeyboard::connector() gives one for the simulation.
class ZELVIK_HWI_EXPORT DeviceConnector {
public:
    struct Opened {
        // The transport; present when the interface was found, even when opening it failed (its
        // transfers then fail), so that a missing keyboard and a locked one stay distinguishable.
        std::unique_ptr<KeyboardTransport> transport;
        DeviceAccess access = DeviceAccess::NotFound;
    };

    virtual ~DeviceConnector();
    // Whether the keyboard's interface is present now. Opens nothing.
    virtual bool detect() = 0;
    // Finds the keyboard and opens it.
    virtual Opened open() = 0;
    // Claims the keyboard for one job against every program of ours (keyboard_lock.h), waiting up to
    // `wait` while another holds it. The claim is independent of opening: it holds while the keyboard
    // is closed and opened again, as after a firmware download. The default suits a keyboard no other
    // program can reach: claimed at once, without a lock.
    virtual KeyboardClaim claim(const KeyboardHolder& me, std::chrono::milliseconds wait);
};

// The windows-1252 character of a byte (the stand-in for the system's ANSI code page).
ZELVIK_HWI_EXPORT wchar_t wideFromWindows1252(std::uint8_t byte);

} // namespace zelvik
