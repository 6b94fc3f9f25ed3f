// A script's keys at their times, for live playback: a key with a pause
// ("+MS") comes that long after the key before it, as it was typed; a key
// without one comes at a reading pace once the program waits for it (150 ms,
// 1 s for a RETURN, so that each value can be read before it is taken).
// --speed divides every pause. Times are milliseconds on the machine clock of
// the session (0 when it began); the host hands each key when it is due.
// Every moment is a saturating sum: one past what the clock counts is the
// clock's last, which never comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/core/script.h"

namespace host {

class ScriptPlayer {
public:
    static constexpr std::uint64_t pace_ms = 150;
    static constexpr std::uint64_t pace_before_return_ms = 1000;

    // speed > 0. Only the script's keys and pauses are kept. With
    // longest_wait_ms, no key comes later than that after the one before it
    // (or, without a pause, after the program asks for it).
    explicit ScriptPlayer(const Script& script, double speed = 1,
                          std::optional<std::uint64_t> longest_wait_ms = std::nullopt);

    // The program waits for a key at now_ms with none in the keyboard: a key
    // without a pause comes a pace after the first such moment.
    void program_waits(std::uint64_t now_ms);
    // When the next key is due: none while a key without a pause waits for
    // the program to ask, or when every key has been handed.
    std::optional<std::uint64_t> next_due() const;
    // The next key, when it is due by now_ms.
    std::optional<std::uint16_t> take_due(std::uint64_t now_ms);

    bool done() const { return next_ == keys_.size(); }
    std::size_t keys_handed() const { return next_; }
    // How many keys so far came early, their wait cut to the longest.
    std::size_t shortened() const { return shortened_; }
    // Every key's wait added up, as played (each at most the longest), were
    // the program to ask for each key at once: how long the keys take.
    std::uint64_t waits_ms() const;

private:
    // The next key's pause, if it has one.
    std::optional<std::uint64_t> pause() const;
    // ms over the speed.
    std::uint64_t scaled(std::uint64_t ms) const;
    // The wait before a key without a pause, over the speed.
    std::uint64_t pace(std::size_t key) const;
    // A wait as played: at most the longest.
    std::uint64_t shown(std::uint64_t wait_ms) const;

    std::vector<std::uint16_t> keys_;
    std::vector<ScriptPause> pauses_;
    double speed_;
    std::optional<std::uint64_t> longest_wait_ms_;
    std::size_t next_ = 0;        // the next key to hand
    std::size_t next_pause_ = 0;  // the first pause not behind it
    // Pauses add up from an anchor (the start, or the last key without one),
    // and each due time is the anchor plus their sum over the speed: rounding
    // never accumulates.
    std::uint64_t anchor_ms_ = 0;
    std::uint64_t paused_ms_ = 0;
    std::optional<std::uint64_t> asked_at_;  // when the program first waited for the next key
    std::uint64_t last_due_ms_ = 0;          // when the key before came
    std::size_t shortened_ = 0;
};

}  // namespace host
