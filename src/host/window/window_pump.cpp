#include "window_pump.h"

#ifndef _WIN32
#include <poll.h>
#endif

#include <ctime>
#include <string>

#include "host/core/exit_status.h"
#include "host/core/report.h"
#include "screenshot.h"

namespace host::window {

WindowPump::WindowPump(Clock::time_point start, Screen& screen, const SignalWatch& signals)
    : DisplayPump(start, screen), screen_(screen), signals_(signals), x_(XEvents::of(screen.window())) {
    if (x_) SDL_AddEventWatch(&WindowPump::watch, this);
}

WindowPump::~WindowPump() {
    if (x_) SDL_DelEventWatch(&WindowPump::watch, this);
}

int WindowPump::watch(void* self, SDL_Event* /*e*/) {
    auto& pump = *static_cast<WindowPump*>(self);
    // The signal's own event comes from the watch's thread: only the
    // program's thread is in the pump, and may speak to the X server.
    if (std::this_thread::get_id() == pump.thread_ && !pump.input_stopped_ && pump.signals_.pending()) {
        pump.input_stopped_ = true;
        pump.x_->stop_input();
    }
    return 0;
}

void WindowPump::take_signal() const {
    if (const int sig = signals_.pending()) throw machine::HostStop{exit_status::of_signal(sig)};
}

void WindowPump::handle_queued(machine::Machine& m) {
    SDL_Event e;
    // SDL_PeepEvents does not pump, unlike SDL_PollEvent, which could pull more in and defeat the
    // batches.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        take_signal();
        handle(m, e);
    }
}

void WindowPump::take_events(machine::Machine& m) {
    take_signal();
    if (x_) x_->take_backlog();
    // One pump a batch: a backlog costs time in proportion to its length,
    // and a signal ends the run in the middle of one. (Keys beyond what the
    // keyboard's buffer holds are dropped, as ever.)
    do {
        if (x_) x_->give_batch();
        SDL_PumpEvents();
        take_signal();
        handle_queued(m);
    } while (x_ && x_->holding());
}

void WindowPump::wait_for_events(machine::Machine& m, int timeout_ms) {
    if (!x_) {
        SDL_Event e;
        const int got = timeout_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms);
        if (got) handle(m, e);
        return;
    }
    // Events already read, or pushed by another thread, would not wake poll().
#ifndef _WIN32  // (where there is never an X connection)
    if (x_->waiting() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || signals_.pending()) return;
    pollfd fds[2] = {{x_->fd(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
    ::poll(fds, 2, timeout_ms);
#endif
}

void WindowPump::handle(machine::Machine& m, const SDL_Event& e) {
    // Tested ahead of the switch because the type is registered at run time and cannot be a case
    // label.
    if (e.type == signals_.event_type()) throw machine::HostStop{exit_status::of_signal(e.user.code)};
    switch (e.type) {
    case SDL_QUIT: throw machine::HostStop{exit_status::ok};
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: throw machine::HostStop{exit_status::ok};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: screen_.invalidate(); break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET: screen_.invalidate(); break;
    // A device reset loses the textures themselves, not just the contents of target textures,
    // hence the argument.
    case SDL_RENDER_DEVICE_RESET: screen_.invalidate(true); break;
    case SDL_KEYDOWN: key_down(m, e.key); break;
    case SDL_TEXTINPUT: hand_keys(m, keys_.text(e.text.text)); break;
    default: break;
    }
}

void WindowPump::key_down(machine::Machine& m, const SDL_KeyboardEvent& k) {
    if (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)) {
        // A repeat is swallowed too, so that holding the keys neither toggles again nor passes
        // Enter to the machine.
        if (!k.repeat) screen_.toggle_fullscreen();
        return;
    }
    // F12 too: desktops often take PrintScreen for themselves.
    if (k.keysym.sym == SDLK_PRINTSCREEN || k.keysym.sym == SDLK_F12) {
        if (!k.repeat) screenshot();
        return;
    }
    hand_keys(m, keys_.key_down(k.keysym));
}

void WindowPump::screenshot() {
    try {
        const std::string path = save_screenshot(screen_.frame(), screenshot_folder(), std::time(nullptr));
        report("screenshot saved as " + path);
        screen_.note("saved " + path, now());
    } catch (const Failure& f) {
        report("screenshot not saved: " + f.message);
        screen_.note("screenshot not saved", now());
    }
}

}  // namespace host::window
