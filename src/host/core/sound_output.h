// Where the real-time hosts let the speaker be heard: an audio device, a
// page's WebAudio.
#pragma once

#include <chrono>
#include <cstdint>

#include "machine/speaker.h"

namespace host {

// Silence this long (machine time) or longer between two tones ends a
// sequence of tones; shorter rests (the error beep's 20 ms) belong to it.
constexpr std::uint64_t sequence_gap_ms = 50;

// The lead of an output that keeps each change until its sample (an audio
// device's stream, a page's audio clock): twice what a busy machine is seen
// to wake the program's thread late (up to 50 ms), and still less than two
// of the jingles' 60 ms tones, which is how early the screen after a jingle
// may change.
constexpr std::chrono::milliseconds tone_lead{100};

class SoundOutput : public machine::SpeakerListener {
public:
    // Whether tones are heard: now, or from the next tone on (a device still
    // opening counts as heard until it has failed). False when muted or
    // running silent; the host then shows each sound instead.
    virtual bool can_sound() const = 0;
    // How far ahead of its moment a change within a sequence of tones may
    // come and still sound on its sample. While a sequence sounds, the
    // machine clock runs ahead of real time by up to this (clock_pump.h),
    // so that a program thread woken late still gives each change before it
    // is due. Zero: each change is taken as it comes.
    virtual std::chrono::milliseconds lead() const { return std::chrono::milliseconds(0); }
    // The run was stopped from outside (a signal, the window closed): what
    // the output still holds to play need not be played out.
    virtual void run_stopped() {}
};

}  // namespace host
