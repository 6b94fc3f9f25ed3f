// What the real-time hosts share (the window, the terminal, the page): the
// machine in real time, its speaker on the host's sound output, the program,
// and the order in which it all ends (the program, then the speaker silenced
// and unsubscribed, before the sound output goes).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/core/clock_pump.h"
#include "host/core/options.h"
#include "host/core/run_program.h"
#include "host/core/sound_output.h"
#include "machine/machine.h"

namespace host {

class RealtimeSession {
public:
    using Clock = std::chrono::steady_clock;

    // The machine clock reads 0 at start; sound must outlive the session.
    RealtimeSession(const Options& options, Clock::time_point start, SoundOutput& sound);
    RealtimeSession(const RealtimeSession&) = delete;
    RealtimeSession& operator=(const RealtimeSession&) = delete;

    // The moment the machine clock read 0, for the host's pump.
    Clock::time_point start() const { return start_; }
    const machine::Machine& machine() const { return machine_; }

    // Runs the program with the host's pump until it ends or the host stops
    // it; the speaker is silent afterwards (and the sound output told when
    // the host stopped it). When the speaker cannot be heard, each sound it
    // starts from silence (the error beep, say) is shown by the pump instead
    // (ClockPump::show_beep), and so is a sound that was to be heard as it
    // started and turned out not to be while it sounds; when it is heard, the pump's
    // clock runs ahead by the sound output's lead while a sequence of tones
    // sounds (ClockPump::follow_sound).
    ProgramEnd run(ClockPump& pump);

private:
    // Follows the speaker: tells the pump of a sound that starts unheard
    // after a rest, and how far ahead its delays may end.
    class SoundWatch : public machine::SpeakerListener, public ClockPump::SoundLead {
    public:
        explicit SoundWatch(const SoundOutput& sound) : sound_(sound) {}
        void tone_changed(const machine::ToneChange& change) override;
        // The sound output's lead while a tone given at until_ms would belong
        // to the sequence that sounds (a tone sounds, or the rest since the
        // last is shorter than sequence_gap_ms), and it is heard.
        Clock::duration lead_at(std::uint64_t until_ms) const override;
        ClockPump* pump = nullptr;

    private:
        const SoundOutput& sound_;
        bool sounding_ = false;
        bool heard_ = false;                         // the sound that sounds last was to be heard
        std::optional<std::uint64_t> silent_since_;  // machine ms of the last sound's end
    };

    Clock::time_point start_;
    SoundOutput& sound_;
    machine::Machine machine_;
    pc98::GraphicsFaults faults_;
    SoundWatch watch_;
    // The sound output hears each change first, so the watch knows whether it was heard.
    machine::SpeakerSubscription sound_heard_;
    machine::SpeakerSubscription watch_heard_;
};

}  // namespace host
