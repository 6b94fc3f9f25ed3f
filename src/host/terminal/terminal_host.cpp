#include "terminal_host.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "crash_restore.h"
#include "curses_screen.h"
#include "host/audio/speaker_audio.h"
#include "host/core/display_pump.h"
#include "host/core/exit_status.h"
#include "host/core/gloss_default.h"
#include "host/core/realtime_session.h"
#include "host/core/report.h"
#include "host/core/session_keys.h"
#include "host/core/terminal_streams.h"
#include "signals.h"
#include "terminal_screen.h"

namespace host::terminal {

LocaleStep locale_step(std::string_view ctype_name, std::string_view codeset) {
    if (codeset == "UTF-8" || codeset == "utf8") return LocaleStep::keep;
    if (ctype_name == "C" || ctype_name == "POSIX") return LocaleStep::use_c_utf8;
    return LocaleStep::stop;
}

namespace {

bool utf8_codeset() { return locale_step("", nl_langinfo(CODESET)) == LocaleStep::keep; }

// Wide characters need a UTF-8 locale; under C or POSIX curses would show
// every other character as a blank. Throws Failure when there is none.
void use_utf8_locale() {
    std::setlocale(LC_ALL, "");
    const std::string name = std::setlocale(LC_CTYPE, nullptr);
    const std::string codeset = nl_langinfo(CODESET);
    switch (locale_step(name, codeset)) {
    case LocaleStep::keep: return;
    case LocaleStep::use_c_utf8:
        for (const char* utf8 : {"C.UTF-8", "C.utf8"})
            if (std::setlocale(LC_ALL, utf8) && utf8_codeset()) return;
        std::setlocale(LC_ALL, "");
        throw Failure{
            "the terminal needs a UTF-8 locale and this system has no C.UTF-8: set LANG (or LC_ALL) to a "
            "UTF-8 locale"};
    case LocaleStep::stop: break;
    }
    throw Failure{"the terminal needs a UTF-8 locale, not " + name + " (" + codeset +
                  "): set LANG (or LC_ALL) to a UTF-8 locale such as C.UTF-8"};
}

// The machine in real time: each wait draws what changed, then sleeps on the
// terminal's input and the signal pipe until a key, a signal or the deadline.
class TerminalPump final : public DisplayPump {
public:
    TerminalPump(Clock::time_point start, CursesScreen& session, TerminalScreen& screen, SignalPipe& signals)
        : DisplayPump(start, screen), session_(session), screen_(screen), signals_(signals) {}

    // The signal that ended the run, 0 when none did.
    int stop_signal() const { return stop_signal_; }

    // Silent, the beep is the terminal's bell.
    void show_beep() override { session_.bell(); }

protected:
    void take_events(machine::Machine& m) override {
        // A paste of thousands of characters is read a batch at a time, the
        // signals looked at between (keys beyond what the keyboard's buffer
        // holds are dropped, as ever).
        do {
            take_signals();
            hand_keys(m, session_.read_keys());
        } while (session_.more_keys());
    }

    void wait_for_events(machine::Machine& /*m*/, int timeout_ms) override {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
        const int n = ::poll(fds, 2, timeout_ms);
        if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) stop(SIGHUP);  // the terminal is gone
    }

private:
    void take_signals() {
        for (const int sig : signals_.take()) {
            switch (sig) {
            case SIGTSTP: screen_.suspend(signals_); break;
            case SIGCONT: session_.resumed(); break;
            case SIGWINCH: session_.resized(); break;
            default: stop(sig);
            }
        }
    }

    [[noreturn]] void stop(int sig) {
        stop_signal_ = sig;
        throw machine::HostStop{exit_status::of_signal(sig)};
    }

    CursesScreen& session_;
    TerminalScreen& screen_;
    SignalPipe& signals_;
    int stop_signal_ = 0;
};

// How long the start waits for the terminal to say what it shows: every
// terminal answers at once, so this bounds only one that never does.
constexpr std::chrono::milliseconds probe_bound{200};

PainterChoice choose_painter_for(const Options& options, CursesScreen& terminal) {
    if (!probe_wanted(options.tty_graphics)) return choose_painter(options.tty_graphics, {}, {});
    const char* term = std::getenv("TERM");
    const bool multiplexer = inside_multiplexer(term, std::getenv("TMUX"), std::getenv("STY"));
    const Replies replies = terminal.probe(probe_bound, kitty_query_safe(term, multiplexer));
    const TerminalFacts facts{multiplexer, terminal.cols(), terminal.rows(), terminal.pixels()};
    return choose_painter(options.tty_graphics, replies, facts);
}

void leave_behind(const machine::Machine& m) {
    CellView view;
    compose(m, {false, locale_width}, view);
    for (const std::string& line : plain_rows(view)) std::cout << line << '\n';
    std::cout << std::flush;
}

// Ends the process as the signal would have, once the terminal is given back.
[[noreturn]] void end_by(int sig) {
    if (ends_with_core(sig)) std::exit(exit_status::of_signal(sig));  // without a core file
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::exit(exit_status::of_signal(sig));
}

}  // namespace

int run_terminal(const Options& options) {
    std::optional<SessionKeys> keys;
    try {
        use_utf8_locale();
        if (const std::string why = not_a_terminal(); !why.empty()) throw Failure{"--tty: " + why};
        CursesScreen::check_usable();
        if (options.live && options.script == "-")
            throw Failure{"--replay - cannot play in the terminal, whose keyboard is standard input: give a file"};
        keys.emplace(options);
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
    // The speaker next: its device opens on a thread of its own while the
    // first screen is drawn (SDL loaded there, and only if not muted).
    const auto start = RealtimeSession::Clock::now();
    const auto audio = audio::SpeakerAudio::open(options.mute, start);
    RealtimeSession session(options, start, *audio);

    int stop_signal = 0;
    ProgramEnd end{};
    bool alternate_screen = false;
    try {
        SignalPipe signals;
        CrashRestore crash;
        CursesScreen terminal;
        terminal.start();
        {
            // What is said while curses owns the screen (the audio device
            // gone, say) is said once the terminal is given back.
            const HeldReports held;
            const PainterChoice choice = choose_painter_for(options, terminal);
            if (!choice.note.empty()) report(choice.note);
            TerminalScreen screen(terminal, choice, {choice.graphics, locale_width}, gloss_shown(options),
                                  RealtimeSession::Clock::now());
            crash.arm(screen.leave_sequence());
            TerminalPump pump(session.start(), terminal, screen, signals);
            keys->attach(pump);
            end = session.run(pump);
            alternate_screen = terminal.has_alternate_screen();
            screen.stop();
            crash.disarm();
            if (const std::string note = screen.closing_note(); !note.empty()) report(note);
            stop_signal = pump.stop_signal();
        }
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
    // As on MS-DOS, the last screen stays: the farewell box above the prompt.
    if (end.exited && alternate_screen) leave_behind(session.machine());
    try {
        keys->finish();
    } catch (const Failure& f) {
        report(f);
        if (!stop_signal) return f.status;
    }
    if (stop_signal) end_by(stop_signal);
    return exit_status::of_run(end);
}

}  // namespace host::terminal
