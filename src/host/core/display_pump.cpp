#include "display_pump.h"

namespace host {

void DisplayPump::hand_keys(machine::Machine& m, const std::vector<std::uint16_t>& keys) {
    if (keys.empty()) return;
    if (player_ && !player_->done()) return;
    for (const std::uint16_t key : keys)
        if (m.keyboard.push(key) && sink_) sink_->typed(key, ms_at(now()));
    display_.keys_typed(now());
}

void DisplayPump::play_due(machine::Machine& m, bool key_wait) {
    if (!player_) return;
    const std::uint64_t ms = ms_at(now());
    if (key_wait && m.keyboard.empty()) player_->program_waits(ms);
    // A key due while the keyboard is full waits for room, so that a script
    // types the same session at any speed.
    bool typed = false;
    while (m.keyboard.size() < machine::Keyboard::capacity) {
        const auto key = player_->take_due(ms);
        if (!key) break;
        m.keyboard.push(*key);
        if (sink_ && sink_played_) sink_->typed(*key, ms);
        typed = true;
    }
    if (typed) display_.keys_typed(now());
}

std::optional<DisplayPump::Clock::time_point> DisplayPump::next_key_due(const machine::Machine& m) const {
    if (!player_ || m.keyboard.size() >= machine::Keyboard::capacity) return std::nullopt;
    const auto due = player_->next_due();
    if (!due) return std::nullopt;
    return time_of(*due);
}

void DisplayPump::pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) {
    if (!deadline) waiting_for_key(m);
    take_events(m);
    play_due(m, !deadline);
    display_.show(m, now());
    // A wait for a key that has one already ends here.
    if (deadline || m.keyboard.empty()) {
        const auto wake = earliest(earliest(deadline, display_.next_change(now())), next_key_due(m));
        const int timeout = wait_ms(wake, now());
        if (timeout != 0) wait_for_events(m, timeout);
        take_events(m);
        play_due(m, !deadline);
    }
    display_.show(m, now());
}

}  // namespace host
