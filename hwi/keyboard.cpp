/*
 * Runs a keyboard connection and the operations on it behind two locks. open takes a transport
 * from the connector and makes a KeyboardProtocol on it, which holds the key table and the
 * backlight record that the set and get calls work on; the version text and firmware use the
 * transport directly. Calls that exchange reports or touch the table only try mutex_ and give up
 * when it is taken, while open, close, useConnector, setReportTrace and storePauseMs wait for it.
 * detect and claim need just the connector and its own lock.
 */
#include "hwi/keyboard.h"

#include "hwi/protocol/firmware_download.h"
#include "hwi/hidapi/hidapi_transport.h"

#include <algorithm>

namespace zelvik {

namespace {

// The slot of a layer index (0, 1) and key number (1..108), or -1.
int slotOf(int layerIndex, int keyNumber) { return tableIndex(layerIndex + 1, keyNumber); }

} // namespace

Keyboard::Keyboard() : Keyboard(nullptr) {}

Keyboard::Keyboard(std::unique_ptr<DeviceConnector> connector)
    : connector_(connector ? std::move(connector) : std::make_unique<HidapiConnector>()) {}

Keyboard::~Keyboard() { close(); }

// ---- connection --------------------------------------------------------------------------------

bool Keyboard::open() {
    std::lock_guard lock(mutex_);
    // An open keyboard is not looked up again, so access_, the key table and the backlight record
    // stay as they are.
    if (keyboard_) return true;
    DeviceConnector::Opened opened;
    {
        std::lock_guard connectorLock(connectorMutex_);
        opened = connector_->open();
    }
    access_ = opened.transport ? opened.access : DeviceAccess::NotFound;
    if (!opened.transport) return false;
    transport_ = std::move(opened.transport);
    // A trace given while closed, or kept from an earlier connection, reaches the new transport
    // here.
    if (trace_) transport_->setReportTrace(trace_);
    keyboard_ = std::make_unique<KeyboardProtocol>(*transport_);
    open_ = true;
    return true;
}

// Needs mutex_ held by the caller. trace_ and access_ survive, so after a close deviceAccess can
// still say Opened while isOpen is false.
void Keyboard::closeLocked() {
    keyboard_.reset();
    transport_.reset();
    open_ = false;
}

bool Keyboard::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
    return true;
}

bool Keyboard::detect() {
    std::lock_guard connectorLock(connectorMutex_);
    return connector_->detect();
}

void Keyboard::useConnector(std::unique_ptr<DeviceConnector> connector) {
    std::lock_guard lock(mutex_);
    closeLocked();
    std::lock_guard connectorLock(connectorMutex_);
    connector_ = connector ? std::move(connector) : std::make_unique<HidapiConnector>();
}

// Uses connectorMutex_ and not mutex_, so a claim can be made on a closed keyboard or beside a
// running transfer. The lock also keeps useConnector from destroying the connector during the
// call.
KeyboardClaim Keyboard::claim(const KeyboardHolder& me, std::chrono::milliseconds wait) {
    std::lock_guard connectorLock(connectorMutex_);
    return connector_->claim(me, wait);
}

DeviceAccess Keyboard::deviceAccess() const { return access_; }

bool Keyboard::isOpen() const { return open_; }

void Keyboard::setReportTrace(ReportTrace trace) {
    std::lock_guard lock(mutex_);
    trace_ = std::move(trace);
    if (transport_) transport_->setReportTrace(trace_);
}

int Keyboard::storePauseMs(int keyboardPauseMs) const {
    std::lock_guard lock(mutex_);
    return transport_ ? transport_->storePauseMs(keyboardPauseMs) : keyboardPauseMs;
}

// ---- key table and backlight record ------------------------------------------------------------
//
// Each operation takes the lock without waiting: a second caller gets false rather than reports
// interleaved with another exchange.

bool Keyboard::prepare() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    // keyboard_ is looked at only once the lock is owned, since close may be resetting it on
    // another thread.
    if (!lock.owns_lock() || !keyboard_) return false;
    keyboard_->clear();
    return true;
}

bool Keyboard::setKeyConfiguration(int layerIndex, int keyNumber, const int* vector, int count) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    const int slot = slotOf(layerIndex, keyNumber);
    if (slot < 0) return false;
    // Layers count from 0 in this interface and from 1 below it: layer index 1 is passed on as 2.
    std::unique_ptr<KeyDefinition> definition = keyDefinitionFromVector(layerIndex + 1, keyNumber, vector, count);
    if (!definition) return false;
    return keyboard_->store(slot, std::move(definition));
}

bool Keyboard::getKeyConfiguration(int layerIndex, int keyNumber, int* vector, int capacity) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_ || vector == nullptr) return false;
    const int slot = slotOf(layerIndex, keyNumber);
    if (slot < 0) return false;
    const std::vector<int> v = vectorFromKeyDefinition(keyboard_->definition(slot));
    // An empty slot gives 2 elements, so capacity 1 is refused and 2 is enough. A negative
    // capacity is refused before the cast could turn it into a large number.
    if (capacity < 0 || v.size() > static_cast<std::size_t>(capacity)) return false;
    std::copy(v.begin(), v.end(), vector);
    return true;
}

bool Keyboard::writeKeyConfigurationToDev(NotifyTarget* window) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    return keyboard_->writeKeyTable(window);
}

bool Keyboard::readKeyConfigurationFromDev(NotifyTarget* window) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    return keyboard_->readKeyTable(window);
}

bool Keyboard::setKeyboardLightArea(const int* area) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_ || area == nullptr) return false;
    LightRecord& light = keyboard_->lightRecord();
    // Masking wraps values instead of clamping them: 256 becomes 0 and 511 becomes 255.
    for (int i = 0; i < kLightRecordSize; ++i) light[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(area[i] & 0xFF);
    return keyboard_->writeLightRecord();
}

bool Keyboard::getKeyboardLightArea(int* area) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_ || area == nullptr) return false;
    std::copy(keyboard_->lightRecord().begin(), keyboard_->lightRecord().end(), area);
    return true;
}

bool Keyboard::setKeyLight(int /*layerIndex*/, const int* keys) { return setKeyboardLightArea(keys); }

bool Keyboard::getKeyLight(int /*layerIndex*/, int* keys) {
    if (keys == nullptr || !getKeyboardLightArea(keys)) return false;
    std::fill(keys + kLightAreaValues, keys + kKeyLightValues, 0);
    return true;
}

bool Keyboard::readKeyLightFromDev() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    return keyboard_->readLightRecord();
}

// ---- version and firmware ----------------------------------------------------------------------

bool Keyboard::readVersion(wchar_t* buffer) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !transport_ || buffer == nullptr) return false;
    return transport_->readVersion(buffer);
}

const wchar_t* Keyboard::getHardwareVersion() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (lock.owns_lock() && transport_) {
        std::array<wchar_t, kVersionTextLength> text{};
        if (transport_->readVersion(text.data())) {
            version_.fill(0);
            // Callers hold a pointer into version_ and not a copy, so a text returned earlier
            // changes here too.
            std::copy(text.begin(), text.end(), version_.begin());
        }
    }
    return version_.data();
}

bool Keyboard::writeFirmware(const char* text, int length, NotifyTarget* window) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    // length is checked before the cast, where -1 would become a huge size. mutex_ stays held for
    // the whole download, so other operations on the keyboard return false until it ends, and
    // close waits.
    if (!lock.owns_lock() || !transport_ || text == nullptr || length <= 0) return false;
    return downloadFirmware(*transport_, text, static_cast<std::size_t>(length), window);
}

} // namespace zelvik
