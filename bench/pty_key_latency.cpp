// Key -> screen for terminal programs, measured by their terminal: this one
// process owns a pseudo-terminal for each program (80 x 25, TERM
// xterm-256color), writes the bytes of Down or Up as xterm sends them in
// keypad mode (ESC O B, ESC O A), and reads what the program writes back.
// The screen has changed when the program's answer has reached the
// terminal: "first" its first byte, "complete" its last (all it wrote
// within 150 ms of the key; neither program writes anything unasked).
// Each COMMAND is started by /bin/sh before the first key.
//   pty_key_latency [--keys N] LABEL=COMMAND [LABEL=COMMAND]
// Prints the lines of key_rounds.h.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "key_rounds.h"

namespace {

struct Program {
    std::string label;
    pid_t pid = -1;
    int fd = -1;
};

Program start(const std::string& label, const std::string& command) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    Program p{label};
    p.pid = forkpty(&p.fd, nullptr, nullptr, &size);
    if (p.pid < 0) {
        std::perror("pty_key_latency: forkpty");
        std::exit(1);
    }
    if (p.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        const std::string line = "exec " + command;
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(p.fd, F_SETFL, fcntl(p.fd, F_GETFL) | O_NONBLOCK);
    return p;
}

class PtyInjector {
public:
    explicit PtyInjector(std::vector<Program> programs) : programs_(std::move(programs)) {}

    ~PtyInjector() {
        for (Program& p : programs_) {
            close(p.fd);  // the program's terminal hangs up
            kill(p.pid, SIGTERM);
            waitpid(p.pid, nullptr, 0);
        }
    }
    PtyInjector(const PtyInjector&) = delete;
    PtyInjector& operator=(const PtyInjector&) = delete;

    // Past the programs' starts (himando's title and its jingle): at least
    // 4 s, then until none has written for half a second.
    void settle() {
        const double start = bench::now_us();
        double quiet_since = start;
        for (;;) {
            const double now = bench::now_us();
            if (now - start >= 4e6 && now - quiet_since >= 0.5e6) return;
            gather(now + 50e3, [&](std::size_t, double t) { quiet_since = t; });
        }
    }

    void focus(std::size_t) {}

    void drain(double until, std::vector<int>& stray) {
        gather(until, [&](std::size_t j, double) { ++stray[j]; });
    }

    void key(std::size_t i, bool down) {
        const char* bytes = down ? "\033OB" : "\033OA";
        if (write(programs_[i].fd, bytes, 3) != 3) {
            std::fprintf(stderr, "pty_key_latency: %s: cannot write the key\n", programs_[i].label.c_str());
            std::exit(1);
        }
    }

    bench::Seen answer(std::size_t i, double, double until) {
        bench::Seen seen;
        gather(until, [&](std::size_t j, double t) {
            if (j == i) seen.arrived(t);
        });
        seen.changed = seen.first >= 0;
        return seen;
    }

private:
    // Reads every program's output until the time until: note(j, t) for each
    // read of program j's, at the time t it came.
    template <class Note>
    void gather(double until, Note&& note) {
        std::vector<pollfd> fds;
        for (const Program& p : programs_) fds.push_back({p.fd, POLLIN, 0});
        for (;;) {
            const double left = until - bench::now_us();
            if (left <= 0) return;
            const int n = poll(fds.data(), fds.size(), static_cast<int>(std::ceil(left / 1e3)));
            const double t = bench::now_us();
            if (n <= 0) continue;
            for (std::size_t j = 0; j < fds.size(); ++j)
                if (fds[j].revents && read_all(j)) note(j, t);
        }
    }

    // Whether anything was read; a program that has ended ends the run.
    bool read_all(std::size_t j) {
        char buffer[65536];
        bool got = false;
        for (;;) {
            const ssize_t n = read(programs_[j].fd, buffer, sizeof buffer);
            if (n > 0) {
                got = true;
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return got;
            std::fprintf(stderr, "pty_key_latency: %s ended\n", programs_[j].label.c_str());
            std::exit(1);
        }
    }

    std::vector<Program> programs_;
};

}  // namespace

int main(int argc, char** argv) {
    bench::Command command;
    if (!bench::parse(argc, argv, "pty_key_latency [--keys N] LABEL=COMMAND [LABEL=COMMAND]", command)) return 2;
    std::vector<Program> programs;
    for (std::size_t i = 0; i < command.labels.size(); ++i)
        programs.push_back(start(command.labels[i], command.whats[i]));
    PtyInjector injector(std::move(programs));
    injector.settle();
    bench::run(command.rounds, injector, command.labels);
    return 0;
}
