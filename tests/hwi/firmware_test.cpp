/*
 * Checks the firmware download from Intel HEX text to the reports a simulated keyboard receives.
 * Helpers build valid images, and Download opens a device on the simulation, sends the text and
 * records the progress posted. The text is checked as a whole first; then each record travels in a
 * report of its own while progress rises towards 150. The tests read the outcome from both ends:
 * the result and notices on one side, the records that arrived on the other.
 */
#include "hwi/protocol/firmware_download.h"
#include "hwi/keyboard.h"
#include "hwi/simulated/simulated_keyboard.h"

#include "hwi_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zelvik {
namespace {

using test::RecordingTarget;

// One Intel HEX data record of 16 bytes at `address`, with a correct checksum.
std::string dataLine(int address) {
    // Byte count, the address with its high byte first, and record type 0 for data.
    std::vector<int> bytes = {0x10, (address >> 8) & 0xFF, address & 0xFF, 0x00};
    for (int i = 0; i < 16; ++i) bytes.push_back((address + i * 7) & 0xFF);
    int sum = 0;
    for (int b : bytes) sum += b;
    // The checksum brings the sum of all bytes to a multiple of 256. The outer mask matters when
    // the sum already is one: 0x100 - 0 must become 00, not a third digit.
    bytes.push_back((0x100 - (sum & 0xFF)) & 0xFF);
    std::string line = ":";
    // Two digits and the terminating zero that snprintf writes.
    char digits[3];
    for (int b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        line += digits;
    }
    return line;
}

// Its checksum follows the same rule: 01 + FF = 0x100.
const std::string kEndOfFile = ":00000001FF";

// `lines` records (the last one the end-of-file record), each ended by `lineEnd`.
std::string image(int lines, const std::string& lineEnd = "\r\n") {
    std::string text;
    // Stops one short of `lines`, since the end-of-file record is the last line.
    for (int i = 0; i + 1 < lines; ++i) text += dataLine(i * 16) + lineEnd;
    return text + kEndOfFile + lineEnd;
}

// The keyboard must be declared before the device, because members are initialised in that order
// and the connector takes it. The test keeps its own share of it to arrange failures and to see
// what arrived.
struct Download {
    std::shared_ptr<SimulatedKeyboard> keyboard = std::make_shared<SimulatedKeyboard>();
    Keyboard device{SimulatedKeyboard::connector(keyboard)};
    RecordingTarget progress;

    Download() { EXPECT_TRUE(device.open()); }
    bool run(const std::string& text) {
        return device.writeFirmware(text.c_str(), static_cast<int>(text.size()), &progress);
    }
};

std::vector<int> range(int first, int last, int step = 1) {
    std::vector<int> v;
    for (int i = first; i <= last; i += step) v.push_back(i);
    return v;
}

// A position is 150 times the lines done, divided by the line ends in the text, rounded down. With
// 4 line ends the first two records give 37 and 75. With 300 lines each value comes up twice but
// is posted once, and the 0 after the first line is not posted.
TEST(Firmware, ProgressRunsFrom0To150ByLines) {
    struct Case {
        const char* name;
        std::string text;
        int records;
        std::vector<int> progress;
    };
    const Case cases[] = {
        {"3 lines", image(3), 3, {50, 100, 150}},
        {"150 lines", image(150), 150, range(1, 150)},
        {"300 lines post every second line", image(300), 300, range(1, 150)},
        {"LF line ends count as line ends", image(3, "\n"), 3, {50, 100, 150}},
        {"last line without line end", dataLine(0) + "\r\n" + kEndOfFile, 2, {150}},
        // The scale divides by every line end of the text, those after the empty line included.
        {"an empty line ends the image", image(2) + "\r\n" + dataLine(0) + "\r\n", 2, {37, 75}},
    };
    for (const Case& c : cases) {
        Download d;
        EXPECT_TRUE(d.run(c.text)) << c.name;
        const SimulatedKeyboard::Firmware fw = d.keyboard->firmware();
        EXPECT_EQ(static_cast<int>(fw.records.size()), c.records) << c.name;
        EXPECT_EQ(fw.badRecords, 0) << c.name;
        EXPECT_EQ(test::positions(d.progress), c.progress) << c.name;
        for (const TransferProgress& p : d.progress.all<TransferProgress>()) {
            EXPECT_EQ(p, TransferProgress::step(p.position, 150)) << c.name << ": steps of 150";
        }
    }
}

TEST(Firmware, EachRecordTravelsInOneReport) {
    // Declared before the download so that it outlives the device whose trace refers to it.
    std::vector<std::vector<std::uint8_t>> sent;
    Download d;
    d.device.setReportTrace([&](ReportDirection, std::span<const std::uint8_t> r, bool) { sent.emplace_back(r.begin(), r.end()); });
    ASSERT_TRUE(d.run(dataLine(0x1230) + "\r\n" + kEndOfFile + "\r\n"));
    ASSERT_EQ(sent.size(), 2u);

    // The end-of-file record: 00 3A 00 00 00 01 FF and 57 zeros.
    std::vector<std::uint8_t> end(65, 0);
    // Copied in from index 1, behind the leading zero byte of the 65. 0x3A is the ASCII colon, and
    // the record's own bytes follow from index 3: count, address, type, checksum.
    const std::uint8_t head[] = {0x00, 0x3A, 0x00, 0x00, 0x00, 0x01, 0xFF};
    std::copy(std::begin(head), std::end(head), end.begin() + 1);
    EXPECT_EQ(sent[1], end);
    EXPECT_EQ(sent[0][3], 0x10);
    EXPECT_EQ(sent[0][4], 0x12);
    EXPECT_EQ(sent[0][5], 0x30);
    EXPECT_TRUE(d.keyboard->firmware().endSeen);
}

TEST(Firmware, DamagedTextIsRefusedBeforeAnythingIsSent) {
    const std::string good = dataLine(0);
    std::string badChecksum = good;
    // Changes the last digit to one it surely was not, so the checksum is wrong whatever it was.
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    std::string notHex = good;
    // Index 5 lies in the address, after the colon and the two digits of the count.
    notHex[5] = 'G';
    struct Case {
        const char* name;
        std::string text;
        FirmwareProblem problem;
        int line;
    };
    // Each text is meant to fail for one reason. The count mismatch has a correct checksum, 02 +
    // 01 + FD = 0x100, and so has the oversized record: 2 leading bytes, 4 of header, 58 of data
    // and 1 of checksum make 65, one more than the 64 a payload holds. Lines are counted from 1.
    const Case cases[] = {
        {"corrupted checksum in the last line", good + "\r\n" + badChecksum + "\r\n", FirmwareProblem::BadChecksum, 2},
        {"second line without colon", good + "\r\n" + "X" + good.substr(1) + "\r\n", FirmwareProblem::NoColon, 2},
        {"odd number of digits", good + "0\r\n", FirmwareProblem::OddDigits, 1},
        {"no hexadecimal digit", notHex + "\r\n", FirmwareProblem::NotHex, 1},
        {"count does not match", ":0200000001FD\r\n", FirmwareProblem::CountMismatch, 1},
        {"too short for a record", ":00FF\r\n", FirmwareProblem::CountMismatch, 1},
        {"line of 1000 characters", ":" + std::string(999, '0') + "\r\n", FirmwareProblem::LineTooLong, 1},
        {"record longer than a report holds", [] {
             std::string line = ":3A000000" + std::string(58 * 2, '0'); // 58 data bytes
             return line + "C6\r\n";                                       // 0x3A + 0xC6 = 0x100
         }(), FirmwareProblem::RecordTooLong, 1},
        {"empty text", "", FirmwareProblem::Empty, 1},
        {"text starting with a line end", "\r\n" + good + "\r\n", FirmwareProblem::NoColon, 1},
    };
    for (const Case& c : cases) {
        const FirmwareCheck check = checkFirmwareText(c.text.c_str(), c.text.size());
        EXPECT_EQ(check.problem, c.problem) << c.name;
        EXPECT_EQ(check.line, c.line) << c.name;

        Download d;
        EXPECT_FALSE(d.run(c.text)) << c.name;
        // Holds even where the first line is good and only the second is damaged, so no part of a
        // refused image reaches the keyboard.
        EXPECT_EQ(d.keyboard->reportsReceived(), 0) << c.name;
        EXPECT_TRUE(d.progress.posted().empty()) << c.name;
    }
}

TEST(Firmware, TextEndsAtItsZeroByteOrItsLength) {
    const std::string text = image(3);
    Download d;
    // The length stops the text after the first line and its line end.
    const std::size_t firstLine = dataLine(0).size() + 2;
    // A text cut after a complete line is accepted without an end-of-file record, and a null
    // progress target is allowed.
    EXPECT_TRUE(d.device.writeFirmware(text.c_str(), static_cast<int>(firstLine), nullptr));
    EXPECT_EQ(d.keyboard->firmware().records.size(), 1u);
    EXPECT_FALSE(d.device.writeFirmware(text.c_str(), 0, nullptr));
    EXPECT_FALSE(d.device.writeFirmware(nullptr, 10, nullptr));
}

TEST(Firmware, FailedWriteEndsTheDownload) {
    Download d;
    // Writes are counted from 1: the first record arrives and posts 150 / 3 = 50, the second fails
    // and posts nothing.
    d.keyboard->failWrite(2);
    EXPECT_FALSE(d.run(image(3)));
    EXPECT_EQ(d.keyboard->firmware().records.size(), 1u);
    EXPECT_EQ(test::positions(d.progress), (std::vector<int>{50}));
}

} // namespace
} // namespace zelvik
