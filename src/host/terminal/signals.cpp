#include "signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "host/core/failure.h"

namespace host::terminal {

namespace {

// Every signal whose default action would end the process with the
// terminal still ours (but the faults of the program itself), and those of
// stopping, continuing and resizing.
constexpr int caught[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                          SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t count = sizeof caught / sizeof caught[0];

// The live pipe's writing end, for the handler: the one piece of it a
// signal handler may touch. -1 while no SignalPipe lives.
volatile sig_atomic_t write_fd = -1;

void on_signal(int sig) {
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    if (write_fd >= 0) [[maybe_unused]]
        ssize_t n = ::write(write_fd, &b, 1);
    errno = saved;
}

std::size_t slot(int sig) {
    for (std::size_t i = 0; i < count; ++i)
        if (caught[i] == sig) return i;
    return count;
}

}  // namespace

static_assert(count == SignalPipe::caught_count);

void SignalPipe::install(std::size_t i) {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(caught[i], &sa, nullptr);
}

SignalPipe::SignalPipe() {
    if (write_fd >= 0) throw Failure{"the signals are taken already (a second signal pipe)"};
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
        throw Failure{std::string("cannot set up the signal pipe: ") + std::strerror(errno)};
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    write_fd = write_fd_;
    for (std::size_t i = 0; i < count; ++i) {
        sigaction(caught[i], nullptr, &previous_[i]);
        // A run started with hang-up or interrupt ignored (nohup, say) keeps them so.
        const bool ignored = previous_[i].sa_handler == SIG_IGN;
        const bool job_control = caught[i] == SIGTSTP || caught[i] == SIGCONT || caught[i] == SIGWINCH;
        installed_[i] = !ignored || job_control;
        if (installed_[i]) install(i);
    }
}

SignalPipe::~SignalPipe() {
    for (std::size_t i = 0; i < count; ++i)
        if (installed_[i]) sigaction(caught[i], &previous_[i], nullptr);
    write_fd = -1;
    ::close(write_fd_);
    ::close(read_fd_);
}

std::vector<int> SignalPipe::take() {
    std::vector<int> sigs;
    unsigned char buf[64];
    for (;;) {
        const ssize_t n = ::read(read_fd_, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) sigs.push_back(buf[i]);
    }
    return sigs;
}

void SignalPipe::restore(int sig) {
    const std::size_t i = slot(sig);
    if (i < count && installed_[i]) sigaction(sig, &previous_[i], nullptr);
}

void SignalPipe::catch_again(int sig) {
    const std::size_t i = slot(sig);
    if (i < count && installed_[i]) install(i);
}

bool ends_with_core(int sig) { return sig == SIGQUIT || sig == SIGXCPU || sig == SIGXFSZ; }

TtouBlocked::TtouBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTTOU);
    sigprocmask(SIG_BLOCK, &set, &old_);
}

TtouBlocked::~TtouBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace host::terminal
