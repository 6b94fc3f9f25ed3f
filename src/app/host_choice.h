// Which host shows the machine: the one the command line names, or without
// one a window when a display answers, else the terminal when there is one.
#pragma once

#include "host/core/options.h"

namespace app {

// Runs the program in the host the options ask for, or the one chosen; the
// run's exit status.
int run_in_host(const host::Options& options);

}  // namespace app
