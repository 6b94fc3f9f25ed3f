#include "paced_pump.h"

namespace host::replay {

PacedPump::PacedPump(Display& display, ScriptPlayer& player, SnapshotSchedule& snaps)
    : DisplayPump(Clock::time_point(), display), player_(player), snaps_(snaps) {
    play(player);
}

void PacedPump::wait_for_events(machine::Machine& m, int timeout_ms) {
    // Nothing is to come: a wait for a key that no key will end.
    if (timeout_ms < 0) throw machine::HostStop{0};
    const auto step = std::chrono::milliseconds(timeout_ms);
    const Clock::time_point until = Clock::time_point::max() - now_ > step ? now_ + step : Clock::time_point::max();
    snaps_.time_passes(m, ms_at(until));
    now_ = until;
}

void PacedPump::waiting_for_key(machine::Machine& m) {
    snaps_.at_key_wait(m, player_.keys_handed());
    if (player_.done()) {
        display().show(m, now());
        throw machine::HostStop{0};
    }
}

}  // namespace host::replay
