#include "video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/core/failure.h"

namespace host::window {

namespace {

// A window system that SDL would fall back to without one being there.
bool fallback_driver(const char* name) {
    return name && (std::strcmp(name, "kmsdrm") == 0 || std::strcmp(name, "offscreen") == 0 ||
                    std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}

// Whether SDL_VIDEODRIVER chooses the video driver (then any will do).
bool driver_asked() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

}  // namespace

bool window_system_named() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return driver_asked() || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

void start_video() {
    if (!window_system_named()) throw Failure{"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    // Only X11 when that is all there is, so that the Wayland library does not
    // complain on standard error about a compositor that is not there.
    if (!driver_asked() && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    // An X server turns a new connection away now and then, at once and
    // without a reason, while others come and go (Xvfb does about one in a
    // thousand): tried again twice before it counts.
    bool up = false;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!up) {
        std::string why = SDL_GetError();
        if (const char* display = std::getenv("DISPLAY"); display && !driver_asked())
            why += std::string(" on DISPLAY=") + display;
        throw Failure{why};
    }
    if (!driver_asked() && fallback_driver(SDL_GetCurrentVideoDriver())) {
        const std::string why = std::string("no display, only SDL's ") + SDL_GetCurrentVideoDriver() + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Failure{why};
    }
}

}  // namespace host::window
