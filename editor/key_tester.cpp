/*
 * Turns native key events into the lines and key marks of the key test. keyEvent() looks up the
 * drawn key by way of virtual key and catalogue index, drops repeats, updates the held and seen
 * marks, chooses a name and hands the event to list(). otherEvent() goes to list() directly and so
 * marks no key. list() adds the time since the previous event and drops the oldest entries beyond
 * the limit, and listText() writes out what is left.
 */
#include "editor/key_tester.h"

#include "hwi/linux/virtual_key_map.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <array>
#include <utility>

namespace zelvik {
namespace {

// The catalogue's index of a virtual key: the keypad Enter has one of its own.
std::optional<int> catalogueIndexOfScanCode(int nativeScanCode) {
    const std::optional<VirtualKey> key = virtualKeyFromX11(nativeScanCode);
    if (!key) return std::nullopt;
    if (key->code == 0x0D && key->extended) return kVkKeypadEnter;
    return key->code;
}

// The drawn key of every catalogue index that one sends.
const std::array<int, kCatalogueSize>& slotByIndex() {
    // Built once, at the first call, by walking the slots and inverting their hardware codes.
    // Entries no slot claims stay 0, which works as "no key" because slots start at 1.
    static const std::array<int, kCatalogueSize> slots = [] {
        std::array<int, kCatalogueSize> s{};
        for (int slot = 1; slot <= KeyLayout::slotCount; ++slot) {
            if (!KeyLayout::isDrawn(slot)) continue;
            const int hardware = KeyLayout::hardwareCode(slot);
            if (hardware <= 0 || hardware >= kCatalogueSize) continue;
            s[static_cast<size_t>(functionCatalogue().vkByHwCode[static_cast<size_t>(hardware)])] = slot;
        }
        return s;
    }();
    return slots;
}

} // namespace

KeyTester::KeyTester(Clock clock) : clock_(std::move(clock)) {
    // An empty std::function would throw when list() calls it, so the steady clock takes its
    // place.
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

int KeyTester::slotOfScanCode(int nativeScanCode) {
    const std::optional<int> index = catalogueIndexOfScanCode(nativeScanCode);
    if (!index || *index < 0 || *index >= kCatalogueSize) return 0;
    return slotByIndex()[static_cast<size_t>(*index)];
}

std::string KeyTester::nameOfScanCode(int nativeScanCode, std::string_view fallback) {
    if (const std::optional<int> index = catalogueIndexOfScanCode(nativeScanCode)) {
        const auto& names = functionCatalogue().keyNameByVk;
        if (const auto it = names.find(*index); it != names.end()) return it->second;
    }
    if (!fallback.empty()) return std::string(fallback);
    return "scan code " + std::to_string(nativeScanCode);
}

int KeyTester::keyEvent(int nativeScanCode, bool down, bool autoRepeat, std::string_view fallbackName) {
    const int slot = slotOfScanCode(nativeScanCode);
    if (nativeScanCode >= 0 && static_cast<std::size_t>(nativeScanCode) < kScanCodes) {
        const auto code = static_cast<std::size_t>(nativeScanCode);
        // Press, press, release of one code lists two events: the second press finds its bit set
        // and becomes a repeat, and the release clears the bit. Codes outside the bitset rely on
        // the platform's flag alone.
        if (down && down_.test(code)) autoRepeat = true;
        if (!autoRepeat) down_.set(code, down);
    }
    lastWasRepeat_ = autoRepeat;
    if (autoRepeat) return slot;
    if (isSlot(slot)) {
        held_.set(static_cast<size_t>(slot), down);
        // Set on a release too, so a key already down when the test began is marked once it is let
        // go.
        seen_.set(static_cast<size_t>(slot));
    }
    std::string name = nameOfScanCode(nativeScanCode, fallbackName);
    if (const std::string& plain = caps_[slot].plain; KeyCaps::followsLayout(slot) && !plain.empty() && plain != KeyLayout::label(slot))
        name = plain;
    list({std::move(name), down, slot, std::nullopt});
    return slot;
}

void KeyTester::otherEvent(std::string name, bool down) { list({std::move(name), down, 0, std::nullopt}); }

void KeyTester::list(Event event) {
    const std::chrono::steady_clock::duration now = clock_();
    if (lastEventTime_) {
        event.sincePrevious = std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastEventTime_).count();
    }
    // Repeats return before reaching here, so a key pressed at 0 ms and released at 900 ms shows
    // 900 ms, however often it repeated.
    lastEventTime_ = now;
    events_.push_back(std::move(event));
    while (events_.size() > kListedEvents) events_.pop_front();
}

std::string KeyTester::listText(std::string_view language) const {
    std::string text;
    for (const Event& e : events_) {
        text += e.name;
        text += ' ';
        text += (e.down ? texts::keyTest::kDown : texts::keyTest::kUp).in(language);
        if (e.sincePrevious) text += "  " + std::to_string(*e.sincePrevious) + " ms";
        text += "\r\n";
    }
    return text;
}

} // namespace zelvik
