// himando's entry: reads the command line and hands the machine to a host.
#include <unistd.h>

#include <iostream>

#include "host/options.h"
#include "host/replay/replay_host.h"
#include "host/report.h"
#include "host/terminal/terminal_host.h"
#include "host/version.h"
#include "host/window/window_host.h"

int main(int argc, char** argv) {
    const host::ParseResult parsed = host::parse_options(argc, argv);
    switch (parsed.action) {
    case host::ParseResult::Action::help: std::cout << host::usage_text(); return 0;
    case host::ParseResult::Action::version:
        std::cout << "himando " << host::version << "\n"
                  << "The program: MIT licence. Its character glyphs: GNU Unifont, GPL-2+ (see NOTICE).\n";
        return 0;
    case host::ParseResult::Action::error: host::report(parsed.error + " (see himando --help)"); return 2;
    case host::ParseResult::Action::run: break;
    }
    const host::Options& options = parsed.options;
    switch (options.host) {
    case host::HostKind::replay: return host::replay::run_replay(options);
    case host::HostKind::window: return host::window::run_window(options);
    case host::HostKind::terminal: return host::terminal::run_terminal(options);
    case host::HostKind::automatic: break;
    }
    if (host::window::display_available()) return host::window::run_window(options);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return host::terminal::run_terminal(options);
    host::report("no display and no terminal here; to run headless use --replay SCRIPT (see --help)");
    return 2;
}
