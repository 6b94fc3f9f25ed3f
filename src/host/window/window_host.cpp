#include "window_host.h"

#include <SDL.h>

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
#include "window_pump.h"

namespace host::window {

namespace {

void no_window(const std::string& why) {
    report("cannot open a window (" + why + "); run in a terminal with --tty, or headless with --replay SCRIPT");
}

// Shuts SDL down when it goes out of scope.
struct SdlShutdown {
    SdlShutdown() = default;
    ~SdlShutdown() { SDL_Quit(); }
    SdlShutdown(const SdlShutdown&) = delete;
    SdlShutdown& operator=(const SdlShutdown&) = delete;
};

}  // namespace

ProbeResult probe_display(const std::string& then) {
    if (!window_system_named()) return {DisplayAnswer::none, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    return probe_display(start_video, display_deadline_ms, then);
}

int run_window(const Options& options) {
    if (const ProbeResult probe = probe_display(); probe.display != DisplayAnswer::usable) {
        if (probe.display == DisplayAnswer::interrupted) return exit_status::of_signal(probe.signal);
        no_window(probe.why);
        return exit_status::usage;
    }
    return run_probed_window(options);
}

int run_probed_window(const Options& options) {
    std::optional<SessionKeys> keys;
    try {
        keys.emplace(options);
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SignalWatch signals(SDL_RegisterEvents(1));
    // Declared first, so that SDL is shut down last, after every object of it.
    const SdlShutdown sdl;
    std::optional<Screen> screen;
    try {
        start_video();
        end_run_when_display_lost();
        screen.emplace(ScreenOptions{options.scale, options.fullscreen, options.aspect_4_3, options.renderer,
                                     gloss_shown(options)});
    } catch (const Failure& f) {
        no_window(f.message);
        return exit_status::usage;
    }
    signals.window_up();
    const auto start = RealtimeSession::Clock::now();
    const auto audio = audio::SpeakerAudio::open(options.mute, start);
    RealtimeSession session(options, start, *audio);
    WindowPump pump(session.start(), *screen, signals);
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

}  // namespace host::window
