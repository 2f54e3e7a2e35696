/*
 * Follows a Linux key event on its way to the program: KeyEventTranslator turns an evdev code and
 * value into a KeyEvent, and keyboardProc posts that to the receiver given to installHook.
 * HookTest feeds this path by hand, while the EvdevCapture test lets a real source read it from a
 * pipe on another thread. The receiver and the capture factory are shared by the whole process, so
 * the factory must be set before installHook, and tests that set them put them back. The last
 * tests check the key table that the translation rests on.
 */
#include "hwi/linux/evdev_capture.h"
#include "hwi/keyboard.h"
#include "hwi/linux/virtual_key_map.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <linux/input.h>

#include <set>
#include <string_view>
#include <unistd.h>

namespace zelvik {
namespace {

using test::RecordingTarget;

// The event the hook posts for a key (virtual-key code, evdev code); `marks` holds any of u (up),
// s (system key), x (extended key), r (repeat).
KeyEvent hooked(std::uint32_t vk, int evdev, std::string_view marks = "") {
    KeyEvent e;
    e.virtualKey = vk;
    // The scan code is the evdev code unchanged, without the offset of 8 that X11 codes carry.
    e.scanCode = static_cast<std::uint32_t>(evdev);
    // Without marks the event is a plain press. "xu", for example, gives an extended key with down
    // false.
    e.down = marks.find('u') == std::string_view::npos;
    e.system = marks.find('s') != std::string_view::npos;
    e.extended = marks.find('x') != std::string_view::npos;
    e.repeat = marks.find('r') != std::string_view::npos;
    return e;
}

// Installs the hook for a recording target without any system-wide capture, and removes it again.
class HookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before installHook, which asks the factory for its source. The null source
        // keeps the test away from the real keyboards of the machine.
        setKeyCaptureFactory([] { return std::unique_ptr<KeyCaptureSource>(); });
        installHook(&target);
    }
    void TearDown() override {
        // The target is a member of the fixture and dies with it, so the hook has to let go of it
        // here; the next test starts without a receiver or a factory of this one.
        uninstallHook();
        setKeyCaptureFactory({});
    }
    // Feeds evdev events through the translator and keyboardProc, as a capture source does.
    void key(int code, int value) {
        // The translator gives nothing for keys without a virtual key and for values it does not
        // know; such events never reach keyboardProc. Those that do must be reported as withheld,
        // since a receiver is installed.
        if (auto event = translator.translate(code, value)) {
            EXPECT_TRUE(keyboardProc(*event));
        }
    }

    RecordingTarget target;
    // Remembers which keys are held from one event to the next; system keys and repeats depend on
    // that memory, so one sequence has to go through one translator.
    KeyEventTranslator translator;
};

TEST_F(HookTest, LinuxKeyEventsBecomeTheHooksKeyEvents) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> events; // evdev code, value
        std::vector<KeyEvent> posted;
    };
    // Values are 1 for press, 0 for release and 2 for auto-repeat. In the Alt case the press of
    // Alt and the Tab during it are system keys, but the release of Alt is not: the held state
    // changes before the event is marked, and the last Tab is plain again.
    const Case cases[] = {
        {"press and release", {{KEY_A, 1}, {KEY_A, 0}}, {hooked(0x41, KEY_A), hooked(0x41, KEY_A, "u")}},
        {"keypad Enter is extended, main Enter is not", {{KEY_KPENTER, 1}, {KEY_KPENTER, 0}, {KEY_ENTER, 1}},
         {hooked(0x0D, KEY_KPENTER, "x"), hooked(0x0D, KEY_KPENTER, "xu"), hooked(0x0D, KEY_ENTER)}},
        {"keys while Alt is held are system keys",
         {{KEY_LEFTALT, 1}, {KEY_TAB, 1}, {KEY_TAB, 0}, {KEY_LEFTALT, 0}, {KEY_TAB, 1}},
         {hooked(0xA4, KEY_LEFTALT, "s"), hooked(0x09, KEY_TAB, "s"), hooked(0x09, KEY_TAB, "su"),
          hooked(0xA4, KEY_LEFTALT, "u"), hooked(0x09, KEY_TAB)}},
        {"Ctrl with Alt is no system key", {{KEY_RIGHTCTRL, 1}, {KEY_RIGHTALT, 1}, {KEY_DELETE, 1}},
         {hooked(0xA3, KEY_RIGHTCTRL, "x"), hooked(0xA5, KEY_RIGHTALT, "x"), hooked(0x2E, KEY_DELETE, "x")}},
        {"F10 is a system key", {{KEY_F10, 1}, {KEY_F10, 0}}, {hooked(0x79, KEY_F10, "s"), hooked(0x79, KEY_F10, "su")}},
        {"auto-repeat comes as further key downs marked as repeats", {{KEY_B, 1}, {KEY_B, 2}, {KEY_B, 2}, {KEY_B, 0}},
         {hooked(0x42, KEY_B), hooked(0x42, KEY_B, "r"), hooked(0x42, KEY_B, "r"), hooked(0x42, KEY_B, "u")}},
        {"a press of a key already held is a repeat; after its release it is a press again",
         {{KEY_KPENTER, 1}, {KEY_KPENTER, 1}, {KEY_KPENTER, 0}, {KEY_KPENTER, 1}},
         {hooked(0x0D, KEY_KPENTER, "x"), hooked(0x0D, KEY_KPENTER, "xr"), hooked(0x0D, KEY_KPENTER, "xu"),
          hooked(0x0D, KEY_KPENTER, "x")}},
        {"left and right Shift keep their sides", {{KEY_LEFTSHIFT, 1}, {KEY_RIGHTSHIFT, 1}},
         {hooked(0xA0, KEY_LEFTSHIFT), hooked(0xA1, KEY_RIGHTSHIFT)}},
        {"keys without a virtual key are dropped", {{KEY_PROG1, 1}, {KEY_A, 3}}, {}},
    };
    for (const Case& c : cases) {
        RecordingTarget fresh;
        installHook(&fresh); // only changes the receiver
        // Some cases end with keys still down, such as Ctrl and Alt just before the F10 case. A
        // translator carried over would mark the events of the next case by those leftovers.
        translator = KeyEventTranslator();
        for (auto [code, value] : c.events) key(code, value);
        EXPECT_EQ(fresh.all<KeyEvent>(), c.posted) << c.name;
        EXPECT_EQ(fresh.posted().size(), c.posted.size()) << c.name << ": key events only";
    }
    // The last fresh target is gone when the loop ends, while the hook still points to it. It must
    // be turned back to the fixture's target before another event is posted.
    installHook(&target);
}

TEST_F(HookTest, NothingIsPostedOrWithheldOnceTheHookIsRemoved) {
    uninstallHook();
    const KeyEvent event = hooked(0x41, KEY_A);
    // False tells the caller not to withhold the key, so it goes on to the rest of the system.
    EXPECT_FALSE(keyboardProc(event));
    EXPECT_TRUE(target.posted().empty());
    installHook(&target);
    EXPECT_TRUE(keyboardProc(event));
    EXPECT_EQ(target.all<KeyEvent>(), std::vector<KeyEvent>{event});
    // Posting and system-wide capture are separate: the hook just delivered an event although the
    // factory of SetUp gave it no source.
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
        e.input_event_sec = 2;
        e.input_event_usec = 345'678; // the event's time, carried in milliseconds
        e.type = static_cast<std::uint16_t>(type);
        e.code = static_cast<std::uint16_t>(code);
        e.value = value;
        return e;
    };
    // Three of the six records are key events. The scan code and sync records between them must be
    // skipped without a post.
    const input_event events[] = {
        event(EV_MSC, MSC_SCAN, 0x1c), event(EV_KEY, KEY_KPENTER, 1), event(EV_SYN, SYN_REPORT, 0),
        event(EV_KEY, KEY_KPENTER, 0), event(EV_SYN, SYN_REPORT, 0), event(EV_KEY, KEY_A, 1),
    };
    // Written in uneven pieces: the reader must join records cut in two.
    const auto* bytes = reinterpret_cast<const char*>(events);
    const std::size_t total = sizeof events;
    // With input_event records of 24 bytes, pieces of 17 cut the first record after 17 bytes and
    // the second after 10. The reader has to keep the remainder until the next read completes it.
    for (std::size_t at = 0; at < total;) {
        const std::size_t piece = std::min<std::size_t>(total - at, 17);
        ASSERT_EQ(write(fds[1], bytes + at, piece), static_cast<ssize_t>(piece));
        at += piece;
    }
    // The source posts from its own thread, so removing the hook without this wait could lose
    // events still on their way.
    ASSERT_TRUE(target.waitFor(3));
    // The hook is removed while the write end is still open, so the reader meets no end of file
    // during the test.
    uninstallHook();
    setKeyCaptureFactory({});
    close(fds[1]);

    std::vector<KeyEvent> expected = {hooked(0x0D, KEY_KPENTER, "x"), hooked(0x0D, KEY_KPENTER, "xu"),
                                      hooked(0x41, KEY_A)};
    // 2 s and 345,678 µs make 2 * 1000 + 345 = 2345 ms; the remaining 678 µs are cut off.
    for (KeyEvent& e : expected) e.time = 2345;
    EXPECT_EQ(target.all<KeyEvent>(), expected);
    EXPECT_FALSE(hookCapturesSystemWide());
}

TEST(EvdevCapture, GrabbingWithoutKeyboardsGivesNoSource) {
    // No keyboards found means a null source, the same answer HookTest's factory gives, and not a
    // source that captures nothing.
    EXPECT_EQ(EvdevCapture::grabKeyboards("/nonexistent-input-directory"), nullptr);
}

// ---- key code table -----------------------------------------------------------------------------

TEST(VirtualKeyMap, CoversEveryKeyOfAFullSizeKeyboard) {
    const auto table = evdevKeyTable();
    std::set<int> codes;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The set catches a duplicate anywhere in the table, and the strict comparison below wants
        // the codes ascending. A new key therefore has to be inserted at its place, not appended.
        EXPECT_TRUE(codes.insert(table[i].evdevCode).second) << "duplicate " << table[i].evdevCode;
        if (i > 0) {
            EXPECT_LT(table[i - 1].evdevCode, table[i].evdevCode) << "unsorted at " << i;
        }
        EXPECT_GT(table[i].key.code, 0);
    }
    // Every evdev code from Esc to F12 (the main block, function keys and keypad) and the
    // navigation and modifier keys, plus the usual media keys.
    std::vector<int> required;
    // The codes run from 1 to 88 without a gap, so all of them but the two left out here, 86 in
    // number, must have a virtual key.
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
    // Keypad Enter and main Enter share code 0x0D and differ only in the extended flag, so code
    // that tells them apart must look at both fields. The two Shifts have codes of their own
    // instead, and neither is extended.
    const Case cases[] = {
        {KEY_A, 0x41, false},        {KEY_1, 0x31, false},          {KEY_LEFTSHIFT, 0xA0, false},
        {KEY_RIGHTSHIFT, 0xA1, false}, {KEY_LEFTCTRL, 0xA2, false}, {KEY_RIGHTCTRL, 0xA3, true},
        {KEY_KPENTER, 0x0D, true},   {KEY_ENTER, 0x0D, false},      {KEY_KP0, 0x60, false},
        {KEY_INSERT, 0x2D, true},    {KEY_NUMLOCK, 0x90, true},     {KEY_F12, 0x7B, false},
        {KEY_GRAVE, 0xC0, false},    {KEY_VOLUMEUP, 0xAF, true},    {KEY_KPSLASH, 0x6F, true},
    };
    for (const Case& c : cases) {
        const auto key = virtualKeyFromEvdev(c.evdev);
        // Stops the test before the missing value would be dereferenced in the lines below.
        ASSERT_TRUE(key) << c.evdev;
        EXPECT_EQ(key->code, c.vk) << c.evdev;
        EXPECT_EQ(key->extended, c.extended) << c.evdev;
    }
    // X11 native scan codes are evdev codes + 8.
    EXPECT_EQ(virtualKeyFromX11(KEY_A + 8)->code, 0x41);
    EXPECT_FALSE(virtualKeyFromEvdev(0).has_value());
    // Negative numbers must be refused like unknown ones: an X11 code below 8 turns negative once
    // the offset is taken off.
    EXPECT_FALSE(virtualKeyFromEvdev(-5).has_value());
}

} // namespace
} // namespace zelvik
