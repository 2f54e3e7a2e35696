// Command line of zelvikctl.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelvik::cli {

// How the simulated keyboard is told to fail, for scripts that test their error paths.
struct FaultSpec {
    enum class Kind { None, FailWrite, FailRead, Late, Silent, Absent } kind = Kind::None;
    int index = 0; // the n-th report (from 1) for FailWrite and FailRead, the n-th request for Late
};

struct Options {
    bool simulate = false;
    std::string stateFile; // with simulate: where the simulated keyboard keeps its contents
    FaultSpec fault;
    bool trace = false;
    std::string language; // "zh-CN" or "en-US"
    std::string command;
    std::vector<std::string> arguments;
};

// Parses argv (without the program name). On bad usage returns nothing and sets `error`.
// `defaultLanguage` is used when --lang is not given.
std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultLanguage,
                                    std::string& error);

// "write:N", "read:N", "late:N", "silent" or "absent"; nothing when the text is none of these.
std::optional<FaultSpec> parseFaultSpec(const std::string& text);

// The language the environment asks for: Chinese when LC_ALL, LC_MESSAGES or LANG starts with "zh".
std::string languageFromEnvironment();

extern const char* const kUsage;

} // namespace zelvik::cli
