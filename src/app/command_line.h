// The command line: parsed into the run's options, and the help text.
#pragma once

#include <string>

#include "host/core/options.h"

namespace app {

struct ParseResult {
    enum class Action { run, help, version, error } action = Action::run;
    host::Options options;
    std::string error;  // for Action::error
};

// The command line over base (the defaults, or the settings file's).
ParseResult parse_options(int argc, char** argv, const host::Options& base = {});

std::string usage_text();

}  // namespace app
