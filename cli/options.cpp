#include "cli/options.h"

namespace zelvik::cli {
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
