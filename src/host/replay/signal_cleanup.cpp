#include "signal_cleanup.h"

#include <signal.h>

#include <array>

#include "host/core/file_out.h"

namespace host::replay {

namespace {

constexpr std::array<int, 4> ending = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
std::array<struct sigaction, ending.size()> before{};

// The handler runs once (SA_RESETHAND): the signal, raised again, waits
// until it returns and then ends the run by its default action.
extern "C" void remove_parts_and_end(int sig) {
    discard_part_files();
    raise(sig);
}

}  // namespace

SignalCleanup::SignalCleanup() {
    struct sigaction action {};
    action.sa_handler = remove_parts_and_end;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < ending.size(); ++i) {
        sigaction(ending[i], nullptr, &before[i]);
        // One the run was told to ignore (nohup, a shell's trap) stays ignored.
        if (before[i].sa_handler != SIG_IGN) sigaction(ending[i], &action, nullptr);
    }
}

SignalCleanup::~SignalCleanup() {
    for (std::size_t i = 0; i < ending.size(); ++i) sigaction(ending[i], &before[i], nullptr);
}

}  // namespace host::replay
