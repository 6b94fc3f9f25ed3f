// SIGINT and SIGTERM while the window is up: blocked in every thread (SDL's
// own threads start after this and inherit it) and taken by one thread of
// ours, which hands each to the event loop as an SDL event and makes fd()
// readable (for a wait in poll() rather than SDL's). On Windows the
// console's Ctrl+C (SIGINT) and its closing (SIGTERM) come so, taken by a
// console handler (signal_watch_windows.cpp).
#pragma once

#include <SDL_stdinc.h>

#include <csignal>

#include <atomic>
#include <thread>

namespace host::window {

class SignalWatch {
public:
    explicit SignalWatch(Uint32 event_type);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The last signal taken, 0 for none (an event pushed before SDL's event
    // queue was up is lost, this is not).
    int pending() const { return pending_; }
    // From now on a signal goes to the event loop; before, it ends the
    // process at once (nothing would take the event).
    void window_up() { window_up_ = true; }
    // The event type a signal comes as; its user.code is the signal.
    Uint32 event_type() const { return event_type_; }
#ifndef _WIN32
    // Readable once a signal has been taken.
    int fd() const { return wake_[0]; }
#endif

private:
    Uint32 event_type_;
    std::atomic<int> pending_{0};
    std::atomic<bool> window_up_{false};
#ifdef _WIN32
    static int __stdcall on_console(unsigned long type);
#else
    sigset_t old_mask_{};
    std::atomic<bool> stopping_{false};
    int wake_[2] = {-1, -1};
    std::thread thread_;
#endif
};

}  // namespace host::window
