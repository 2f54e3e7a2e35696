// The command line both programs share, and the device set-up it asks for.
//
//   --simulate[=STATE_FILE]  the simulated keyboard instead of the real one; with STATE_FILE it
//                            keeps its memory there between runs
//   --lang LANGUAGE          zh-CN or en-US (also zh, en, any case; --lang=LANGUAGE too)
//   --help, -h, --version
// and, where the program offers them:
//   --simulate-fault=FAULT   make the simulated keyboard fail or store wrongly: write:N, read:N,
//                            late:N, corrupt:N, corrupt-light, silent, absent, wipe-on-flash,
//                            no-return; or slow: slow:N (both programs)
//   --trace                  print every report to standard error (zelvikctl)
//   --wait SECONDS           wait up to SECONDS while another program holds the keyboard (zelvikctl)
//   --no-verify              write without reading back (zelvikctl's writing commands)
//   --restore                write the backup back when the layout changed (zelvikctl flash)
//   --layer 1|2, --dark, --scale N, --paper a4|letter, --keyboard, --labels LAYOUT
//                            how to draw, after a drawing command (zelvikctl draw)
//   COMMAND [ARGS]           a command and its file arguments after the options (zelvikctl)
//   [FILE]                   a file to open, after the options (the configurator)
//
// A missing or empty option value, an unknown option or command and a wrong number of arguments
// are usage errors, each with a message that says which.
#pragma once

#include "hwi/keyboard.h"
#include "hwi/simulated/simulated_keyboard.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvik {

// How the simulated keyboard is told to fail, for scripts that test their error paths, or to store
// wrongly while answering as if all went well, for trying the verification of writes.
struct FaultPlan {
    enum class Kind {
        None, FailWrite, FailRead, Late, Silent, Absent, CorruptKeyRecord, CorruptLight, WipeOnFlash, NoReturn, Slow
    } kind = Kind::None;
    // The n-th report (from 1) for FailWrite and FailRead, the n-th request for Late, the n-th key
    // record of a key table for CorruptKeyRecord, the milliseconds every report takes for Slow.
    int index = 0;
};

// The faults parseFaultPlan takes, as usage errors name them.
inline constexpr std::string_view kFaultNames =
    "write:N, read:N, late:N, corrupt:N, corrupt-light, silent, absent, wipe-on-flash, no-return or slow:N";

// "write:N", "read:N", "late:N", "corrupt:N", "corrupt-light", "silent", "absent", "wipe-on-flash" (a
// firmware download empties the key table and the colours), "no-return" (the keyboard does not
// come back after a firmware download) or "slow:N" (every report takes N ms, so that a job lasts long
// enough to be raced); nothing when the text is none of these.
std::optional<FaultPlan> parseFaultPlan(const std::string& text);

// A command a program takes after its options, and how many arguments it needs.
struct ProgramCommand {
    std::string_view name;
    std::size_t arguments = 0;
    bool verifies = false; // it writes to the keyboard and reads back what it wrote: --no-verify applies
    bool restores = false; // it keeps a backup and can write it back: --restore applies
    // It draws the layout: the drawing options may follow it, among its arguments (until "--"), and
    // --keyboard takes the place of its first argument.
    bool draws = false;
    std::size_t optionalArguments = 0; // how many more it may take after those it needs
};

// How a drawing command draws.
struct DrawOptions {
    int layer = 0;         // --layer 1 or 2: that layer alone; 0: both
    bool dark = false;     // --dark
    int scale = 1;         // --scale N: pixels per unit of a PNG, 1 to 8
    bool letter = false;   // --paper letter: a PDF on Letter paper instead of A4
    bool keyboard = false; // --keyboard: what the keyboard holds instead of a file
    std::string labels = {}; // --labels LAYOUT: the keyboard layout the keys are labelled as; empty: the session's
};

// What one program accepts beyond the options both take. --no-verify is accepted where a command
// verifies, and only before such a command.
struct ProgramSyntax {
    bool faults = false;                      // --simulate-fault=FAULT
    bool trace = false;                       // --trace
    bool wait = false;                        // --wait SECONDS
    std::span<const ProgramCommand> commands = {}; // none: the program takes no command
    // Without commands: how many file arguments may follow the options (into `arguments`).
    std::size_t files = 0;
};

struct ProgramOptions {
    bool simulate = false;
    std::string stateFile; // with simulate: where the simulated keyboard keeps its memory; may be empty
    FaultPlan fault;
    bool trace = false;
    int waitSeconds = 0; // --wait: how long to wait while another program holds the keyboard
    bool verify = true; // false after --no-verify
    bool restore = false; // --restore
    std::string language; // "zh-CN" or "en-US"; empty when --lang was not given and there is no default
    bool help = false;    // --help or -h: nothing else was read
    bool version = false; // --version: nothing else was read
    std::string command;
    std::vector<std::string> arguments; // the command's arguments, or the files
    DrawOptions draw;                   // after a drawing command
};

// The longest --wait: a day.
inline constexpr int kMaxWaitSeconds = 86400;

// Parses the arguments (without the program name). `defaultLanguage` ("zh-CN", "en-US", or empty
// to tell that --lang was not given) is the language when --lang is not given. On bad usage
// returns nothing and sets `error` to the reason.
std::optional<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args,
                                                  const ProgramSyntax& syntax,
                                                  std::string_view defaultLanguage, std::string& error);

// The language the environment asks for: Chinese when LC_ALL, LC_MESSAGES or LANG (the first one
// set) starts with "zh", else English.
std::string languageFromEnvironment();

// How fast the simulated keyboard answers. The configurator paces it as a real keyboard (so that
// the progress bars can be watched); zelvikctl lets it answer at once.
struct SimulatedPace {
    std::chrono::microseconds reportLatency{0};
    int storePauseMs = 0;
    int restartMs = 0; // how long it is away after a firmware download
};

// Sets the device up as the options ask: with --simulate, a simulated keyboard at the given pace,
// its memory in the state file when one is named and the fault injected; with --trace, the report
// trace on standard error. Returns false when the named state file exists but is not a simulated
// keyboard's: the simulated keyboard is then in use without a state file.
bool setUpDevice(Keyboard& device, const ProgramOptions& options, const SimulatedPace& pace = {});

// How long to wait for the keyboard to come back after a firmware download: `keyboardLimit` for the
// keyboard; for the simulated keyboard, which is back after its restart time or never, that time and
// two seconds to spare, so that its no-return fault is told soon.
std::chrono::milliseconds returnTimeLimit(const ProgramOptions& options, const SimulatedPace& pace,
                                          std::chrono::milliseconds keyboardLimit);

} // namespace zelvik
