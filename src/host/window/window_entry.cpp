// The window host's entry in the executable: the window's library
// (window_library.h) is loaded here, when a window is first asked for.
#include <unistd.h>

#include <cstring>
#include <string>

#include "display_probe.h"
#include "host/core/exit_status.h"
#include "host/core/failure.h"
#include "host/core/loaded_library.h"
#include "window_host.h"
#include "window_library.h"
#include "window_system.h"

namespace host::window {

namespace {

#ifdef HIMANDO_WINDOW_LINKED

const WindowLibrary& load() { return *himando_window_library(); }

#else

std::string executable_folder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string exe(path, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// Beside the executable (the build tree), else where it is installed.
std::string library_path() {
    const std::string folder = executable_folder();
    std::string beside = folder + "/" + window_library_file;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    return folder + "/" HIMANDO_WINDOW_LIBRARY_DIR "/" + window_library_file;
}

const WindowLibrary& load() {
    const std::string path = library_path();
    void* handle = load_library(path);
    using Entry = const WindowLibrary* (*)();
    const WindowLibrary* window = reinterpret_cast<Entry>(library_symbol(handle, window_library_entry))();
    if (std::strcmp(window->build, HIMANDO_BUILD) != 0)
        throw Failure{path + " is of himando " + window->build + ", not " + HIMANDO_BUILD};
    return *window;
}

#endif

// Loaded once (a library that failed to load is tried again the next
// time); one that cannot be loaded is a reason there is no window.
const WindowLibrary& library() {
    try {
        static const WindowLibrary& loaded = load();
        return loaded;
    } catch (const Failure& f) {
        throw Failure{"the window's library: " + f.message};
    }
}

}  // namespace

ProbeResult probe_display(const std::string& then) {
    if (!window_system_named()) return {DisplayAnswer::none, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    // The window's library loads while the display is asked.
    std::string no_library;
    ProbeResult probe = probe_display(ask_window_system, display_deadline_ms, then, [&] {
        try {
            library();
        } catch (const Failure& f) {
            no_library = f.message;
        }
    });
    if (probe.display == DisplayAnswer::usable && !no_library.empty()) probe = {DisplayAnswer::none, no_library};
    return probe;
}

int run_window(const Options& options) {
    if (const ProbeResult probe = probe_display(); probe.display != DisplayAnswer::usable) {
        if (probe.display == DisplayAnswer::interrupted) return exit_status::of_signal(probe.signal);
        tell_no_window(probe.why);
        return exit_status::usage;
    }
    return run_probed_window(options);
}

int run_probed_window(const Options& options) { return library().run_probed_window(options); }

}  // namespace host::window
