// The audio device as the speaker uses it: the default output, opened whole
// for a sequence of tones and closed whole when the speaker rests, so that
// nothing of the audio library runs while it is silent.
#pragma once

#include "host/core/failure.h"

namespace host::audio {

class SpeakerStream;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the default device, playing from sample 0 of stream (its requests
    // for samples go to SpeakerStream::fill). Throws Failure with the reason
    // when none opens.
    virtual void open(SpeakerStream& stream) = 0;
    // The open device has gone (unplugged): it plays nothing any more.
    virtual bool lost() = 0;
    // Closes the device and lets go of the audio library; nothing when closed.
    virtual void close() = 0;
};

}  // namespace host::audio
