// Key -> screen for windows on one X display, measured from outside them by
// one client that stays connected for all keys: it gives a window the
// keyboard focus, notes the time, sends Down or Up through XTest, and takes
// the window's damage reports (XDamage, every drawing into the window) as
// they arrive. The picture has changed when the X server has drawn the
// program's answer into the window; after each answer the window's pixels
// are read back (outside the timed span) to tell that they did change.
//   x_key_latency [--keys N] LABEL=WINDOW_ID [LABEL=WINDOW_ID]
// Prints the lines of key_rounds.h.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "key_rounds.h"

namespace {

class XInjector {
public:
    XInjector(Display* display, std::vector<Window> windows, int damage_event)
        : display_(display), windows_(std::move(windows)), damage_event_(damage_event) {
        for (Window w : windows_) {
            damages_.push_back(XDamageCreate(display_, w, XDamageReportRawRectangles));
            pictures_.emplace_back();
        }
        down_ = XKeysymToKeycode(display_, XK_Down);
        up_ = XKeysymToKeycode(display_, XK_Up);
        XSync(display_, False);
    }

    void focus(std::size_t i) {
        XRaiseWindow(display_, windows_[i]);
        XSetInputFocus(display_, windows_[i], RevertToParent, CurrentTime);
        XFlush(display_);
    }

    void drain(double until, std::vector<int>& stray) {
        gather(until, stray);
        // All that the server sent before now is in hand.
        XSync(display_, False);
        take_queued(bench::now_us(), stray);
    }

    void key(std::size_t, bool down) {
        const KeyCode code = down ? down_ : up_;
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

    bench::Seen answer(std::size_t i, double, double until) {
        bench::Seen seen;
        gather(until, [&](std::size_t j, double t) {
            if (j == i) seen.arrived(t);
        });
        if (seen.first < 0) return seen;
        std::vector<char> now = picture(i);
        seen.changed = now != pictures_[i];
        pictures_[i] = std::move(now);
        return seen;
    }

private:
    // Takes the events already read: note(j, t) for each drawing into window j.
    template <class Note>
    void take_queued(double t, Note&& note) {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type != damage_event_ + XDamageNotify) continue;
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            for (std::size_t j = 0; j < windows_.size(); ++j)
                if (d.drawable == windows_[j]) note(j, t);
        }
    }
    void take_queued(double t, std::vector<int>& stray) {
        take_queued(t, [&](std::size_t j, double) { ++stray[j]; });
    }

    // Events until the time until, each noted when it was read.
    template <class Note>
    void gather(double until, Note&& note) {
        take_queued(bench::now_us(), note);
        for (;;) {
            const double left = until - bench::now_us();
            if (left <= 0) return;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            const int n = poll(&p, 1, static_cast<int>(std::ceil(left / 1e3)));
            const double t = bench::now_us();
            if (n > 0) take_queued(t, note);
        }
    }
    void gather(double until, std::vector<int>& stray) {
        gather(until, [&](std::size_t j, double) { ++stray[j]; });
    }

    std::vector<char> picture(std::size_t i) {
        XWindowAttributes a{};
        XGetWindowAttributes(display_, windows_[i], &a);
        XImage* image = XGetImage(display_, windows_[i], 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return {};
        std::vector<char> bytes(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * a.height);
        XDestroyImage(image);
        return bytes;
    }

    Display* display_;
    std::vector<Window> windows_;
    int damage_event_;
    std::vector<Damage> damages_;
    std::vector<std::vector<char>> pictures_;  // each window as it was last seen
    KeyCode down_ = 0, up_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::Command command;
    if (!bench::parse(argc, argv, "x_key_latency [--keys N] LABEL=WINDOW_ID [LABEL=WINDOW_ID]", command)) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_key_latency: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "x_key_latency: the X server has no XTest\n");
        return 1;
    }
    int damage_event = 0;
    if (!XDamageQueryExtension(display, &damage_event, &error)) {
        std::fprintf(stderr, "x_key_latency: the X server has no DAMAGE\n");
        return 1;
    }
    std::vector<Window> windows;
    for (const std::string& id : command.whats) windows.push_back(std::strtoul(id.c_str(), nullptr, 0));
    XInjector injector(display, windows, damage_event);
    bench::run(command.rounds, injector, command.labels);
    XCloseDisplay(display);
    return 0;
}
