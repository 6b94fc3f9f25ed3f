// The signals the terminal host answers, delivered through a pipe so that
// the handlers do nothing but write one byte and the host notices them in
// its wait, with the terminal's input.
//
// Signal dispositions belong to the process, so there is one SignalPipe at
// a time: a second while one lives is refused (it would take the signals
// from the first).
#pragma once

#include <csignal>
#include <cstddef>
#include <vector>

namespace host::terminal {

class SignalPipe {
public:
    // Catches every signal that would end the process by default (SIGINT,
    // SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE and the
    // rarer ones; those that are ignored stay so), and SIGTSTP, SIGCONT and
    // SIGWINCH. Throws Failure when another SignalPipe lives or the pipe
    // cannot be made.
    SignalPipe();
    // Puts the earlier dispositions back.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable while a signal is waiting to be taken.
    int fd() const { return read_fd_; }
    // The signals that came since the last call, in order.
    std::vector<int> take();

    // Puts the disposition from before back for one signal (to stop with
    // SIGTSTP, or to end by the signal that ended the run), and catches it
    // again.
    void restore(int sig);
    void catch_again(int sig);

    // How many signals it catches.
    static constexpr std::size_t caught_count = 16;

private:
    void install(std::size_t i);

    int read_fd_ = -1;
    int write_fd_ = -1;
    struct sigaction previous_[caught_count] = {};
    bool installed_[caught_count] = {};
};

// Whether a signal's default action leaves a core file (then himando ends
// with 128 + the signal instead, without one).
bool ends_with_core(int sig);

// SIGTTOU held off while it lives: giving the terminal back from the
// background (the shell took the terminal when ^Z stopped a wrapper) must
// not stop the process before it has stopped itself.
class TtouBlocked {
public:
    TtouBlocked();
    ~TtouBlocked();
    TtouBlocked(const TtouBlocked&) = delete;
    TtouBlocked& operator=(const TtouBlocked&) = delete;

private:
    sigset_t old_{};
};

}  // namespace host::terminal
