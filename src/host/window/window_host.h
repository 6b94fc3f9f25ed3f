// The window host: the machine in an SDL2 window, with its speaker.
//
// The run ends when the program returns (its status), when the window is
// closed (status 0), or on SIGINT or SIGTERM (status 130 or 143, as a shell
// reports a command ended by those signals); a display that does not answer
// at the start gives one line and status 2, one that goes away during the run
// one line and status 3.
//
// These are the executable's: the window itself is in the window's library
// (window_library.h), loaded by the first of them that needs it, so that
// only a run that opens a window loads SDL.
#pragma once

#include <string>

#include "display_probe.h"
#include "host/core/options.h"

namespace host::window {

// Whether a window can be opened here: a window system answers (X11,
// Wayland, or what SDL_VIDEODRIVER names) within display_deadline_ms. One
// that has not answered after display_grace_ms is told at once, in a line
// ending in then (what comes if it does not answer at all).
ProbeResult probe_display(const std::string& then = "");

// Probes the display, then opens the window on it.
int run_window(const Options& options);
// Opens the window on a display that probe_display found usable.
int run_probed_window(const Options& options);

}  // namespace host::window
