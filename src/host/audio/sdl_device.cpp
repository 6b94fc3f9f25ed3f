#include "sdl_device.h"

#include <chrono>
#include <optional>

#include "host/core/report.h"
#include "sdl_audio.h"
#include "speaker_stream.h"

namespace host::audio {

namespace {

void SDLCALL fill_audio(void* userdata, Uint8* stream, int len) {
    auto* s = static_cast<SpeakerStream*>(userdata);
    s->fill(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t),
            std::chrono::steady_clock::now());
}

}  // namespace

int SdlDevice::open(SpeakerStream& stream) {
    if (device_ != 0) return period_;
    const SdlAudio& sdl = sdl_audio();
    // Signals stay the host's: SDL would otherwise take SIGINT and SIGTERM.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Audio libraries speak on standard error when there is no device (ALSA
    // does); while the device is opened their words go nowhere, and the
    // keeper says it in one line.
    std::optional<LibrariesQuieted> quiet(std::in_place);
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        throw Failure{sdl.GetError()};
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
    const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Failure failed{sdl.GetError()};
        sdl.QuitSubSystem(SDL_INIT_AUDIO);
        throw failed;
    }
    quiet.reset();
    device_ = device;
    // The device's period, as SDL asks our callback for it (the disk driver
    // and ALSA give what we asked; another may not).
    period_ = have.samples;
    return period_;
}

void SdlDevice::play() {
    if (device_ != 0) sdl_audio().PauseAudioDevice(device_, 0);
}

void SdlDevice::hush() {
    // SDL calls the callback under the device's lock, which pausing takes:
    // once paused, it fills the device with silence itself.
    if (device_ != 0) sdl_audio().PauseAudioDevice(device_, 1);
}

bool SdlDevice::lost() { return device_ != 0 && sdl_audio().GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

void SdlDevice::close() {
    if (device_ == 0) return;
    const SdlAudio& sdl = sdl_audio();
    sdl.CloseAudioDevice(device_);
    device_ = 0;
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlDevice::thread_ends() {
    if (sdl_audio_loaded()) sdl_audio().TLSCleanup();
}

}  // namespace host::audio
