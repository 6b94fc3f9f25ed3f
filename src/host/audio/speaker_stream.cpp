#include "speaker_stream.h"

#include <cstdlib>

namespace host::audio {

void ToneSynth::render(std::int16_t* out, std::size_t n) {
    const std::int64_t period = 2 * static_cast<std::int64_t>(rate_);
    for (std::size_t i = 0; i < n; ++i) {
        while (!pending_.empty() && pending_.front().pos <= pos_) {
            const int hz = pending_.front().hz;
            pending_.pop_front();
            // Frequencies the stream cannot carry are not heard.
            hz_ = hz > 0 && 2 * static_cast<std::int64_t>(hz) < rate_ ? hz : 0;
            phase_ = 0;
        }
        if (hz_ == 0) {
            out[i] = 0;
        } else {
            out[i] = phase_ < rate_ ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
            phase_ = (phase_ + 2 * static_cast<std::int64_t>(hz_)) % period;
        }
        ++pos_;
    }
}

SpeakerStream::SpeakerStream(int rate, int latency_samples, Clock::time_point run_start, std::int16_t amplitude)
    : rate_(rate), latency_(latency_samples), run_start_(run_start), synth_(rate, amplitude), filled_at_(run_start) {}

std::int64_t SpeakerStream::placed_from_now(std::uint64_t ms, Clock::time_point now) const {
    // What the device will ask for next, extrapolated from its last request.
    const auto since_fill = std::chrono::duration_cast<std::chrono::microseconds>(now - filled_at_).count();
    const std::int64_t writing = filled_to_ + (since_fill > 0 ? since_fill * rate_ / 1'000'000 : 0);
    // The real moment of machine time ms, relative to now.
    const auto call_us = std::chrono::duration_cast<std::chrono::microseconds>(now - run_start_).count();
    const std::int64_t lead = (static_cast<std::int64_t>(ms) * 1000 - call_us) * rate_ / 1'000'000;
    return writing + latency_ + lead;
}

void SpeakerStream::tone_changed(std::uint64_t ms, int hz, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (hz == synth_.last_hz()) return;
    if (synth_.silent_from_now_on() && hz > 0) {
        // A tone from silence: keep the base unless it has drifted, so that the
        // tones of one sequence keep their exact spacing.
        const std::int64_t fresh = placed_from_now(ms, now);
        const std::int64_t kept = position_of(ms);
        const std::int64_t slack = 2 * static_cast<std::int64_t>(latency_);
        if (!based_ || kept < synth_.position() || std::llabs(kept - fresh) > slack) {
            base_ = fresh - static_cast<std::int64_t>(ms) * rate_ / 1000;
            based_ = true;
        }
    }
    if (!based_) return;  // silence before the first tone changes nothing
    synth_.change(position_of(ms), hz);
}

bool SpeakerStream::played_out() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !synth_.has_pending();
}

void SpeakerStream::fill(std::int16_t* out, std::size_t n, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    synth_.render(out, n);
    filled_to_ = synth_.position();
    filled_at_ = now;
}

}  // namespace host::audio
