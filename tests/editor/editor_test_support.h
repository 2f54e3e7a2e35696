// The key settings editor without a window: a host that records what the editor asks of it, a
// clock the test sets, key events as the keystroke hook posts them, a fixture that opens the
// editor on a key of a configuration, and the pages' tabs, lists and buttons by page.
#pragma once

#include "editor/key_settings_editor.h"
#include "model/function_catalogue.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zelvik {

// Failures name a page by its tab number.
inline void PrintTo(KeySettingsPage page, std::ostream* os) {
    *os << "page " << tabNumber(page);
}

namespace test {

using Page = KeySettingsPage;

// The tab that switches to a page.
inline int tabId(Page page) {
    return keyid::tab(tabNumber(page));
}

// The lists of the three sequence pages, their buttons and first rows.
inline const ItemList& entriesOf(const KeySettingsEditor& e, Page page) {
    return page == Page::SingleOrCombo ? e.comboList()
           : page == Page::Macro       ? e.macroList()
                                       : e.emulationList();
}
inline const ItemList& recordOf(const KeySettingsEditor& e, Page page) {
    return page == Page::SingleOrCombo ? e.comboRecord()
           : page == Page::Macro       ? e.macroRecord()
                                       : e.emulationRecord();
}
inline int newId(Page page) {
    return page == Page::SingleOrCombo ? keyid::ComboNew
           : page == Page::Macro       ? keyid::MacroNew
                                       : keyid::EmulationNew;
}
inline int recordId(Page page) {
    return page == Page::SingleOrCombo ? keyid::ComboRecord
           : page == Page::Macro       ? keyid::MacroRecord
                                       : keyid::EmulationRecord;
}
inline int firstEntryRow(Page page) {
    return page == Page::SingleOrCombo ? keyid::FirstComboRow
           : page == Page::Macro       ? keyid::FirstMacroRow
                                       : keyid::FirstEmulationRow;
}

// Records every request as a short text, and checks that captures are paired.
class FakeHost final : public KeySettingsEditor::Host {
public:
    void startCapture() override {
        EXPECT_FALSE(capturing) << "a capture started while one runs";
        capturing = true;
        calls.push_back("start");
    }
    void stopCapture() override {
        EXPECT_TRUE(capturing) << "a capture stopped that was not running";
        capturing = false;
        calls.push_back("stop");
    }
    void showMessage(const std::string& text) override { calls.push_back("message " + text); }
    void beginRename(const KeyRect& rect, const std::string& text) override {
        renameRect = rect;
        calls.push_back("rename " + text);
    }
    void endRename() override { calls.push_back("end rename"); }
    void beginDelayEdit(const std::string& digits) override { calls.push_back("delay " + digits); }
    void endDelayEdit() override { calls.push_back("end delay"); }
    void startEscapeTimer(std::chrono::milliseconds after) override {
        calls.push_back("escape timer " + std::to_string(after.count()));
    }
    void endedByHeldEscape() override { calls.push_back("ended by Escape"); }

    // The calls since the last take.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    std::vector<std::string> calls;
    bool capturing = false;
    KeyRect renameRect{};
};

// Virtual-key codes used by the tests.
namespace vk {
inline constexpr int Enter = 13, Shift = 16, Escape = 27, A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, K = 75, O = 79,
                     LeftShift = 160, RightShift = 161, LeftControl = 162;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.resetToDefaults();
        views = ConfigurationViews();
        key = {30, 0};
        host.calls.clear();
    }
    void TearDown() override {
        editor.reset();
        EXPECT_FALSE(host.capturing) << "the capture outlived the editor";
    }

    KeySettingsEditor& open() {
        editor = std::make_unique<KeySettingsEditor>(model, views, key, language, host, [this] { return now; });
        editor->open();
        return *editor;
    }

    // The clock, in milliseconds (fractions allowed through microseconds).
    void at(double milliseconds) {
        now = std::chrono::microseconds(static_cast<int64_t>(milliseconds * 1000.0));
    }
    // A key event of the hook: the key's virtual-key code, down or up, extended, a repeat.
    static KeyEvent hooked(int key, bool down, bool extended = false, bool repeat = false) {
        KeyEvent event;
        event.virtualKey = static_cast<std::uint32_t>(key);
        event.down = down;
        event.extended = extended;
        event.repeat = repeat;
        return event;
    }
    void press(int key, bool extended = false) { editor->keyHookEvent(hooked(key, true, extended)); }
    // A repeat of a held key, as the hook reports it while the key stays down.
    void repeat(int key) { editor->keyHookEvent(hooked(key, true, false, true)); }
    void release(int key, bool extended = false) { editor->keyHookEvent(hooked(key, false, extended)); }
    // Press and release at the given times.
    void tap(int key, double down, double up) {
        at(down);
        press(key);
        at(up);
        release(key);
    }

    // Predefined list entries: name and rows.
    struct Entry {
        std::string name;
        std::vector<std::string> rows;
        int32_t cycles = 1;
        bool automatic = false;
    };
    // (Without views of their own: the lists show as new ones of their page's rows.)
    static ItemList entryList(const std::vector<Entry>& entries) {
        ItemList list;
        for (const Entry& e : entries) {
            ItemList child;
            for (const std::string& row : e.rows) child.appendRaw(row, ItemList());
            child.setCycles(e.cycles);
            child.setAutoInterval(e.automatic);
            list.appendRaw(e.name, child);
        }
        return list;
    }

    Configuration model;
    ConfigurationViews views;
    KeyOnLayer key{30, 0};
    std::string language = "zh-CN";
    FakeHost host;
    std::chrono::steady_clock::duration now{std::chrono::seconds(1)};
    std::unique_ptr<KeySettingsEditor> editor;
};

using Rows = std::vector<std::string>;

} // namespace test
} // namespace zelvik
