// Start-up and exit of terminal programs, measured by their terminal: this
// process starts each program on a pseudo-terminal of its own (80 x 25,
// TERM xterm-256color), answers a request for the primary device attributes
// (DA1) at once with plain xterm's answer and nothing else (no other query
// gets one: a terminal that does not know a query stays silent), and reads
// everything the program writes.
// - start: from just before the fork to the last byte of the first screen,
//   which is all the program wrote until it was quiet for 30 ms (a curses
//   program writes a screen in one go; what comes later, such as a bell a
//   tone later, is not part of it);
// - exit: then Ctrl+C, the terminal's interrupt character (how a user leaves
//   a curses program at once): from just before that byte is written to the
//   end of the process, its terminal read to the last byte meanwhile.
// The programs take turns, round by round, so that each meets the same load.
// Each COMMAND is words separated by spaces, executed directly (no shell).
//   pty_startup [--rounds N] LABEL=COMMAND...
// Prints one line a round and program: "LABEL START_US EXIT_US STATUS"
// (STATUS as a shell gives it: 130 for an end by SIGINT; "-" for a figure
// that was not taken, the first screen not seen within 10 s).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "key_rounds.h"
#include "startup_rounds.h"

namespace {

constexpr double quiet_us = 30e3;
constexpr double give_up_us = 10e6;
// xterm 379 as Debian starts it (a VT420, no sixel).
constexpr char da1_answer[] = "\033[?64;1;2;6;9;15;16;17;18;21;22;28c";

struct Figures {
    double start_us = -1, exit_us = -1;
    int status = -1;
};

// A running program: its pid, its terminal's master side and a pidfd that
// becomes readable when it ends.
class Run {
public:
    explicit Run(const bench::Program& program) : label_(program.label) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        started_ = bench::now_us();
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ < 0) fail("forkpty");
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            bench::exec_program(program);
        }
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        if (pidfd_ < 0) fail("pidfd_open");
    }
    ~Run() {
        if (!ended_) {
            std::fprintf(stderr, "pty_startup: %s did not %s; killed\n", label_.c_str(),
                         interrupted_ ? "end at Ctrl+C" : "show a screen");
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(pidfd_);
        close(fd_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The time of the last byte of the first screen, -1 when none came.
    double first_screen() {
        double last = -1;
        const double limit = started_ + give_up_us;
        for (;;) {
            const double now = bench::now_us();
            const double until = last < 0 ? limit : std::min(limit, last + quiet_us);
            if (now >= until) return last;
            if (wait(until) & output) last = bench::now_us();
            if (ended_) return last;
        }
    }

    // Ctrl+C; the time from it to the end of the process.
    double interrupt(int& status) {
        const double sent = bench::now_us();
        interrupted_ = true;
        if (write(fd_, "\003", 1) != 1) fail("write");
        while (!ended_ && bench::now_us() < sent + give_up_us) wait(sent + give_up_us);
        const double took = bench::now_us() - sent;
        if (!ended_) return -1;
        status = WIFSIGNALED(status_) ? 128 + WTERMSIG(status_) : WEXITSTATUS(status_);
        return took;
    }

    double started() const { return started_; }

private:
    static constexpr int output = 1, end = 2;

    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "pty_startup: %s: %s\n", what, std::strerror(errno));
        std::exit(1);
    }

    // Waits until something comes or until; reads all the output there is
    // (answering DA1) and takes the end. Returns what came.
    int wait(double until) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
        const double left = until - bench::now_us();
        const int n = poll(fds, ended_ ? 1 : 2, std::max(0, static_cast<int>(std::ceil(left / 1e3))));
        int came = 0;
        if (n <= 0) return came;
        if (fds[0].revents && read_all()) came |= output;
        if (!ended_ && (fds[1].revents & POLLIN)) {
            read_all();
            waitpid(pid_, &status_, 0);
            ended_ = true;
            came |= end;
        }
        return came;
    }

    bool read_all() {
        char buffer[65536];
        bool got = false;
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return got;
            got = true;
            seen_.append(buffer, static_cast<std::size_t>(n));
            answer_queries();
        }
    }

    // DA1 is CSI c or CSI 0 c; the other queries are left unanswered.
    void answer_queries() {
        for (;;) {
            const std::size_t at = seen_.find("\033[", scanned_);
            if (at == std::string::npos) {
                scanned_ = seen_.size() > 1 ? seen_.size() - 1 : 0;
                return;
            }
            std::size_t end = at + 2;
            while (end < seen_.size() && (seen_[end] == '0' || seen_[end] == '?' || seen_[end] == '>' ||
                                          std::isdigit(static_cast<unsigned char>(seen_[end])) || seen_[end] == ';'))
                ++end;
            if (end >= seen_.size()) {
                scanned_ = at;  // the rest comes in the next read
                return;
            }
            const std::string params = seen_.substr(at + 2, end - at - 2);
            if (seen_[end] == 'c' && (params.empty() || params == "0") &&
                write(fd_, da1_answer, sizeof da1_answer - 1) != static_cast<ssize_t>(sizeof da1_answer - 1))
                fail("write");
            scanned_ = end + 1;
        }
    }

    std::string label_;
    bool interrupted_ = false;
    double started_ = 0;
    pid_t pid_ = -1;
    int fd_ = -1, pidfd_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string seen_;
    std::size_t scanned_ = 0;
};

Figures measure(const bench::Program& program) {
    Figures f;
    Run run(program);
    const double shown = run.first_screen();
    if (shown < 0) return f;
    f.start_us = shown - run.started();
    f.exit_us = run.interrupt(f.status);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Startup startup;
    if (!bench::parse_startup(argc, argv, "pty_startup [--rounds N] LABEL=COMMAND...", startup)) return 2;
    signal(SIGPIPE, SIG_IGN);
    bench::run_rounds(startup, [](const bench::Program& p) {
        const Figures f = measure(p);
        return std::vector<double>{f.start_us, f.exit_us, f.exit_us < 0 ? -1.0 : f.status};
    });
    return 0;
}
