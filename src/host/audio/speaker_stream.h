// The speaker's sound as a stream of samples, without any audio device: tone
// changes stamped in machine milliseconds go in from the program's thread,
// samples come out in the audio device's thread.
//
// Each tone change is placed at a sample position: machine time t is mapped
// to base + t * rate / 1000, so that the tones of one sequence follow one
// another to the sample (a 60 ms tone is exactly 60 ms of samples, with no gap
// before the next). A sequence is a run of tones with less than
// sequence_gap_ms of silence between them (a jingle, the two tones of the
// error beep). At the start of each sequence the base is set afresh: the
// first tone goes into the device's next request for samples, at the place
// within it of the call's moment. So a tone from silence reaches the device
// within one of its buffers, and a device whose clock runs apart from the
// system's (or that stalled) costs no more than the length of one sequence's
// drift.
//
// A change whose sample has already gone to the device (a program thread
// late under load, a device running fast) is delayed to the next sample not
// yet rendered, and the rest of its sequence with it: a tone is delayed or
// shortened by whole samples, never dropped or doubled. The host keeps that
// from happening within a sequence by giving the changes ahead of their
// moments (SoundOutput::lead); a change given early waits in the stream
// for its sample.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "host/core/sound_output.h"
#include "host/core/tone_synth.h"

namespace host::audio {

class SpeakerStream {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int default_rate = speaker_rate;
    // Silence this long (machine time) or longer ends a sequence.
    static constexpr std::uint64_t sequence_gap_ms = host::sequence_gap_ms;

    // run_start: the moment the machine clock read 0. margin_samples: how far
    // past the device's next request a change made on time is placed: how
    // late a call of a sequence may come and still land on its sample.
    SpeakerStream(int rate, int margin_samples, Clock::time_point run_start,
                  std::int16_t amplitude = speaker_amplitude);

    // The device was (re)opened at now: the stream starts again at sample 0,
    // silent, and the next tone begins a sequence.
    void restart(Clock::time_point now);
    // The device asks for samples in requests of this many: a change is
    // placed at least that far past its next request.
    void set_period(int samples);

    // Program's thread: the speaker changed to hz at machine time ms, the call
    // being made at now.
    void tone_changed(std::uint64_t ms, int hz, Clock::time_point now);
    // Device's thread: the next n samples, asked for at now.
    void fill(std::int16_t* out, std::size_t n, Clock::time_point now);

    // Since when the device has been given nothing but silence with no tone
    // to come (the moment of the request that rendered the last tone's end,
    // or of the restart); nothing while a tone sounds or is due.
    std::optional<Clock::time_point> quiet_since();
    // When the device last asked for samples (or the stream restarted).
    Clock::time_point last_request_at();

private:
    std::int64_t position_of(std::uint64_t ms) const { return base_ + static_cast<std::int64_t>(ms) * rate_ / 1000; }
    // Where a change at machine time ms, made at now, lands in the device's samples.
    std::int64_t placed_from_now(std::uint64_t ms, Clock::time_point now) const;

    int rate_;
    int margin_;
    std::int16_t amplitude_;
    Clock::time_point run_start_;
    std::mutex mutex_;
    ToneSynth synth_;
    bool based_ = false;
    std::int64_t base_ = 0;
    std::uint64_t last_ms_ = 0;  // machine time of the last change placed
    // The device's last request: where it ended, how long it was, and when.
    std::int64_t filled_to_ = 0;
    std::int64_t last_request_ = 0;
    Clock::time_point filled_at_;
    std::optional<Clock::time_point> quiet_since_;
};

}  // namespace host::audio
