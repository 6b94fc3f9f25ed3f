// The default audio device through SDL: 48000 samples a second, signed
// 16-bit, one channel, in buffers of buffer_samples. SDL's audio subsystem
// is brought up for each opening and shut down at each closing, so that
// while the device is closed no thread of SDL's is left (its audio thread,
// ALSA's hot-plug watcher) to wake the process.
#pragma once

#include "audio_output.h"

namespace host::audio {

class SdlOutput final : public AudioOutput {
public:
    // 384 samples: 8 ms, a whole number of milliseconds (SDL's disk writer
    // keeps time in those), within the few milliseconds a device's period
    // should be for a tone to follow its key at once.
    static constexpr int buffer_samples = 384;

    SdlOutput() = default;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;
    ~SdlOutput() override { close_device(); }

    void open(SpeakerStream& stream) override;
    bool lost() override;
    void close() override { close_device(); }

private:
    void close_device();

    unsigned device_ = 0;  // SDL_AudioDeviceID, 0 when closed
};

}  // namespace host::audio
