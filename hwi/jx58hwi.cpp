/*
 * Puts one locked interface over a keyboard that a replaceable connector finds. __createDev gets a
 * transport from the connector and builds the CZelvik object on it; until then the key, backlight,
 * version and firmware calls do nothing on the device. Key definitions pass between the caller's
 * int arrays and a table in memory, which separate calls write to or read from the keyboard, while
 * setting the backlight also sends it. Version and firmware go straight to the transport. mutex_
 * covers transport and table, connectorMutex_ the connector; where both are needed, mutex_ comes
 * first.
 */
#include "hwi/jx58hwi.h"

#include "hwi/firmware_download.h"
#include "hwi/zelvik_util.h"

#include <algorithm>

using namespace zelvik;

namespace {

// The slot of a layer index (0, 1) and key number (1..108), or -1.
int slotOf(int layerIndex, int keyNumber) { return tableIndex(layerIndex + 1, keyNumber); }

} // namespace

CJX58HWI::CJX58HWI() : CJX58HWI(nullptr) {}

// A null connector selects HidConnector, so connector_ points to a connector from the start and
// the methods below call it unchecked.
CJX58HWI::CJX58HWI(std::unique_ptr<DeviceConnector> connector)
    : connector_(connector ? std::move(connector) : std::make_unique<HidConnector>()) {}

CJX58HWI::~CJX58HWI() { __closeDev(); }

// ---- connection --------------------------------------------------------------------------------

bool CJX58HWI::__createDev() {
    std::lock_guard lock(mutex_);
    if (keyboard_) return true;
    DeviceConnector::Opened opened;
    {
        std::lock_guard connectorLock(connectorMutex_);
        opened = connector_->open();
    }
    // Without a transport the result is NotFound, whatever access says. With one, the call
    // succeeds even if access reports a failure, so callers must look at deviceAccess as well.
    access_ = opened.transport ? opened.access : DeviceAccess::NotFound;
    if (!opened.transport) return false;
    transport_ = std::move(opened.transport);
    if (trace_) transport_->setReportTrace(trace_);
    keyboard_ = std::make_unique<CZelvik>(*transport_);
    open_ = true;
    return true;
}

// The caller holds mutex_. keyboard_ was built on *transport_, so it goes first; access_ is left
// alone and still tells how the last open went.
void CJX58HWI::closeLocked() {
    keyboard_.reset();
    transport_.reset();
    open_ = false;
}

bool CJX58HWI::__closeDev() {
    std::lock_guard lock(mutex_);
    closeLocked();
    return true;
}

// Takes connectorMutex_ alone, so it need not wait for a transfer that holds mutex_.
bool CJX58HWI::DetectDevice() {
    std::lock_guard connectorLock(connectorMutex_);
    return connector_->detect();
}

// Closes first, since an open transport came from the connector being replaced. The locks are
// taken in the same order as in __createDev, so the two cannot deadlock.
void CJX58HWI::useConnector(std::unique_ptr<DeviceConnector> connector) {
    std::lock_guard lock(mutex_);
    closeLocked();
    std::lock_guard connectorLock(connectorMutex_);
    connector_ = connector ? std::move(connector) : std::make_unique<HidConnector>();
}

DeviceAccess CJX58HWI::deviceAccess() const { return access_; }

bool CJX58HWI::isOpen() const { return open_; }

void CJX58HWI::setReportTrace(ReportTrace trace) {
    std::lock_guard lock(mutex_);
    trace_ = std::move(trace);
    if (transport_) transport_->setReportTrace(trace_);
}

int CJX58HWI::storePauseMs(int keyboardPauseMs) const {
    std::lock_guard lock(mutex_);
    return transport_ ? transport_->storePauseMs(keyboardPauseMs) : keyboardPauseMs;
}

// ---- key table and backlight record ------------------------------------------------------------
//
// Each operation takes the lock without waiting: a second caller gets false rather than reports
// interleaved with another exchange.

bool CJX58HWI::prepare() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    keyboard_->clear();
    return true;
}

bool CJX58HWI::setKeyConfiguration(int layerIndex, int keyNumber, const int* vector, int count) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    const int slot = slotOf(layerIndex, keyNumber);
    if (slot < 0) return false;
    // The vector becomes a definition before the table is touched, so one that yields none leaves
    // the slot as it was.
    std::unique_ptr<CKeyDefine> definition = keyDefineFromVector(layerIndex + 1, keyNumber, vector, count);
    if (!definition) return false;
    return keyboard_->store(slot, std::move(definition));
}

bool CJX58HWI::getKeyConfiguration(int layerIndex, int keyNumber, int* vector, int capacity) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_ || vector == nullptr) return false;
    const int slot = slotOf(layerIndex, keyNumber);
    if (slot < 0) return false;
    const std::vector<int> v = vectorFromKeyDefine(keyboard_->definition(slot));
    // Checked before copying, so a buffer that is too short stays untouched. The sign test comes
    // first because -1 cast to size_t would be huge and pass.
    if (capacity < 0 || v.size() > static_cast<std::size_t>(capacity)) return false;
    std::copy(v.begin(), v.end(), vector);
    return true;
}

bool CJX58HWI::writeKeyConfigurationToDev(NotifyTarget* window) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    return keyboard_->writeKeyTable(window);
}

bool CJX58HWI::readKeyDefinationFromDev(NotifyTarget* window) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    return keyboard_->readKeyTable(window);
}

bool CJX58HWI::setKeyboardLightArea(const int* area) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_ || area == nullptr) return false;
    LightRecord& light = keyboard_->lightRecord();
    // Keeps the low byte of each value: 300 is stored as 44, -1 as 255. The record changes before
    // the write and keeps the new values if that fails.
    for (int i = 0; i < kLightRecordSize; ++i) light[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(area[i] & 0xFF);
    return keyboard_->writeLightRecord();
}

bool CJX58HWI::getKeyboardLightArea(int* area) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_ || area == nullptr) return false;
    std::copy(keyboard_->lightRecord().begin(), keyboard_->lightRecord().end(), area);
    return true;
}

bool CJX58HWI::setKeyLight(int /*layerIndex*/, const int* keys) { return setKeyboardLightArea(keys); }

// Takes no lock here: getKeyboardLightArea locks mutex_ itself, and one thread must not lock a
// std::mutex twice.
bool CJX58HWI::getKeyLight(int /*layerIndex*/, int* keys) {
    if (keys == nullptr || !getKeyboardLightArea(keys)) return false;
    std::fill(keys + kLightAreaValues, keys + kKeyLightValues, 0);
    return true;
}

bool CJX58HWI::readKeyLightFromDev() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !keyboard_) return false;
    return keyboard_->readLightRecord();
}

// ---- version and firmware ----------------------------------------------------------------------

bool CJX58HWI::ReadKeyboardVersion(wchar_t* buffer) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !transport_ || buffer == nullptr) return false;
    return transport_->readVersion(buffer);
}

const wchar_t* CJX58HWI::getHardwareVersion() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (lock.owns_lock() && transport_) {
        // Read into a local array first, so that a failed exchange leaves the last good text in
        // version_.
        std::array<wchar_t, kVersionTextLength> text{};
        if (transport_->readVersion(text.data())) {
            version_.fill(0);
            std::copy(text.begin(), text.end(), version_.begin());
        }
    }
    return version_.data();
}

bool CJX58HWI::WriteFirmwareToKeyboard(const char* text, int length, NotifyTarget* window) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !transport_ || text == nullptr || length <= 0) return false;
    return downloadFirmware(*transport_, text, static_cast<std::size_t>(length), window);
}
