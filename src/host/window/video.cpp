#include "video.h"

#ifndef _WIN32
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/core/exit_status.h"
#include "host/core/failure.h"
#include "host/core/report.h"
#include "window_system.h"

namespace host::window {

namespace {

// A window system that SDL would fall back to without one being there.
bool fallback_driver(const char* name) {
    return name && (std::strcmp(name, "kmsdrm") == 0 || std::strcmp(name, "offscreen") == 0 ||
                    std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}

#ifndef _WIN32
int lost_display(::Display*) {
    report("the display closed the connection (" + display_name() + "); the run ends");
    ::_exit(exit_status::display_lost);
}

int refused_request(::Display* display, XErrorEvent* e) {
    // SDL wakes its own SDL_WaitEvent with a message to the window, sent over
    // a second connection; one that reaches the server after the window was
    // destroyed at the run's end is refused, and nothing is lost by that.
    if (e->request_code == X_SendEvent && e->error_code == BadWindow) return 0;
    // Anything else SDL asks of a window that another program destroyed (it
    // draws, names, sizes it) is refused with one of these.
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        report("the window was destroyed by another program (" + display_name() + "); the run ends");
    } else {
        char text[256] = {};
        XGetErrorText(display, e->error_code, text, sizeof text);
        report("the display refused a request (" + std::string(text) + ", " + display_name() + "); the run ends");
    }
    ::_exit(exit_status::display_lost);
}
#endif

}  // namespace

void start_video() {
    if (!window_system_named()) throw Failure{"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    // Only X11 when that is all there is, so that the Wayland library does not
    // complain on standard error about a compositor that is not there.
    if (!driver_asked() && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    bool up = false;
    for (int attempt = 0; attempt < connection_attempts && !up; ++attempt) up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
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

void end_run_when_display_lost() {
#ifndef _WIN32  // (where the window is on no X server)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    XSetIOErrorHandler(lost_display);
    // After SDL's video is up: SDL puts a handler of its own in at its start
    // (which hands every error on to Xlib's, the report and status 1).
    XSetErrorHandler(refused_request);
#endif
}

}  // namespace host::window
