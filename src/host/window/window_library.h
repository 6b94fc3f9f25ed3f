// The window host as a library of its own, loaded by the executable when a
// window is to be opened (window_entry.cpp, while the display is asked
// whether it answers): SDL, its video and audio and the fifty libraries
// they bring are loaded with it, and a run in the terminal or headless never
// loads them. The library holds its own copy of the program, and shows
// nothing but this.
#pragma once

#include <string>

#include "host/core/options.h"
#include "host/core/report.h"

namespace host::window {

struct WindowLibrary {
    // The build the library comes from: the executable uses only its own.
    const char* build;
    // Opens the window on a display that answered (window_host.h).
    int (*run_probed_window)(const Options& options);
};

// The library's file name, beside the executable in the build tree and in
// HIMANDO_WINDOW_LIBRARY_DIR (relative to the executable's folder) once
// installed.
constexpr const char* window_library_file = "himando-window.so";
constexpr const char* window_library_entry = "himando_window_library";

// What is said when no window opens, on either side.
inline void tell_no_window(const std::string& why) {
    report("cannot open a window (" + why + "); run in a terminal with --tty, or headless with --replay SCRIPT");
}

}  // namespace host::window

// The library's one entry.
extern "C" const host::window::WindowLibrary* himando_window_library();
