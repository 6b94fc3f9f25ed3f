// The console's Ctrl+C and Ctrl+Break as SIGINT, its closing (and the
// user's logging off, the system's shutting down) as SIGTERM: handed to the
// event loop as the signals are on Linux, so that the run ends as there
// (a recording renamed, status 130 or 143).
#include <windows.h>

#include <SDL_events.h>

#include <atomic>

#include "host/core/exit_status.h"
#include "signal_watch.h"

namespace host::window {

namespace {

std::atomic<SignalWatch*> watching{nullptr};

}  // namespace

int __stdcall SignalWatch::on_console(unsigned long type) {
    SignalWatch* self = watching;
    const int sig = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    if (!self || !self->window_up_) {
        ExitProcess(static_cast<UINT>(exit_status::of_signal(sig)));
        return TRUE;
    }
    self->pending_ = sig;
    SDL_Event e{};
    e.type = self->event_type_;
    e.user.code = sig;
    SDL_PushEvent(&e);
    // The console gone, Windows ends the process as soon as this returns (or
    // a few seconds on): it waits here while the run ends and the process
    // exits with the run's status.
    if (sig == SIGTERM) Sleep(INFINITE);
    return TRUE;
}

SignalWatch::SignalWatch(Uint32 event_type) : event_type_(event_type) {
    watching = this;
    SetConsoleCtrlHandler(on_console, TRUE);
}

SignalWatch::~SignalWatch() {
    SetConsoleCtrlHandler(on_console, FALSE);
    watching = nullptr;
}

}  // namespace host::window
