// The window host: the machine in an SDL2 window, with its speaker.
#pragma once

#include "host/options.h"

namespace host::window {

// Whether a window can be opened here (a display answers).
bool display_available();

int run_window(const Options& options);

}  // namespace host::window
