#include "cli/options.h"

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
    "                        read:N (the N-th read fails), silent (never answers), absent (no keyboard)\n"
    "  --trace               print every report to standard error (\"> \" sent, \"< \" received)\n"
    "  --lang LANG           language of the messages: en-US or zh-CN\n"
    "  --help, -h            print this text\n"
    "  --version             print the version\n"
    "\n"
    "exit status: 0 success; 1 keyboard missing or transfer failed; 2 bad usage or unreadable/unwritable file\n";

namespace {

// The commands and the number of file arguments each takes.
constexpr ProgramCommand kCommands[] = {
    {"detect", 0}, {"version", 0}, {"write-keys", 1}, {"read", 1}, {"backlight", 1}, {"flash", 1}, {"show", 1},
};

} // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultLanguage,
                                    std::string& error) {
    return parseProgramOptions(args, ProgramSyntax{true, kCommands}, defaultLanguage, error);
}

} // namespace zelvik::cli
