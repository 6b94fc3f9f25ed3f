/*
 * Works out when each key of a script is due and hands it over. The host reports waits through
 * program_waits and polls take_due, which asks next_due and then moves on to the next key.
 */
#include "script_player.h"

#include <cmath>

#include "machine/keys.h"

namespace host {

ScriptPlayer::ScriptPlayer(const Script& script, double speed)
    : keys_(script.keys), pauses_(script.pauses), speed_(speed > 0 ? speed : 1) {}

std::optional<std::uint64_t> ScriptPlayer::pause() const {
    if (next_pause_ < pauses_.size() && pauses_[next_pause_].before_key == next_) return pauses_[next_pause_].ms;
    return std::nullopt;
}

void ScriptPlayer::program_waits(std::uint64_t now_ms) {
    if (!asked_at_) asked_at_ = now_ms;
}

std::optional<std::uint64_t> ScriptPlayer::next_due() const {
    if (done()) return std::nullopt;
    auto scaled = [this](std::uint64_t ms) {
        return static_cast<std::uint64_t>(std::llround(static_cast<double>(ms) / speed_));
    };
    // Rounded once, on the sum: pauses of 100 and 100 at speed 3 fall due at 33 and 67, where
    // rounding each would give 66.
    if (const auto p = pause()) return anchor_ms_ + scaled(paused_ms_ + *p);
    if (!asked_at_) return std::nullopt;
    return *asked_at_ + scaled(keys_[next_] == machine::keys::ret ? pace_before_return_ms : pace_ms);
}

std::optional<std::uint16_t> ScriptPlayer::take_due(std::uint64_t now_ms) {
    const auto due = next_due();
    if (!due || *due > now_ms) return std::nullopt;
    if (const auto p = pause()) {
        paused_ms_ += *p;
        ++next_pause_;
    } else {
        // The due time, not now_ms, is the new anchor, so a late call does not delay the pauses
        // after it.
        anchor_ms_ = *due;
        paused_ms_ = 0;
    }
    asked_at_.reset();
    return keys_[next_++];
}

}  // namespace host
