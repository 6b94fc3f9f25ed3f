#include "realtime_session.h"

namespace host {

RealtimeSession::RealtimeSession(const Options& options, Clock::time_point start, SoundOutput& sound)
    : start_(start),
      sound_(sound),
      machine_(options.machine),
      faults_(options.faults),
      watch_(sound),
      sound_heard_(machine_.speaker.subscribe(sound)),
      watch_heard_(machine_.speaker.subscribe(watch_)) {}

void RealtimeSession::SoundWatch::tone_changed(const machine::ToneChange& change) {
    // A short rest inside a sound (the error beep's two tones) does not
    // start another.
    constexpr std::uint64_t rest_between_sounds_ms = 100;
    const bool starts =
        change.hz != 0 && !sounding_ && (!silent_since_ || change.ms >= *silent_since_ + rest_between_sounds_ms);
    const bool part_of_one = !starts && (sounding_ || change.hz != 0);
    if (change.hz == 0 && sounding_) silent_since_ = change.ms;
    sounding_ = change.hz != 0;
    if (!pump) return;
    if (starts) {
        heard_ = sound_.can_sound();
        if (!heard_) pump->show_beep();
    } else if (part_of_one && heard_ && !sound_.can_sound()) {
        // It was to be heard when it started (the audio device still
        // opening), and the device has failed since: shown now.
        heard_ = false;
        pump->show_beep();
    }
}

RealtimeSession::Clock::duration RealtimeSession::SoundWatch::lead_at(std::uint64_t until_ms) const {
    const bool in_sequence = sounding_ || (silent_since_ && until_ms < *silent_since_ + sequence_gap_ms);
    if (!in_sequence || !sound_.can_sound()) return Clock::duration::zero();
    return sound_.lead();
}

ProgramEnd RealtimeSession::run(ClockPump& pump) {
    watch_.pump = &pump;
    pump.follow_sound(&watch_);
    const ProgramEnd end = run_program(machine_, pump, faults_);
    pump.follow_sound(nullptr);
    watch_.pump = nullptr;
    // Stopped in the middle of a tone, say: it does not ring on.
    if (machine_.speaker.hz() != 0) machine_.speaker.set(machine_.now_ms(), 0);
    if (!end.exited) sound_.run_stopped();
    return end;
}

}  // namespace host
