// The key settings editor's key events: what the keystroke hook posts turned into an event code
// (the keypad Enter apart, generic Shift given its side), the time since the previous event, and
// where the event goes: the single-key capture of the single key and combination page, kept here
// with its option pair and Record button, or the running recording (sequence_editor.cpp).
#include "editor/key_settings_editor.h"
#include "editor/key_settings_pages.h"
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

bool KeySettingsEditor::actOnSingleKey(int id) {
    switch (id) {
    case keyid::SingleOption:
    case keyid::ComboOption:
        // Either option toggles the pair: a selected option gives way to the other one, an
        // unselected one takes over.
        singleMode_ = !singleMode_;
        return true;
    case keyid::SingleRecord:
        if (!singleMode_) return true;
        startCaptureState();
        host_.startCapture();
        recording_ = Recording::SingleKey;
        return true;
    default:
        return false;
    }
}

void KeySettingsEditor::startCaptureState() {
    keyDownTable_.reset();
    shiftHeld_ = {};
    lastEventCode_ = -1;
    lastEventTime_.reset();
    escapeHold_.reset();
}

int KeySettingsEditor::resolveShift() const {
    if (shiftHeld_[0]) return kVkLeftShift;
    if (shiftHeld_[1]) return kVkRightShift;
    return kVkShift;
}

void KeySettingsEditor::keyHookEvent(const KeyEvent& event) {
    if (result_ != Result::Open) return;
    const auto now = clock_();
    const bool up = !event.down;
    int vk = static_cast<int>(event.virtualKey & 0xFFu); // the codes events are kept by are 8 bits
    const bool extended = event.extended;
    const bool repeat = !up && event.repeat;

    std::optional<int> elapsedMs;
    if (lastEventTime_) {
        const int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastEventTime_).count();
        elapsedMs = static_cast<int>(std::clamp<int64_t>(ms, 0, sequence::kMaxDelayMs));
    }

    if (vk == kVkShift) vk = resolveShift();
    if (vk == kVkLeftShift) shiftHeld_[0] = !up;
    if (vk == kVkRightShift) shiftHeld_[1] = !up;

    int code = (up ? kKeyReleaseFlag : 0) + vk;
    // The keypad Enter has its own index, on its press and on its release alike: a macro that pressed
    // it and released the main Enter would leave it held on the keyboard.
    if (vk == kVkEnter && extended) code = (up ? kKeyReleaseFlag : 0) + kVkKeypadEnter;

    if (recording_ != Recording::None) noteEscape(up, repeat, vk, now);
    std::string message;
    if (repeat) {
        // A held key is one press: its repeats record nothing.
    } else if (recording_ == Recording::SingleKey) {
        captureSingleKey(up, code, message);
    } else if (recording_ != Recording::None) {
        recordEvent(up, code, elapsedMs);
    }
    lastEventTime_ = now;
    lastEventCode_ = code;
    if (escapeHold_ && repeat && vk == kVkEscape && now - escapeHold_->downAt >= kEscapeHoldToStop) {
        endByHeldEscape();
        return;
    }
    syncControls();
    // Last: a message box runs its own loop, in which further events may arrive.
    if (!message.empty()) host_.showMessage(message);
}

void KeySettingsEditor::noteEscape(bool up, bool repeat, int vk, std::chrono::steady_clock::duration now) {
    if (vk == kVkEscape && !up && !repeat) {
        // What the capture holds before this Escape: given back when it is held long enough.
        EscapeHold hold{now, capturedKey_, std::nullopt};
        if (const std::optional<Page> page = pageOf(recording_)) hold.record = recordOf(*page);
        escapeHold_ = std::move(hold);
        host_.startEscapeTimer(kEscapeHoldToStop);
    } else if (!(vk == kVkEscape && repeat)) {
        escapeHold_.reset(); // released, or another key: the Escape was a key to record
    }
}

void KeySettingsEditor::escapeHoldElapsed() {
    if (result_ != Result::Open || recording_ == Recording::None || !escapeHold_) return;
    const auto held = clock_() - escapeHold_->downAt;
    if (held < kEscapeHoldToStop) {
        // Early (a coarse timer): ask again for the rest.
        host_.startEscapeTimer(
            std::chrono::ceil<std::chrono::milliseconds>(kEscapeHoldToStop - held));
        return;
    }
    endByHeldEscape();
}

void KeySettingsEditor::endByHeldEscape() {
    EscapeHold hold = std::move(*escapeHold_);
    escapeHold_.reset();
    capturedKey_ = hold.capturedKey;
    if (const std::optional<Page> page = pageOf(recording_); page && hold.record) {
        recordOf(*page) = std::move(*hold.record);
        if (!facts(*page).sequence->recordInEdit) followView(keyid::RecordScrollBar);
    }
    stopRunningCapture();
    host_.endedByHeldEscape();
    settleStep();
    syncControls();
}

void KeySettingsEditor::captureSingleKey(bool up, int code, std::string& message) {
    if (up || code == lastEventCode_) return;
    const int32_t hardware = functionCatalogue().hwCodeByVk[static_cast<size_t>(code & 511)];
    const int sent = hardware >= 0 && hardware < kCatalogueSize
                         ? functionCatalogue().vkByHwCode[static_cast<size_t>(hardware)]
                         : -1;
    if (sent == code) {
        capturedKey_ = code;
        return;
    }
    // A key the keyboard has no code for, or whose code stands for another key: said in words with
    // the numbers after them, and the key captured before it stays.
    using namespace texts::keySettings;
    std::string name = functionCatalogue().eventName(code, false);
    if (name == kMissingName) name = withNumbers(kUnnamedKey.in(language_), {code & 511});
    message = withTexts(kCannotAssignKey.in(language_), {name});
    message += '\n';
    message += withNumbers(kCapturedKeyCodes.in(language_), {code, hardware, sent});
}

int32_t KeySettingsEditor::singleKeyCode() const {
    if (capturedKey_ < 0) return 0;
    return std::max(0, functionCatalogue().hwCodeByVk[static_cast<size_t>(capturedKey_ & 511)]);
}

} // namespace zelvik
