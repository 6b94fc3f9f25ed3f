// Windows: the desktop is there for every program that a user starts, and
// answers at once; a window that cannot open is told when it is opened.
#include "display_probe.h"

namespace host::window {

ProbeResult probe_display(void (*)(), int, const std::string&) { return {DisplayAnswer::usable, {}}; }

void end_run_when_display_lost() {}

}  // namespace host::window
