/*
 * Fills a table of SDL audio functions, either from the linked library or by looking each name up
 * in one loaded at run time. The first call of sdl_audio does this work and keeps the outcome,
 * good or bad, for the later calls. A separate atomic flag lets other threads ask whether the
 * table is there without starting a load.
 */
#include "sdl_audio.h"

#include <atomic>
#include <optional>
#include <string>

#include "host/core/failure.h"
#include "host/core/loaded_library.h"

namespace host::audio {

namespace {

#ifdef HIMANDO_SDL_LINKED

SdlAudio linked() {
    SdlAudio a{};
    a.SetHint = SDL_SetHint;
    a.GetError = SDL_GetError;
    a.InitSubSystem = SDL_InitSubSystem;
    a.QuitSubSystem = SDL_QuitSubSystem;
    a.OpenAudioDevice = SDL_OpenAudioDevice;
    a.PauseAudioDevice = SDL_PauseAudioDevice;
    a.GetAudioDeviceStatus = SDL_GetAudioDeviceStatus;
    a.CloseAudioDevice = SDL_CloseAudioDevice;
    a.TLSCleanup = SDL_TLSCleanup;
    return a;
}

#else

// SDL 2's library by its run-time name (libsdl2-2.0-0 on Debian).
constexpr const char* library_name = "libSDL2-2.0.so.0";

// F is deduced from the table's member, so the symbol is cast to the type SDL's own header
// declares for it.
template <class F>
void bind(void* library, F& function, const char* name) {
    function = reinterpret_cast<F>(library_symbol(library, name));
}

SdlAudio loaded() {
    void* sdl = load_library(library_name);
    SdlAudio a{};
    bind(sdl, a.SetHint, "SDL_SetHint");
    bind(sdl, a.GetError, "SDL_GetError");
    bind(sdl, a.InitSubSystem, "SDL_InitSubSystem");
    bind(sdl, a.QuitSubSystem, "SDL_QuitSubSystem");
    bind(sdl, a.OpenAudioDevice, "SDL_OpenAudioDevice");
    bind(sdl, a.PauseAudioDevice, "SDL_PauseAudioDevice");
    bind(sdl, a.GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
    bind(sdl, a.CloseAudioDevice, "SDL_CloseAudioDevice");
    bind(sdl, a.TLSCleanup, "SDL_TLSCleanup");
    return a;
}

#endif

struct Loading {
    std::optional<SdlAudio> audio;
    std::string why;  // when it could not be loaded
};

Loading load() {
#ifdef HIMANDO_SDL_LINKED
    return {linked(), {}};
#else
    try {
        return {loaded(), {}};
    } catch (const Failure& f) {
        return {std::nullopt, f.message};
    }
#endif
}

std::atomic<bool> loaded_once{false};

}  // namespace

const SdlAudio& sdl_audio() {
    // Loaded once, by whichever thread asks first, and kept (never
    // destroyed: the device's thread may still ask while the process ends).
    static const Loading* const once = new Loading(load());
    // A failed load is kept too: later calls throw the same reason and do not try the library
    // again.
    if (!once->audio) throw Failure{once->why};
    // Set only past the throw, so sdl_audio_loaded stays false after a failed load.
    loaded_once = true;
    return *once->audio;
}

bool sdl_audio_loaded() { return loaded_once; }

}  // namespace host::audio
