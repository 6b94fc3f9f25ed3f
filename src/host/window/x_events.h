// The X connection under SDL's window, for the two things the window host
// does on it itself instead of leaving them to SDL:
//
// - Its wait. SDL_WaitEvent, woken by any event that comes while it waits,
//   sends a wake-up message to the window over a second connection of its
//   own; at the end of a run that message can reach the X server after the
//   window was destroyed (about one close in twenty on a busy machine), and
//   the refusal used to end himando with Xlib's report and status 1. The
//   host sleeps in poll() on the connection instead, so SDL never sends one.
//
// - A backlog. SDL's X11 driver looks through the whole of Xlib's event
//   queue at every key release (its check for auto-repeat), so a queue of n
//   events costs n * n: 16,000 keys typed while himando was stopped took
//   26 s of CPU, deaf to signals. A long queue is taken into hand and given
//   back to Xlib a batch at a time, so that each of SDL's pumps sees a short
//   one, and the host looks at its signals between them.
//
// - The end of input. SDL's pump reads the connection for as long as it has
//   something to read, so a flood of keys faster than SDL takes them keeps
//   it in one pump for as long as the flood lasts (a busy machine, or the
//   X server on the same core), deaf to signals. When a signal comes the
//   window stops taking input at the server, and what was already on its
//   way is dropped unread: the pump ends after what else it holds.
#pragma once

#ifdef _WIN32
#include "x_events_none.h"
#else

#include <SDL_video.h>

#include <cstddef>
#include <deque>
#include <memory>

#include <X11/Xlib.h>

namespace host::window {

class XEvents {
public:
    // How many events SDL is given at a time.
    static constexpr std::size_t batch = 128;

    // The connection of the window; nullptr when it is not on X11 (Wayland).
    static std::unique_ptr<XEvents> of(SDL_Window* window);

    XEvents(::Display* display, ::Window window) : display_(display), window_(window) {}
    ~XEvents();
    XEvents(const XEvents&) = delete;
    XEvents& operator=(const XEvents&) = delete;

    // Readable when the server has sent something.
    int fd() const { return ConnectionNumber(display_); }
    // Sends what is buffered; true when events wait already (in hand, in
    // Xlib's queue, or read off the connection), so that poll() would not
    // see them.
    bool waiting();

    // When more than a batch of events waits, takes every event the server
    // has for the window into hand.
    void take_backlog();
    // Gives the next batch in hand back to the head of Xlib's queue, where
    // SDL's next pump finds it; false when none is in hand.
    bool give_batch();
    bool holding() const { return !held_.empty(); }

    // The run is ending: the server sends no more keys, buttons or motion
    // for the window, and those it had sent are dropped, in hand and in
    // Xlib's queue. Costs one round trip and a look at each event once.
    void stop_input();

private:
    ::Display* display_;
    ::Window window_;
    std::deque<XEvent> held_;  // in the order the server sent them
};

}  // namespace host::window

#endif
