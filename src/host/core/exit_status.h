// himando's exit statuses, and the rule that gives a run's.
#pragma once

#include "host/core/run_program.h"

namespace host::exit_status {

constexpr int ok = 0;
// A wrong command line, no display and no terminal, a script or a file that
// cannot be read or written: found before (or instead of) a run.
constexpr int usage = 2;
// The display went away during the run.
constexpr int display_lost = 3;

// Ended by signal sig (SIGINT, SIGTERM...), as a shell reports it.
constexpr int of_signal(int sig) { return 128 + sig; }

// The program's own status when it ended by itself (returned or called
// exit); the host's when it stopped the program (0 for a closed window,
// of_signal for a signal, 0 when a script's keys ran out).
constexpr int of_run(const ProgramEnd& end) { return end.status; }

}  // namespace host::exit_status
