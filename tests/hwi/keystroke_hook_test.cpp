#include "hwi/linux/evdev_capture.h"
#include "hwi/keyboard.h"
#include "hwi/linux/virtual_key_map.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <linux/input.h>

#include <set>
#include <unistd.h>

namespace zelvik {
namespace {

using test::Posted;
using test::RecordingTarget;

constexpr std::uintptr_t kUp = 0x80000000u;
constexpr std::uintptr_t kSystem = 0x40000000u;
constexpr std::intptr_t kExtended = 1 << 24;
constexpr std::intptr_t kRepeat = 1 << 30;

// Installs the hook for a recording target without any system-wide capture, and removes it again.
class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        setKeyCaptureFactory([] { return std::unique_ptr<KeyCaptureSource>(); });
        installHook(&target);
    }
    void TearDown() override {
        uninstallHook();
        setKeyCaptureFactory({});
    }
    // Feeds evdev events through the translator and keyboardProc, as a capture source does.
    void key(int code, int value) {
        if (auto t = translator.translate(code, value)) {
            EXPECT_EQ(keyboardProc(0, t->message, &t->event), 1);
        }
    }

    RecordingTarget target;
    KeyEventTranslator translator;
};

TEST_F(HookTest, KeyEventsBecomeKeyHookMessages) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> events; // evdev code, value
        std::vector<Posted> posted;
    };
    const Case cases[] = {
        {"press and release", {{KEY_A, 1}, {KEY_A, 0}},
         {{WM_KEYHOOK_EVENT, 0x41, 0}, {WM_KEYHOOK_EVENT, 0x41 + kUp, 0}}},
        {"keypad Enter is extended, main Enter is not", {{KEY_KPENTER, 1}, {KEY_KPENTER, 0}, {KEY_ENTER, 1}},
         {{WM_KEYHOOK_EVENT, 0x0D, kExtended}, {WM_KEYHOOK_EVENT, 0x0D + kUp, kExtended}, {WM_KEYHOOK_EVENT, 0x0D, 0}}},
        {"keys while Alt is held are system keys",
         {{KEY_LEFTALT, 1}, {KEY_TAB, 1}, {KEY_TAB, 0}, {KEY_LEFTALT, 0}, {KEY_TAB, 1}},
         {{WM_KEYHOOK_EVENT, 0xA4 + kSystem, 0},
          {WM_KEYHOOK_EVENT, 0x09 + kSystem, 0},
          {WM_KEYHOOK_EVENT, 0x09 + kSystem + kUp, 0},
          {WM_KEYHOOK_EVENT, 0xA4 + kUp, 0},
          {WM_KEYHOOK_EVENT, 0x09, 0}}},
        {"Ctrl with Alt is no system key", {{KEY_RIGHTCTRL, 1}, {KEY_RIGHTALT, 1}, {KEY_DELETE, 1}},
         {{WM_KEYHOOK_EVENT, 0xA3, kExtended}, {WM_KEYHOOK_EVENT, 0xA5, kExtended}, {WM_KEYHOOK_EVENT, 0x2E, kExtended}}},
        {"F10 is a system key", {{KEY_F10, 1}, {KEY_F10, 0}},
         {{WM_KEYHOOK_EVENT, 0x79 + kSystem, 0}, {WM_KEYHOOK_EVENT, 0x79 + kSystem + kUp, 0}}},
        {"auto-repeat comes as further key downs marked as repeats", {{KEY_B, 1}, {KEY_B, 2}, {KEY_B, 2}, {KEY_B, 0}},
         {{WM_KEYHOOK_EVENT, 0x42, 0},
          {WM_KEYHOOK_EVENT, 0x42, kRepeat},
          {WM_KEYHOOK_EVENT, 0x42, kRepeat},
          {WM_KEYHOOK_EVENT, 0x42 + kUp, 0}}},
        {"a press of a key already held is a repeat; after its release it is a press again",
         {{KEY_KPENTER, 1}, {KEY_KPENTER, 1}, {KEY_KPENTER, 0}, {KEY_KPENTER, 1}},
         {{WM_KEYHOOK_EVENT, 0x0D, kExtended},
          {WM_KEYHOOK_EVENT, 0x0D, kExtended | kRepeat},
          {WM_KEYHOOK_EVENT, 0x0D + kUp, kExtended},
          {WM_KEYHOOK_EVENT, 0x0D, kExtended}}},
        {"left and right Shift keep their sides", {{KEY_LEFTSHIFT, 1}, {KEY_RIGHTSHIFT, 1}},
         {{WM_KEYHOOK_EVENT, 0xA0, 0}, {WM_KEYHOOK_EVENT, 0xA1, 0}}},
        {"keys without a virtual key are dropped", {{KEY_PROG1, 1}, {KEY_A, 3}}, {}},
    };
    for (const Case& c : cases) {
        RecordingTarget fresh;
        installHook(&fresh); // only changes the receiver
        translator = KeyEventTranslator();
        for (auto [code, value] : c.events) key(code, value);
        EXPECT_EQ(fresh.posted(), c.posted) << c.name;
    }
    installHook(&target);
}

TEST_F(HookTest, ReceiverTestingForNegativeWParamSeesKeyUps) {
    key(KEY_Z, 0);
    ASSERT_EQ(target.posted().size(), 1u);
    EXPECT_LT(static_cast<std::int32_t>(target.posted()[0].wParam), 0);
    EXPECT_EQ(target.posted()[0].wParam & 0xFF, 0x5Au);
}

TEST_F(HookTest, NothingIsPostedOrWithheldOnceTheHookIsRemoved) {
    uninstallHook();
    const KeyboardHookEvent event{0x41, KEY_A, 0, 0};
    EXPECT_EQ(keyboardProc(0, kWmKeyDown, &event), 0);
    EXPECT_TRUE(target.posted().empty());
    EXPECT_EQ(keyboardProc(0, kWmKeyDown, nullptr), 0);
    installHook(&target);
    EXPECT_EQ(keyboardProc(0, kWmKeyDown, &event), 1);
    EXPECT_EQ(target.posted().size(), 1u);
    EXPECT_FALSE(hookCapturesSystemWide());
}

// The system-wide source reads input_event records from descriptors on its own thread; a pipe
// stands in for the grabbed keyboard.
TEST(EvdevCapture, EventsFromADescriptorReachTheHookReceiver) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    setKeyCaptureFactory([read = fds[0]] { return std::unique_ptr<KeyCaptureSource>(EvdevCapture::start({read}, false)); });
    RecordingTarget target;
    installHook(&target);
    EXPECT_TRUE(hookCapturesSystemWide());

    auto event = [](int type, int code, int value) {
        input_event e{};
        e.type = static_cast<std::uint16_t>(type);
        e.code = static_cast<std::uint16_t>(code);
        e.value = value;
        return e;
    };
    const input_event events[] = {
        event(EV_MSC, MSC_SCAN, 0x1c), event(EV_KEY, KEY_KPENTER, 1), event(EV_SYN, SYN_REPORT, 0),
        event(EV_KEY, KEY_KPENTER, 0), event(EV_SYN, SYN_REPORT, 0), event(EV_KEY, KEY_A, 1),
    };
    // Written in uneven pieces: the reader must join records cut in two.
    const auto* bytes = reinterpret_cast<const char*>(events);
    const std::size_t total = sizeof events;
    for (std::size_t at = 0; at < total;) {
        const std::size_t piece = std::min<std::size_t>(total - at, 17);
        ASSERT_EQ(write(fds[1], bytes + at, piece), static_cast<ssize_t>(piece));
        at += piece;
    }
    ASSERT_TRUE(target.waitFor(3));
    uninstallHook();
    setKeyCaptureFactory({});
    close(fds[1]);

    EXPECT_EQ(target.posted(), (std::vector<Posted>{{WM_KEYHOOK_EVENT, 0x0D, kExtended},
                                                    {WM_KEYHOOK_EVENT, 0x0D + kUp, kExtended},
                                                    {WM_KEYHOOK_EVENT, 0x41, 0}}));
    EXPECT_FALSE(hookCapturesSystemWide());
}

TEST(EvdevCapture, GrabbingWithoutKeyboardsGivesNoSource) {
    EXPECT_EQ(EvdevCapture::grabKeyboards("/nonexistent-input-directory"), nullptr);
}

// ---- key code table -----------------------------------------------------------------------------

TEST(VirtualKeyMap, CoversEveryKeyOfAFullSizeKeyboard) {
    const auto table = evdevKeyTable();
    std::set<int> codes;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_TRUE(codes.insert(table[i].evdevCode).second) << "duplicate " << table[i].evdevCode;
        if (i > 0) {
            EXPECT_LT(table[i - 1].evdevCode, table[i].evdevCode) << "unsorted at " << i;
        }
        EXPECT_GT(table[i].key.code, 0);
    }
    // Every evdev code from Esc to F12 (the main block, function keys and keypad) and the
    // navigation and modifier keys, plus the usual media keys.
    std::vector<int> required;
    for (int code = KEY_ESC; code <= KEY_F12; ++code) {
        if (code != 84 && code != KEY_ZENKAKUHANKAKU) required.push_back(code); // 84 is unused
    }
    for (int code : {KEY_KPENTER, KEY_RIGHTCTRL, KEY_KPSLASH, KEY_SYSRQ, KEY_RIGHTALT, KEY_HOME, KEY_UP,
                     KEY_PAGEUP, KEY_LEFT, KEY_RIGHT, KEY_END, KEY_DOWN, KEY_PAGEDOWN, KEY_INSERT, KEY_DELETE,
                     KEY_PAUSE, KEY_LEFTMETA, KEY_RIGHTMETA, KEY_COMPOSE, KEY_MUTE, KEY_VOLUMEDOWN,
                     KEY_VOLUMEUP, KEY_NEXTSONG, KEY_PLAYPAUSE, KEY_PREVIOUSSONG, KEY_STOPCD, KEY_MAIL,
                     KEY_CALC, KEY_HOMEPAGE, KEY_SEARCH, KEY_BACK, KEY_FORWARD}) {
        required.push_back(code);
    }
    for (int code : required) EXPECT_TRUE(virtualKeyFromEvdev(code).has_value()) << "evdev code " << code;
}

TEST(VirtualKeyMap, CodesAndExtendedFlags) {
    struct Case {
        int evdev;
        int vk;
        bool extended;
    };
    const Case cases[] = {
        {KEY_A, 0x41, false},        {KEY_1, 0x31, false},          {KEY_LEFTSHIFT, 0xA0, false},
        {KEY_RIGHTSHIFT, 0xA1, false}, {KEY_LEFTCTRL, 0xA2, false}, {KEY_RIGHTCTRL, 0xA3, true},
        {KEY_KPENTER, 0x0D, true},   {KEY_ENTER, 0x0D, false},      {KEY_KP0, 0x60, false},
        {KEY_INSERT, 0x2D, true},    {KEY_NUMLOCK, 0x90, true},     {KEY_F12, 0x7B, false},
        {KEY_GRAVE, 0xC0, false},    {KEY_VOLUMEUP, 0xAF, true},    {KEY_KPSLASH, 0x6F, true},
    };
    for (const Case& c : cases) {
        const auto key = virtualKeyFromEvdev(c.evdev);
        ASSERT_TRUE(key) << c.evdev;
        EXPECT_EQ(key->code, c.vk) << c.evdev;
        EXPECT_EQ(key->extended, c.extended) << c.evdev;
    }
    // X11 native scan codes are evdev codes + 8.
    EXPECT_EQ(virtualKeyFromX11(KEY_A + 8)->code, 0x41);
    EXPECT_FALSE(virtualKeyFromEvdev(0).has_value());
    EXPECT_FALSE(virtualKeyFromEvdev(-5).has_value());
}

} // namespace
} // namespace zelvik
