/*
 * Works out when each key is due and hands the keys out in order. A key with a pause is timed from
 * the anchor and needs no request; a key without one has no due time until program_waits is called
 * after the key before it was handed. next_due computes the moment and changes nothing; take_due
 * asks it and, once that moment has come, moves the shared timing state on to the next key.
 */
#include "script_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "machine/keys.h"

namespace host {

namespace {

constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();

// a + b, or never past what the type holds.
std::uint64_t plus(std::uint64_t a, std::uint64_t b) { return b > never - a ? never : a + b; }

}  // namespace

ScriptPlayer::ScriptPlayer(const Script& script, double speed, std::optional<std::uint64_t> longest_wait_ms)
    : keys_(script.keys), pauses_(script.pauses), speed_(speed > 0 ? speed : 1), longest_wait_ms_(longest_wait_ms) {}

std::uint64_t ScriptPlayer::scaled(std::uint64_t ms) const {
    const double over_speed = std::round(static_cast<double>(ms) / speed_);
    // 2 ^ 64, the first value the type does not hold.
    constexpr double too_long = 18446744073709551616.0;
    // Converting a double the type cannot hold is undefined, so a wait that long becomes never
    // instead.
    return over_speed < too_long ? static_cast<std::uint64_t>(over_speed) : never;
}

std::uint64_t ScriptPlayer::pace(std::size_t key) const {
    return scaled(keys_[key] == machine::keys::ret ? pace_before_return_ms : pace_ms);
}

std::uint64_t ScriptPlayer::shown(std::uint64_t wait_ms) const {
    return longest_wait_ms_ ? std::min(wait_ms, *longest_wait_ms_) : wait_ms;
}

std::optional<std::uint64_t> ScriptPlayer::pause() const {
    if (next_pause_ < pauses_.size() && pauses_[next_pause_].before_key == next_) return pauses_[next_pause_].ms;
    return std::nullopt;
}

void ScriptPlayer::program_waits(std::uint64_t now_ms) {
    // Later calls for the same key keep the first moment, so repeated asking does not put the key
    // off; take_due clears it.
    if (!asked_at_) asked_at_ = now_ms;
}

std::optional<std::uint64_t> ScriptPlayer::next_due() const {
    if (done()) return std::nullopt;
    if (const auto p = pause()) {
        const std::uint64_t due = plus(anchor_ms_, scaled(plus(paused_ms_, *p)));
        // The longest wait counts from the key before: with that key at 1000, this one due at 5000
        // and a longest wait of 2000, it comes at 3000. The inner min keeps the unsigned
        // difference from wrapping below zero.
        return std::min(due, plus(last_due_ms_, shown(due - std::min(due, last_due_ms_))));
    }
    if (!asked_at_) return std::nullopt;
    return plus(*asked_at_, shown(pace(next_)));
}

std::optional<std::uint16_t> ScriptPlayer::take_due(std::uint64_t now_ms) {
    const auto due = next_due();
    if (!due || *due > now_ms) return std::nullopt;
    const auto p = pause();
    const bool cut = p ? *due != plus(anchor_ms_, scaled(plus(paused_ms_, *p))) : pace(next_) != shown(pace(next_));
    if (cut) ++shortened_;
    if (p && !cut) {
        // The anchor stays and the unscaled sum grows: at speed 3, three pauses of 100 fall due at
        // 33, 67 and 100 after it, where adding rounded pauses would reach only 99.
        paused_ms_ += *p;
    } else {
        // A key without a pause, or one whose wait was cut short: the
        // pauses after it count from its moment.
        anchor_ms_ = *due;
        paused_ms_ = 0;
    }
    if (p) ++next_pause_;
    // The due moment is kept, not now_ms, so a late call does not delay the keys after it.
    last_due_ms_ = *due;
    asked_at_.reset();
    return keys_[next_++];
}

std::uint64_t ScriptPlayer::waits_ms() const {
    std::uint64_t total = 0;
    std::size_t pause = 0;
    for (std::size_t key = 0; key < keys_.size(); ++key) {
        std::uint64_t wait = 0;
        if (pause < pauses_.size() && pauses_[pause].before_key == key)
            wait = scaled(pauses_[pause++].ms);
        else
            wait = pace(key);
        total = plus(total, shown(wait));
    }
    return total;
}

}  // namespace host
