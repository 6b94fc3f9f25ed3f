#include "display_pump.h"

namespace host {

void DisplayPump::hand_keys(machine::Machine& m, const std::vector<std::uint16_t>& keys) {
    if (keys.empty()) return;
    for (const std::uint16_t key : keys) m.keyboard.push(key);
    display_.keys_typed(now());
}

void DisplayPump::pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) {
    take_events(m);
    display_.show(m, now());
    // A wait for a key that has one already ends here.
    if (deadline || m.keyboard.empty()) {
        const int timeout = wait_ms(earliest(deadline, display_.next_change(now())), now());
        if (timeout != 0) wait_for_events(m, timeout);
        take_events(m);
    }
    display_.show(m, now());
}

}  // namespace host
