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

ParseResult parse_options(int argc, char** argv);

std::string usage_text();

}  // namespace app
