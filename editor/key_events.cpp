// The key settings editor's key events: what the keystroke hook posts turned into an event code
// (the keypad Enter apart, generic Shift given its side), the time it came, and where the event goes: the single-key capture of the single key and combination page
// (SingleKeyCapture, with its option pair and Record button), or the running recording's page
// (SequencePage, sequence_editor.cpp). What the events since a capture started have shown is
// KeyEvents', made afresh when a capture starts.
#include "editor/key_settings_editor.h"
#include "editor/key_settings_parts.h"
#include "editor/sequence_rows.h"
#include "model/function_catalogue.h"
#include "model/texts.h"

#include <algorithm>

namespace zelvik {

namespace {

constexpr int kVkEscape = 27;
constexpr int kVkShift = 16;
constexpr int kVkLeftShift = 160;
constexpr int kVkRightShift = 161;
constexpr int kVkEnter = 13;

} // namespace

// ---- KeyEvents ----

int KeySettingsEditor::KeyEvents::resolveShift() const {
    if (shiftHeld_[0]) return kVkLeftShift;
    if (shiftHeld_[1]) return kVkRightShift;
    return kVkShift;
}

void KeySettingsEditor::KeyEvents::noteShift(int vk, bool up) {
    if (vk == kVkLeftShift) shiftHeld_[0] = !up;
    if (vk == kVkRightShift) shiftHeld_[1] = !up;
}

bool KeySettingsEditor::KeyEvents::toggleHeld(int code, bool up) {
    // Held keys by event index: the keypad Enter has its own, apart from Enter.
    const size_t index = static_cast<size_t>(code % kKeyReleaseFlag);
    if (held_.test(index) != up) return false;
    held_.flip(index);
    return true;
}

// ---- SingleKeyCapture ----

std::string KeySettingsEditor::SingleKeyCapture::capture(bool up, int code, int lastEventCode,
                                                         const std::string& language) {
    if (up || code == lastEventCode) return {};
    const int32_t hardware = functionCatalogue().hwCodeByVk[static_cast<size_t>(code & 511)];
    const int sent = hardware >= 0 && hardware < kCatalogueSize
                         ? functionCatalogue().vkByHwCode[static_cast<size_t>(hardware)]
                         : -1;
    if (sent == code) {
        capturedKey_ = code;
        return {};
    }
    // A key the keyboard has no code for, or whose code stands for another key: said in words with
    // the numbers after them, and the key captured before it stays.
    using namespace texts::keySettings;
    std::string name = functionCatalogue().eventName(code, false);
    if (name == kMissingName) name = withNumbers(kUnnamedKey.in(language), {code & 511});
    std::string message = withTexts(kCannotAssignKey.in(language), {name});
    message += '\n';
    message += withNumbers(kCapturedKeyCodes.in(language), {code, hardware, sent});
    return message;
}

int32_t KeySettingsEditor::SingleKeyCapture::hardwareCode() const {
    if (capturedKey_ < 0) return 0;
    return std::max(0, functionCatalogue().hwCodeByVk[static_cast<size_t>(capturedKey_ & 511)]);
}

void KeySettingsEditor::SingleKeyCapture::exchange(int& capturedKey, bool& singleMode) {
    std::swap(capturedKey_, capturedKey);
    std::swap(singleMode_, singleMode);
}

// ---- The editor's routing ----

bool KeySettingsEditor::actOnSingleKey(int id) {
    SingleKeyCapture& single = parts_->single;
    switch (id) {
    case keyid::SingleOption:
    case keyid::ComboOption:
        single.toggleMode();
        return true;
    case keyid::SingleRecord:
        if (single.singleMode()) startCapture(Recording::SingleKey);
        return true;
    default:
        return false;
    }
}

void KeySettingsEditor::startCapture(Recording recording) {
    // Held keys and the last event are those seen since the capture started.
    parts_->events = KeyEvents{};
    host_.startCapture();
    parts_->recording = recording;
}

void KeySettingsEditor::keyHookEvent(const KeyEvent& event) {
    Parts& p = *parts_;
    if (p.result != Result::Open) return;
    KeyEvents& events = p.events;
    const auto now = clock_();
    const bool up = !event.down;
    int vk = static_cast<int>(event.virtualKey & 0xFFu); // the codes events are kept by are 8 bits
    const bool extended = event.extended;
    const bool repeat = !up && event.repeat;

    if (vk == kVkShift) vk = events.resolveShift();
    events.noteShift(vk, up);

    int code = (up ? kKeyReleaseFlag : 0) + vk;
    // The keypad Enter has its own index, on its press and on its release alike: a macro that pressed
    // it and released the main Enter would leave it held on the keyboard.
    if (vk == kVkEnter && extended) code = (up ? kKeyReleaseFlag : 0) + kVkKeypadEnter;

    if (p.recording != Recording::None) noteEscape(up, repeat, vk, now);
    std::string message;
    if (repeat) {
        // A held key is one press: its repeats record nothing.
    } else if (p.recording == Recording::SingleKey) {
        message = p.single.capture(up, code, events.lastEventCode, language_);
    } else if (const std::optional<Page> page = pageOf(p.recording)) {
        sequencePage(*page).recordEvent(p.recording, up, code, now, events);
    }
    events.lastEventCode = code;
    if (events.escapeHold && repeat && vk == kVkEscape && now - events.escapeHold->downAt >= kEscapeHoldToStop) {
        endByHeldEscape();
        return;
    }
    syncControls();
    // Last: a message box runs its own loop, in which further events may arrive.
    if (!message.empty()) host_.showMessage(message);
}

void KeySettingsEditor::noteEscape(bool up, bool repeat, int vk, std::chrono::steady_clock::duration now) {
    KeyEvents& events = parts_->events;
    if (vk == kVkEscape && !up && !repeat) {
        // What the capture holds before this Escape: given back when it is held long enough.
        KeyEvents::EscapeHold hold{now, parts_->single.capturedKey(), std::nullopt, {}};
        if (const std::optional<Page> page = pageOf(parts_->recording)) {
            hold.record = sequencePage(*page).record;
            hold.recordViews = sequencePage(*page).recordViews;
        }
        events.escapeHold = std::move(hold);
        host_.startEscapeTimer(kEscapeHoldToStop);
    } else if (!(vk == kVkEscape && repeat)) {
        events.escapeHold.reset(); // released, or another key: the Escape was a key to record
    }
}

void KeySettingsEditor::escapeHoldElapsed() {
    const Parts& p = *parts_;
    if (p.result != Result::Open || p.recording == Recording::None || !p.events.escapeHold) return;
    const auto held = clock_() - p.events.escapeHold->downAt;
    if (held < kEscapeHoldToStop) {
        // Early (a coarse timer): ask again for the rest.
        host_.startEscapeTimer(
            std::chrono::ceil<std::chrono::milliseconds>(kEscapeHoldToStop - held));
        return;
    }
    endByHeldEscape();
}

void KeySettingsEditor::endByHeldEscape() {
    KeyEvents::EscapeHold hold = std::move(*parts_->events.escapeHold);
    parts_->events.escapeHold.reset();
    parts_->single.setCapturedKey(hold.capturedKey);
    if (const std::optional<Page> page = pageOf(parts_->recording); page && hold.record) {
        SequencePage& lists = sequencePage(*page);
        lists.record = std::move(*hold.record);
        lists.recordViews = std::move(hold.recordViews);
        if (!lists.facts.recordInEdit) lists.followView(SequencePage::Bar::Record);
    }
    stopRunningCapture();
    host_.endedByHeldEscape();
    settleStep();
    syncControls();
}

} // namespace zelvik
