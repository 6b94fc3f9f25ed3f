// The default audio device through SDL: 48000 samples a second, signed
// 16-bit, one channel, in buffers of buffer_samples. SDL's audio subsystem
// is brought up for each opening and shut down at each closing, so that
// while the device is closed no thread of SDL's is left (its audio thread,
// ALSA's hot-plug watcher) to wake the process. Both may take long (SDL
// loaded at the first opening; the hot-plug watcher, which wakes every
// 100 ms, joined at each closing): a BackgroundOutput calls them.
#pragma once

#include "audio_output.h"

namespace host::audio {

class SdlDevice final : public AudioDevice {
public:
    // 384 samples: 8 ms, a whole number of milliseconds (SDL's disk writer
    // keeps time in those), within the few milliseconds a device's period
    // should be for a tone to follow its key at once.
    static constexpr int buffer_samples = 384;

    SdlDevice() = default;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    int open(SpeakerStream& stream) override;
    void play() override;
    void hush() override;
    bool lost() override;
    void close() override;
    // SDL keeps an error message for each thread that calls it, freed only
    // for threads of its own.
    void thread_ends() override;

private:
    unsigned device_ = 0;  // SDL_AudioDeviceID, 0 when closed
    int period_ = buffer_samples;
};

}  // namespace host::audio
