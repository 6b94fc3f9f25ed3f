#include "window_host.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "display_probe.h"
#include "host/audio/speaker_audio.h"
#include "host/core/realtime_pump.h"
#include "host/core/realtime_session.h"
#include "host/core/report.h"
#include "screen.h"
#include "screenshot.h"
#include "sdl_keys.h"

namespace host::window {

namespace {

sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// SIGINT and SIGTERM while the window is up: blocked in every thread (SDL's
// own threads start after this and inherit it) and taken by one thread of
// ours, which hands each to the event loop as an SDL event.
class SignalWatch {
public:
    explicit SignalWatch(Uint32 event_type) : event_type_(event_type) {
        const sigset_t set = stop_signals();
        pthread_sigmask(SIG_BLOCK, &set, &old_mask_);
        thread_ = std::thread([this, set] {
            // Blocked here too, whatever the thread library gave it, so that a
            // signal never takes its default action between two waits.
            pthread_sigmask(SIG_BLOCK, &set, nullptr);
            for (;;) {
                int sig = 0;
                if (sigwait(&set, &sig) != 0) continue;
                if (stopping_) return;
                // Before the window is up nothing would take the event.
                if (!window_up_) ::_exit(128 + sig);
                pending_ = sig;
                SDL_Event e{};
                e.type = event_type_;
                e.user.code = sig;
                SDL_PushEvent(&e);
            }
        });
    }
    ~SignalWatch() {
        stopping_ = true;
        pthread_kill(thread_.native_handle(), SIGTERM);
        thread_.join();
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    // The last signal taken, 0 for none (an event pushed before SDL's event
    // queue was up is lost, this is not).
    int pending() const { return pending_; }
    // From now on a signal goes to the event loop.
    void window_up() { window_up_ = true; }

    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    Uint32 event_type_;
    sigset_t old_mask_{};
    std::atomic<bool> stopping_{false};
    std::atomic<int> pending_{0};
    std::atomic<bool> window_up_{false};
    std::thread thread_;
};

class WindowPump : public RealtimePump {
public:
    WindowPump(Clock::time_point start, Screen& screen, const SignalWatch& signals, Uint32 signal_event)
        : RealtimePump(start), screen_(screen), signals_(signals), signal_event_(signal_event) {}

    // Silent, the beep is a flash of the margin around the screen.
    void show_beep() override { screen_.flash(now()); }

protected:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) override {
        if (const int sig = signals_.pending()) throw machine::HostStop{128 + sig};
        screen_.show(m, now());
        std::optional<Clock::time_point> wake = deadline;
        Clock::time_point blink;
        if (screen_.next_change(now(), blink) && (!wake || blink < *wake)) wake = blink;
        SDL_Event e;
        int got = 0;
        if (wake) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now()).count();
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
        } else {
            got = SDL_WaitEvent(&e);
        }
        if (got) {
            handle(m, e);
            while (SDL_PollEvent(&e)) handle(m, e);
        }
        screen_.show(m, now());
    }

private:
    void handle(machine::Machine& m, const SDL_Event& e) {
        if (e.type == signal_event_) throw machine::HostStop{128 + e.user.code};
        switch (e.type) {
        case SDL_QUIT: throw machine::HostStop{0};
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: throw machine::HostStop{0};
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: screen_.invalidate(); break;
            default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET: screen_.invalidate(); break;
        case SDL_RENDER_DEVICE_RESET: screen_.invalidate(true); break;
        case SDL_KEYDOWN: key_down(m, e.key); break;
        case SDL_TEXTINPUT: queue(m, keys_.text(e.text.text)); break;
        default: break;
        }
    }

    void key_down(machine::Machine& m, const SDL_KeyboardEvent& k) {
        if (k.keysym.sym == SDLK_RETURN && (k.keysym.mod & KMOD_ALT)) {
            if (!k.repeat) screen_.toggle_fullscreen();
            return;
        }
        // F12 too: desktops often take PrintScreen for themselves.
        if (k.keysym.sym == SDLK_PRINTSCREEN || k.keysym.sym == SDLK_F12) {
            if (!k.repeat) screenshot();
            return;
        }
        queue(m, keys_.key_down(k.keysym));
    }

    void queue(machine::Machine& m, const std::vector<std::uint16_t>& keys) {
        // A full key buffer drops the key, as the PC-98 does.
        for (std::uint16_t key : keys) m.keyboard.push(key);
        if (!keys.empty()) screen_.restart_blink(now());
    }

    void screenshot() {
        std::string error;
        const std::string path = save_screenshot(screen_.frame(), "", std::time(nullptr), error);
        if (path.empty()) {
            report("screenshot not saved: " + error);
            screen_.note("screenshot not saved", now());
        } else {
            report("screenshot saved as " + path);
            screen_.note("saved " + path, now());
        }
    }

    Screen& screen_;
    const SignalWatch& signals_;
    Uint32 signal_event_;
    KeyInput keys_;
};

// A window system that SDL would fall back to without one being there.
bool fallback_driver(const char* name) {
    return name && (std::strcmp(name, "kmsdrm") == 0 || std::strcmp(name, "offscreen") == 0 ||
                    std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}

// Whether SDL_VIDEODRIVER chooses the video driver (then any will do).
bool driver_asked() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }

// Without a window system named in the environment there is nothing to try
// (and the libraries' complaints are spared).
bool window_system_named() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return driver_asked() || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Starts SDL's video on a real window system; on failure says why.
bool start_video(std::string& why) {
    if (!window_system_named()) {
        why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    // Only X11 when that is all there is, so that the Wayland library does not
    // complain on standard error about a compositor that is not there.
    if (!driver_asked() && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        if (const char* display = std::getenv("DISPLAY"); display && !driver_asked())
            why += std::string(" on DISPLAY=") + display;
        return false;
    }
    if (!driver_asked() && fallback_driver(SDL_GetCurrentVideoDriver())) {
        why = std::string("no display, only SDL's ") + SDL_GetCurrentVideoDriver() + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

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

ProbeResult probe_display() {
    if (!window_system_named()) return {Display::none, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    return probe_display(start_video, display_deadline_ms);
}

int run_window(const Options& options) {
    if (const ProbeResult probe = probe_display(); probe.display != Display::usable) {
        if (probe.display == Display::interrupted) return 128 + probe.signal;
        no_window(probe.why);
        return 2;
    }
    return run_probed_window(options);
}

int run_probed_window(const Options& options) {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const Uint32 signal_event = SDL_RegisterEvents(1);
    SignalWatch signals(signal_event);
    // Declared first, so that SDL is shut down last, after every object of it.
    const SdlShutdown sdl;
    std::string why;
    if (!start_video(why)) {
        no_window(why);
        return 2;
    }
    end_run_when_display_lost();
    const RendererChoice renderer = options.renderer == Renderer::gpu        ? RendererChoice::gpu
                                    : options.renderer == Renderer::software ? RendererChoice::software
                                                                             : RendererChoice::automatic;
    Screen screen({options.scale, options.fullscreen, options.aspect_4_3, renderer});
    if (!screen.ok()) {
        no_window(screen.error());
        return 2;
    }
    signals.window_up();
    const auto start = RealtimeSession::Clock::now();
    const auto audio = audio::SpeakerAudio::open(options.mute, start);
    RealtimeSession session(options, start, *audio);
    WindowPump pump(session.start(), screen, signals, signal_event);
    return session.run(pump).status;
}

}  // namespace host::window
