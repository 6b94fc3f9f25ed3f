#include "realtime_session.h"

namespace host {

RealtimeSession::RealtimeSession(const Options& options)
    : start_(Clock::now()),
      audio_(audio::SpeakerAudio::open(options.mute, start_)),
      watch_(*audio_),
      machine_(options.machine),
      faults_(options.faults) {
    machine_.speaker.set_listener(&watch_);
}

RealtimeSession::~RealtimeSession() { machine_.speaker.set_listener(nullptr); }

void RealtimeSession::BeepWatch::tone_changed(const machine::ToneChange& change) {
    audio_.tone_changed(change);
    // A short rest inside a sound (the error beep's two tones) does not
    // start another.
    constexpr std::uint64_t rest_between_sounds_ms = 100;
    const bool starts =
        change.hz != 0 && !sounding_ && (!silent_since_ || change.ms >= *silent_since_ + rest_between_sounds_ms);
    if (change.hz == 0 && sounding_) silent_since_ = change.ms;
    sounding_ = change.hz != 0;
    if (starts && pump && !audio_.can_sound()) pump->show_beep();
}

ProgramEnd RealtimeSession::run(RealtimePump& pump) {
    watch_.pump = &pump;
    const ProgramEnd end = run_program(machine_, pump, faults_);
    watch_.pump = nullptr;
    // Stopped in the middle of a tone, say: it does not ring on.
    if (machine_.speaker.hz() != 0) machine_.speaker.set(machine_.now_ms(), 0);
    return end;
}

}  // namespace host
