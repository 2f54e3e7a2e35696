// The key table and backlight exchanges, against the simulated keyboard and against scripted answers.
#include "hwi/protocol/firmware_download.h"
#include "hwi/keyboard.h"
#include "hwi/simulated/simulated_keyboard.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <numeric>
#include <string>

namespace zelvik {
namespace {

using test::payload;
using test::RecordingTarget;
using test::ScriptedTransport;

// A device interface on a fresh simulated keyboard; records every report through the trace hook.
struct SimulatedSetup {
    // Shared, so that a test can connect a second interface to the same keyboard. It must be
    // declared before the device, whose initializer uses it.
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    Keyboard device{SimulatedKeyboard::connector(keyboard)};
    // Each report has 65 bytes, a leading 0 and then the 64-byte payload, so payload byte k is at
    // index k + 1.
    std::vector<std::vector<std::uint8_t>> sent;
    int received = 0;

    // The hook captures this, so the object has to stay where it was built. It is set before
    // open() so that nothing sent from then on is missed.
    SimulatedSetup() {
        device.setReportTrace([this](ReportDirection direction, std::span<const std::uint8_t> report, bool ok) {
            // Only reports that went out are kept, as copies; a send that failed does not count.
            if (direction == ReportDirection::Sent && ok) sent.emplace_back(report.begin(), report.end());
            if (direction == ReportDirection::Received && ok) ++received;
        });
        // An ASSERT cannot be used in a constructor, since it returns from the function.
        EXPECT_TRUE(device.open());
    }

    // The layer index starts at 0 but the key at 1: set(1, 108, v) addresses slot 215, the last
    // one.
    bool set(int layerIndex, int key, const std::vector<int>& v) {
        return device.setKeyConfiguration(layerIndex, key, v.data(), static_cast<int>(v.size()));
    }
    std::vector<int> get(int layerIndex, int key) {
        // getKeyConfiguration reports no length, so the buffer is filled with -1 and the trailing
        // -1s are cut off. 1024 elements are ample: the longest vector used here, 255 bare codes,
        // has 259.
        std::vector<int> v(1024, -1);
        EXPECT_TRUE(device.getKeyConfiguration(layerIndex, key, v.data(), static_cast<int>(v.size())));
        std::size_t used = v.size();
        while (used > 0 && v[used - 1] == -1) --used;
        v.resize(used);
        return v;
    }
};

// A definition for every slot, varied by slot: every kind, sizes up to the record limits,
// multi-record macros, codes, delays and intervals across their whole ranges.
std::vector<int> fullTableVector(int slot) {
    // Gives 1 to 5 codes or steps to the slots that are not at a limit.
    const int n = slot % 5;
    std::vector<int> v;
    switch (slot % 6) {
    case 0: // plain, up to the 58-code limit on some slots
        // Slots 0, 30, 60 and so on get the full 58 codes.
        v = {0, slot % 30 == 0 ? 58 : n + 1};
        for (int i = 0; i < v[1]; ++i) v.push_back((slot * 7 + i) % 256);
        break;
    case 1: // continuous
        // The interval rises by 300 per slot, up to 63300 at slot 211. Slots 1 and 187 satisfy
        // both conditions and get the limit of 56 codes.
        v = {1, slot * 300 % 65536, slot % 31 == 1 ? 56 : n + 1};
        for (int i = 0; i < v[2]; ++i) v.push_back((slot + i * 3) % 256);
        break;
    case 2: { // macro of bare codes; some need 2..5 reports
        // Slot 8 gets 255 codes in five reports, slot 2 gets 57 in two, and slot 14 only n + 1 = 5
        // in one.
        const int steps = slot % 4 == 0 ? 255 : slot % 8 == 2 ? 57 : n + 1;
        v = {2, slot % 256, 1, steps};
        for (int i = 0; i < steps; ++i) v.push_back((slot + i) % 256);
        break;
    }
    case 3: { // macro with delays; some at the 64-step limit
        // Slots 3, 21, 39 and so on get 64 steps: 253 data bytes in five reports.
        const int steps = slot % 9 == 3 ? 64 : n + 1;
        v = {2, (slot * 3) % 256, 0, steps};
        for (int i = 0; i < steps; ++i) {
            v.push_back((slot * 5 + i) % 256);
            // No delay follows the last step, because the vector ends on a code. The values wrap
            // at 16 bits: slot 69 starts at 69000 - 65536 = 3464.
            if (i + 1 < steps) v.push_back((slot * 1000 + i * 77) % 65536);
        }
        break;
    }
    case 4: v = {0, 2, 130, 130}; break;
    default: v = {0, 0}; break; // set but empty
    }
    return v;
}

// A macro without delays, one data byte per step, so bareMacro(255) fills five records.
std::vector<int> bareMacro(int steps) {
    std::vector<int> v = {2, 1, 1, steps};
    for (int i = 0; i < steps; ++i) v.push_back(i % 256);
    return v;
}

TEST(KeyTableWrite, AllEmptyTableSends218ReportsWithProgressForEverySlot) {
    SimulatedSetup s;
    RecordingTarget progress;
    ASSERT_TRUE(s.device.prepare());
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(&progress));

    // One request, 216 slot records and one end marker.
    ASSERT_EQ(s.sent.size(), 218u);
    std::vector<std::uint8_t> request(65, 0);
    request[2] = 0xF1;
    EXPECT_EQ(s.sent.front(), request);
    for (int index = 0; index < 216; ++index) {
        std::vector<std::uint8_t> record(65, 0);
        record[2] = 0xF0;
        // Slots run through layer 1 first: index 107 is layer 1 key 108, index 108 is layer 2 key
        // 1.
        record[3] = static_cast<std::uint8_t>(index / 108 + 1);
        record[4] = static_cast<std::uint8_t>(index % 108 + 1);
        EXPECT_EQ(s.sent[static_cast<std::size_t>(index + 1)], record) << index;
    }
    // Comparing the whole list also shows that neither the request nor the end marker posts a
    // notice.
    std::vector<DeviceNotice> expected;
    for (int index = 0; index < 216; ++index) expected.push_back(TransferProgress::slot(index, 216));
    EXPECT_EQ(progress.posted(), expected);
}

TEST(KeyTableWrite, EndMarkerFillsPayloadBytes0To62Only) {
    SimulatedSetup s;
    // 58 codes fill the last slot's record to payload byte 63; the marker leaves that byte in place.
    std::vector<int> full = {0, 58};
    // The codes run from 0x40 to 0x79, none of them equal to the marker's 0xF6.
    for (int i = 0; i < 58; ++i) full.push_back(0x40 + i);
    // It has to be the last slot, since the byte that stays is the one from the report sent just
    // before the marker.
    ASSERT_TRUE(s.set(1, 108, full));
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(nullptr));

    const std::vector<std::uint8_t>& marker = s.sent.back();
    EXPECT_EQ(marker[0], 0);
    for (int k = 0; k <= 62; ++k) EXPECT_EQ(marker[static_cast<std::size_t>(1 + k)], 0xF6) << k;
    // Index 64 is payload byte 63 and still holds the 58th code, 0x79.
    EXPECT_EQ(marker[64], 0x40 + 57);
}

TEST(KeyTableWrite, MacroWithoutStepsSendsNothingButStillReportsProgress) {
    SimulatedSetup s;
    RecordingTarget progress;
    // Slot 4 then sends no record, leaving 1 + 215 + 1 = 217 reports, while progress counts slots
    // and stays at 216.
    ASSERT_TRUE(s.set(0, 5, {2, 1, 1, 0}));
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(&progress));
    EXPECT_EQ(s.sent.size(), 217u);
    EXPECT_EQ(progress.all<TransferProgress>().size(), 216u);
}

TEST(KeyTable, FullTableWrittenAndReadBackGivesTheSameVectors) {
    SimulatedSetup s;
    for (int slot = 0; slot < 216; ++slot) {
        ASSERT_TRUE(s.set(slot / 108, slot % 108 + 1, fullTableVector(slot))) << slot;
    }
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(nullptr));

    // A second program run: a new device interface on the same keyboard.
    Keyboard reader(SimulatedKeyboard::connector(s.keyboard));
    ASSERT_TRUE(reader.open());
    RecordingTarget progress;
    ASSERT_TRUE(reader.readKeyConfigurationFromDev(&progress));
    // Progress goes by slot, although the longer macros arrive in several reports.
    EXPECT_EQ(progress.all<TransferProgress>().size(), 216u);
    for (int slot = 0; slot < 216; ++slot) {
        std::vector<int> v(1024, -1);
        ASSERT_TRUE(reader.getKeyConfiguration(slot / 108, slot % 108 + 1, v.data(), 1024));
        const std::vector<int> expected = fullTableVector(slot);
        EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected) << slot;
        // The element after the expected vector is still the filler, so nothing extra was written
        // there.
        EXPECT_EQ(v[expected.size()], -1) << slot;
    }
}

TEST(KeyTable, FailedWriteAtAnyReportGivesFalseAndTheKeyboardKeepsItsTable) {
    SimulatedSetup s;
    ASSERT_TRUE(s.set(0, 1, {0, 1, 4}));
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(nullptr));
    // Makes sure that slot 0 is really stored before the test relies on the keyboard keeping its
    // contents.
    const std::vector<std::uint8_t> stored = s.keyboard->slotRecords(0);
    ASSERT_FALSE(stored.empty());

    // A different table, with a macro spanning several reports.
    ASSERT_TRUE(s.device.prepare());
    ASSERT_TRUE(s.set(0, 1, {0, 1, 5}));
    ASSERT_TRUE(s.set(1, 50, bareMacro(255))); // five records
    // Drops the reports of the first write, so the count below covers this one alone.
    s.sent.clear();
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(nullptr));
    const int reports = static_cast<int>(s.sent.size());
    // The request, 215 slots of one record, the macro's five and the end marker: 222 reports, each
    // of which is made to fail once below.
    ASSERT_EQ(reports, 1 + 215 + 5 + 1);

    for (int n = 1; n <= reports; ++n) {
        // The interface now holds 6 while the keyboard still holds 5 from the last complete write,
        // so byte 6 of the stored record, the first code, tells whether a failed write got
        // through.
        ASSERT_TRUE(s.set(0, 1, {0, 1, 6}));
        s.keyboard->failWrite(n);
        EXPECT_FALSE(s.device.writeKeyConfigurationToDev(nullptr)) << n;
        // Without the end marker the keyboard stores nothing of this write.
        EXPECT_EQ(s.keyboard->slotRecords(0)[6], 5) << n;
    }
}

TEST(KeyTable, FailedReadAtAnyReportGivesFalse) {
    SimulatedSetup s;
    ASSERT_TRUE(s.set(0, 1, {0, 1, 4}));
    ASSERT_TRUE(s.set(0, 2, bareMacro(255))); // five records
    ASSERT_TRUE(s.device.writeKeyConfigurationToDev(nullptr));
    // One answer per slot, four more for the macro's other records, and the end marker: 221.
    const int answers = 216 + 4 + 1;

    for (int n = 1; n <= answers; ++n) {
        // Empties the interface's table, so what a slot holds afterwards comes from this round and
        // not from an earlier one.
        ASSERT_TRUE(s.device.prepare());
        s.keyboard->failRead(n);
        EXPECT_FALSE(s.device.readKeyConfigurationFromDev(nullptr)) << n;
        // Slots received before the failure keep what arrived; the macro is whole or absent.
        const std::vector<int> first = s.get(0, 1);
        // Slot 0 is the first answer, so only a failure at n = 1 leaves it empty.
        EXPECT_EQ(first, n > 1 ? std::vector<int>({0, 1, 4}) : std::vector<int>({0, 0})) << n;
        const std::vector<int> macro = s.get(0, 2);
        // The macro takes answers 2 to 6. Losing the sixth, its last record, leaves the slot as
        // empty as losing the second.
        EXPECT_EQ(macro, n > 1 + 5 ? bareMacro(255) : std::vector<int>({0, 0})) << n;
    }
    s.keyboard->clearFaults();
    EXPECT_TRUE(s.device.readKeyConfigurationFromDev(nullptr));
}

TEST(KeyTable, ReadBackKeepsSlotsTheKeyboardDoesNotSend) {
    ScriptedTransport transport;
    KeyboardProtocol keyboard(transport);
    keyboard.store(0, std::make_unique<PlainKeyDefinition>(1, 1, std::vector{9}));
    // The first byte alone ends the read; the rest of this payload is zeros, unlike the marker
    // sent on writing.
    transport.answers = {payload("F6")};
    EXPECT_TRUE(keyboard.readKeyTable(nullptr));
    ASSERT_NE(keyboard.definition(0), nullptr);
    EXPECT_EQ(vectorFromKeyDefinition(keyboard.definition(0)), (std::vector{0, 1, 9}));
    // The read sends nothing but its request, marked by 0xF2 in payload byte 1.
    EXPECT_EQ(transport.written.size(), 1u);
    EXPECT_EQ(transport.written[0][2], 0xF2);
}

// Answers from the keyboard are untrusted. Each case scripts the answers to a key table request and
// says what slots 0 (layer 1 key 1) and 1 (layer 1 key 2) hold afterwards; both start as plain [9].
TEST(KeyTable, ReadBackSkipsWhatHasNoPlaceAndEndsOnEveryBadAnswer) {
    const std::vector<int> untouched = {0, 1, 9};
    const std::vector<int> empty = {0, 0};
    // Builds the reports of one macro, all with the same header and one repeated data byte. The
    // count must match L in the header, which is not checked here.
    auto macroRecords = [](const char* header, int count, std::uint8_t filler) {
        std::vector<std::vector<std::uint8_t>> records;
        for (int r = 0; r < count; ++r) {
            std::vector<std::uint8_t> p = payload(header);
            std::fill(p.begin() + 8, p.end(), filler);
            records.push_back(p);
        }
        return records;
    };
    // The vector expected from such records: delay flag 0 in the header becomes timing flag 1, and
    // every step has the same code.
    auto macroSteps = [](int steps, int code) {
        std::vector<int> v = {2, 1, 1, steps};
        v.insert(v.end(), static_cast<std::size_t>(steps), code);
        return v;
    };
    // The result tells whether the end marker was reached; the slots are compared in either case,
    // since records applied before a failure stay.
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> answers;
        bool result;
        std::vector<int> slot0;
        std::vector<int> slot1;
    };
    // A record that names a slot but cannot be decoded empties it, while a record whose layer or
    // key is out of range (0x6D is key 109) changes nothing. Neither ends the read: the result
    // stays true as long as the end marker arrives.
    std::vector<Case> cases = {
        {"end marker first", {payload("F6")}, true, untouched, untouched},
        {"record for slot 0", {payload("00 F0 01 01 00 01 04"), payload("F6")}, true, {0, 1, 4}, untouched},
        {"other payloads are skipped", {payload("00 77 01 01 00 01 04"), payload("01 02 03"), payload("F6")}, true,
         untouched, untouched},
        {"layer 0 names no slot", {payload("00 F0 00 01 00 01 04"), payload("F6")}, true, untouched, untouched},
        {"layer 3 names no slot", {payload("00 F0 03 01 00 01 04"), payload("F6")}, true, untouched, untouched},
        {"key 0 names no slot", {payload("00 F0 01 00 00 01 04"), payload("F6")}, true, untouched, untouched},
        {"key 109 names no slot", {payload("00 F0 01 6D 00 01 04"), payload("F6")}, true, untouched, untouched},
        {"unknown kind leaves the slot empty", {payload("00 F0 01 01 07 01 04"), payload("F6")}, true, empty, untouched},
        {"count beyond the record leaves the slot empty", {payload("00 F0 01 01 00 3B"), payload("F6")}, true, empty,
         untouched},
        {"no end marker: the read times out", {payload("00 F0 01 01 00 01 04")}, false, {0, 1, 4}, untouched},
        {"short answer", {payload("00 F0 01 01 00 01 04"), {0xF6}}, false, {0, 1, 4}, untouched},
        {"macro cut short by a failed read leaves its slot empty", {payload("00 F0 01 01 02 01 00 39 05")}, false, empty,
         untouched},
    };
    {
        auto records = macroRecords("00 F0 01 01 02 01 00 38", 1, 0x05); // L = 56
        // Must be applied to slot 1. If the 56-byte macro took a second report, this record would
        // be swallowed as its data.
        records.push_back(payload("00 F0 01 02 00 01 06"));
        records.push_back(payload("F6"));
        cases.push_back({"macro of 56 bytes takes one report", records, true, macroSteps(56, 5), {0, 1, 6}});
    }
    // L = 57 takes two reports; the second is taken unexamined, even when it looks like the end marker.
    {
        auto records = macroRecords("00 F0 01 01 02 01 00 39", 2, 0x05);
        // Only the header bytes are overwritten. The one data byte still needed, at index 8,
        // remains 0x05, which completes the 57 codes.
        std::fill(records[1].begin(), records[1].begin() + 8, 0xF6);
        records.push_back(payload("F6"));
        cases.push_back({"macro of 57 bytes takes two reports", records, true, macroSteps(57, 5), untouched});
    }
    // A record naming no slot takes its continuation reports with it: they are not applied as records.
    {
        auto records = macroRecords("00 F0 03 01 02 01 00 78", 3, 0x00); // L = 120: three reports
        // These two replace the continuation reports with valid records for slots 0 and 1. Applied
        // by mistake, they would put code 4 where 9 is expected.
        records[1] = payload("00 F0 01 01 00 01 04");
        records[2] = payload("00 F0 01 02 00 01 04");
        records.push_back(payload("F6"));
        cases.push_back({"skipped macro takes its continuation", records, true, untouched, untouched});
    }

    for (const Case& c : cases) {
        ScriptedTransport transport;
        KeyboardProtocol keyboard(transport);
        keyboard.store(0, std::make_unique<PlainKeyDefinition>(1, 1, std::vector{9}));
        // The constructor takes the key first: key 2 on layer 1 is slot 1.
        keyboard.store(1, std::make_unique<PlainKeyDefinition>(2, 1, std::vector{9}));
        transport.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(keyboard.readKeyTable(nullptr), c.result) << c.name;
        EXPECT_EQ(vectorFromKeyDefinition(keyboard.definition(0)), c.slot0) << c.name;
        EXPECT_EQ(vectorFromKeyDefinition(keyboard.definition(1)), c.slot1) << c.name;
    }
}

TEST(KeyTable, KeyboardThatNeverEndsItsAnswerEndsTheReadInFailure) {
    ScriptedTransport transport;
    // The same valid record comes back on every read without an end marker, so the read needs a
    // limit of its own to finish.
    transport.endless = payload("00 F0 01 01 00 01 04");
    KeyboardProtocol keyboard(transport);
    EXPECT_FALSE(keyboard.readKeyTable(nullptr));

    ScriptedTransport lights;
    // The same for the backlight, whose end marker has 0xE6 in payload byte 1.
    lights.endless = payload("00 E0 01 02 03");
    KeyboardProtocol keyboard2(lights);
    EXPECT_FALSE(keyboard2.readLightRecord());
}

TEST(KeyTable, GarbageAnswersEndEveryReadInFailure) {
    SimulatedSetup s;
    // Fixed seeds make a failing run repeatable; the seed is printed with each failure.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        s.keyboard->setGarbage(true, seed);
        EXPECT_FALSE(s.device.readKeyConfigurationFromDev(nullptr)) << seed;
        EXPECT_FALSE(s.device.readKeyLightFromDev()) << seed;
        // A whole report of garbage cannot be told from a version text; a failed read leaves the
        // buffer as it was.
        std::vector<wchar_t> version(62, L'#');
        if (!s.device.readVersion(version.data())) {
            EXPECT_EQ(version, std::vector<wchar_t>(62, L'#')) << seed;
        }
        // Whatever reached the table can be sent back as it is.
        for (int slot = 0; slot < 216; ++slot) {
            const std::vector<int> v = s.get(slot / 108, slot % 108 + 1);
            // The table may change during a failed read, but whatever it holds must form a vector
            // that the builder accepts. Layer index and slot start at 0, hence the + 1 on both.
            EXPECT_NE(keyDefinitionFromVector(slot / 108 + 1, slot % 108 + 1, v.data(), static_cast<int>(v.size())), nullptr)
                << seed << "/" << slot;
        }
    }
    s.keyboard->clearFaults();
    ASSERT_TRUE(s.device.readKeyConfigurationFromDev(nullptr));
    // This keyboard was never given a table, so a good read replaces with empty slots whatever the
    // garbage left behind.
    for (int slot = 0; slot < 216; ++slot) EXPECT_EQ(s.get(slot / 108, slot % 108 + 1), (std::vector<int>{0, 0})) << slot;
}

// Reports still waiting from an earlier exchange (answers that came after a read gave up) are dropped
// before each request and never taken for its answer. The leftovers below would each end the read
// early or give it the wrong values.
TEST(KeyTable, EveryExchangeDropsLeftoverInputBeforeItsRequest) {
    // Contains records for both reads, a version answer, both end markers and a report of two
    // bytes, so each kind of exchange finds something it could mistake for its own answer.
    const std::deque<std::vector<std::uint8_t>> leftover = {
        payload("00 F0 01 01 00 01 07"), payload("00 E0 09 09 09 09 09 09 09 09 09"), payload("00 F9 4F 4C 44"),
        payload("F6 F6 F6 F6"), payload("00 E6"), {0x01, 0x02}};
    struct Case {
        const char* name;
        std::deque<std::vector<std::uint8_t>> answers;
        // Takes the transport as well, because the version and firmware exchanges run on it
        // directly and not through the protocol object.
        std::function<bool(KeyboardProtocol&, ScriptedTransport&)> run;
    };
    const Case cases[] = {
        {"key table read", {payload("00 F0 01 01 00 01 04"), payload("F6")},
         [](KeyboardProtocol& k, ScriptedTransport&) {
             // A leftover record taken as an answer would give 7, or end the read at the stale
             // marker.
             return k.readKeyTable(nullptr) && vectorFromKeyDefinition(k.definition(0)) == std::vector<int>{0, 1, 4};
         }},
        {"backlight read", {payload("00 E0 01 02 03 04 05 06 07 08 09"), payload("00 E6")},
         [](KeyboardProtocol& k, ScriptedTransport&) {
             return k.readLightRecord() && k.lightRecord() == LightRecord{1, 2, 3, 4, 5, 6, 7, 8, 9};
         }},
        {"version", {payload("00 F9 56 31")},
         [](KeyboardProtocol&, ScriptedTransport& t) {
             // The buffer is filled with '#', so comparing with L"V1" also shows that the text was
             // terminated.
             std::vector<wchar_t> text(62, L'#');
             return t.readVersion(text.data()) && std::wstring(text.data()) == L"V1";
         }},
        {"key table write", {}, [](KeyboardProtocol& k, ScriptedTransport&) { return k.writeKeyTable(nullptr); }},
        {"backlight write", {}, [](KeyboardProtocol& k, ScriptedTransport&) { return k.writeLightRecord(); }},
        {"firmware", {},
         [](KeyboardProtocol&, ScriptedTransport& t) {
             // Two Intel HEX records: four data bytes at address 0 and the end of file. The first
             // checksum is the two's complement of the sum: 04 + 01 + 02 + 03 + 04 = 0x0E gives
             // 0xF2.
             const std::string image = ":0400000001020304F2\r\n:00000001FF\r\n";
             return downloadFirmware(t, image.data(), image.size(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        ScriptedTransport transport;
        KeyboardProtocol keyboard(transport);
        // These reports are there before the request, while the answers stand for what the
        // keyboard sends after it.
        transport.waiting = leftover;
        transport.answers = c.answers;
        EXPECT_TRUE(c.run(keyboard, transport)) << c.name;
        // Both queues must end empty: the leftovers were dropped and the real answers all used,
        // none thrown away with them.
        EXPECT_TRUE(transport.waiting.empty()) << c.name;
        EXPECT_TRUE(transport.answers.empty()) << c.name;
    }
}

// The keyboard answers one request late, after the read has timed out; its answer stays queued. Every
// exchange after it still gets its own answer: the version text, the key table and the backlight
// record come back as the keyboard holds them.
TEST(KeyTable, AnAnswerThatCameAfterATimedOutReadIsNotTakenForTheNextOnes) {
    struct Case {
        const char* name;
        std::function<bool(Keyboard&)> late;
    };
    // Each case is the exchange that times out; the checks after it are the same for all three.
    const Case cases[] = {
        {"key table", [](Keyboard& d) { return d.readKeyConfigurationFromDev(nullptr); }},
        {"backlight", [](Keyboard& d) { return d.readKeyLightFromDev(); }},
        {"version", [](Keyboard& d) {
             std::vector<wchar_t> text(62);
             return d.readVersion(text.data());
         }},
    };
    const std::vector<int> plain = {0, 1, 4}, macro = bareMacro(255), continuous = {1, 300, 2, 10, 11};
    const int area[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : cases) {
        SimulatedSetup s;
        ASSERT_TRUE(s.set(0, 1, plain));
        ASSERT_TRUE(s.set(0, 2, macro));
        ASSERT_TRUE(s.set(1, 108, continuous));
        ASSERT_TRUE(s.device.writeKeyConfigurationToDev(nullptr));
        // Reaches the keyboard at once, without a separate write call.
        ASSERT_TRUE(s.device.setKeyboardLightArea(area));
        ASSERT_TRUE(s.device.prepare()); // the program knows nothing of the keyboard's table

        // Delays the next answer beyond the timeout, so the read fails though the keyboard did
        // reply.
        s.keyboard->answerLate(1);
        EXPECT_FALSE(c.late(s.device)) << c.name;
        // Confirms the situation under test: stale answers really are queued when the next request
        // goes out.
        EXPECT_GT(s.keyboard->unreadAnswers(), 0) << c.name;

        std::vector<wchar_t> version(62, 0);
        // Goes first on purpose, since it is the exchange that meets the leftover input.
        ASSERT_TRUE(s.device.readVersion(version.data())) << c.name;
        EXPECT_EQ(std::wstring(version.data()), L"ZELVIK K108 V1.00 (simulated)") << c.name;
        RecordingTarget progress;
        ASSERT_TRUE(s.device.readKeyConfigurationFromDev(&progress)) << c.name;
        EXPECT_EQ(progress.all<TransferProgress>().size(), 216u) << c.name;
        // The interface's table was emptied above, so these values can only have come from the
        // keyboard.
        EXPECT_EQ(s.get(0, 1), plain) << c.name;
        EXPECT_EQ(s.get(0, 2), macro) << c.name;
        EXPECT_EQ(s.get(1, 108), continuous) << c.name;
        EXPECT_EQ(s.get(0, 3), (std::vector<int>{0, 0})) << c.name;
        ASSERT_TRUE(s.device.readKeyLightFromDev()) << c.name;
        int light[9] = {};
        ASSERT_TRUE(s.device.getKeyboardLightArea(light));
        EXPECT_EQ(std::vector<int>(light, light + 9), std::vector<int>(area, area + 9)) << c.name;
        // Nothing is left over after the last exchange, so every later answer was matched with its
        // request.
        EXPECT_EQ(s.keyboard->unreadAnswers(), 0) << c.name;
    }
}

// ---- backlight record ----------------------------------------------------------------------------

TEST(Backlight, WriteSendsTheThreeReportsAndTheKeyboardStoresTheRecord) {
    SimulatedSetup s;
    // The last value does not fit a byte: 256 + 117 = 373 is sent as 0x75 and reads back as 117.
    const int area[9] = {0, 137, 225, 0, 144, 73, 161, 72, 256 + 117};
    ASSERT_TRUE(s.device.setKeyboardLightArea(area));
    EXPECT_EQ(s.keyboard->lightRecord(), (LightRecord{0x00, 0x89, 0xE1, 0x00, 0x90, 0x49, 0xA1, 0x48, 0x75}));

    ASSERT_EQ(s.sent.size(), 3u);
    // The end report carries 0xE6 in all 64 payload bytes, unlike the key table's marker, which
    // stops at byte 62. Its leading byte is set back to 0 below.
    std::vector<std::uint8_t> begin(65, 0), record(65, 0), end(65, 0xE6);
    begin[2] = 0xE1;
    const std::uint8_t bytes[] = {0x00, 0xE0, 0x00, 0x89, 0xE1, 0x00, 0x90, 0x49, 0xA1, 0x48, 0x75};
    std::copy(std::begin(bytes), std::end(bytes), record.begin() + 1);
    end[0] = 0;
    EXPECT_EQ(s.sent[0], begin);
    EXPECT_EQ(s.sent[1], record);
    EXPECT_EQ(s.sent[2], end);

    // Read back into a cleared record.
    ASSERT_TRUE(s.device.prepare());
    int read[9] = {};
    ASSERT_TRUE(s.device.readKeyLightFromDev());
    ASSERT_TRUE(s.device.getKeyboardLightArea(read));
    EXPECT_EQ(std::vector<int>(read, read + 9), (std::vector<int>{0, 137, 225, 0, 144, 73, 161, 72, 117}));
}

TEST(Backlight, KeyLightCarriesTheNineRecordBytes) {
    SimulatedSetup s;
    const int area[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(s.device.setKeyboardLightArea(area));
    // The -1 filler shows that all 108 entries are written: nine record bytes, then zeros.
    std::vector<int> keys(108, -1);
    ASSERT_TRUE(s.device.getKeyLight(0, keys.data()));
    std::vector<int> expected(108, 0);
    std::iota(expected.begin(), expected.begin() + 9, 1);
    EXPECT_EQ(keys, expected);

    // Only the first nine values, 11 to 19, count; the 77s after them are dropped. Layer index 1
    // is used here and 0 above, yet both work on the same record.
    std::vector<int> keyValues(108, 77);
    std::iota(keyValues.begin(), keyValues.begin() + 9, 11);
    ASSERT_TRUE(s.device.setKeyLight(1, keyValues.data()));
    EXPECT_EQ(s.keyboard->lightRecord(), (LightRecord{11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST(Backlight, FailedReportMakesTheWriteFalse) {
    for (int n = 1; n <= 3; ++n) {
        // A new keyboard for each round, so its record starts out zero and any partial store would
        // show.
        SimulatedSetup s;
        s.keyboard->failWrite(n);
        const int area[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        EXPECT_FALSE(s.device.setKeyboardLightArea(area)) << n;
        // Holds for n = 3 too: without the end report the keyboard does not take over the record
        // it has already received.
        EXPECT_EQ(s.keyboard->lightRecord(), LightRecord{}) << n;
    }
}

TEST(Backlight, ReadKeepsTheLastRecordOfSeveral) {
    ScriptedTransport transport;
    KeyboardProtocol keyboard(transport);
    // Each record replaces the one before it, and the payload between them, which is neither
    // record nor marker, is skipped without ending the read.
    transport.answers = {payload("00 E0 01 01 01 01 01 01 01 01 01"), payload("00 33"),
                         payload("00 E0 02 03 04 05 06 07 08 09 0A"), payload("00 E6")};
    EXPECT_TRUE(keyboard.readLightRecord());
    EXPECT_EQ(keyboard.lightRecord(), (LightRecord{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(transport.written.at(0)[2], 0xE2);

    // No answers are scripted, so the read runs into its timeout and must report failure.
    ScriptedTransport silent;
    KeyboardProtocol keyboard2(silent);
    EXPECT_FALSE(keyboard2.readLightRecord());
}

} // namespace
} // namespace zelvik
