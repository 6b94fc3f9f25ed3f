#include "x_events.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace host::window {

namespace {

bool has_cookie(const XEvent& e) { return e.type == GenericEvent; }

// What a person sends the window: a flood is made of these.
constexpr long input_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

bool is_input(const XEvent& e) {
    switch (e.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify: return true;
    default: return false;
    }
}

// Moves every event in Xlib's queue to the back of events.
void take_queued(::Display* display, std::deque<XEvent>& events) {
    while (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        // An extension's event keeps its data apart, freed at the next
        // XNextEvent unless claimed: claimed here, copied back with it.
        if (has_cookie(e)) XGetEventData(display, &e.xcookie);
        events.push_back(e);
    }
}

// Gives events[0, n) back to the head of Xlib's queue, in their order.
void put_back(::Display* display, std::deque<XEvent>& events, std::size_t n) {
    // XPutBackEvent puts an event at the head of the queue: the events go
    // back last first, ahead of anything that came since.
    for (std::size_t i = n; i-- > 0;) {
        XEvent& e = events[i];
        XPutBackEvent(display, &e);
        if (has_cookie(e)) XFreeEventData(display, &e.xcookie);
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

std::unique_ptr<XEvents> XEvents::of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return std::make_unique<XEvents>(info.info.x11.display, info.info.x11.window);
}

XEvents::~XEvents() {
    for (XEvent& e : held_)
        if (has_cookie(e)) XFreeEventData(display_, &e.xcookie);
}

bool XEvents::waiting() {
    XFlush(display_);
    return !held_.empty() || XEventsQueued(display_, QueuedAfterReading) > 0;
}

void XEvents::take_backlog() {
    if (!held_.empty() || XEventsQueued(display_, QueuedAfterReading) <= static_cast<int>(batch)) return;
    // The server answers a round trip after every event it had queued for
    // us: all of them are in Xlib's queue then. Those that come later (keys
    // still being typed) wait on the connection, so that this ends.
    XSync(display_, False);
    take_queued(display_, held_);
}

bool XEvents::give_batch() {
    if (held_.empty()) return false;
    // (What comes while SDL pumps a batch it reads then, before the rest in
    // hand.)
    put_back(display_, held_, std::min(batch, held_.size()));
    return true;
}

void XEvents::stop_input() {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes) != 0)
        XSelectInput(display_, window_, attributes.your_event_mask & ~input_mask);
    // Once the server answers, it has taken the new mask: whatever input
    // it sent before is in Xlib's queue, and no more comes.
    XSync(display_, False);
    // Each place keeps the rest in its order.
    std::erase_if(held_, is_input);
    std::deque<XEvent> queued;
    take_queued(display_, queued);
    std::erase_if(queued, is_input);
    put_back(display_, queued, queued.size());
}

}  // namespace host::window
