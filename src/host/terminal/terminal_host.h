// The terminal host: the machine in a terminal, through ncursesw.
#pragma once

#include "host/options.h"

namespace host::terminal {

int run_terminal(const Options& options);

}  // namespace host::terminal
