// The window's events at each wait of the program: keys into the machine,
// the window's own keys (full screen, screenshot), redraws, closing, and the
// signals that end the run.
#pragma once

#include <SDL_events.h>

#include <memory>
#include <thread>

#include "host/core/display_pump.h"
#include "screen.h"
#include "sdl_keys.h"
#include "signal_watch.h"
#include "x_events.h"

namespace host::window {

class WindowPump final : public DisplayPump {
public:
    WindowPump(Clock::time_point start, Screen& screen, const SignalWatch& signals);
    ~WindowPump() override;
    WindowPump(const WindowPump&) = delete;
    WindowPump& operator=(const WindowPump&) = delete;

    // Silent, the beep is a flash of the margin around the screen.
    void show_beep() override { screen_.flash(); }

protected:
    void take_events(machine::Machine& m) override;
    void wait_for_events(machine::Machine& m, int timeout_ms) override;

private:
    // Ends the run when a signal has come.
    void take_signal() const;
    // Called by SDL for each event it queues, inside its pump too (which
    // goes on while the X connection has something to read): once a signal
    // has come the window takes no more input, so that the pump ends.
    static int watch(void* self, SDL_Event* e);
    // Handles what SDL's queue holds, without pumping.
    void handle_queued(machine::Machine& m);
    void handle(machine::Machine& m, const SDL_Event& e);
    void key_down(machine::Machine& m, const SDL_KeyboardEvent& k);
    void screenshot();

    Screen& screen_;
    const SignalWatch& signals_;
    std::unique_ptr<XEvents> x_;                           // null off X11: SDL waits then
    std::thread::id thread_ = std::this_thread::get_id();  // the program's, which pumps
    bool input_stopped_ = false;
    KeyInput keys_;
};

}  // namespace host::window
