// The signals the terminal host answers, delivered through a pipe so that
// the handlers do nothing but write one byte and the host notices them in
// its wait, with the terminal's input.
#pragma once

#include <vector>

namespace host::terminal {

class SignalPipe {
public:
    // Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT (those that are not ignored),
    // SIGTSTP, SIGCONT and SIGWINCH. One at a time.
    SignalPipe();
    // Puts the earlier dispositions back.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool ok() const { return read_fd_ >= 0; }
    // Readable while a signal is waiting to be taken.
    int fd() const { return read_fd_; }
    // The signals that came since the last call, in order.
    std::vector<int> take();

    // Puts the disposition from before back for one signal (to stop with
    // SIGTSTP, or to end by the signal that ended the run), and catches it
    // again.
    static void restore(int sig);
    static void catch_again(int sig);

private:
    int read_fd_ = -1;
};

}  // namespace host::terminal
