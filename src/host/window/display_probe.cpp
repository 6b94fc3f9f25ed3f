#include "display_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>

#include "host/core/report.h"
#include "window_system.h"

namespace host::window {

namespace {

using Clock = std::chrono::steady_clock;

// The child: one byte (1 usable, 0 not) and the reason, then it ends.
[[noreturn]] void child(int fd, std::string (*ask)()) {
#ifdef __linux__
    // A parent ended by a signal meanwhile takes the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) ::_exit(0);
#endif
    // What the X library says of a refused connection goes nowhere: the
    // reason comes back in the answer.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    const std::string why = ask();
    const std::string message = why.empty() ? std::string("\1") : '\0' + why;
    std::size_t done = 0;
    while (done < message.size()) {
        const ssize_t n = ::write(fd, message.data() + done, message.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

// SIGINT and SIGTERM end the wait at once (even where the shell that
// started himando in the background ignores SIGINT for it, as the window
// itself answers them): held, and read from a descriptor, while it lives.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&stops_);
        sigaddset(&stops_, SIGINT);
        sigaddset(&stops_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stops_, &old_);
        fd_ = ::signalfd(-1, &stops_, SFD_CLOEXEC);
    }
    ~StopSignals() {
        if (fd_ >= 0) ::close(fd_);
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int fd() const { return fd_; }
    // The mask as it was, for the child.
    const sigset_t& old() const { return old_; }
    // The signal that came, 0 when none could be read.
    int take() const {
        signalfd_siginfo info{};
        if (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            return static_cast<int>(info.ssi_signo);
        return 0;
    }

private:
    sigset_t stops_{}, old_{};
    int fd_ = -1;
};

struct Waited {
    std::string answer;
    bool ended = false;  // the child said all it had to say
    int stop = 0;        // the signal that ended the wait
};

// Reads the child's answer until it ends, the deadline passes or a stop
// signal comes; tells the wait once the grace has passed.
Waited wait_for_answer(int answer, const StopSignals& signals, int deadline_ms, const std::string& then) {
    Waited w;
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::milliseconds(deadline_ms);
    const auto told_at = started + std::chrono::milliseconds(std::min(display_grace_ms, deadline_ms));
    bool told = false;
    while (!w.ended && !w.stop) {
        const auto now = Clock::now();
        if (!told && now >= told_at) {
            report("the display " + display_name() + " does not answer; waiting up to " +
                   std::to_string(deadline_ms / 1000) + " s for it" + then);
            told = true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>((told ? deadline : told_at) - now);
        if (told && left.count() <= 0) break;
        pollfd p[2] = {{answer, POLLIN, 0}, {signals.fd(), POLLIN, 0}};
        const int n = ::poll(p, 2, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;  // the grace or the deadline: the loop tells which
        if (p[1].revents & POLLIN) {
            w.stop = signals.take();
            continue;
        }
        char buf[512];
        const ssize_t got = ::read(answer, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0)
            w.ended = true;
        else
            w.answer.append(buf, static_cast<std::size_t>(got));
    }
    return w;
}

ProbeResult judged(const Waited& w, int deadline_ms) {
    if (w.stop) return {DisplayAnswer::interrupted, {}, w.stop};
    if (!w.ended)
        return {DisplayAnswer::silent, "the display " + display_name() + " did not answer within " +
                                           std::to_string(deadline_ms / 1000) + " s"};
    if (w.answer.empty()) return {DisplayAnswer::none, "the display check ended without an answer"};
    if (w.answer[0] == '\1') return {DisplayAnswer::usable, {}};
    return {DisplayAnswer::none, w.answer.substr(1)};
}

ProbeResult cannot_ask(int error) {
    return {DisplayAnswer::none, std::string("cannot ask the display: ") + std::strerror(error)};
}

}  // namespace

ProbeResult probe_display(std::string (*ask)(), int deadline_ms, const std::string& then,
                          const std::function<void()>& meanwhile) {
    const StopSignals signals;
    int fds[2];
    if (signals.fd() < 0 || ::pipe2(fds, O_CLOEXEC) != 0) return cannot_ask(errno);
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return cannot_ask(e);
    }
    if (pid == 0) {
        ::close(fds[0]);
        pthread_sigmask(SIG_SETMASK, &signals.old(), nullptr);
        child(fds[1], ask);
    }
    ::close(fds[1]);
    if (meanwhile) meanwhile();
    const Waited w = wait_for_answer(fds[0], signals, deadline_ms, then);
    ::close(fds[0]);
    if (!w.ended) ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return judged(w, deadline_ms);
}

}  // namespace host::window
