#include "display_probe.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_video.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/core/failure.h"
#include "host/core/report.h"

namespace host::window {

namespace {

std::string display_name() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland) return std::string("WAYLAND_DISPLAY=") + wayland;
    return std::string("DISPLAY=") + (display ? display : "");
}

// The child: one byte (1 usable, 0 not) and the reason, then it ends.
[[noreturn]] void child(int fd, void (*start_video)()) {
#ifdef __linux__
    // A parent ended by a signal meanwhile takes the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) ::_exit(0);
#endif
    std::string message = "\1";
    try {
        start_video();
    } catch (const Failure& f) {
        message = '\0' + f.message;
    }
    std::size_t done = 0;
    while (done < message.size()) {
        const ssize_t n = ::write(fd, message.data() + done, message.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

int lost_display(::Display*) {
    report("the display closed the connection (" + display_name() + "); the run ends");
    ::_exit(exit_status::display_lost);
}

int refused_request(::Display* display, XErrorEvent* e) {
    // SDL wakes its own SDL_WaitEvent with a message to the window, sent over
    // a second connection; one that reaches the server after the window was
    // destroyed at the run's end is refused, and nothing is lost by that.
    if (e->request_code == X_SendEvent && e->error_code == BadWindow) return 0;
    // Anything else SDL asks of a window that another program destroyed (it
    // draws, names, sizes it) is refused with one of these.
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        report("the window was destroyed by another program (" + display_name() + "); the run ends");
    } else {
        char text[256] = {};
        XGetErrorText(display, e->error_code, text, sizeof text);
        report("the display refused a request (" + std::string(text) + ", " + display_name() + "); the run ends");
    }
    ::_exit(exit_status::display_lost);
}

}  // namespace

ProbeResult probe_display(void (*start_video)(), int deadline_ms, const std::string& then) {
    // SIGINT and SIGTERM end the wait at once (even where the shell that
    // started himando in the background ignores SIGINT for it, as the window
    // itself answers them): held and read from a descriptor meanwhile.
    sigset_t stops, old;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &old);
    const int signals = ::signalfd(-1, &stops, SFD_CLOEXEC);

    int fds[2];
    if (signals < 0 || ::pipe2(fds, O_CLOEXEC) != 0) {
        const int e = errno;
        if (signals >= 0) ::close(signals);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return {DisplayAnswer::none, std::string("cannot ask the display: ") + std::strerror(e)};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        ::close(signals);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return {DisplayAnswer::none, std::string("cannot ask the display: ") + std::strerror(e)};
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::close(signals);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        child(fds[1], start_video);
    }
    ::close(fds[1]);

    std::string answer;
    bool ended = false;
    int stop = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::milliseconds(deadline_ms);
    const auto told_at = started + std::chrono::milliseconds(std::min(display_grace_ms, deadline_ms));
    bool told = false;
    while (!ended && !stop) {
        const auto now = std::chrono::steady_clock::now();
        if (!told && now >= told_at) {
            report("the display " + display_name() + " does not answer; waiting up to " +
                   std::to_string(deadline_ms / 1000) + " s for it" + then);
            told = true;
        }
        const auto until = told ? deadline : told_at;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (told && left.count() <= 0) break;
        pollfd p[2] = {{fds[0], POLLIN, 0}, {signals, POLLIN, 0}};
        const int n = ::poll(p, 2, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) continue;  // the grace or the deadline: the loop tells which
        if (n < 0) break;
        if (p[1].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
                stop = static_cast<int>(info.ssi_signo);
            continue;
        }
        char buf[512];
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended = true;
        } else {
            answer.append(buf, static_cast<std::size_t>(got));
        }
    }
    ::close(fds[0]);
    ::close(signals);
    if (!ended) ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);

    if (stop) return {DisplayAnswer::interrupted, {}, stop};
    if (!ended)
        return {DisplayAnswer::silent, "the display " + display_name() + " did not answer within " +
                                           std::to_string(deadline_ms / 1000) + " s"};
    if (answer.empty()) return {DisplayAnswer::none, "the display check ended without an answer"};
    if (answer[0] == '\1') return {DisplayAnswer::usable, {}};
    return {DisplayAnswer::none, answer.substr(1)};
}

void end_run_when_display_lost() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    XSetIOErrorHandler(lost_display);
    // After SDL's video is up: SDL puts a handler of its own in at its start
    // (which hands every error on to Xlib's, the report and status 1).
    XSetErrorHandler(refused_request);
}

}  // namespace host::window
