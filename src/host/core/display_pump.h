// The real-time pump of a host that shows the machine on a Display: at each
// wait it takes what came (keys, signals, window events), shows what
// changed, and sleeps on the host's events until the wait's deadline or the
// display's next change, whichever comes first. The hosts differ only in
// how they take and wait for their events.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/core/display.h"
#include "host/core/realtime_pump.h"
#include "host/core/wake.h"

namespace host {

class DisplayPump : public RealtimePump {
public:
    DisplayPump(Clock::time_point start, Display& display) : RealtimePump(start), display_(display) {}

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

private:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) final;

    Display& display_;
};

}  // namespace host
