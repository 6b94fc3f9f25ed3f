#include <signal.h>
#include <unistd.h>

#include <SDL.h>

#include <iterator>
#include <optional>
#include <string>

#include "host/audio/speaker_audio.h"
#include "host/core/exit_status.h"
#include "host/core/gloss_default.h"
#include "host/core/realtime_session.h"
#include "host/core/report.h"
#include "host/core/session_keys.h"
#include "screen.h"
#include "signal_watch.h"
#include "video.h"
#include "window_library.h"
#include "window_pump.h"

namespace host::window {

namespace {

// Shuts SDL's video down when it goes out of scope. The audio is left to
// the end of the process: shutting it down waits for ALSA's hot-plug
// watcher, up to 100 ms.
struct VideoShutdown {
    VideoShutdown() = default;
    ~VideoShutdown() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoShutdown(const VideoShutdown&) = delete;
    VideoShutdown& operator=(const VideoShutdown&) = delete;
};

// While SDL's video and the window start, SIGINT and SIGTERM end the run
// at once, with the status a shell gives a command they end (also where
// the shell ignores SIGINT for a job in the background, as the run does
// once the window is up). By handlers, not by SignalWatch's thread: with a
// thread in the process, SDL's video took half as long again to start.
#ifdef _WIN32
// (Windows: the console's handler of the executable's start does so. A
// constructor of its own, so that the one made is no unused variable.)
class StopsWhileStarting {
public:
    StopsWhileStarting() {}
};
#else
class StopsWhileStarting {
public:
    StopsWhileStarting() {
        struct sigaction now {};
        now.sa_handler = end_now;
        sigemptyset(&now.sa_mask);
        for (std::size_t i = 0; i < std::size(stops); ++i) sigaction(stops[i], &now, &before_[i]);
    }
    ~StopsWhileStarting() {
        for (std::size_t i = 0; i < std::size(stops); ++i) sigaction(stops[i], &before_[i], nullptr);
    }
    StopsWhileStarting(const StopsWhileStarting&) = delete;
    StopsWhileStarting& operator=(const StopsWhileStarting&) = delete;

private:
    static constexpr int stops[] = {SIGINT, SIGTERM};
    static void end_now(int sig) { ::_exit(exit_status::of_signal(sig)); }
    struct sigaction before_[std::size(stops)]{};
};
#endif

int run_probed(const Options& options) {
    std::optional<SessionKeys> keys;
    try {
        keys.emplace(options);
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const Uint32 signal_event = SDL_RegisterEvents(1);
    // Declared first, so that SDL's video is shut down last, after every object of it.
    const VideoShutdown video;
    std::optional<Screen> screen;
    std::optional<SignalWatch> signals;
    {
        const StopsWhileStarting starting;
        try {
            start_video();
            end_run_when_display_lost();
            screen.emplace(ScreenOptions{options.scale, options.fullscreen, options.aspect_4_3, options.renderer,
                                         gloss_shown(options)});
        } catch (const Failure& f) {
            tell_no_window(f.message);
            return exit_status::usage;
        }
        signals.emplace(signal_event);  // holds the signals from here on
    }
    signals->window_up();
    const auto start = RealtimeSession::Clock::now();
    const auto audio = audio::SpeakerAudio::open(options.mute, start);
    RealtimeSession session(options, start, *audio);
    WindowPump pump(session.start(), *screen, *signals);
    keys->attach(pump);
    const ProgramEnd end = session.run(pump);
    try {
        keys->finish();
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
    return exit_status::of_run(end);
}

const WindowLibrary window_library{HIMANDO_BUILD, run_probed};

}  // namespace

}  // namespace host::window

const host::window::WindowLibrary* himando_window_library() { return &host::window::window_library; }
