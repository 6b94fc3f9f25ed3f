// The terminal's painters measured by their terminal: himando on a
// pseudo-terminal of its own for each painter, the terminal answering the
// start's question as plain xterm (cells), xterm as a VT340 (sixel) or kitty
// (its graphics) do, at once, and telling the kernel its size in pixels.
// - first frame: from just before the fork to the last byte of the first
//   screen (all himando wrote until it was quiet for 30 ms);
// - digit: the bytes a digit typed into the height's field costs (all that
//   came within 30 ms of quiet after the key; each painter's cursor blinks
//   no sooner than half a second after a key).
// The painters take turns, round by round, so that each meets the same load.
//   pty_painters [--rounds N] [--size COLSxROWS,WIDTHxHEIGHT] HIMANDO
// Prints one line a round and painter: "PAINTER FIRST_FRAME_US DIGIT_BYTES".
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "key_rounds.h"

namespace {

constexpr double quiet_us = 30e3;

struct Painter {
    const char* name;
    const char* term;
    std::string answer;  // to the question, ending with DA1
};

std::vector<Painter> painters(int width, int height) {
    const std::string largest = std::to_string(width < 1000 ? width : 1000) + ";" + std::to_string(height);
    return {
        {"cells", "xterm-256color", "\033[?1;3S\033[?2;3S\033[?64;1;2;6;9;15;16;17;18;21;22;28c"},
        {"sixel", "xterm-256color", "\033[?1;0;1024S\033[?2;0;" + largest + "S\033[?63;1;2;4;6;9;15;16;22;28c"},
        {"kitty", "xterm-kitty", "\033_Gi=31;OK\033\\\033[?62;c"},
    };
}

class Run {
public:
    Run(const std::string& himando, const Painter& p, winsize size) : painter_(p) {
        started_ = bench::now_us();
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ < 0) {
            std::perror("pty_painters: forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            setenv("TERM", p.term, 1);
            execl(himando.c_str(), himando.c_str(), "--tty", "--mute", static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Run() {
        kill(pid_, SIGTERM);
        drain_until(bench::now_us() + 200e3);
        close(fd_);
        waitpid(pid_, nullptr, 0);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Reads what comes until `until`, answering the question when it is
    // asked; returns the bytes read and when the last came.
    std::size_t drain_until(double until, double* last = nullptr) {
        std::size_t bytes = 0;
        for (;;) {
            const double now = bench::now_us();
            if (now >= until) return bytes;
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, static_cast<int>((until - now) / 1000) + 1) <= 0) continue;
            char buf[65536];
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return bytes;
            bytes += static_cast<std::size_t>(n);
            if (last) *last = bench::now_us();
            seen_.append(buf, static_cast<std::size_t>(n));
            if (!answered_ && seen_.find("\033[c") != std::string::npos) {
                [[maybe_unused]] const ssize_t w = write(fd_, painter_.answer.data(), painter_.answer.size());
                answered_ = true;
            }
            if (seen_.size() > 4096) seen_.erase(0, seen_.size() - 16);
        }
    }

    // All that comes until it has been quiet for quiet_us: its bytes, and
    // when its last byte came.
    std::size_t burst(double& last) {
        last = bench::now_us();
        std::size_t bytes = 0;
        for (;;) {
            const std::size_t got = drain_until(last + quiet_us, &last);
            bytes += got;
            if (got == 0) return bytes;
        }
    }

    void type(const char* keys) {
        [[maybe_unused]] const ssize_t w = write(fd_, keys, std::char_traits<char>::length(keys));
    }
    double started() const { return started_; }

private:
    const Painter& painter_;
    pid_t pid_ = -1;
    int fd_ = -1;
    double started_ = 0;
    bool answered_ = false;
    std::string seen_;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    winsize size{};
    size.ws_col = 220;
    size.ws_row = 64;
    size.ws_xpixel = 1320;
    size.ws_ypixel = 832;
    std::string himando;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a == "--size" && i + 1 < argc) {
            unsigned c = 0, r = 0, w = 0, h = 0;
            if (std::sscanf(argv[++i], "%ux%u,%ux%u", &c, &r, &w, &h) != 4) return 2;
            size.ws_col = static_cast<unsigned short>(c);
            size.ws_row = static_cast<unsigned short>(r);
            size.ws_xpixel = static_cast<unsigned short>(w);
            size.ws_ypixel = static_cast<unsigned short>(h);
        } else {
            himando = a;
        }
    }
    if (himando.empty()) {
        std::fprintf(stderr, "usage: pty_painters [--rounds N] [--size COLSxROWS,WIDTHxHEIGHT] HIMANDO\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const std::vector<Painter> all = painters(size.ws_xpixel, size.ws_ypixel);
    for (int round = 0; round < rounds; ++round) {
        for (const Painter& p : all) {
            Run run(himando, p, size);
            // the first screen: the first burst of bytes after the question's answer
            double last = 0;
            run.drain_until(run.started() + 5e3, &last);
            run.burst(last);
            const double first_frame = last - run.started();
            // past the title's jingle to the menu, then into the height's field
            run.drain_until(bench::now_us() + 4e6);
            run.type("1");
            run.drain_until(bench::now_us() + 1e6);
            run.type("\r");
            run.drain_until(bench::now_us() + 1e6);
            std::size_t digits = 0;
            for (const char* d : {"1", "7", "0"}) {
                run.type(d);
                digits += run.burst(last);
                run.drain_until(bench::now_us() + 200e3);
            }
            std::printf("%s %.0f %zu\n", p.name, first_frame, digits / 3);
            std::fflush(stdout);
        }
    }
    return 0;
}
