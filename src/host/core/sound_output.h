// Where the real-time hosts let the speaker be heard: an audio device, a
// page's WebAudio.
#pragma once

#include "machine/speaker.h"

namespace host {

class SoundOutput : public machine::SpeakerListener {
public:
    // Whether tones are heard: now, or from the next tone on. False when muted
    // or running silent; the host then shows each sound instead.
    virtual bool can_sound() const = 0;
};

}  // namespace host
