#include "host_choice.h"

#include <unistd.h>

#include "host/core/exit_status.h"
#include "host/core/report.h"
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
    const host::window::ProbeResult probe = host::window::probe_display();
    if (probe.display == host::window::DisplayAnswer::usable) return host::window::run_probed_window(options);
    if (probe.display == host::window::DisplayAnswer::interrupted) return host::exit_status::of_signal(probe.signal);
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (probe.display == host::window::DisplayAnswer::silent) {
        host::report(probe.why + (terminal ? "; running in the terminal"
                                           : ", and there is no terminal here; to run headless use --replay SCRIPT"));
        if (!terminal) return host::exit_status::usage;
    }
    if (terminal) return host::terminal::run_terminal(options);
    host::report("no display and no terminal here; to run headless use --replay SCRIPT (see --help)");
    return host::exit_status::usage;
}

}  // namespace app
