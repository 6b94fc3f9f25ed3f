// himando's entry: reads the command line and hands the machine to a host.
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>

#include "host/options.h"
#include "host/output.h"
#include "host/replay/replay_host.h"
#include "host/report.h"
#include "host/terminal/terminal_host.h"
#include "host/version.h"
#include "host/window/window_host.h"

namespace {

// A closed standard descriptor would be taken by the next file opened (the
// display's connection, say) and our messages written into it: each of
// 0, 1 and 2 that is closed is opened on /dev/null first.
void fill_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD fails on a closed descriptor; an open one is left as it is.
        if (::fcntl(fd, F_GETFD) != -1) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // open() takes the lowest free number, which going upwards from 0 is normally fd itself;
        // closing it then would undo the work.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// Gives the exit status: 0 for help and version, 2 for a refused command line or when there is no
// host to run, else the host's own.
int run(int argc, char** argv) {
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
    // Reached when no host was named: the display is tried first, then the terminal.
    const host::window::ProbeResult probe = host::window::probe_display();
    if (probe.display == host::window::Display::usable) return host::window::run_probed_window(options);
    // A signal during the probe ends the program with the shell's convention, 128 plus its number:
    // 130 for SIGINT.
    if (probe.display == host::window::Display::interrupted) return 128 + probe.signal;
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    // This result is explained even when the terminal takes over; one that matches none of these
    // tests goes on to the terminal without a message.
    if (probe.display == host::window::Display::silent) {
        host::report(probe.why + (terminal ? "; running in the terminal"
                                           : ", and there is no terminal here; to run headless use --replay SCRIPT"));
        if (!terminal) return 2;
    }
    if (terminal) return host::terminal::run_terminal(options);
    host::report("no display and no terminal here; to run headless use --replay SCRIPT (see --help)");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before anything opens a file or writes a message.
    fill_standard_descriptors();
    int status = 2;
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base, whose handler would report it as an internal
        // error.
        host::report("out of memory");
        return 2;
    } catch (const std::exception& e) {
        host::report(std::string("internal error: ") + e.what());
        return 2;
    }
    std::string why;
    // A run that returned 0 still ends with 2 when its standard output could not be written.
    if (!host::stdout_intact(why)) {
        host::report("cannot write to standard output: " + why);
        return 2;
    }
    return status;
}
