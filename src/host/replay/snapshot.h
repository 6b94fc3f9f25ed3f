// A snapshot of the machine: its state as JSON, its graphics plane as PNG.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "tone_history.h"

namespace host::replay {

struct SnapshotInfo {
    std::string name;
    bool exited = false;
    std::optional<int> exit_status;
    std::optional<std::vector<std::string>> gloss = std::nullopt;  // with --gloss: the gloss's lines
};

// Takes the JSON piece by piece; false stops the writing.
using JsonOut = std::function<bool(std::string_view piece)>;

// The snapshot's JSON, written out in pieces of some 64 KiB as it is made,
// so that a long sound log is never held whole; tones: every change the
// speaker made since the start. False when out refused a piece.
bool write_snapshot_json(const machine::Machine& m, const ToneHistory& tones, const SnapshotInfo& info,
                         const JsonOut& out);
// The same JSON in one string.
std::string snapshot_json(const machine::Machine& m, const ToneHistory& tones, const SnapshotInfo& info);

// DIR/NAME.json, DIR/NAME.gfx.png and DIR/NAME.png; throws Failure naming
// the file that cannot be written.
void write_snapshot(const machine::Machine& m, const ToneHistory& tones, const SnapshotInfo& info,
                    const std::string& dir);

}  // namespace host::replay
