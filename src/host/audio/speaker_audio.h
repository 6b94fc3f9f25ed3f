// The PC-98 speaker on the host's audio device: a square wave at the
// sounding frequency. Tone changes are time-stamped in machine
// milliseconds and take effect at the matching sample.
//
// Contract with the host that owns the machine: the machine clock runs in
// real milliseconds since the run began. During a key wait the host sets the
// clock to the real time elapsed; a delay advances it by exactly its length
// and sleeps until real time has caught up.
#pragma once

#include <memory>

#include "platform/machine/speaker.h"

namespace host::audio {

class SpeakerAudio : public machine::SpeakerListener {
public:
    // Opens the audio device (SDL audio, no video). With mute, or when no
    // device can be opened (one line on standard error then), it stays silent.
    static std::unique_ptr<SpeakerAudio> open(bool mute);

    void tone_changed(const machine::ToneChange& change) override;

    ~SpeakerAudio() override;
};

}  // namespace host::audio
