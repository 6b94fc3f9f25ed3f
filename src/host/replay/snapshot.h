// A snapshot of the machine: its state as JSON, its graphics plane as PNG.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace host::replay {

struct SnapshotInfo {
    std::string name;
    bool exited = false;
    std::optional<int> exit_status;
};

// tones: every change the speaker made since the start.
std::string snapshot_json(const machine::Machine& m, const std::vector<machine::ToneChange>& tones,
                          const SnapshotInfo& info);

// DIR/NAME.json, DIR/NAME.gfx.png and DIR/NAME.png; throws Failure naming
// the file that cannot be written.
void write_snapshot(const machine::Machine& m, const std::vector<machine::ToneChange>& tones, const SnapshotInfo& info,
                    const std::string& dir);

}  // namespace host::replay
