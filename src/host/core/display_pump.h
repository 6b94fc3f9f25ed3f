// The pump of a host that shows the machine on a Display: at each wait it
// takes what came (keys, signals, window events), shows what changed, and
// sleeps on the host's events until the wait's deadline or the display's
// next change, whichever comes first, on the clock of its ClockPump (real
// time, or the GIF's virtual clock). The hosts differ only in how they take
// and wait for their events.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/core/clock_pump.h"
#include "host/core/display.h"
#include "host/core/key_sink.h"
#include "host/core/script_player.h"
#include "host/core/wake.h"

namespace host {

class DisplayPump : public ClockPump {
public:
    DisplayPump(Clock::time_point start, Display& display) : ClockPump(start), display_(display) {}

    // Every key the keyboard takes from the host goes to sink too (--record);
    // with played, the keys of a script played live as well (a page's saved
    // session, which then replays from the start to the screen shown).
    void record_into(KeySink& sink, bool played = false) {
        sink_ = &sink;
        sink_played_ = played;
    }
    // The player's keys are typed at their times (live playback); until its
    // last key the host's own keys are dropped, then the keyboard is theirs.
    void play(ScriptPlayer& player) { player_ = &player; }

protected:
    // Takes, without waiting, whatever has come: keys (through hand_keys),
    // signals, the host's own events. May throw machine::HostStop.
    virtual void take_events(machine::Machine& m) = 0;
    // Sleeps until one of the host's events comes or timeout_ms pass (-1:
    // until an event), and takes it. May return early.
    virtual void wait_for_events(machine::Machine& m, int timeout_ms) = 0;

    // Keys the host read go to the keyboard (a full buffer drops them, as the
    // PC-98's does), and the cursor starts a new blink.
    void hand_keys(machine::Machine& m, const std::vector<std::uint16_t>& keys);

    Display& display() { return display_; }

    // The program waits for a key, with none in the keyboard (called at each
    // wake of that wait).
    virtual void waiting_for_key(machine::Machine& /*m*/) {}

private:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) final;
    // The player's keys that are due, while the keyboard has room for them.
    void play_due(machine::Machine& m, bool key_wait);
    // When the player's next key is due, if the keyboard could take it.
    std::optional<Clock::time_point> next_key_due(const machine::Machine& m) const;

    Display& display_;
    KeySink* sink_ = nullptr;
    bool sink_played_ = false;
    ScriptPlayer* player_ = nullptr;
};

}  // namespace host
