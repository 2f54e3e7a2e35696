/*
 * Pins the byte layout of key definitions, the limits of their fields, and the conversion between
 * definitions and the flat integer vectors that describe them. Tables of cases run through one
 * loop: a definition is built directly or from a vector, encoded into 64-byte records, then read
 * back or turned into a vector again for comparison. Encoding takes two calls, one with a null
 * buffer to learn the size and one to write, and a refusal shows as -1. Counts, cycles, delays and
 * intervals that do not fit are expected to be refused whole, while codes are cut to their low 8
 * bits.
 */
#include "hwi/protocol/key_configuration_vector.h"
#include "hwi/protocol/key_definition.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace zelvik {
namespace {

// Asks for the size first, then encodes into a buffer of exactly that size and expects the same
// number back. A refused definition fails the first check and yields an empty vector.
std::vector<std::uint8_t> encode(const KeyDefinition& d) {
    const int size = d.toDeviceBytes(nullptr, 0);
    EXPECT_GE(size, 0);
    // The clamp matters on refusal: -1 cast straight to size_t would ask for an enormous
    // allocation.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(size, 0)), 0);
    if (size > 0) {
        EXPECT_EQ(d.toDeviceBytes(bytes.data(), bytes.size()), size);
    }
    return bytes;
}

// Consecutive values, so a misplaced or repeated element shows up in a comparison: steps(3, 20)
// gives 20, 21, 22.
std::vector<int> steps(int n, int first) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), first);
    return v;
}

// The data bytes of a macro's records, joined: bytes 8..63 of each, L in all.
std::vector<std::uint8_t> macroData(const std::vector<std::uint8_t>& records) {
    // Each record contributes 56 bytes, padding included, so the joined data has to be cut to L at
    // the end. Five records give 280 bytes, of which a macro with L = 225 keeps the first 225.
    std::vector<std::uint8_t> data;
    for (std::size_t r = 0; r < records.size(); r += 64) data.insert(data.end(), records.begin() + r + 8, records.begin() + r + 64);
    // L is read from the first record's byte 7; the empty check keeps that read from running on no
    // records.
    data.resize(records.empty() ? 0 : records[7]);
    return data;
}

// One definition with the bytes it must encode to and the vector it must read back as. Fields left
// empty switch their check off or to its default.
struct EncodingCase {
    const char* name;
    // A factory rather than the definition itself: the cases are copied out of an initializer
    // list, which a unique_ptr member would forbid.
    std::function<std::unique_ptr<KeyDefinition>()> make;
    // Count of 64-byte records; 0 means that encoding succeeds with no bytes at all.
    int records;
    // The first record, when given in full.
    std::vector<std::uint8_t> first;
    // Extra checks for cases whose later records matter; an empty function is skipped.
    std::function<void(const std::vector<std::uint8_t>&)> check;
    // The vector of the definition rebuilt from the records; when empty, the original's.
    std::vector<int> readBack;
};

TEST(KeyDefine, EncodesByteExactAndReadsBack) {
    // Records share bytes 1 to 4: 0xF0, layer, key, kind. A plain record then has its count at
    // byte 5 and codes from 6; a continuous one has the interval at 5 and 6, high byte first (300
    // is 01 2C), its count at 7 and codes from 8; a macro has cycles at 5, the delay flag at 6, L
    // at 7 and data from 8.
    const std::vector<EncodingCase> cases = {
        {"plain 4,5 on layer 1 key 3", [] { return std::make_unique<PlainKeyDefinition>(3, 1, std::vector{4, 5}); }, 1,
         test::payload("00 F0 01 03 00 02 04 05"), {}, {}},
        {"plain without codes is the empty-slot record", [] { return std::make_unique<PlainKeyDefinition>(9, 2); }, 1,
         test::payload("00 F0 02 09 00 00"), {}, {}},
        {"plain codes go out as their low 8 bits", [] { return std::make_unique<PlainKeyDefinition>(1, 1, std::vector{0x104, -1}); }, 1,
         test::payload("00 F0 01 01 00 02 04 FF"), {}, {0, 2, 4, 255}},
        {"continuous interval 300", [] { return std::make_unique<ContinuousKeyDefinition>(108, 2, 300, std::vector{10, 11, 12}); }, 1,
         test::payload("00 F0 02 6C 01 01 2C 03 0A 0B 0C"), {}, {}},
        {"continuous without codes drops the interval", [] { return std::make_unique<ContinuousKeyDefinition>(5, 1, 300); }, 1,
         test::payload("00 F0 01 05 01 00 00 00"), {}, {1, 0, 0}},
        {"macro of 1 step with delays", [] { return std::make_unique<MacroKeyDefinition>(7, 1, 2, 1, std::vector{20}, std::vector{500}); }, 1,
         test::payload("00 F0 01 07 02 02 01 01 14"), {}, {}},
        {"macro of 1 step without delays", [] { return std::make_unique<MacroKeyDefinition>(7, 1, 255, 0, std::vector{20}); }, 1,
         test::payload("00 F0 01 07 02 FF 00 01 14"), {}, {}},
        {"macro of 3 steps with delays", [] {
             // Three steps give L = 4 * 3 - 3 = 9: code, 0xC8, delay high, delay low for the first
             // two, then the bare last code. The last delay, 9, appears neither in the bytes nor
             // in the vector.
             return std::make_unique<MacroKeyDefinition>(7, 1, 3, 1, std::vector{20, 21, 22}, std::vector{150, 0x1234, 9});
         }, 1, test::payload("00 F0 01 07 02 03 01 09 14 C8 00 96 15 C8 12 34 16"), {}, {2, 3, 0, 3, 20, 150, 21, 0x1234, 22}},
        {"macro of 3 steps without delays", [] { return std::make_unique<MacroKeyDefinition>(7, 2, 1, 0, std::vector{20, 21, 22}); }, 1,
         test::payload("00 F0 02 07 02 01 00 03 14 15 16"), {}, {}},
        {"macro of 57 steps without delays takes two records", [] {
             // One code more than the 56 data bytes of a record, the smallest bare macro that
             // needs a second one.
             return std::make_unique<MacroKeyDefinition>(40, 1, 1, 0, steps(57, 1));
         }, 2, {}, [](const std::vector<std::uint8_t>& b) {
             // Both records repeat the same header, and L in it is the length of the whole macro,
             // 57, not the share of that record.
             for (int r = 0; r < 2; ++r) {
                 const std::vector<std::uint8_t> header(b.begin() + 64 * r, b.begin() + 64 * r + 8);
                 EXPECT_EQ(header, (std::vector<std::uint8_t>{0x00, 0xF0, 0x01, 0x28, 0x02, 0x01, 0x00, 57})) << r;
             }
             for (int j = 0; j < 56; ++j) EXPECT_EQ(b[static_cast<std::size_t>(8 + j)], j + 1);
             // The 57th code is the first data byte of the second record; the rest of that record
             // stays zero.
             EXPECT_EQ(b[64 + 8], 57);
             for (int i = 64 + 9; i < 128; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)], 0) << i;
         }, {}},
        {"macro of 57 steps with delays takes five records", [] {
             // The delays run from 1000 (0x03E8) to 1056 (0x0420), so the high byte changes from 3
             // to 4 on the way and swapped bytes would be noticed.
             return std::make_unique<MacroKeyDefinition>(40, 1, 1, 1, steps(57, 1), steps(57, 1000));
         }, 5, {}, [](const std::vector<std::uint8_t>& b) {
             for (int r = 0; r < 5; ++r) EXPECT_EQ(b[static_cast<std::size_t>(64 * r + 7)], 225) << r; // 4 * 57 - 3
             // A delayed step takes 4 bytes and a record carries 56, so 14 steps fill a record and
             // none straddles two.
             const std::vector<std::uint8_t> data = macroData(b);
             // Inside this lambda a failed ASSERT leaves only the lambda, which must return void
             // for it to compile; the loop below goes on with the case.
             ASSERT_EQ(data.size(), 225u);
             for (int j = 0; j < 56; ++j) {
                 const int delay = 1000 + j;
                 EXPECT_EQ(data[static_cast<std::size_t>(4 * j)], j + 1);
                 EXPECT_EQ(data[static_cast<std::size_t>(4 * j + 1)], 0xC8);
                 EXPECT_EQ(data[static_cast<std::size_t>(4 * j + 2)], delay >> 8);
                 EXPECT_EQ(data[static_cast<std::size_t>(4 * j + 3)], delay & 0xFF);
             }
             EXPECT_EQ(data[224], 57);
             // 225 = 4 * 56 + 1: the last record carries one data byte, then zeros.
             for (int i = 4 * 64 + 9; i < 5 * 64; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)], 0) << i;
         }, {}},
        {"macro without steps has no records", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 1, 1); }, 0, {}, {}, {}},
    };
    for (const EncodingCase& c : cases) {
        // Names the case in the failures reported from encode() and the check functions too.
        SCOPED_TRACE(c.name);
        const auto definition = c.make();
        const std::vector<std::uint8_t> bytes = encode(*definition);
        // Has to stop the test on a mismatch, because the checks below index the bytes by the
        // expected record count.
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(64 * c.records));
        if (!c.first.empty()) {
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 64), c.first);
        }
        if (c.check) c.check(bytes);
        // Without records there is nothing to read back.
        if (c.records == 0) continue;

        // The new definition gets only kind and slot, so counts, codes and timing in its vector
        // can only come from the bytes.
        auto rebuilt = makeKeyDefinition(definition->kind(), definition->keyNumber(), definition->layerNumber());
        ASSERT_TRUE(rebuilt->fromDeviceBytes(bytes.data(), 64, static_cast<int>(bytes.size())));
        // Vectors are compared because the original may hold values that are not sent, such as the
        // delay of the last step.
        EXPECT_EQ(vectorFromKeyDefinition(rebuilt.get()), c.readBack.empty() ? vectorFromKeyDefinition(definition.get()) : c.readBack);
    }
}

TEST(KeyDefine, EncodingNeverWritesPastTheSizeItReports) {
    // 57 codes need two records, 128 bytes, while the buffer below holds one.
    const MacroKeyDefinition macro(1, 1, 1, 0, steps(57, 1));
    std::vector<std::uint8_t> tooSmall(64, 0xAA);
    EXPECT_EQ(macro.toDeviceBytes(tooSmall.data(), tooSmall.size()), -1);
    // The 0xAA filler shows that not even the first record, which would have fitted, was written.
    EXPECT_EQ(tooSmall, std::vector<std::uint8_t>(64, 0xAA));
    // 6 header bytes and 59 codes make 65, one over the record, so even the size query answers -1.
    const PlainKeyDefinition overLimit(1, 1, steps(59, 1));
    EXPECT_EQ(overLimit.toDeviceBytes(nullptr, 0), -1);
}

// A value outside its field is refused whole, never sent as its low bits; the edges fit. The last
// step's delay and the interval of an emulation without codes are not sent and never refuse.
TEST(KeyDefine, ValuesOutsideTheirFieldsDoNotFit) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<KeyDefinition>()> make;
        bool fits;
    };
    // The edges follow the field widths: one byte for cycles, two for delay and interval. steps(2,
    // 4) is the codes 4 and 5, so of two delays only the first is sent, and with delay flag 0
    // neither is.
    const Case cases[] = {
        {"cycles 255", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 255, 0, steps(2, 4)); }, true},
        {"cycles 256", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 256, 0, steps(2, 4)); }, false},
        {"cycles -1", [] { return std::make_unique<MacroKeyDefinition>(1, 1, -1, 0, steps(2, 4)); }, false},
        {"delay 65535", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 1, 1, steps(2, 4), std::vector{65535, 0}); }, true},
        {"delay 65536", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 1, 1, steps(2, 4), std::vector{65536, 0}); }, false},
        {"delay -1", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 1, 1, steps(2, 4), std::vector{-1, 0}); }, false},
        {"the last step's delay", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 1, 1, steps(2, 4), std::vector{5, 70000}); }, true},
        {"delays without the delay flag", [] { return std::make_unique<MacroKeyDefinition>(1, 1, 1, 0, steps(2, 4), std::vector{70000, 0}); }, true},
        {"interval 65535", [] { return std::make_unique<ContinuousKeyDefinition>(1, 1, 65535, steps(2, 4)); }, true},
        {"interval 65536", [] { return std::make_unique<ContinuousKeyDefinition>(1, 1, 65536, steps(2, 4)); }, false},
        {"interval -1", [] { return std::make_unique<ContinuousKeyDefinition>(1, 1, -1, steps(2, 4)); }, false},
        {"interval without codes", [] { return std::make_unique<ContinuousKeyDefinition>(1, 1, 70000); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto definition = c.make();
        EXPECT_EQ(definition->fitsRecords(), c.fits);
        std::vector<std::uint8_t> bytes(64, 0);
        // A fitting case here encodes to a single record, so 64 bytes are enough and a result
        // above 0 means success. An interval without codes still sends its record.
        EXPECT_EQ(definition->toDeviceBytes(bytes.data(), bytes.size()) > 0, c.fits);
        if (!c.fits) {
            EXPECT_EQ(bytes, std::vector<std::uint8_t>(64, 0)) << "nothing written";
        }
    }
}

TEST(KeyDefine, RefusesInconsistentRecords) {
    struct Case {
        const char* name;
        int kind;
        std::vector<std::uint8_t> record;
        int total;
    };
    // Each count is one past its limit: 0x3B is 59 against 58 plain codes, 0x39 is 57 against 56
    // continuous codes. The macro announces 57 data bytes, which need 128 bytes of records, but
    // only 64 are given.
    const Case cases[] = {
        {"plain count beyond the record", DefinePlain, test::payload("00 F0 01 01 00 3B"), 64},
        {"continuous count beyond the record", DefineContinuous, test::payload("00 F0 01 01 01 00 10 39"), 64},
        {"macro longer than its single record", DefineMacro, test::payload("00 F0 01 01 02 01 00 39"), 64},
        {"wrong record size", DefinePlain, test::payload("00 F0 01 01 00 01 04"), 63},
    };
    for (const Case& c : cases) {
        // The slot matches layer 1, key 1 in the records, so the refusal cannot come from a
        // differing slot.
        auto d = makeKeyDefinition(c.kind, 1, 1);
        EXPECT_FALSE(d->fromDeviceBytes(c.record.data(), 64, c.total)) << c.name;
    }
    // The kinds are 0, 1 and 2; another number gives no definition.
    EXPECT_EQ(makeKeyDefinition(3, 1, 1), nullptr);
}

// ---- KeyConfigurationVector ----------------------------------------------------------------------

TEST(KeyConfigurationVector, RoundTrips) {
    // The vector starts with the kind: {0, count, codes}, {1, interval, count, codes} or {2,
    // cycles, timing flag, count, steps}. With timing flag 0 the steps alternate code and delay
    // and end on a code, so {2, 5, 0, 1, 7} has no delay.
    const std::vector<std::vector<int>> vectors = {
        {0, 1, 4},
        {0, 2, 130, 130},
        {1, 300, 2, 10, 11},
        {2, 3, 0, 2, 20, 150, 21},
        {2, 1, 1, 3, 20, 21, 22},
        {2, 5, 0, 1, 7},
        {0, 0},
    };
    for (const auto& v : vectors) {
        // Layer comes before key here, the reverse of the constructors and makeKeyDefinition.
        const auto d = keyDefinitionFromVector(1, 3, v.data(), static_cast<int>(v.size()));
        ASSERT_NE(d, nullptr) << ::testing::PrintToString(v);
        EXPECT_EQ(vectorFromKeyDefinition(d.get()), v);
    }
}

TEST(KeyConfigurationVector, BuildsTheDefinitionItDescribes) {
    const int plain[] = {0, 1, 4};
    const auto p = keyDefinitionFromVector(1, 3, plain, 3);
    // The pointer cast gives null for another class; the reference casts below throw instead,
    // which also fails the test.
    ASSERT_NE(dynamic_cast<const PlainKeyDefinition*>(p.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const PlainKeyDefinition&>(*p).codes(), std::vector{4});
    EXPECT_EQ(p->layerNumber(), 1);
    EXPECT_EQ(p->keyNumber(), 3);

    const int continuous[] = {1, 300, 2, 10, 11};
    const auto c = keyDefinitionFromVector(2, 5, continuous, 5);
    const auto& cd = dynamic_cast<const ContinuousKeyDefinition&>(*c);
    EXPECT_EQ(cd.interval(), 300);
    EXPECT_EQ(cd.codes(), (std::vector{10, 11}));

    // Timing flag 0 means steps with delays: the macro's delay flag is 1.
    const int withDelays[] = {2, 3, 0, 2, 20, 150, 21};
    const auto m1 = keyDefinitionFromVector(1, 1, withDelays, 7);
    const auto& m = dynamic_cast<const MacroKeyDefinition&>(*m1);
    EXPECT_EQ(m.cycles(), 3);
    EXPECT_EQ(m.delayFlag(), 1);
    EXPECT_EQ(m.codes(), (std::vector{20, 21}));
    // The vector has one delay for two steps; the definition keeps one per step and fills the last
    // with 0.
    EXPECT_EQ(m.delays(), (std::vector{150, 0}));

    // Timing flag 1 makes all elements after the count codes, so 21 is a code here and not a
    // delay.
    const int codesOnly[] = {2, 1, 1, 3, 20, 21, 22};
    const auto m2 = keyDefinitionFromVector(1, 1, codesOnly, 7);
    EXPECT_EQ(dynamic_cast<const MacroKeyDefinition&>(*m2).delayFlag(), 0);
    EXPECT_EQ(dynamic_cast<const MacroKeyDefinition&>(*m2).codes(), (std::vector{20, 21, 22}));
}

TEST(KeyConfigurationVector, RefusesWhatTheRecordsCannotHold) {
    // Appends the given number of codes to a header without comparing it with the count in that
    // header.
    auto vectorOf = [](std::vector<int> head, int codes) {
        head.insert(head.end(), static_cast<std::size_t>(codes), 4);
        return head;
    };
    // Steps with delays: code, delay, ..., code = 2n - 1 elements after the header.
    auto delayed = [](int n) {
        // 64 steps give 64 codes and 63 delays, 127 elements after the header.
        std::vector<int> v = {2, 1, 0, n};
        for (int j = 0; j < n; ++j) {
            v.push_back(4);
            if (j + 1 < n) v.push_back(100);
        }
        return v;
    };
    struct Case {
        const char* name;
        std::vector<int> vector;
        bool accepted;
    };
    // The limits come from the record: 64 - 6 = 58 plain codes, 64 - 8 = 56 continuous ones, and a
    // one-byte L for macros, so 255 bare codes or 4 * 64 - 3 = 253 bytes fit and 256 or 257 do
    // not.
    const Case cases[] = {
        {"58 plain codes", vectorOf({0, 58}, 58), true},
        {"59 plain codes", vectorOf({0, 59}, 59), false},
        {"56 continuous codes", vectorOf({1, 30, 56}, 56), true},
        {"57 continuous codes", vectorOf({1, 30, 57}, 57), false},
        {"255 macro codes", vectorOf({2, 1, 1, 255}, 255), true},
        {"256 macro codes", vectorOf({2, 1, 1, 256}, 256), false},
        {"64 macro steps with delays (253 bytes)", delayed(64), true},
        {"65 macro steps with delays (257 bytes)", delayed(65), false},
        {"unknown kind", {5, 1, 4}, false},
        {"unknown timing flag", {2, 1, 2, 1, 4}, false},
        {"negative count", {0, -1}, false},
        {"shorter than announced", {0, 3, 4, 5}, false},
        {"macro with delays shorter than announced", {2, 1, 0, 2, 20, 150}, false},
        {"no count", {1, 300}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        const auto d = keyDefinitionFromVector(1, 1, c.vector.data(), static_cast<int>(c.vector.size()));
        EXPECT_EQ(d != nullptr, c.accepted) << c.name;
        // Whatever is accepted must also encode, to one record at least.
        if (d) {
            EXPECT_GE(encode(*d).size(), 64u) << c.name;
        }
    }
    EXPECT_EQ(keyDefinitionFromVector(1, 1, nullptr, 3), nullptr);
}

// What the keyboard holds once it has taken a vector's records: whatever the records do not carry is
// gone, and nothing else changes.
TEST(KeyConfigurationVector, HeldIsWhatTheRecordsCarry) {
    std::vector<int> spanning = {2, 9, 1, 200}; // four records of codes
    // The codes are 0 to 199, so the mask changes none of them and the macro is held as sent.
    for (int code : steps(200, 0)) spanning.push_back(code & 0xFF);
    std::vector<int> tooMany = {0, 59};
    tooMany.insert(tooMany.end(), 59, 4);
    struct Case {
        const char* name;
        std::vector<int> sent;
        std::vector<int> held;
    };
    // An empty result means that the records cannot carry the vector; {0, 0} is a slot that is
    // held but empty. The delay 65536 + 7 would turn into 7 if it were cut to 16 bits, so the
    // empty result shows a refusal.
    const Case cases[] = {
        {"a plain code", {0, 1, 4}, {0, 1, 4}},
        {"an empty slot", {0, 0}, {0, 0}},
        {"codes keep their low 8 bits", {0, 2, 0x104, 0x1FF}, {0, 2, 0x04, 0xFF}},
        {"an emulation", {1, 300, 2, 10, 11}, {1, 300, 2, 10, 11}},
        {"an interval beyond 16 bits is not held", {1, 70000, 1, 10}, {}},
        {"an emulation without codes keeps no interval", {1, 300, 0}, {1, 0, 0}},
        {"a macro with delays", {2, 3, 0, 2, 20, 150, 21}, {2, 3, 0, 2, 20, 150, 21}},
        {"a delay beyond 16 bits is not held", {2, 3, 0, 2, 20, 65536 + 7, 21}, {}},
        {"nor a loop count beyond 8 bits", {2, 300, 0, 2, 20, 7, 21}, {}},
        {"a macro of codes", {2, 1, 1, 3, 20, 21, 22}, {2, 1, 1, 3, 20, 21, 22}},
        {"a macro spanning records", spanning, spanning},
        {"a macro without steps sends no record", {2, 4, 0, 0}, {0, 0}},
        {"elements beyond the counts are not sent", {2, 1, 0, 1, 20, 150}, {2, 1, 0, 1, 20}},
        {"what the records cannot hold", tooMany, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heldKeyVector(2, 108, c.sent.data(), static_cast<int>(c.sent.size())), c.held) << c.name;
    }
}

} // namespace
} // namespace zelvik
