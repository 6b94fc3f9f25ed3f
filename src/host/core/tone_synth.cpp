/*
 * Renders queued frequency changes as a square wave, one sample at a time, carrying position,
 * frequency and phase from one call to the next.
 */
#include "tone_synth.h"

namespace host {

void ToneSynth::render(std::int16_t* out, std::size_t n) {
    const std::int64_t period = 2 * static_cast<std::int64_t>(rate_);
    for (std::size_t i = 0; i < n; ++i) {
        // Of several changes already due, the last one wins.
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
            // At rate 48000 and 1000 Hz the step is 2000 of a period of 96000: 24 samples high,
            // then 24 low.
            phase_ = (phase_ + 2 * static_cast<std::int64_t>(hz_)) % period;
        }
        ++pos_;
    }
}

}  // namespace host
