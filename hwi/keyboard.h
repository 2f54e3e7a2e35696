// The hardware-interface library's exported interface: the device interface Keyboard and the
// keystroke hook functions (keystroke_hook.h).
//
// Keyboard is the program's one way to the keyboard. It opens and closes it, tests whether it is
// connected, takes key definitions and backlight values as integer vectors, writes them to the
// keyboard, reads them back, reads the version text and downloads firmware. Every operation reports
// its outcome as a bool and throws nothing.
//
// Threads: operations run on the calling thread and block it for the whole exchange. One caller at a
// time: an operation that needs the keyboard while another such operation runs on another thread
// returns false at once instead of interleaving reports. close and the destructor wait for it.
// Across programs a job claims the keyboard first (claim(), keyboard_lock.h): the operations
// themselves do not check the claim.
//
// Vectors and buffers passed in belong to the caller and are used only during the call. Layer
// indexes are 0 and 1, key numbers 1..108.
#pragma once

#include "hwi/export.h"
#include "hwi/protocol/key_configuration_vector.h"
#include "hwi/protocol/keyboard_protocol.h"
#include "hwi/protocol/keyboard_transport.h"
#include "hwi/keystroke_hook.h"
#include "hwi/notify_target.h"

#include <array>
#include <chrono>
#include <atomic>
#include <memory>
#include <mutex>

namespace zelvik {

class ZELVIK_HWI_EXPORT Keyboard {
public:
    static constexpr int kLightAreaValues = 9;
    static constexpr int kKeyLightValues = 108;
    static constexpr int kVersionBufferLength = 64;

    // Closed, looking for the real keyboard through hidapi.
    Keyboard();
    // Closed, finding its keyboard through `connector` (for example the simulated keyboard's).
    explicit Keyboard(std::unique_ptr<DeviceConnector> connector);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // ---- connection ----

    // Opens the keyboard. True at once when it is already open. Otherwise finds it and opens it, with
    // an empty key table and a zero backlight record. True when the keyboard's interface was found,
    // even if it could not be opened (its transfers then fail; deviceAccess() tells why).
    bool open();
    // Closes the keyboard, destroying the key table. Waits for a running operation. Always true.
    bool close();
    // Whether the keyboard's interface is present now; opens nothing and leaves an open keyboard alone.
    bool detect();

    // ---- key table and backlight record (the keyboard must be open; false otherwise) ----

    // Empties all 216 slots and zeroes the backlight record.
    bool prepare();
    // Stores the definition `vector` (KeyConfigurationVector, `count` elements) describes in the slot,
    // replacing what was there. False, leaving the slot unchanged, for a layer or key out of range, a
    // vector shorter than it announces, an unknown kind or timing flag, or a definition beyond what the
    // keyboard's records hold (58 plain codes, 56 continuous codes, 255 macro data bytes).
    bool setKeyConfiguration(int layerIndex, int keyNumber, const int* vector, int count);
    // Writes the slot's definition into `vector` ([0, 0] for an empty slot). False, writing nothing,
    // for a layer or key out of range or when the vector does not fit in `capacity` elements.
    bool getKeyConfiguration(int layerIndex, int keyNumber, int* vector, int capacity);

    // Sends the whole key table, posting its progress (the slot's table index 0..215, of 216) to
    // `window` after each slot. False when any report failed.
    bool writeKeyConfigurationToDev(NotifyTarget* window);
    // Reads the key table back into the slots (slots the keyboard sends nothing for keep what they
    // held), posting the progress (the slot's table index) after each definition received. False when the exchange failed
    // or no end came; slots received until then keep their new definitions.
    bool readKeyConfigurationFromDev(NotifyTarget* window);

    // Stores the low 8 bits of the 9 values as the backlight record and sends it. False when a report
    // failed (the record is stored all the same).
    bool setKeyboardLightArea(const int* area);
    // Writes the backlight record's 9 bytes (0..255) into `area`.
    bool getKeyboardLightArea(int* area);
    // As setKeyboardLightArea with values 0..8 of the 108 `keys`; the rest and the layer are unused
    // (the keyboard has no per-key light record).
    bool setKeyLight(int layerIndex, const int* keys);
    // Writes the backlight record into values 0..8 of `keys` and 0 into 9..107.
    bool getKeyLight(int layerIndex, int* keys);
    // Reads the backlight record back from the keyboard.
    bool readKeyLightFromDev();

    // ---- version and firmware ----

    // Reads the version text into `buffer` (at least 62 wide characters; terminated inside them when
    // shorter). False, buffer unchanged, when the exchange fails.
    bool readVersion(wchar_t* buffer);
    // Reads the version text into the object's own 64-character buffer and returns it (zero-terminated);
    // when the exchange fails the buffer keeps its previous content. Valid until the object is destroyed.
    const wchar_t* getHardwareVersion();
    // Checks the Intel HEX text whole, then sends it one record per report, posting its progress
    // (steps 1..150 of 150) to `window`. `text` ends at its first zero byte or after `length` bytes. False,
    // having sent nothing, when the text is refused (see firmware_download.h); false when a write fails.
    bool writeFirmware(const char* text, int length, NotifyTarget* window);

    // ---- additions for this platform ----

    // Claims the keyboard for one job against every program of ours, as its connector locks it
    // (keyboard_transport.h), waiting up to `wait` while another holds it. Opens nothing. The claim
    // holds until it is released or destroyed, also across close and open.
    KeyboardClaim claim(const KeyboardHolder& me, std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    // Replaces how the keyboard is found and opened (closing an open one first); nullptr restores
    // hidapi. The simulated keyboard's connector makes the whole interface run on it.
    void useConnector(std::unique_ptr<DeviceConnector> connector);
    // What the last open found: NotFound, Opened, or present but PermissionDenied / OpenFailed.
    // The windows use PermissionDenied to explain the udev rule. NotFound before any open.
    DeviceAccess deviceAccess() const;
    bool isOpen() const;
    // Shows every report moved from now on, on this and later opened transports. Waits for a running
    // operation.
    void setReportTrace(ReportTrace trace);
    // The pause to keep after a key table or backlight write, given what the real keyboard needs
    // (2000 ms after a key table, 1000 ms after a backlight record): that value for the real keyboard,
    // the simulation's own otherwise. `keyboardPauseMs` when closed. Waits for a running operation.
    int storePauseMs(int keyboardPauseMs) const;

private:
    void closeLocked();

    // Held for the whole of every operation that uses the transport or the table.
    mutable std::mutex mutex_;
    // Guards the connector alone, so that detect answers while a transfer runs.
    mutable std::mutex connectorMutex_;
    std::unique_ptr<DeviceConnector> connector_;
    std::unique_ptr<KeyboardTransport> transport_;
    std::unique_ptr<KeyboardProtocol> keyboard_; // uses transport_; destroyed first
    std::array<wchar_t, kVersionBufferLength> version_{};
    std::atomic<DeviceAccess> access_{DeviceAccess::NotFound};
    std::atomic<bool> open_{false};
    ReportTrace trace_;
};

} // namespace zelvik
