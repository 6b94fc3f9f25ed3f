#include "x_events.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace host::window {

namespace {

bool has_cookie(const XEvent& e) { return e.type == GenericEvent; }

}  // namespace

std::unique_ptr<XEvents> XEvents::of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return std::make_unique<XEvents>(info.info.x11.display);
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
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        // An extension's event keeps its data apart, freed at the next
        // XNextEvent unless claimed: claimed here, copied back with it.
        if (has_cookie(e)) XGetEventData(display_, &e.xcookie);
        held_.push_back(e);
    }
}

bool XEvents::give_batch() {
    if (held_.empty()) return false;
    // XPutBackEvent puts an event at the head of the queue: the batch goes
    // back last first, ahead of anything that came since. (What comes while
    // SDL pumps a batch it reads then, before the rest in hand.)
    const std::size_t n = std::min(batch, held_.size());
    for (std::size_t i = n; i-- > 0;) {
        XEvent& e = held_[i];
        XPutBackEvent(display_, &e);
        if (has_cookie(e)) XFreeEventData(display_, &e.xcookie);
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

}  // namespace host::window
