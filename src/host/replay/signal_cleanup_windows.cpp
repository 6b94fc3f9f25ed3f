// Windows: Ctrl+C and Ctrl+Break (SIGINT on Linux), the console closed, the
// user logging off or the system shutting down (SIGTERM) remove the part
// files first, then end the run with the status the signal gives on Linux.
#include <windows.h>

#include <csignal>

#include "host/core/exit_status.h"
#include "host/core/file_out.h"
#include "signal_cleanup.h"

namespace host::replay {

namespace {

BOOL WINAPI remove_parts_and_end(DWORD type) {
    discard_part_files();
    const int sig = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    ExitProcess(static_cast<UINT>(exit_status::of_signal(sig)));
    return TRUE;
}

}  // namespace

SignalCleanup::SignalCleanup() { SetConsoleCtrlHandler(remove_parts_and_end, TRUE); }

SignalCleanup::~SignalCleanup() { SetConsoleCtrlHandler(remove_parts_and_end, FALSE); }

}  // namespace host::replay
