#include "signal_watch.h"

#include <SDL_events.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "host/core/exit_status.h"

namespace host::window {

namespace {

sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

SignalWatch::SignalWatch(Uint32 event_type) : event_type_(event_type) {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    const sigset_t set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, &old_mask_);
    thread_ = std::thread([this, set] {
        // Blocked here too, whatever the thread library gave it, so that a
        // signal never takes its default action between two waits.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (stopping_) return;
            if (!window_up_) ::_exit(exit_status::of_signal(sig));
            pending_ = sig;
            if (wake_[1] >= 0) {
                const char byte = 1;
                [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
            }
            SDL_Event e{};
            e.type = event_type_;
            e.user.code = sig;
            SDL_PushEvent(&e);
        }
    });
}

SignalWatch::~SignalWatch() {
    stopping_ = true;
    // Not to end the thread: one of the signals it waits for wakes it, and it
    // sees stopping_ and returns.
    pthread_kill(thread_.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    for (const int fd : wake_)
        if (fd >= 0) ::close(fd);
}

}  // namespace host::window
