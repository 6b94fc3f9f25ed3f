#include "speaker_audio.h"

namespace host::audio {

// Silent until the audio device is wired up.
std::unique_ptr<SpeakerAudio> SpeakerAudio::open(bool /*mute*/) { return std::make_unique<SpeakerAudio>(); }

void SpeakerAudio::tone_changed(const machine::ToneChange& /*change*/) {}

SpeakerAudio::~SpeakerAudio() = default;

}  // namespace host::audio
