#include "window_host.h"

#include <iostream>

namespace host::window {

bool display_available() { return false; }

int run_window(const Options& /*options*/) {
    std::cerr << "himando: this build has no window host yet; run with --replay SCRIPT\n";
    return 2;
}

}  // namespace host::window
