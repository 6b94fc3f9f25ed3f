// The PC-98 speaker on the host's audio device: a square wave at the
// sounding frequency, at a moderate volume. Tone changes are time-stamped in
// machine milliseconds and take effect at the matching sample (see
// speaker_stream.h), so each tone of a sequence lasts its length to the
// sample and tones follow without gaps.
//
// Contract with the host that owns the machine (host::RealtimePump keeps it):
// the machine clock runs in real milliseconds since the run began. During a
// key wait the host sets the clock to the real time elapsed; a delay advances
// it by exactly its length and sleeps until real time has caught up.
//
// Use: auto audio = SpeakerAudio::open(mute, run_start);
//      machine.speaker.set_listener(audio.get());
// (host::RealtimeSession does this for the window and the terminal.)
// It needs only SDL's audio subsystem, no video, and leaves SIGINT and
// SIGTERM to the host (SDL installs no handlers of its own). The device plays
// 48000 samples a second, signed 16-bit, one channel, and runs for the life
// of the SpeakerAudio; destroying it lets the last tone changes play out
// first (a jingle's end), at most about half a second.
#pragma once

#include <chrono>
#include <memory>

#include "machine/speaker.h"

namespace host::audio {

class SpeakerStream;

class SpeakerAudio : public machine::SpeakerListener {
public:
    // Opens the audio device, machine time 0 being run_start. With mute, or
    // when no device can be opened (one line on standard error then, "himando:
    // no audio device (SDL's reason); running silent"), it stays silent and
    // the run goes on.
    static std::unique_ptr<SpeakerAudio> open(bool mute, std::chrono::steady_clock::time_point run_start);

    void tone_changed(const machine::ToneChange& change) override;
    // Whether the speaker is heard: not muted, and an audio device opened.
    bool can_sound() const { return device_ != 0; }

    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;
    ~SpeakerAudio() override;

private:
    SpeakerAudio() = default;

    std::unique_ptr<SpeakerStream> stream_;
    unsigned device_ = 0;  // SDL_AudioDeviceID, 0 when silent
    bool subsystem_ = false;
};

}  // namespace host::audio
