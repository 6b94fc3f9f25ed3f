// The speaker's square wave as samples, with no device: the audio device's
// stream and the replay's recording both sound the speaker through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace host {

// How the speaker is sounded everywhere: 48000 samples a second, and the
// half-waves at a moderate volume.
constexpr int speaker_rate = 48000;
constexpr std::int16_t speaker_amplitude = 5000;  // of 32767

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
    // The first position a new change may take without overtaking one given before.
    std::int64_t next_free() const { return pending_.empty() ? pos_ : pending_.back().pos + 1; }
    bool silent_from_now_on() const { return hz_ == 0 && pending_.empty(); }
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

}  // namespace host
