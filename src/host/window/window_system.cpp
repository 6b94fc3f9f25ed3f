/*
 * Opens a trial connection to the X server or the Wayland compositor through a client library
 * loaded at run time, and closes it again before returning. ask_window_system picks which one from
 * the environment, and a Failure thrown while asking becomes the returned reason.
 */
#include "window_system.h"

#include <cstring>

#include "host/core/failure.h"
#include "host/core/loaded_library.h"

namespace host::window {

namespace {

// The cast is unchecked: F has to match the C signature of the named symbol exactly.
template <class F>
F function(void* library, const char* name) {
    return reinterpret_cast<F>(library_symbol(library, name));
}

std::string ask_x_server() {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* xcb = load_library("libxcb.so.1");
    const auto connect = function<Connect>(xcb, "xcb_connect");
    const auto has_error = function<HasError>(xcb, "xcb_connection_has_error");
    const auto disconnect = function<Disconnect>(xcb, "xcb_disconnect");
    for (int attempt = 0; attempt < connection_attempts; ++attempt) {
        // An error object even when it fails; the server's setup read when it does not.
        void* connection = connect(nullptr, nullptr);
        const bool answered = has_error(connection) == 0;
        // XCB leaves even a failed connection for the caller to release, and has_error has to read
        // it before it is gone.
        disconnect(connection);
        if (answered) return {};
    }
    const char* display = std::getenv("DISPLAY");
    return std::string("cannot connect to the X server on DISPLAY=") + (display ? display : "");
}

std::string ask_wayland_compositor() {
    using Connect = void* (*)(const char*);
    using RoundTrip = int (*)(void*);
    using Disconnect = void (*)(void*);
    void* wayland = load_library("libwayland-client.so.0");
    const auto connect = function<Connect>(wayland, "wl_display_connect");
    const auto round_trip = function<RoundTrip>(wayland, "wl_display_roundtrip");
    const auto disconnect = function<Disconnect>(wayland, "wl_display_disconnect");
    void* display = connect(nullptr);
    if (!display) return "cannot connect to the Wayland compositor " + display_name();
    // Connecting only opens the socket; the round trip shows that the compositor handles requests.
    // It gives the number of events dispatched, so 0 is an answer too, and -1 a failure.
    const bool answered = round_trip(display) >= 0;
    disconnect(display);
    return answered ? std::string() : "the Wayland compositor " + display_name() + " closed the connection";
}

}  // namespace

std::string ask_window_system() {
    if (!window_system_named()) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A named driver outweighs DISPLAY: with SDL_VIDEODRIVER=wayland and DISPLAY=:0, Wayland is
    // asked. With no driver named, X11 wins when both displays are set.
    const bool x11 = driver ? std::strcmp(driver, "x11") == 0 : std::getenv("DISPLAY") != nullptr;
    const bool wayland = driver ? std::strcmp(driver, "wayland") == 0 : !x11;
    try {
        if (x11) return ask_x_server();
        if (wayland) return ask_wayland_compositor();
    } catch (const Failure& f) {
        return f.message;
    }
    return {};
}

}  // namespace host::window
