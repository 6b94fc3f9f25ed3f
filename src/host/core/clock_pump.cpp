#include "clock_pump.h"

#include <algorithm>

namespace host {

ClockPump::Clock::time_point ClockPump::time_of(std::uint64_t ms) const {
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - start_);
    if (ms >= static_cast<std::uint64_t>(room.count())) return Clock::time_point::max();
    return start_ + std::chrono::milliseconds(ms);
}

std::uint64_t ClockPump::ms_at(Clock::time_point t) const {
    if (t <= start_) return 0;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t - start_).count());
}

void ClockPump::follow_clock(machine::Machine& m) const { m.set_clock(std::max(m.now_ms(), ms_at(now()))); }

void ClockPump::wait_for_key(machine::Machine& m) {
    follow_clock(m);
    while (m.keyboard.empty()) {
        pump_events(m, std::nullopt);
        follow_clock(m);
    }
}

void ClockPump::wait_for_time(machine::Machine& m, std::uint32_t ms) {
    const std::uint64_t target = m.now_ms() + ms;
    // Ending early by at most the lead, the clock is never further ahead.
    const Clock::time_point deadline = time_of(target) - (lead_ ? lead_->lead_at(target) : Clock::duration::zero());
    // Events are handled even when the program is already late, so that a
    // long tone sequence never leaves the window unanswered.
    do {
        pump_events(m, deadline);
    } while (now() < deadline);
    m.set_clock(target);
}

}  // namespace host
