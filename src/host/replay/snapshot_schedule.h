// The script's snapshots where they fall in a run: untimed ones at the
// program's next wait for a key once the keys before them have been handed,
// timed ones at their moment on the clock, and the final one at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/run_program.h"
#include "host/core/script.h"
#include "machine/machine.h"
#include "snapshot.h"
#include "tone_history.h"

namespace host::replay {

class SnapshotSchedule {
public:
    // Without out_dir only the final snapshot is written, to standard output
    // where final_to_stdout says so; with gloss each holds the gloss's lines
    // too.
    SnapshotSchedule(machine::Machine& m, std::vector<ScriptSnap> snaps, std::optional<std::string> out_dir,
                     bool final_to_stdout, bool gloss = false);

    // The program waits for a key, keys_handed of the script's keys given so
    // far: the snapshots due by then.
    void at_key_wait(machine::Machine& m, std::size_t keys_handed);
    // The clock goes on to until: the timed snapshots on the way, each with
    // the clock at its moment.
    void time_passes(machine::Machine& m, std::uint64_t until);
    // After the run: snapshots still due, and the final one.
    void finish(machine::Machine& m, const ProgramEnd& end);

private:
    struct UntimedSnap {
        std::string name;
        std::size_t before_key;  // taken once this many keys have been handed over
    };
    struct TimedSnap {
        std::string name;
        std::uint64_t at_ms;
    };

    // A snapshot that cannot be written ends the run (Failure).
    void snap(machine::Machine& m, const std::string& name, bool exited, std::optional<int> status);

    // The snapshot's description, taken now.
    SnapshotInfo info(const machine::Machine& m, const std::string& name, bool exited, std::optional<int> status) const;

    std::optional<std::string> out_dir_;
    bool final_to_stdout_;
    bool gloss_;
    ToneHistory tones_;
    machine::SpeakerSubscription logged_;
    std::vector<UntimedSnap> untimed_;
    std::vector<TimedSnap> timed_;
    std::size_t next_untimed_ = 0;
    std::size_t next_timed_ = 0;
};

}  // namespace host::replay
