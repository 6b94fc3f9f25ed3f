// SDL's audio functions, from the SDL library loaded the first time the
// speaker needs the device: loading SDL and the fifty libraries it brings
// (its video and audio systems) takes longer than a curses program takes to
// draw its first screen, and a terminal run that never sounds (--mute)
// never loads it. Where the window runs, the window's library has loaded
// SDL already, and these are the same functions. Built with SDL linked in
// (HIMANDO_SDL_LINKED, where the platform has no loading at run time), they
// are SDL's own.
#pragma once

#include <SDL.h>

namespace host::audio {

struct SdlAudio {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_TLSCleanup) TLSCleanup;
};

// Loads SDL the first time (from any thread); throws Failure with the
// reason when it cannot be loaded.
const SdlAudio& sdl_audio();

// Whether SDL has been loaded (by sdl_audio), without loading it.
bool sdl_audio_loaded();

}  // namespace host::audio
