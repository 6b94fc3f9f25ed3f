// Start-up of windowed programs, measured from outside them on one X
// display (without a window manager): this one client watches the root
// window for new top-level windows, starts each program (fork and exec,
// no shell), and takes the damage reports of the window it makes
// (XDamage: every drawing into it). The first frame is there when the
// drawings since the window was mapped have covered all of it. Then the
// program is sent SIGTERM and waited for, and the next one starts: the
// programs take turns, round by round, so that each meets the same load.
//   x_startup [--rounds N] LABEL=COMMAND...
// Each COMMAND is words separated by spaces, executed directly.
// Prints one line a round and program: "LABEL MAPPED_US FRAME_US" (from
// just before the fork to the window's mapping, and to its first whole
// frame; "-" when not seen within 10 s).
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "key_rounds.h"
#include "startup_rounds.h"

namespace {

constexpr double give_up_us = 10e6;

struct Figures {
    double mapped_us = -1, frame_us = -1;
};

// Which pixels of the window the drawings have covered.
class Coverage {
public:
    void reset(int w, int h) {
        w_ = w;
        h_ = h;
        covered_.assign(static_cast<std::size_t>(w) * h, false);
        left_ = static_cast<long>(w) * h;
    }
    void add(const XRectangle& r) {
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h_, r.y + r.height); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w_, r.x + r.width); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
                if (!covered_[i]) {
                    covered_[i] = true;
                    --left_;
                }
            }
    }
    bool whole() const { return w_ > 0 && left_ == 0; }

private:
    int w_ = 0, h_ = 0;
    long left_ = 0;
    std::vector<bool> covered_;
};

class Watcher {
public:
    explicit Watcher(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        int error_base = 0;
        if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) {
            std::fprintf(stderr, "x_startup: the X server has no DAMAGE extension\n");
            std::exit(1);
        }
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    Figures measure(const bench::Program& program) {
        Figures f;
        window_ = 0;
        mapped_ = false;
        const double started = bench::now_us();
        const pid_t pid = start(program);
        const double limit = started + give_up_us;
        while (bench::now_us() < limit && f.frame_us < 0) {
            if (!XPending(display_)) {
                pollfd p{ConnectionNumber(display_), POLLIN, 0};
                poll(&p, 1, static_cast<int>(std::ceil((limit - bench::now_us()) / 1e3)));
                continue;
            }
            XEvent e;
            XNextEvent(display_, &e);
            const double t = bench::now_us();
            take(e, t - started, f);
        }
        // (the damage goes with the window: destroyed while the window is there)
        if (damage_) XDamageDestroy(display_, damage_);
        damage_ = 0;
        XSync(display_, False);
        end(pid, program);
        XSync(display_, True);  // what is left of this program's events
        return f;
    }

private:
    static pid_t start(const bench::Program& program) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("x_startup: fork");
            std::exit(1);
        }
        if (pid == 0) bench::exec_program(program);
        return pid;
    }

    // SIGTERM, and SIGKILL for a program that has not ended 10 s later.
    static void end(pid_t pid, const bench::Program& program) {
        kill(pid, SIGTERM);
        const double limit = bench::now_us() + give_up_us;
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (bench::now_us() > limit) {
                std::fprintf(stderr, "x_startup: %s did not end at SIGTERM\n", program.label.c_str());
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return;
            }
            usleep(1000);
        }
    }

    void take(const XEvent& e, double at_us, Figures& f) {
        if (e.type == CreateNotify && !window_ && e.xcreatewindow.parent == root_ &&
            !e.xcreatewindow.override_redirect) {
            window_ = e.xcreatewindow.window;
            coverage_.reset(e.xcreatewindow.width, e.xcreatewindow.height);
            damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
            XFlush(display_);
        } else if (e.type == ConfigureNotify && e.xconfigure.window == window_ && !mapped_) {
            coverage_.reset(e.xconfigure.width, e.xconfigure.height);
        } else if (e.type == MapNotify && e.xmap.window == window_) {
            mapped_ = true;
            f.mapped_us = at_us;
        } else if (e.type == damage_event_ + XDamageNotify) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (d.drawable != window_ || !mapped_) return;
            coverage_.add(d.area);
            if (coverage_.whole()) f.frame_us = at_us;
        }
    }

    Display* display_;
    Window root_;
    int damage_event_ = 0;
    Window window_ = 0;
    Damage damage_ = 0;
    bool mapped_ = false;
    Coverage coverage_;
};

}  // namespace

int main(int argc, char** argv) {
    bench::Startup startup;
    if (!bench::parse_startup(argc, argv, "x_startup [--rounds N] LABEL=COMMAND...", startup)) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_startup: cannot open the display\n");
        return 1;
    }
    Watcher watcher(display);
    bench::run_rounds(startup, [&](const bench::Program& p) {
        const Figures f = watcher.measure(p);
        return std::vector<double>{f.mapped_us, f.frame_us};
    });
    XCloseDisplay(display);
    return 0;
}
