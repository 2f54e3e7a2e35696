// The simulated keyboard's own behaviour: what it stores, answers and checks, and its state file.
#include "hwi/keyboard.h"
#include "hwi/simulated/simulated_keyboard.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace zelvik {
namespace {

using test::payload;

// Talks to the keyboard report by report, as the library does.
struct RawLink {
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    std::unique_ptr<KeyboardTransport> transport = SimulatedKeyboard::openTransport(keyboard);

    bool send(const std::vector<std::uint8_t>& payloadBytes) {
        DeviceReport report{};
        std::copy(payloadBytes.begin(), payloadBytes.end(), report.begin() + 1);
        return transport->writeReport(report.data(), kReportSize);
    }
    std::vector<std::uint8_t> read() {
        std::vector<std::uint8_t> p(64, 0);
        int length = 64;
        if (!transport->readReport(p.data(), length, kProtocolTimeLimit)) return {};
        return p;
    }
};

TEST(SimulatedKeyboard, ChecksFirmwareRecordsAsABootLoaderWould) {
    RawLink link;
    EXPECT_TRUE(link.send(payload("00 3A 04 00 00 00 01 02 03 04 F2")));
    EXPECT_TRUE(link.send(payload("00 3A 04 00 00 00 01 02 03 04 F3"))); // checksum off by one
    EXPECT_TRUE(link.send(payload("00 3A 3B")));                         // 59 data bytes do not fit
    EXPECT_TRUE(link.send(payload("00 3A 00 00 00 01 FF")));
    const SimulatedKeyboard::Firmware fw = link.keyboard->firmware();
    EXPECT_EQ(fw.records.size(), 3u);
    EXPECT_EQ(fw.badRecords, 2);
    EXPECT_TRUE(fw.endSeen);
}

// After the end-of-file record the keyboard restarts: the handle that sent the image fails for good,
// the keyboard is back after its restart time with a new version, and keeps or loses its layout.
TEST(SimulatedKeyboard, RestartsAfterAFirmwareDownload) {
    // "V2.05" in the last data record; a record of non-text bytes gives the counted-up version.
    const auto textRecord = payload("00 3A 05 00 00 00 56 32 2E 30 35 E0");
    const auto binaryRecord = payload("00 3A 04 00 00 00 01 02 03 04 F2");
    const auto endRecord = payload("00 3A 00 00 00 01 FF");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> lastData;
        bool wipe, noReturn;
        std::string version; // after the restart
    };
    const Case cases[] = {
        {"text record", textRecord, false, false, "V2.05"},
        {"binary record", binaryRecord, false, false, "ZELVIK K108 V1.01 (simulated)"},
        {"wipe-on-flash", binaryRecord, true, false, "ZELVIK K108 V1.01 (simulated)"},
        {"no-return", binaryRecord, false, true, "ZELVIK K108 V1.01 (simulated)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawLink link;
        link.keyboard->wipeOnFlash(c.wipe);
        link.keyboard->noReturnAfterFlash(c.noReturn);
        ASSERT_TRUE(link.send(payload("00 F1")));
        ASSERT_TRUE(link.send(payload("00 F0 01 02 00 01 04")));
        ASSERT_TRUE(link.send(payload("F6 F6 F6 F6 F6 F6 F6 F6")));
        ASSERT_TRUE(link.send(payload("00 E1")));
        ASSERT_TRUE(link.send(payload("00 E0 11 22 33")));
        ASSERT_TRUE(link.send(payload("00 E6")));
        ASSERT_TRUE(link.send(c.lastData));
        ASSERT_TRUE(link.send(endRecord));

        EXPECT_FALSE(link.send(payload("00 F9"))); // the handle died with the restart
        EXPECT_EQ(link.keyboard->isPlugged(), !c.noReturn);
        EXPECT_EQ(link.keyboard->versionText(), c.version);
        EXPECT_EQ(link.keyboard->slotRecords(1).empty(), c.wipe);
        EXPECT_EQ(link.keyboard->lightRecord()[0], c.wipe ? 0 : 0x11);
        if (c.noReturn) continue;
        link.transport = SimulatedKeyboard::openTransport(link.keyboard); // opened again: it answers
        ASSERT_TRUE(link.send(payload("00 F9")));
        EXPECT_FALSE(link.read().empty());
    }
}

// Away for the restart time: not plugged until it has passed (a long time here, so never in the test).
TEST(SimulatedKeyboard, IsAwayForItsRestartTime) {
    RawLink link;
    link.keyboard->setRestartMs(3'600'000);
    ASSERT_TRUE(link.send(payload("00 3A 00 00 00 01 FF")));
    EXPECT_FALSE(link.keyboard->isPlugged());
    link.keyboard->plugIn();
    EXPECT_TRUE(link.keyboard->isPlugged());
}

TEST(SimulatedKeyboard, StoresAKeyTableOnlyWhenItEndsWhole) {
    RawLink link;
    link.keyboard->setReportLatency(std::chrono::microseconds(1));
    const auto begin = payload("00 F1");
    const auto end = payload("F6 F6 F6 F6 F6 F6 F6 F6");
    // A macro announcing 57 data bytes (two records) of which only the first arrives, and a plain key.
    const auto partMacro = payload("00 F0 01 01 02 01 00 39 05");
    const auto plain = payload("00 F0 01 02 00 01 04");

    ASSERT_TRUE(link.send(begin));
    ASSERT_TRUE(link.send(plain));
    EXPECT_TRUE(link.keyboard->slotRecords(1).empty()); // nothing stored before the end marker
    ASSERT_TRUE(link.send(partMacro));
    ASSERT_TRUE(link.send(end));
    EXPECT_EQ(link.keyboard->slotRecords(1), plain);
    EXPECT_TRUE(link.keyboard->slotRecords(0).empty());

    // A record outside a key table write is ignored.
    ASSERT_TRUE(link.send(payload("00 F0 01 03 00 01 07")));
    EXPECT_TRUE(link.keyboard->slotRecords(2).empty());
}

// Told to store wrongly, it alters one byte that carries meaning (the record's last data byte, or its
// count when it has no codes) of the n-th key record from now, and answers as if all went well. Once.
TEST(SimulatedKeyboard, CorruptionAltersTheNamedRecordsLastMeaningfulByteOnce) {
    std::vector<std::uint8_t> macroFirst = payload("00 F0 01 01 02 01 00 39"); // 57 data bytes: two records
    std::vector<std::uint8_t> macroSecond = macroFirst;
    for (int i = 8; i < 64; ++i) macroFirst[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    macroSecond[8] = 0x40;
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> records; // of the first slot
        int corrupt;                                     // the record, from 1
        std::size_t altered;                             // offset in the slot's stored records
    };
    const Case cases[] = {
        {"a combination's last code", {payload("00 F0 01 01 00 02 04 05")}, 1, 7},
        {"an empty slot's count", {payload("00 F0 01 01 00 00")}, 1, 5},
        {"an emulation's last code", {payload("00 F0 01 01 01 00 32 02 0A 0B")}, 1, 9},
        {"an emulation without codes: its count", {payload("00 F0 01 01 01")}, 1, 7},
        {"a macro's first record: its last data byte", {macroFirst, macroSecond}, 1, 63},
        {"a macro's continuation: its one data byte", {macroFirst, macroSecond}, 2, 64 + 8},
    };
    for (const Case& c : cases) {
        RawLink link;
        link.keyboard->corruptKeyRecord(c.corrupt);
        for (int table = 0; table < 2; ++table) {
            ASSERT_TRUE(link.send(payload("00 F1")));
            for (const auto& record : c.records) ASSERT_TRUE(link.send(record)) << c.name;
            ASSERT_TRUE(link.send(payload("F6 F6 F6")));
            std::vector<std::uint8_t> sent;
            for (const auto& record : c.records) sent.insert(sent.end(), record.begin(), record.end());
            if (table == 0) sent[c.altered] ^= 0x01; // the second table is stored as sent
            EXPECT_EQ(link.keyboard->slotRecords(0), sent) << c.name << ", table " << table;
        }
    }

    RawLink light;
    light.keyboard->corruptLightRecord(true);
    for (std::uint8_t expected : {0x10, 0x11}) {
        ASSERT_TRUE(light.send(payload("00 E1")));
        ASSERT_TRUE(light.send(payload("00 E0 11 22 33 44 55 66 77 88 99")));
        ASSERT_TRUE(light.send(payload("E6 E6")));
        EXPECT_EQ(light.keyboard->lightRecord(), (LightRecord{expected, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99}));
    }
}

TEST(SimulatedKeyboard, UnreadAnswersStayQueuedAndLateOnesComeAfterTheReadGaveUp) {
    RawLink link;
    ASSERT_TRUE(link.send(payload("00 F9")));
    ASSERT_TRUE(link.send(payload("00 E2")));
    EXPECT_EQ(link.read()[1], 0xF9);
    EXPECT_EQ(link.read(), payload("00 E0 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(link.read(), payload("00 E6"));
    EXPECT_TRUE(link.read().empty()); // nothing more: the read times out

    link.keyboard->answerLate(2);
    ASSERT_TRUE(link.send(payload("00 E2"))); // answered at once
    ASSERT_TRUE(link.send(payload("00 F9"))); // answered late
    ASSERT_TRUE(link.send(payload("00 E2"))); // behind the late answer
    EXPECT_EQ(link.read()[1], 0xE0);
    EXPECT_EQ(link.read()[1], 0xE6);
    EXPECT_EQ(link.transport->drainInput(), 0) << "the late answer is still on its way";
    EXPECT_TRUE(link.read().empty()) << "the read times out before it comes";
    EXPECT_EQ(link.keyboard->unreadAnswers(), 3);
    EXPECT_EQ(link.read()[1], 0xF9);
    EXPECT_EQ(link.transport->drainInput(), 2);
    EXPECT_TRUE(link.read().empty());
}

// ---- the simulated keyboard's memory ---------------------------------------------------------------

class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("zelvik-hwi-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::filesystem::path directory;
};

TEST_F(StateFileTest, KeyboardKeepsItsTableAndBacklightBetweenRuns) {
    const std::filesystem::path file = directory / "keyboard.state";
    const std::vector<int> macro = {2, 4, 0, 3, 20, 150, 21, 300, 22};
    {
        auto keyboard = std::make_shared<SimulatedKeyboard>();
        ASSERT_TRUE(keyboard->attachStateFile(file)); // no file yet: a fresh keyboard
        Keyboard device(SimulatedKeyboard::connector(keyboard));
        ASSERT_TRUE(device.open());
        ASSERT_TRUE(device.setKeyConfiguration(1, 77, macro.data(), static_cast<int>(macro.size())));
        ASSERT_TRUE(device.writeKeyConfigurationToDev(nullptr));
        const int area[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
        ASSERT_TRUE(device.setKeyboardLightArea(area));
    }
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    ASSERT_TRUE(keyboard->attachStateFile(file));
    Keyboard device(SimulatedKeyboard::connector(keyboard));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.readKeyConfigurationFromDev(nullptr));
    ASSERT_TRUE(device.readKeyLightFromDev());
    std::vector<int> v(64, -1);
    ASSERT_TRUE(device.getKeyConfiguration(1, 77, v.data(), 64));
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + 9), macro);
    int area[9];
    ASSERT_TRUE(device.getKeyboardLightArea(area));
    EXPECT_EQ(area[0], 9);
    EXPECT_EQ(area[8], 1);
}

// What the keyboard had not delivered when the program closed it goes to the next program that opens
// it; with a state file, also to the next run.
TEST_F(StateFileTest, UnreadAnswersWaitForTheNextRun) {
    const std::filesystem::path file = directory / "keyboard.state";
    {
        auto keyboard = std::make_shared<SimulatedKeyboard>();
        ASSERT_TRUE(keyboard->attachStateFile(file));
        keyboard->setVersionText("FIRST");
        std::unique_ptr<KeyboardTransport> transport = SimulatedKeyboard::openTransport(keyboard);
        DeviceReport request = makeRequest(command::RequestVersion);
        ASSERT_TRUE(transport->writeReport(request.data(), kReportSize));
    }
    auto keyboard = std::make_shared<SimulatedKeyboard>();
    ASSERT_TRUE(keyboard->attachStateFile(file));
    EXPECT_EQ(keyboard->unreadAnswers(), 1);
    std::unique_ptr<KeyboardTransport> transport = SimulatedKeyboard::openTransport(keyboard);
    Payload answer{};
    int length = kPayloadSize;
    ASSERT_TRUE(transport->readReport(answer.data(), length, kProtocolTimeLimit));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.data()) + 2), "FIRST");
    transport.reset();
    SimulatedKeyboard reloaded;
    ASSERT_TRUE(reloaded.loadState(file));
    EXPECT_EQ(reloaded.unreadAnswers(), 0) << "read in the second run";
}

TEST_F(StateFileTest, DamagedStateFileIsRefusedAndChangesNothing) {
    const std::filesystem::path file = directory / "keyboard.state";
    SimulatedKeyboard keyboard;
    keyboard.setVersionText("ORIGINAL");
    ASSERT_TRUE(keyboard.saveState(file));

    std::string good;
    {
        std::ifstream in(file);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Slot 3 is layer 1 key 4: one empty plain record.
    const std::string record = "00F0010400" + std::string(118, '0');
    const std::string slot = "slot 3 " + record + "\n";
    const std::string damaged[] = {
        "",
        "some other file\n",
        good + "slot 216 00\n",
        good + "slot 3 00F0\n",                     // not a whole record
        good + "slot 4 " + record + "\n",           // record of slot 3 stored under slot 4
        good + "light 0102\n",
        good + "answer 00F9\n",                    // not a whole report
        good + "unknown 1\n",
    };
    SimulatedKeyboard target;
    target.setVersionText("UNCHANGED");
    for (const std::string& text : damaged) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(target.loadState(file)) << text;
        EXPECT_FALSE(target.attachStateFile(file)) << text;
        EXPECT_EQ(target.versionText(), "UNCHANGED");
    }
    std::ofstream(file, std::ios::trunc) << good << slot;
    EXPECT_TRUE(target.loadState(file));
    EXPECT_EQ(target.versionText(), "ORIGINAL");
    EXPECT_EQ(target.slotRecords(3).size(), 64u);
}

} // namespace
} // namespace zelvik
