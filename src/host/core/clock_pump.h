// The machine clock kept in step with a clock of the host's: real time for
// the hosts that show the machine to a person (the window, the terminal, the
// page), a virtual clock for a script played into a GIF (PacedPump), whose
// waits take no time at all.
//
// The machine clock runs in the clock's milliseconds since the run began.
// While the program waits for a key the machine clock follows the time
// elapsed; a delay advances it by exactly its length and then waits until
// the clock has caught up. Tone changes are therefore stamped with machine
// times that are exact within a tone sequence (each 60 ms tone is 60 ms of
// machine time) and close to the real moment of the call, which is what the
// speaker needs.
//
// While a sequence of tones sounds, a delay may end early, by the sound
// output's lead (follow_sound): the program then runs that far ahead of
// real time, and gives each following tone change before the device needs
// it even when its thread is woken late on a busy machine. The tones sound
// at their machine times all the same (the first after a rest places the
// sequence, at the moment of its key); what shows is that the screen after
// a jingle, or after the error beep, may change up to the lead before the
// sound has ended. A silent delay that ends a sequence waits the lead out.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "machine/machine.h"

namespace host {

class ClockPump : public machine::Pump {
public:
    using Clock = std::chrono::steady_clock;

    // start: the moment the machine clock read 0.
    explicit ClockPump(Clock::time_point start = Clock::now()) : start_(start) {}

    // The moment of machine time ms; the clock's last moment for one beyond
    // what it counts.
    Clock::time_point time_of(std::uint64_t ms) const;
    // Whole milliseconds from the start to t (0 before it).
    std::uint64_t ms_at(Clock::time_point t) const;

    void wait_for_key(machine::Machine& m) final;
    void wait_for_time(machine::Machine& m, std::uint32_t ms) final;

    // The speaker starts to sound but cannot be heard (muted, or no audio
    // device): the host shows the beep instead, if it can. Called from the
    // program's thread while it runs; the host shows it at its next wait.
    virtual void show_beep() {}

    // How far ahead of the clock a delay that ends at machine time until_ms
    // may end (zero outside a sequence of tones that is heard).
    class SoundLead {
    public:
        virtual ~SoundLead() = default;
        virtual Clock::duration lead_at(std::uint64_t until_ms) const = 0;
    };
    // From now on delays end early by what lead says (nullptr: never).
    void follow_sound(const SoundLead* lead) { lead_ = lead; }

protected:
    // The host's part: waits for its events until deadline (without one:
    // until an event comes), handles what came (keys into the keyboard, a
    // redraw of what changed) and returns. It may return early, and may
    // throw machine::HostStop to end the run.
    virtual void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) = 0;

    // The clock: real time, unless a host or a test gives its own.
    virtual Clock::time_point now() const { return Clock::now(); }

private:
    // Sets the machine clock to the time elapsed, never backwards.
    void follow_clock(machine::Machine& m) const;

    Clock::time_point start_;
    const SoundLead* lead_ = nullptr;
};

}  // namespace host
