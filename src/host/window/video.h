// SDL's video on a real window system, or a reason why there is none.
#pragma once

namespace host::window {

// Starts SDL's video on a real window system (not one of the drivers SDL
// falls back to without one); throws Failure with the reason.
void start_video();

// From now on a lost connection to the X server, or a request it refuses
// (the window destroyed by another program), ends the run with one line and
// status 3, instead of the X library's own text and status 1.
void end_run_when_display_lost();

}  // namespace host::window
