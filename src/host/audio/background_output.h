// An audio device opened and closed on a thread of its own, so that no one
// waits for it: the program's first frame comes before the device has
// opened (SDL loaded, its audio brought up), a tone given meanwhile waits in
// the stream and plays from its start once the device is there, and neither
// a rest nor the end of the run waits for a device to close (SDL joins
// ALSA's hot-plug watcher, which sleeps in steps of 100 ms). The thread,
// named himando-audio, lives only while there is an opening or a closing to
// do.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "audio_output.h"

namespace host::audio {

class BackgroundOutput final : public AudioOutput {
public:
    explicit BackgroundOutput(std::unique_ptr<AudioDevice> device);
    // Releases the device, at once: an opening or closing under way ends
    // by itself.
    ~BackgroundOutput() override;
    BackgroundOutput(const BackgroundOutput&) = delete;
    BackgroundOutput& operator=(const BackgroundOutput&) = delete;

    // Returns at once; the device plays the stream from its first sample
    // once it has opened, or failed tells why it did not.
    void open(SpeakerStream& stream) override;
    bool lost() override;
    // Hushes the device at once (the stream is not called again); it is
    // closed in the background.
    void close() override;
    std::optional<std::string> failed() override;
    // Hushes the device and leaves it open for the end of the process.
    void release() override;

private:
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared);
    void start_work();

    std::shared_ptr<Shared> shared_;
};

}  // namespace host::audio
