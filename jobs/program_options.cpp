/*
 * Turns the argument list into a ProgramOptions value and applies that value to a Keyboard.
 * parseProgramOptions walks the arguments with one index, which optionValue moves past a value
 * given as a separate argument. Where the program has commands, the walk stops at the first word
 * that is no option; the rest goes to parseDrawOptions or is taken over unchanged. Checks that
 * depend on several options come after the walk, so the options before the command may stand in
 * any order. setUpDevice and returnTimeLimit read the finished options, and both need the same
 * SimulatedPace for the waiting time to fit the simulated restart.
 */
#include "jobs/program_options.h"

#include "model/key_layout.h"
#include "model/language.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zelvik {
namespace {

// substr shortens its count to what the text has, so a text shorter than the prefix compares
// unequal instead of being read past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Reads the value of an option that needs one, given as "--name=VALUE" or "--name VALUE". False
// when `arg` is not this option. An absent or empty value sets `error`.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                 std::string_view needs, std::string& value, std::string& error) {
    // The reference stays on the option itself when `i` moves on to its value below.
    const std::string& arg = args[i];
    if (arg == name) {
        // The next argument is taken whatever it looks like: "--lang --trace" gives the value
        // "--trace". When the option comes last, `value` stays empty and the error below is set.
        if (i + 1 < args.size()) value = args[++i];
    } else if (startsWith(arg, name) && arg.size() > name.size() && arg[name.size()] == '=') {
        // With "--scale=3" the name has 7 characters, so the value starts at index 8. The test for
        // '=' above keeps a longer name such as "--scales" from matching.
        value = arg.substr(name.size() + 1);
    } else {
        return false;
    }
    // Callers pass an empty `value` and an empty `error`, as neither is reset here. True means
    // only that the option was recognised, so they must look at `error` before using the value.
    if (value.empty()) error = std::string(name) + " needs " + std::string(needs);
    return true;
}

// The line is built in full before the lock is taken and goes out in one fwrite, so lines traced
// from several threads do not mix and the lock is held only for the write.
void printTrace(ReportDirection direction, std::span<const std::uint8_t> report, bool ok) {
    if (!ok || report.empty()) return; // a report that did not go or did not come
    static std::mutex mutex;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    // Two characters of direction mark, two digits for each byte and the line end.
    line.reserve(2 + report.size() * 2 + 1);
    line += direction == ReportDirection::Sent ? "> " : "< ";
    for (std::uint8_t b : report) {
        // The high half goes first: 0x1f becomes "1f".
        line += kHex[b >> 4];
        line += kHex[b & 15];
    }
    line += '\n';
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// A number from 1 to `largest` for an option; false with the error when the value is anything else.
bool optionNumber(std::string_view name, const std::string& value, int largest, int& number, std::string& error) {
    int n = 0;
    // from_chars stops at the first character that is no digit, so `end` must be the end of the
    // text: "3x" would otherwise pass as 3. It also refuses a leading space or '+', and reports a
    // number too large for int through `ec`.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > largest) {
        error = "bad " + std::string(name) + " '" + value + "': use 1 to " + std::to_string(largest);
        return false;
    }
    // Written only on success, so a refused value leaves the caller's default alone.
    number = n;
    return true;
}

// The drawing options and the arguments after a drawing command, from args[i] on; "--" ends the
// options. False with the error for an unknown option or a bad value.
bool parseDrawOptions(const std::vector<std::string>& args, std::size_t i, ProgramOptions& options, std::string& error) {
    // `i` is a copy here, and the caller does not need its final position because this loop runs
    // to the last argument.
    DrawOptions& draw = options.draw;
    bool optionsEnd = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        // Only "--" starts an option here, so "-x" is an argument after a drawing command, while
        // before the command it is an unknown option. After a bare "--", even "--dark" is an
        // argument.
        if (optionsEnd || !startsWith(a, "--")) {
            options.arguments.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "--dark") {
            draw.dark = true;
        } else if (a == "--keyboard") {
            draw.keyboard = true;
        } else if (optionValue(args, i, "--layer", "1 or 2", value, error)) {
            // The error of a missing value is tested first, so that optionNumber does not replace
            // it with its own message. "--layer 0" is refused: both layers are drawn by leaving
            // the option out.
            if (!error.empty() || !optionNumber("--layer", value, kLayerCount, draw.layer, error)) return false;
        } else if (optionValue(args, i, "--scale", "a number from 1 to 8", value, error)) {
            if (!error.empty() || !optionNumber("--scale", value, 8, draw.scale, error)) return false;
        } else if (optionValue(args, i, "--labels", "a keyboard layout such as de or us(dvorak)", value, error)) {
            if (!error.empty()) return false;
            draw.labels = value;
        } else if (optionValue(args, i, "--paper", "a4 or letter", value, error)) {
            if (!error.empty()) return false;
            std::string paper;
            // tolower is undefined for negative values other than EOF, which a plain char can hold
            // for non-ASCII bytes, hence the cast.
            for (char c : value) paper += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (paper != "a4" && paper != "letter") {
                error = "bad --paper '" + value + "': use a4 or letter";
                return false;
            }
            draw.letter = paper == "letter";
        } else {
            // The shared options are not known here either: "--lang" after a drawing command ends
            // in this error.
            error = "unknown option '" + a + "' for '" + options.command + "'";
            return false;
        }
    }
    return true;
}

} // namespace

// The faults without a number are matched whole, so "silent:3" gets past them and is refused at
// the end. The others are split at the first colon: "write:3" gives FailWrite with index 3.
std::optional<FaultPlan> parseFaultPlan(const std::string& text) {
    if (text == "silent") return FaultPlan{FaultPlan::Kind::Silent, 0};
    if (text == "absent") return FaultPlan{FaultPlan::Kind::Absent, 0};
    if (text == "corrupt-light") return FaultPlan{FaultPlan::Kind::CorruptLight, 0};
    if (text == "wipe-on-flash") return FaultPlan{FaultPlan::Kind::WipeOnFlash, 0};
    if (text == "no-return") return FaultPlan{FaultPlan::Kind::NoReturn, 0};
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string what = text.substr(0, colon);
    const std::string number = text.substr(colon + 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // Refuses "write:" (no digits), "write:2x" (text left over) and "write:0", as the index counts
    // from 1.
    if (ec != std::errc() || end != number.data() + number.size() || n < 1) return std::nullopt;
    if (what == "write") return FaultPlan{FaultPlan::Kind::FailWrite, n};
    if (what == "read") return FaultPlan{FaultPlan::Kind::FailRead, n};
    if (what == "late") return FaultPlan{FaultPlan::Kind::Late, n};
    if (what == "corrupt") return FaultPlan{FaultPlan::Kind::CorruptKeyRecord, n};
    if (what == "slow") return FaultPlan{FaultPlan::Kind::Slow, n};
    return std::nullopt;
}

std::optional<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args,
                                                  const ProgramSyntax& syntax,
                                                  std::string_view defaultLanguage, std::string& error) {
    ProgramOptions options;
    options.language = std::string(defaultLanguage);
    error.clear();
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        // Returning at once skips the checks after the loop, so --help works without a command. A
        // bad option before it is still reported first.
        if (a == "--help" || a == "-h") {
            options.help = true;
            return options;
        } else if (a == "--version") {
            options.version = true;
            return options;
        } else if (a == "--simulate") {
            // The plain form never takes the next argument as its state file; only the form with
            // '=' names one.
            options.simulate = true;
        } else if (startsWith(a, "--simulate=")) {
            options.simulate = true;
            // 11 is the length of "--simulate=".
            options.stateFile = a.substr(11);
            if (options.stateFile.empty()) {
                error = "--simulate= needs a state file name";
                return std::nullopt;
            }
        } else if (syntax.faults && optionValue(args, i, "--simulate-fault", kFaultNames, value, error)) {
            // An option the program does not offer fails the syntax test before optionValue is
            // called, so it falls through to the unknown option error and its value is not
            // consumed.
            if (!error.empty()) return std::nullopt;
            const std::optional<FaultPlan> fault = parseFaultPlan(value);
            if (!fault) {
                error = "bad fault '" + value + "': use " + std::string(kFaultNames);
                return std::nullopt;
            }
            options.fault = *fault;
        } else if (syntax.trace && a == "--trace") {
            options.trace = true;
        } else if (syntax.wait && optionValue(args, i, "--wait", "a number of seconds", value, error)) {
            if (!error.empty()) return std::nullopt;
            int seconds = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // Unlike optionNumber, this accepts 0, which is also the default. The -1 set above is
            // outside the range as well.
            if (ec != std::errc() || end != value.data() + value.size() || seconds < 0 || seconds > kMaxWaitSeconds) {
                error = "bad --wait '" + value + "': use 0 to " + std::to_string(kMaxWaitSeconds) + " seconds";
                return std::nullopt;
            }
            options.waitSeconds = seconds;
        } else if (a == "--no-verify" &&
                   std::any_of(syntax.commands.begin(), syntax.commands.end(), [](const ProgramCommand& c) { return c.verifies; })) {
            // Accepted here as soon as one command verifies; whether the chosen command does is
            // checked once it is known.
            options.verify = false;
        } else if (a == "--restore" &&
                   std::any_of(syntax.commands.begin(), syntax.commands.end(), [](const ProgramCommand& c) { return c.restores; })) {
            options.restore = true;
        } else if (optionValue(args, i, "--lang", "en-US or zh-CN", value, error)) {
            if (!error.empty()) return std::nullopt;
            options.language = normaliseLanguage(value);
            if (options.language.empty()) {
                error = "unknown language '" + value + "': use en-US or zh-CN";
                return std::nullopt;
            }
        } else if (startsWith(a, "-")) {
            // A lone "-" and a bare "--" end here too, since both start with a dash.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        } else if (syntax.commands.empty()) {
            // With `files` at 1, the first name is kept and the second is too many. With 0, a
            // stray word is reported as an unknown option.
            if (options.arguments.size() >= syntax.files) {
                error = syntax.files == 0 ? "unknown option '" + a + "'" : "too many files: '" + a + "'";
                return std::nullopt;
            }
            options.arguments.push_back(a);
        } else {
            break; // the command
        }
    }
    // Checked after the loop so that --simulate may also follow --simulate-fault.
    if (options.fault.kind != FaultPlan::Kind::None && !options.simulate) {
        error = "--simulate-fault needs --simulate";
        return std::nullopt;
    }
    if (syntax.commands.empty()) return options;

    if (i >= args.size()) {
        error = "no command given";
        return std::nullopt;
    }
    // Moves `i` to the first argument after the command, where both branches below start.
    options.command = args[i++];
    const ProgramCommand* command = nullptr;
    for (const ProgramCommand& c : syntax.commands) {
        if (c.name == options.command) command = &c;
    }
    if (command == nullptr) {
        error = "unknown command '" + options.command + "'";
        return std::nullopt;
    }
    // `verify` is true unless --no-verify was given, so this stops only an explicit request.
    if (!options.verify && !command->verifies) {
        error = "--no-verify does not apply to '" + options.command + "'";
        return std::nullopt;
    }
    if (options.restore && !command->restores) {
        error = "--restore does not apply to '" + options.command + "'";
        return std::nullopt;
    }
    if (command->draws) {
        if (!parseDrawOptions(args, i, options, error)) return std::nullopt;
    } else {
        // Nothing is interpreted after a command that does not draw: "--lang zh" there counts as
        // two arguments, so options must come before the command.
        options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    }
    // --keyboard stands for a draw's first file.
    const std::size_t needed = command->arguments - (options.draw.keyboard && command->arguments > 0 ? 1 : 0);
    // A drawing command with two required and one optional argument, given --keyboard, has needed
    // = 1 and most = 2, and the message says "one or two files". The test for more than 0 above
    // keeps the unsigned subtraction from wrapping.
    const std::size_t most = needed + command->optionalArguments;
    if (options.arguments.size() < needed || options.arguments.size() > most) {
        const auto number = [](std::size_t n) {
            return n == 0 ? std::string("no") : n == 1 ? std::string("one") : n == 2 ? std::string("two") : std::to_string(n);
        };
        error = "'" + options.command + (options.draw.keyboard ? " --keyboard" : "") + "' takes " +
                (most == needed ? std::string() : number(needed) + " or ") + number(most) + (most == 1 ? " file" : " files");
        return std::nullopt;
    }
    return options;
}

std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as not set. The first one with content decides alone: LC_ALL=C
        // gives English even when LANG starts with "zh".
        if (value == nullptr || *value == '\0') continue;
        return std::string(startsWith(value, "zh") ? kLanguageChinese : kLanguageEnglish);
    }
    return std::string(kLanguageEnglish);
}

bool setUpDevice(Keyboard& device, const ProgramOptions& options, const SimulatedPace& pace) {
    bool stateFileTaken = true;
    if (options.simulate) {
        auto keyboard = std::make_shared<SimulatedKeyboard>();
        keyboard->setReportLatency(pace.reportLatency);
        keyboard->setStorePauseMs(pace.storePauseMs);
        keyboard->setRestartMs(pace.restartMs);
        // A refused state file does not end the set-up: the fault and the connector still follow,
        // and the caller learns of it from the return value.
        if (!options.stateFile.empty()) stateFileTaken = keyboard->attachStateFile(options.stateFile);
        switch (options.fault.kind) {
        case FaultPlan::Kind::FailWrite: keyboard->failWrite(options.fault.index); break;
        case FaultPlan::Kind::FailRead: keyboard->failRead(options.fault.index); break;
        case FaultPlan::Kind::Late: keyboard->answerLate(options.fault.index); break;
        case FaultPlan::Kind::Silent: keyboard->setSilent(true); break;
        case FaultPlan::Kind::Absent: keyboard->unplug(); break;
        case FaultPlan::Kind::CorruptKeyRecord: keyboard->corruptKeyRecord(options.fault.index); break;
        case FaultPlan::Kind::CorruptLight: keyboard->corruptLightRecord(true); break;
        case FaultPlan::Kind::WipeOnFlash: keyboard->wipeOnFlash(true); break;
        case FaultPlan::Kind::NoReturn: keyboard->noReturnAfterFlash(true); break;
        // Replaces the latency taken from `pace` above, so this switch must come after the pace is
        // set.
        case FaultPlan::Kind::Slow: keyboard->setReportLatency(std::chrono::milliseconds(options.fault.index)); break;
        case FaultPlan::Kind::None: break;
        }
        device.useConnector(SimulatedKeyboard::connector(keyboard));
    }
    // Outside the --simulate branch, so the trace is set for the real keyboard too.
    if (options.trace) device.setReportTrace(printTrace);
    return stateFileTaken;
}

std::chrono::milliseconds returnTimeLimit(const ProgramOptions& options, const SimulatedPace& pace,
                                          std::chrono::milliseconds keyboardLimit) {
    if (!options.simulate) return keyboardLimit;
    // A restart time of 1500 ms gives a limit of 3500 ms; `keyboardLimit` plays no part here.
    return std::chrono::milliseconds(pace.restartMs) + std::chrono::seconds(2);
}

} // namespace zelvik
