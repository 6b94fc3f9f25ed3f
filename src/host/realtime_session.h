// What the window and the terminal hosts share: the machine in real time,
// its speaker on the audio device, the program, and the order in which all
// of it ends (the program, then the speaker silenced and detached, then the
// audio device closed once the last tones have played).
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "host/audio/speaker_audio.h"
#include "host/options.h"
#include "host/realtime_clock.h"
#include "host/run_program.h"
#include "machine/machine.h"

namespace host {

class RealtimeSession {
public:
    using Clock = std::chrono::steady_clock;

    // Opens the audio device unless muted (without one, one line says so and
    // the run goes on silent). The machine clock reads 0 now.
    explicit RealtimeSession(const Options& options);
    ~RealtimeSession();
    RealtimeSession(const RealtimeSession&) = delete;
    RealtimeSession& operator=(const RealtimeSession&) = delete;

    // The moment the machine clock read 0, for the host's pump.
    Clock::time_point start() const { return start_; }
    const machine::Machine& machine() const { return machine_; }

    // Runs the program with the host's pump until it ends or the host stops
    // it; the speaker is silent afterwards. When the speaker cannot be heard,
    // each sound it starts from silence (the error beep, say) is shown by the
    // pump instead (RealtimePump::show_beep).
    ProgramEnd run(RealtimePump& pump);

private:
    // Between the speaker and the audio: passes every change on, and tells
    // the pump of a sound that starts unheard after a rest.
    class BeepWatch : public machine::SpeakerListener {
    public:
        explicit BeepWatch(audio::SpeakerAudio& audio) : audio_(audio) {}
        void tone_changed(const machine::ToneChange& change) override;
        RealtimePump* pump = nullptr;

    private:
        audio::SpeakerAudio& audio_;
        bool sounding_ = false;
        std::optional<std::uint64_t> silent_since_;  // machine ms of the last sound's end
    };

    Clock::time_point start_;
    std::unique_ptr<audio::SpeakerAudio> audio_;
    BeepWatch watch_;
    machine::Machine machine_;
    pc98::GraphicsFaults faults_;
};

}  // namespace host
