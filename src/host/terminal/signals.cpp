#include "signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace host::terminal {

namespace {

// Every signal whose default action would end the process with the
// terminal still ours (but the faults of the program itself), and those of
// stopping, continuing and resizing.
constexpr int caught[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                          SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t count = sizeof caught / sizeof caught[0];

volatile sig_atomic_t write_fd = -1;
struct sigaction previous[count];
bool installed[count];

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

void install(std::size_t i) {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(caught[i], &sa, nullptr);
}

}  // namespace

SignalPipe::SignalPipe() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    read_fd_ = fds[0];
    write_fd = fds[1];
    for (std::size_t i = 0; i < count; ++i) {
        sigaction(caught[i], nullptr, &previous[i]);
        // A run started with hang-up or interrupt ignored (nohup, say) keeps them so.
        const bool ignored = previous[i].sa_handler == SIG_IGN;
        const bool job_control = caught[i] == SIGTSTP || caught[i] == SIGCONT || caught[i] == SIGWINCH;
        installed[i] = !ignored || job_control;
        if (installed[i]) install(i);
    }
}

SignalPipe::~SignalPipe() {
    if (read_fd_ < 0) return;
    for (std::size_t i = 0; i < count; ++i)
        if (installed[i]) sigaction(caught[i], &previous[i], nullptr);
    const int w = write_fd;
    write_fd = -1;
    ::close(w);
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
    if (i < count && installed[i]) sigaction(sig, &previous[i], nullptr);
}

void SignalPipe::catch_again(int sig) {
    const std::size_t i = slot(sig);
    if (i < count && installed[i]) install(i);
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
