#include "crash_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace host::terminal {

namespace {

constexpr int crashes[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t crash_count = sizeof crashes / sizeof crashes[0];

// What the handler reads: set before it is installed, never changed while it is.
struct termios saved_modes;
volatile sig_atomic_t modes_saved = 0;
char leave_bytes[4096];
volatile sig_atomic_t leave_size = 0;
struct sigaction previous[crash_count];
bool installed = false;
// A stack for the handler, for a crash that is the stack running out.
alignas(16) char handler_stack[64 * 1024];

void on_crash(int sig) {
    const sig_atomic_t n = leave_size;
    for (sig_atomic_t done = 0; done < n;) {
        const ssize_t w = ::write(STDOUT_FILENO, leave_bytes + done, static_cast<std::size_t>(n - done));
        if (w <= 0) break;
        done += static_cast<sig_atomic_t>(w);
    }
    if (modes_saved) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    // SA_RESETHAND has put the default action back; SA_NODEFER lets it come now.
    ::raise(sig);
}

}  // namespace

CrashRestore::CrashRestore() { modes_saved = ::tcgetattr(STDIN_FILENO, &saved_modes) == 0 ? 1 : 0; }

CrashRestore::~CrashRestore() { disarm(); }

void CrashRestore::disarm() {
    if (!installed) return;
    for (std::size_t i = 0; i < crash_count; ++i) sigaction(crashes[i], &previous[i], nullptr);
    installed = false;
    leave_size = 0;
}

void CrashRestore::arm(const std::string& leave) {
    const std::size_t n = std::min(leave.size(), sizeof leave_bytes);
    leave_size = 0;
    std::copy_n(leave.data(), n, leave_bytes);
    leave_size = static_cast<sig_atomic_t>(n);
    if (installed) return;
    stack_t ss{};
    ss.ss_sp = handler_stack;
    ss.ss_size = sizeof handler_stack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (std::size_t i = 0; i < crash_count; ++i) sigaction(crashes[i], &sa, &previous[i]);
    installed = true;
}

}  // namespace host::terminal
