// Windows: the desktop is there for every program that a user starts, and
// answers at once; a window that cannot open is told when it is opened.
#include "display_probe.h"
#include "window_system.h"

namespace host::window {

ProbeResult probe_display(std::string (*)(), int, const std::string&, const std::function<void()>& meanwhile) {
    if (meanwhile) meanwhile();
    return {DisplayAnswer::usable, {}};
}

std::string ask_window_system() { return {}; }

}  // namespace host::window
