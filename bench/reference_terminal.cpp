// The trivial curses program that himando's terminal is measured against
// (key -> screen, bench/key_latency.sh; start-up and exit,
// bench/startup.sh): each key puts the other of two characters into one
// cell and refreshes. Keypad mode and the escape delay as himando sets them.
// Ctrl+C (SIGINT) ends it as a curses program ends: the terminal given back
// first. With --audio it first opens the default audio device through SDL,
// loaded as himando loads it, and plays silence on it until it ends: what
// any program that sounds costs at its end (SDL's libraries and threads
// taken down with the process).
//   reference_terminal [--audio]
#include <SDL.h>
#include <curses.h>
#include <dlfcn.h>
#include <signal.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

volatile sig_atomic_t interrupted = 0;

void interrupt(int) { interrupted = 1; }

void SDLCALL silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<std::size_t>(len)); }

template <class F>
F bound(void* sdl, const char* name) {
    return reinterpret_cast<F>(dlsym(sdl, name));
}

// The default device, opened as himando opens it (48000 samples a second,
// one channel, 384 a buffer); false when there is none.
bool open_audio() {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!sdl) return false;
    bound<decltype(&SDL_SetHint)>(sdl, "SDL_SetHint")(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (bound<decltype(&SDL_InitSubSystem)>(sdl, "SDL_InitSubSystem")(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 384;
    want.callback = silence;
    const SDL_AudioDeviceID device =
        bound<decltype(&SDL_OpenAudioDevice)>(sdl, "SDL_OpenAudioDevice")(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    bound<decltype(&SDL_PauseAudioDevice)>(sdl, "SDL_PauseAudioDevice")(device, 0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool audio = argc > 1 && std::strcmp(argv[1], "--audio") == 0;
    if (argc > 1 && !audio) {
        std::fprintf(stderr, "usage: reference_terminal [--audio]\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    if (audio && !open_audio()) std::fprintf(stderr, "reference_terminal: no audio device\n");
    // Without SA_RESTART: the signal ends the wait for a key.
    struct sigaction on_int {};
    on_int.sa_handler = interrupt;
    sigemptyset(&on_int.sa_mask);
    sigaction(SIGINT, &on_int, nullptr);
    initscr();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    mvaddstr(0, 0, "reference terminal: each key changes the cell below");
    mvaddch(2, 39, '.');
    refresh();
    bool on = false;
    wint_t wc = 0;
    while (!interrupted && wget_wch(stdscr, &wc) != ERR) {
        on = !on;
        mvaddch(2, 39, on ? '#' : '.');
        refresh();
    }
    endwin();
    return interrupted ? 130 : 0;
}
