// The Windows build has no terminal host: --tty says so in one line.
#include "host/core/exit_status.h"
#include "host/core/report.h"
#include "terminal_host.h"

namespace host::terminal {

int run_terminal(const Options&) {
    report("the terminal host is not in the Windows build: run in the window, or headless with --replay SCRIPT");
    return exit_status::usage;
}

LocaleStep locale_step(std::string_view, std::string_view) { return LocaleStep::keep; }

}  // namespace host::terminal
