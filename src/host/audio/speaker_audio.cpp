#include "speaker_audio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "host/report.h"
#include "speaker_stream.h"

namespace host::audio {

namespace {

// 10 ms: a whole number of milliseconds, which SDL's disk writer needs to keep time.
constexpr int buffer_samples = 480;
// Changes are placed one buffer and 40 ms ahead of the device, room for the
// program's thread to be a little late (a frame presented, say).
constexpr int latency_samples = buffer_samples + SpeakerStream::default_rate * 40 / 1000;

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

void running_silent(const std::string& why) {
    report("no audio device (" + (why.empty() ? std::string("none found") : why) + "); running silent");
}

void SDLCALL fill_audio(void* userdata, Uint8* stream, int len) {
    auto* s = static_cast<SpeakerStream*>(userdata);
    s->fill(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t),
            std::chrono::steady_clock::now());
}

}  // namespace

std::unique_ptr<SpeakerAudio> SpeakerAudio::open(bool mute, std::chrono::steady_clock::time_point run_start) {
    std::unique_ptr<SpeakerAudio> audio(new SpeakerAudio());
    if (mute) return audio;
    // Signals stay the host's: SDL would otherwise take SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        running_silent(SDL_GetError());
        return audio;
    }
    audio->subsystem_ = true;
    audio->stream_ = std::make_unique<SpeakerStream>(SpeakerStream::default_rate, latency_samples, run_start);

    SDL_AudioSpec want{};
    want.freq = SpeakerStream::default_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_samples;
    want.callback = fill_audio;
    want.userdata = audio->stream_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    quiet.reset();
    if (device == 0) {
        running_silent(SDL_GetError());
        return audio;
    }
    audio->device_ = device;
    SDL_PauseAudioDevice(device, 0);
    return audio;
}

void SpeakerAudio::tone_changed(const machine::ToneChange& change) {
    if (device_ == 0) return;
    stream_->tone_changed(change.ms, change.hz, std::chrono::steady_clock::now());
}

SpeakerAudio::~SpeakerAudio() {
    if (device_ != 0) {
        // The last changes are still ahead of the device: let them play
        // (the end of a jingle), within reason.
        for (int waited = 0; waited < 500 && !stream_->played_out(); waited += 5) SDL_Delay(5);
        SDL_Delay(latency_samples * 1000 / SpeakerStream::default_rate);
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host::audio
