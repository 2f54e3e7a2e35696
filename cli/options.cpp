#include "cli/options.h"

namespace zelvik::cli {
namespace {

// The commands, the number of file arguments each takes, whether it reads back what it writes,
// whether it can write a backup back, whether it draws, and how many more files it may take
// (export's output).
constexpr ProgramCommand kCommands[] = {
    {"detect", 0}, {"version", 0}, {"write-keys", 1, true}, {"read", 1},
    {"backlight", 1, true}, {"flash", 1, false, true}, {"show", 1}, {"verify", 1},
    {"draw", 2, false, false, true}, {"export", 1, false, false, false, 1}, {"import", 2},
    {"diff", 1, false, false, false, 1}, {"layouts", 0},
};

} // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultLanguage,
                                    std::string& error) {
    const ProgramSyntax syntax{.faults = true, .trace = true, .wait = true, .commands = kCommands};
    return parseProgramOptions(args, syntax, defaultLanguage, error);
}

} // namespace zelvik::cli
