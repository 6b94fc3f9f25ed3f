// What can go wrong while himando runs, in one shape: a line for the user and
// the exit status it ends the run with, when it does. Thrown where it is
// found, caught where it is answered: the entry reports it and ends the run;
// a host that can go on without (no screenshot saved, no GPU) reports it and
// goes on. Either way report() says it, in one line.
#pragma once

#include <string>

#include "host/core/exit_status.h"

namespace host {

struct Failure {
    std::string message;  // without "himando: "
    int status = exit_status::usage;
};

}  // namespace host
