// What a real-time host shows the machine on: a window, a terminal, a page.
// The host's pump (display_pump.h) asks it to show what changed at each
// wait, and wakes when it says the picture changes by itself.
#pragma once

#include <chrono>
#include <optional>

#include "machine/machine.h"

namespace host {

class Display {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~Display() = default;

    // Shows what changed since the last call: the planes' cells, the cursor
    // (where, whether shown, its blink), anything of the host's own.
    virtual void show(const machine::Machine& m, Clock::time_point now) = 0;
    // When the picture next changes by itself (the cursor's blink, the end
    // of a flash), if it will: the pump wakes then to show it.
    virtual std::optional<Clock::time_point> next_change(Clock::time_point now) const = 0;
    // Keys were typed: a cursor the display blinks starts a new blink, lit.
    virtual void keys_typed(Clock::time_point /*now*/) {}
};

}  // namespace host
