// What draws the machine's screen on the terminal session: the cell painter
// (text cells, the graphics as braille) or a pixel painter (the screen's
// own pixels as sixel or kitty images). The session (curses_screen.h) and
// the choice between painters (terminal_screen.h) are apart from them.
#pragma once

#include <chrono>
#include <optional>

#include "machine/machine.h"

namespace host::terminal {

// Terminal cells from 0, as curses counts them.
struct Room {
    int top = 0, left = 0, rows = 0, cols = 0;
    bool empty() const { return rows <= 0 || cols <= 0; }
};

class Painter {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~Painter() = default;

    // Draws what changed since the last call, or everything when redraw
    // (the screen was taken again, resized, or came to this painter), the
    // gloss in its room included, and sends it.
    virtual void paint(const machine::Machine& m, Clock::time_point now, bool redraw) = 0;
    // When the picture next changes by itself (a cursor it blinks).
    virtual std::optional<Clock::time_point> next_change(Clock::time_point /*now*/) const { return std::nullopt; }
    virtual void keys_typed(Clock::time_point /*now*/) {}
    // Before the terminal is given back (or the painter left for another):
    // what it drew that the terminal keeps apart from its cells is removed.
    virtual void leave() {}
};

}  // namespace host::terminal
