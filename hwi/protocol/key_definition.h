// Key definitions: what one key slot of the keyboard does, and its encoding into the keyboard's
// 64-byte key definition records.
//
// Every record starts with the header 00 F0 <layer> <key> <kind>. Plain and continuous definitions
// take one record; a macro takes one record per 56 bytes of its data (none when it has no data).
// Key codes go out as their low 8 bits, intervals and delays as 16 bits, cycles as 8 bits; an
// interval, delay or cycle count outside its field does not fit the records (it is never cut to
// its low bits).
#pragma once

#include "hwi/export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelvik {

enum KeyDefinitionKind : int { DefinePlain = 0, DefineContinuous = 1, DefineMacro = 2 };


// The abstract base of one definition. Key numbers are 1..108, layer numbers 1 or 2 (the keyboard's
// numbering); the library gives them no other meaning.
class ZELVIK_HWI_EXPORT KeyDefinition {
public:
    KeyDefinition(int keyNumber, int layerNumber, int kind)
        : keyNumber_(keyNumber), layerNumber_(layerNumber), kind_(kind) {}
    virtual ~KeyDefinition();
    KeyDefinition(const KeyDefinition&) = delete;
    KeyDefinition& operator=(const KeyDefinition&) = delete;

    int keyNumber() const { return keyNumber_; }
    int layerNumber() const { return layerNumber_; }
    int kind() const { return kind_; }

    // Encodes the definition as records.
    // With destination == nullptr: returns the number of bytes needed (a multiple of 64; 0 for a macro
    // without data). With a destination: writes the records back to back into it and returns the
    // bytes written; the caller has zero-filled it. Returns -1, writing nothing, when the definition
    // does not fit the records (see fitsRecords) or when capacity is smaller than needed.
    virtual int toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const = 0;

    // Rebuilds the definition from records as the keyboard sent them: `total` bytes, a multiple of
    // recordSize (which must be 64). Key and layer stay as constructed. Returns false, leaving the
    // definition unspecified but valid, when the records are inconsistent (a count or data length
    // the bytes do not hold).
    virtual bool fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) = 0;

    // Whether the definition stays within what the records can carry.
    virtual bool fitsRecords() const = 0;

protected:
    // Writes the common header into one record.
    void writeHeader(std::uint8_t* record) const;

private:
    int keyNumber_;
    int layerNumber_;
    int kind_;
};

// Kind 0: one key code, or several pressed together.
class ZELVIK_HWI_EXPORT PlainKeyDefinition final : public KeyDefinition {
public:
    static constexpr int kMaxCodes = 58;

    PlainKeyDefinition(int keyNumber, int layerNumber, std::vector<int> codes = {})
        : KeyDefinition(keyNumber, layerNumber, DefinePlain), codes_(std::move(codes)) {}

    const std::vector<int>& codes() const { return codes_; }
    int codeCount() const { return static_cast<int>(codes_.size()); }

    int toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const override;
    bool fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) override;
    bool fitsRecords() const override { return codeCount() <= kMaxCodes; }

private:
    std::vector<int> codes_;
};

// Kind 1: key codes typed one after another, `interval` milliseconds apart.
class ZELVIK_HWI_EXPORT ContinuousKeyDefinition final : public KeyDefinition {
public:
    static constexpr int kMaxCodes = 56;
    static constexpr int kMaxInterval = 0xFFFF; // milliseconds, in two bytes

    ContinuousKeyDefinition(int keyNumber, int layerNumber, int interval = 0, std::vector<int> codes = {})
        : KeyDefinition(keyNumber, layerNumber, DefineContinuous), interval_(interval),
          codes_(std::move(codes)) {}

    int interval() const { return interval_; }
    const std::vector<int>& codes() const { return codes_; }
    int codeCount() const { return static_cast<int>(codes_.size()); }

    int toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const override;
    bool fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) override;
    // Without codes the interval is not sent, so any interval fits.
    bool fitsRecords() const override {
        return codeCount() <= kMaxCodes && (codeCount() == 0 || (interval_ >= 0 && interval_ <= kMaxInterval));
    }

private:
    int interval_;
    std::vector<int> codes_;
};

// Kind 2: steps repeated `cycles` times. With the delay flag 1 every step but the last carries a delay
// (its data are code, 0xC8, delay high, delay low; the last step its code alone); with 0 the steps are
// bare codes. codes() and delays() always have the step count as length; the last delay is unused.
class ZELVIK_HWI_EXPORT MacroKeyDefinition final : public KeyDefinition {
public:
    static constexpr int kMaxDataBytes = 255; // the data length travels in one byte
    static constexpr int kMaxCycles = 0xFF;     // in one byte
    static constexpr int kMaxDelay = 0xFFFF;    // milliseconds, in two bytes
    static constexpr int kDataPerRecord = 56;
    static constexpr std::uint8_t kDelayMarker = 0xC8;

    MacroKeyDefinition(int keyNumber, int layerNumber, int cycles = 0, int delayFlag = 0,
                    std::vector<int> codes = {}, std::vector<int> delays = {});

    int cycles() const { return cycles_; }
    int delayFlag() const { return delayFlag_; }
    const std::vector<int>& codes() const { return codes_; }
    const std::vector<int>& delays() const { return delays_; }
    int stepCount() const { return static_cast<int>(codes_.size()); }
    // L: n without delays, 4n - 3 with them (0 for no steps).
    int dataLength() const;

    int toDeviceBytes(std::uint8_t* destination, std::size_t capacity) const override;
    bool fromDeviceBytes(const std::uint8_t* records, int recordSize, int total) override;
    // The data length, the cycles and every delay sent (all but the last step's, with the delay
    // flag) within their fields.
    bool fitsRecords() const override;

private:
    int cycles_;
    int delayFlag_;
    std::vector<int> codes_;
    std::vector<int> delays_;
};


// An empty definition of the given kind, or nullptr for a kind the keyboard does not have.
ZELVIK_HWI_EXPORT std::unique_ptr<KeyDefinition> makeKeyDefinition(int kind, int keyNumber, int layerNumber);

} // namespace zelvik
