/*
 * Places time-stamped tone changes at sample positions and renders them on request. fill records
 * where, when and how long the last request was; tone_changed reckons from that to set base_ when
 * a sequence starts. The two run on different threads, so mutex_ guards the shared state;
 * placed_from_now and position_of take no lock and need the caller to hold it.
 */
#include "speaker_stream.h"

#include <algorithm>

namespace host::audio {

SpeakerStream::SpeakerStream(int rate, int margin_samples, Clock::time_point run_start, std::int16_t amplitude)
    : rate_(rate),
      margin_(margin_samples),
      amplitude_(amplitude),
      run_start_(run_start),
      synth_(rate, amplitude),
      filled_at_(run_start),
      quiet_since_(run_start) {}

// margin_ survives, so a period learned from an earlier opening still counts.
void SpeakerStream::restart(Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    synth_ = ToneSynth(rate_, amplitude_);
    based_ = false;
    base_ = 0;
    filled_to_ = 0;
    last_request_ = 0;
    filled_at_ = now;
    quiet_since_ = now;
}

void SpeakerStream::set_period(int samples) {
    const std::lock_guard<std::mutex> lock(mutex_);
    margin_ = std::max(margin_, samples);
}

std::int64_t SpeakerStream::placed_from_now(std::uint64_t ms, Clock::time_point now) const {
    // Where the device stands now, reckoned from its last request; its next
    // request starts at filled_to_ whatever it is, so no further than one
    // request ahead.
    const auto since_fill = std::chrono::duration_cast<std::chrono::microseconds>(now - filled_at_).count();
    // At 48000 a second with a last request of 384, 4 ms gives 192 samples; 20 ms would give 960
    // and is held to 384.
    const std::int64_t ahead = std::clamp<std::int64_t>(since_fill * rate_ / 1'000'000, 0, last_request_);
    // The real moment of machine time ms, relative to now (a late call: before now).
    const auto call_us = std::chrono::duration_cast<std::chrono::microseconds>(now - run_start_).count();
    // Negative for a late call: ms 1000 handled 1002 ms into the run gives -96 samples at 48000.
    const std::int64_t lead = (static_cast<std::int64_t>(ms) * 1000 - call_us) * rate_ / 1'000'000;
    return filled_to_ + ahead + margin_ + lead;
}

void SpeakerStream::tone_changed(std::uint64_t ms, int hz, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (hz == synth_.last_hz()) return;
    if (hz > 0 && (!based_ || (synth_.last_hz() == 0 && ms >= last_ms_ + sequence_gap_ms))) {
        // Solved so that position_of(ms) is the placed sample: ms 1000 placed at 960 gives base_
        // -47040, and a change at ms 1060 then lands on 3840, 2880 samples on.
        base_ = placed_from_now(ms, now) - static_cast<std::int64_t>(ms) * rate_ / 1000;
        based_ = true;
    }
    if (!based_) return;  // silence before the first tone changes nothing
    const std::int64_t earliest = synth_.next_free();
    // Moving base_ rather than this one position shifts the later changes of the sequence equally,
    // keeping their spacing.
    if (position_of(ms) < earliest) base_ += earliest - position_of(ms);
    synth_.change(position_of(ms), hz);
    last_ms_ = ms;
    if (hz > 0) quiet_since_.reset();
}

std::optional<SpeakerStream::Clock::time_point> SpeakerStream::quiet_since() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return quiet_since_;
}

SpeakerStream::Clock::time_point SpeakerStream::last_request_at() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return filled_at_;
}

void SpeakerStream::fill(std::int16_t* out, std::size_t n, Clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const bool was_quiet = synth_.silent_from_now_on();
    synth_.render(out, n);
    filled_to_ = synth_.position();
    last_request_ = static_cast<std::int64_t>(n);
    filled_at_ = now;
    // Set only by the request that passes into lasting silence; later silent requests leave the
    // moment alone, so the wait before closing can run out.
    if (!was_quiet && synth_.silent_from_now_on() && !quiet_since_) quiet_since_ = now;
}

}  // namespace host::audio
