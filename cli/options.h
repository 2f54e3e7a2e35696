// Command line of zelvikctl: its commands over the options both programs share
// (jobs/program_options.h). The usage text is texts::kZelvikctlUsage (model/texts.h).
#pragma once

#include "jobs/program_options.h"

#include <optional>
#include <string>
#include <vector>

namespace zelvik::cli {

using Options = ProgramOptions;

// Parses argv (without the program name). On bad usage returns nothing and sets `error`.
// `defaultLanguage` is used when --lang is not given.
std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultLanguage,
                                    std::string& error);

} // namespace zelvik::cli
