// The command line both programs share, and the device set-up it asks for.
//
//   --simulate[=STATE_FILE]  the simulated keyboard instead of the real one; with STATE_FILE it
//                            keeps its memory there between runs
//   --lang LANGUAGE          zh-CN or en-US (also zh, en, any case; --lang=LANGUAGE too)
//   --help, -h, --version
// and, where the program offers them (zelvikctl):
//   --simulate-fault=FAULT    make the simulated keyboard fail: write:N, read:N, late:N, silent, absent
//   --trace                  print every report to standard error
//   COMMAND [ARGS]           a command and its file arguments after the options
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

// How the simulated keyboard is told to fail, for scripts that test their error paths.
struct FaultPlan {
    enum class Kind { None, FailWrite, FailRead, Late, Silent, Absent } kind = Kind::None;
    int index = 0; // the n-th report (from 1) for FailWrite and FailRead, the n-th request for Late
};

// "write:N", "read:N", "late:N", "silent" or "absent"; nothing when the text is none of these.
std::optional<FaultPlan> parseFaultPlan(const std::string& text);

// A command a program takes after its options, and how many arguments it needs.
struct ProgramCommand {
    std::string_view name;
    std::size_t arguments = 0;
};

// What one program accepts beyond the options both take.
struct ProgramSyntax {
    bool faultsAndTrace = false;              // --simulate-fault=FAULT and --trace
    std::span<const ProgramCommand> commands; // none: the program takes no command
};

struct ProgramOptions {
    bool simulate = false;
    std::string stateFile; // with simulate: where the simulated keyboard keeps its memory; may be empty
    FaultPlan fault;
    bool trace = false;
    std::string language; // "zh-CN" or "en-US"
    bool help = false;    // --help or -h: nothing else was read
    bool version = false; // --version: nothing else was read
    std::string command;
    std::vector<std::string> arguments;
};

// Parses the arguments (without the program name). `defaultLanguage` ("zh-CN" or "en-US") is the
// language when --lang is not given. On bad usage returns nothing and sets `error` to the reason.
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
};

// Sets the device up as the options ask: with --simulate, a simulated keyboard at the given pace,
// its memory in the state file when one is named and the fault injected; with --trace, the report
// trace on standard error. Returns false when the named state file exists but is not a simulated
// keyboard's: the simulated keyboard is then in use without a state file.
bool setUpDevice(Keyboard& device, const ProgramOptions& options, const SimulatedPace& pace = {});

} // namespace zelvik
