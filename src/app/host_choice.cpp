#include "host_choice.h"

#include "host/core/exit_status.h"
#include "host/core/report.h"
#include "host/core/terminal_streams.h"
#include "host/replay/replay_host.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"

namespace app {

int run_in_host(const host::Options& options) {
    switch (options.host) {
    case host::HostKind::replay: return host::replay::run_replay(options);
    case host::HostKind::window: return host::window::run_window(options);
    case host::HostKind::terminal: return host::terminal::run_terminal(options);
    case host::HostKind::automatic: break;
    }
    // Whether the terminal can be the host when no display is, known before
    // asking the display so that a display slow to answer is told what
    // comes after it.
    const std::string no_terminal = host::not_a_terminal();
    const host::window::ProbeResult probe =
        host::window::probe_display(no_terminal.empty() ? ", then running in the terminal" : "");
    if (probe.display == host::window::DisplayAnswer::usable) return host::window::run_probed_window(options);
    if (probe.display == host::window::DisplayAnswer::interrupted) return host::exit_status::of_signal(probe.signal);
    if (no_terminal.empty()) return host::terminal::run_terminal(options);
    const std::string no_display = probe.display == host::window::DisplayAnswer::silent ? probe.why : "no display";
    host::report(no_display + ", and " + no_terminal + "; to run headless use --replay SCRIPT (see --help)");
    return host::exit_status::usage;
}

}  // namespace app
