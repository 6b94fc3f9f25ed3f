// SDL's video on a real window system, or a reason why there is none.
#pragma once

namespace host::window {

// Without a window system named in the environment (DISPLAY,
// WAYLAND_DISPLAY, SDL_VIDEODRIVER) there is nothing to try.
bool window_system_named();

// Starts SDL's video on a real window system (not one of the drivers SDL
// falls back to without one); throws Failure with the reason.
void start_video();

}  // namespace host::window
