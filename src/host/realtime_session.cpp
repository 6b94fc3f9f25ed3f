#include "realtime_session.h"

namespace host {

RealtimeSession::RealtimeSession(const Options& options)
    : start_(Clock::now()),
      audio_(audio::SpeakerAudio::open(options.mute, start_)),
      machine_(options.machine),
      faults_(options.faults) {
    machine_.speaker.set_listener(audio_.get());
}

RealtimeSession::~RealtimeSession() {
    machine_.speaker.set_listener(nullptr);
}

ProgramEnd RealtimeSession::run(machine::Pump& pump) {
    const ProgramEnd end = run_program(machine_, pump, faults_);
    // Stopped in the middle of a tone, say: it does not ring on.
    if (machine_.speaker.hz() != 0) machine_.speaker.set(machine_.now_ms(), 0);
    return end;
}

}  // namespace host
