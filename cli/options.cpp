#include "cli/options.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace zelvik::cli {

const char* const kUsage =
    "usage: zelvikctl [--simulate[=STATE_FILE]] [--simulate-fault=SPEC] [--trace] [--lang en-US|zh-CN]\n"
    "                 COMMAND [ARGS]\n"
    "\n"
    "commands:\n"
    "  detect                exit 0 when the keyboard is connected, 1 when not\n"
    "  version               print the keyboard's version text\n"
    "  write-keys FILE.pro   write every key assignment of FILE to the keyboard\n"
    "  read FILE.pro         read keys and backlight from the keyboard into a new settings file\n"
    "  backlight FILE.pro    write FILE's three area colours to the keyboard\n"
    "  flash FIRMWARE.hex    download a firmware image\n"
    "  show FILE.pro         list every assigned key of both layers, then the area colours\n"
    "\n"
    "options:\n"
    "  --simulate[=FILE]     use the simulated keyboard; with FILE it keeps its contents there\n"
    "  --simulate-fault=SPEC make the simulated keyboard fail: write:N (the N-th report sent fails),\n"
    "                        read:N (the N-th read fails), late:N (the answer to the N-th request comes\n"
    "                        after the read has timed out), silent (never answers), absent (no keyboard)\n"
    "  --trace               print every report to standard error (\"> \" sent, \"< \" received)\n"
    "  --lang LANG           language of the messages: en-US or zh-CN\n"
    "\n"
    "exit status: 0 success; 1 keyboard missing or transfer failed; 2 bad usage, unreadable/unwritable file,\n"
    "             or keys the keyboard cannot hold (nothing is sent; show marks them with \"!\")\n";

namespace {

// Number of file arguments each command takes.
const std::map<std::string, size_t>& commandArity() {
    static const std::map<std::string, size_t> arity{
        {"detect", 0}, {"version", 0}, {"write-keys", 1}, {"read", 1},
        {"backlight", 1}, {"flash", 1}, {"show", 1},
    };
    return arity;
}

bool isLanguage(const std::string& s) { return s == "en-US" || s == "zh-CN"; }

} // namespace

std::optional<FaultSpec> parseFaultSpec(const std::string& text) {
    if (text == "silent") return FaultSpec{FaultSpec::Kind::Silent, 0};
    if (text == "absent") return FaultSpec{FaultSpec::Kind::Absent, 0};
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string what = text.substr(0, colon);
    const std::string number = text.substr(colon + 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || end != number.data() + number.size() || n < 1) return std::nullopt;
    if (what == "write") return FaultSpec{FaultSpec::Kind::FailWrite, n};
    if (what == "read") return FaultSpec{FaultSpec::Kind::FailRead, n};
    if (what == "late") return FaultSpec{FaultSpec::Kind::Late, n};
    return std::nullopt;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultLanguage,
                                    std::string& error) {
    Options options;
    options.language = defaultLanguage;
    bool languageGiven = false;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) break;
        if (a == "--simulate") {
            options.simulate = true;
        } else if (a.rfind("--simulate=", 0) == 0) {
            options.simulate = true;
            options.stateFile = a.substr(11);
            if (options.stateFile.empty()) {
                error = "--simulate= needs a state file name";
                return std::nullopt;
            }
        } else if (a.rfind("--simulate-fault=", 0) == 0) {
            const std::optional<FaultSpec> fault = parseFaultSpec(a.substr(17));
            if (!fault) {
                error = "bad fault '" + a.substr(17) + "': use write:N, read:N, late:N, silent or absent";
                return std::nullopt;
            }
            options.fault = *fault;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            std::string value;
            if (a == "--lang") {
                if (i + 1 >= args.size()) {
                    error = "--lang needs en-US or zh-CN";
                    return std::nullopt;
                }
                value = args[++i];
            } else {
                value = a.substr(7);
            }
            if (!isLanguage(value)) {
                error = "unknown language '" + value + "': use en-US or zh-CN";
                return std::nullopt;
            }
            options.language = value;
            languageGiven = true;
        } else if (a == "--help") {
            options.command = "help";
            return options;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (options.fault.kind != FaultSpec::Kind::None && !options.simulate) {
        error = "--simulate-fault needs --simulate";
        return std::nullopt;
    }
    if (!languageGiven && !isLanguage(options.language)) options.language = "en-US";
    if (i >= args.size()) {
        error = "no command given";
        return std::nullopt;
    }
    options.command = args[i++];
    const auto it = commandArity().find(options.command);
    if (it == commandArity().end()) {
        error = "unknown command '" + options.command + "'";
        return std::nullopt;
    }
    options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (options.arguments.size() != it->second) {
        error = "'" + options.command + "' takes " + (it->second == 0 ? std::string("no file") : "one file");
        return std::nullopt;
    }
    return options;
}

std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string(value).rfind("zh", 0) == 0 ? "zh-CN" : "en-US";
    }
    return "en-US";
}

} // namespace zelvik::cli
