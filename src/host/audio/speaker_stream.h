// The speaker's sound as a stream of samples, without any audio device: tone
// changes stamped in machine milliseconds go in from the program's thread,
// samples come out in the audio device's thread.
//
// Each tone change is placed at a sample position: machine time t is mapped
// to base + t * rate / 1000, so that tones follow one another to the sample
// (a 60 ms tone is exactly 60 ms of samples, with no gap before the next).
// The base puts the change a fixed latency ahead of what the device is
// playing at the moment of the call; it is set when a tone starts from
// silence and kept for as long as tones follow one another, and set again
// only when it has drifted by more than a few buffers (a device whose clock
// runs apart from the system's, a device that stalled).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace host::audio {

// A square wave at the sounding frequency: every tone starts at the start
// of its high half-wave, silence is 0.
class ToneSynth {
public:
    explicit ToneSynth(int rate, std::int16_t amplitude) : rate_(rate), amplitude_(amplitude) {}

    // From sample position pos on, sound hz (0 or less: silence). Changes are
    // given in order of position; one whose position has passed takes effect
    // at the next sample rendered.
    void change(std::int64_t pos, int hz) { pending_.push_back({pos, hz}); }
    // The next n samples.
    void render(std::int16_t* out, std::size_t n);

    // Position of the next sample to be rendered.
    std::int64_t position() const { return pos_; }
    bool silent_from_now_on() const { return hz_ == 0 && pending_.empty(); }
    bool has_pending() const { return !pending_.empty(); }
    // Frequency of the last change given (sounding or pending).
    int last_hz() const { return pending_.empty() ? hz_ : pending_.back().hz; }

private:
    struct Change {
        std::int64_t pos;
        int hz;
    };
    int rate_;
    std::int16_t amplitude_;
    std::deque<Change> pending_;
    std::int64_t pos_ = 0;
    int hz_ = 0;
    std::int64_t phase_ = 0;  // in units of 1 / (2 * rate) of a period
};

class SpeakerStream {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int default_rate = 48000;
    static constexpr std::int16_t default_amplitude = 5000;  // of 32767

    // run_start: the moment the machine clock read 0. latency_samples: how far
    // ahead of the device a change is placed (more than one device buffer).
    SpeakerStream(int rate, int latency_samples, Clock::time_point run_start,
                  std::int16_t amplitude = default_amplitude);

    // Program's thread: the speaker changed to hz at machine time ms, the call
    // being made at now.
    void tone_changed(std::uint64_t ms, int hz, Clock::time_point now);
    // Device's thread: the next n samples, asked for at now.
    void fill(std::int16_t* out, std::size_t n, Clock::time_point now);

    // Whether every change given so far has been played out (rendered).
    bool played_out();

private:
    std::int64_t position_of(std::uint64_t ms) const { return base_ + static_cast<std::int64_t>(ms) * rate_ / 1000; }
    // Where a change at machine time ms would go when placed from now.
    std::int64_t placed_from_now(std::uint64_t ms, Clock::time_point now) const;

    int rate_;
    int latency_;
    Clock::time_point run_start_;
    std::mutex mutex_;
    ToneSynth synth_;
    bool based_ = false;
    std::int64_t base_ = 0;
    // The device's last request: the position it ended at, and when.
    std::int64_t filled_to_ = 0;
    Clock::time_point filled_at_;
};

}  // namespace host::audio
