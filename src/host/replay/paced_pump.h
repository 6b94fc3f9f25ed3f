// A script played as live playback types it (host::ScriptPlayer), on a
// virtual clock: the same display pump as the window's, whose waits take
// the time they would take, at once. Key waits therefore last until the
// next key's time and delays their length; the cursor blinks on the way, and
// the snapshots fall where they fall. The GIF is made this way.
#pragma once

#include "host/core/display_pump.h"
#include "snapshot_schedule.h"

namespace host::replay {

class PacedPump final : public DisplayPump {
public:
    // The machine clock reads 0 at the clock's epoch.
    PacedPump(Display& display, ScriptPlayer& player, SnapshotSchedule& snaps);

protected:
    void take_events(machine::Machine& /*m*/) override {}
    // Takes the clock on by timeout_ms, the timed snapshots on the way.
    void wait_for_events(machine::Machine& m, int timeout_ms) override;
    // The snapshots due; after the script's last key the run ends here.
    void waiting_for_key(machine::Machine& m) override;
    Clock::time_point now() const override { return now_; }

private:
    ScriptPlayer& player_;
    SnapshotSchedule& snaps_;
    Clock::time_point now_{};
};

}  // namespace host::replay
