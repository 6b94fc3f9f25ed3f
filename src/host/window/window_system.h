// The window system the environment names, and whether it answers: the
// executable asks these before it loads the window's library, without
// loading anything itself.
#pragma once

#include <cstdlib>
#include <string>

namespace host::window {

// Whether SDL_VIDEODRIVER chooses the video driver (then any will do).
inline bool driver_asked() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

// Without a window system named in the environment (DISPLAY,
// WAYLAND_DISPLAY, SDL_VIDEODRIVER) there is nothing to try.
inline bool window_system_named() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return driver_asked() || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// An X server turns a new connection away now and then, at once and
// without a reason, while others come and go (Xvfb does about one in a
// thousand): tried again twice before it counts.
constexpr int connection_attempts = 3;

// The display as the user names it, for messages: "DISPLAY=:0".
inline std::string display_name() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && !display) return std::string("WAYLAND_DISPLAY=") + wayland;
    return std::string("DISPLAY=") + (display ? display : "");
}

// Whether the window system named in the environment answers, asked as
// little as that takes: the X server's answer to a connection (its setup,
// through the X library's XCB, loaded for it), or a Wayland compositor's to
// a round trip. A driver that SDL_VIDEODRIVER names, other than those two,
// is not asked: starting SDL's video tells. Empty when it answers, else why
// not. It may never return (a server that accepts the connection and never
// answers): display_probe.h asks it in a child.
std::string ask_window_system();

}  // namespace host::window
