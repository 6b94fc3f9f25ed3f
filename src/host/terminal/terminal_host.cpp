#include "terminal_host.h"

#include <iostream>

namespace host::terminal {

int run_terminal(const Options& /*options*/) {
    std::cerr << "himando: this build has no terminal host yet; run with --replay SCRIPT\n";
    return 2;
}

}  // namespace host::terminal
