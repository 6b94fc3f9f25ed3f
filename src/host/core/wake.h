// When a host's wait ends: at the wait's own deadline or at the picture's
// next change of its own, whichever comes first.
#pragma once

#include <chrono>
#include <optional>

namespace host {

using WakeClock = std::chrono::steady_clock;

// The earlier of two moments, either of which may be none.
std::optional<WakeClock::time_point> earliest(std::optional<WakeClock::time_point> a,
                                              std::optional<WakeClock::time_point> b);
// Whole milliseconds from now until wake, rounded up so that a wait never
// ends before it; -1 for none (wait for an event), 0 when it has passed.
int wait_ms(std::optional<WakeClock::time_point> wake, WakeClock::time_point now);

}  // namespace host
