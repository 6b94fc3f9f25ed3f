#include "sdl_output.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "speaker_stream.h"

namespace host::audio {

namespace {

// Audio libraries speak on standard error when there is no device (ALSA
// does); while the device is opened their words go nowhere, and we say it in
// one line ourselves.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

void SDLCALL fill_audio(void* userdata, Uint8* stream, int len) {
    auto* s = static_cast<SpeakerStream*>(userdata);
    s->fill(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t),
            std::chrono::steady_clock::now());
}

}  // namespace

void SdlOutput::open(SpeakerStream& stream) {
    if (device_ != 0) return;
    // Signals stay the host's: SDL would otherwise take SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        throw Failure{SDL_GetError()};
    }
    SDL_AudioSpec want{};
    want.freq = SpeakerStream::default_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_samples;
    want.callback = fill_audio;
    want.userdata = &stream;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Failure failed{SDL_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw failed;
    }
    quiet.reset();
    device_ = device;
    // The device's period, as SDL asks our callback for it (the disk driver
    // and ALSA give what we asked; another may not).
    stream.set_period(have.samples);
    SDL_PauseAudioDevice(device, 0);
}

bool SdlOutput::lost() { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

void SdlOutput::close_device() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host::audio
