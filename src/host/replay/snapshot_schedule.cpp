/*
 * Takes the script's snapshots as the run reaches them, from two lists: one by keys handed over,
 * one by clock time. An index into each list only moves forward, so no snapshot is taken twice,
 * and both lists must be in the order they fall due. at_key_wait and time_passes serve the run
 * while it goes, finish closes it. The tone log is subscribed on construction, so the object has
 * to exist before the first tone for the sound lists to be complete.
 */
#include "snapshot_schedule.h"

#include <algorithm>
#include <string_view>

#include "gloss/gloss.h"
#include "host/core/failure.h"
#include "host/core/output.h"
#include "host/core/report.h"

namespace host::replay {

SnapshotSchedule::SnapshotSchedule(machine::Machine& m, std::vector<ScriptSnap> snaps,
                                   std::optional<std::string> out_dir, bool final_to_stdout, bool gloss)
    : out_dir_(std::move(out_dir)),
      final_to_stdout_(final_to_stdout),
      gloss_(gloss),
      logged_(m.speaker.subscribe(tones_)) {
    for (ScriptSnap& s : snaps) {
        if (s.at_ms)
            timed_.push_back({std::move(s.name), *s.at_ms});
        else
            untimed_.push_back({std::move(s.name), s.before_key});
    }
    // Stable, so snapshots at the same moment keep their script order. The untimed ones need no
    // sorting: the count of keys before them cannot fall along the script.
    std::stable_sort(timed_.begin(), timed_.end(),
                     [](const TimedSnap& a, const TimedSnap& b) { return a.at_ms < b.at_ms; });
}

void SnapshotSchedule::at_key_wait(machine::Machine& m, std::size_t keys_handed) {
    time_passes(m, m.now_ms());
    while (next_untimed_ < untimed_.size() && untimed_[next_untimed_].before_key <= keys_handed)
        snap(m, untimed_[next_untimed_++].name, false, std::nullopt);
}

void SnapshotSchedule::time_passes(machine::Machine& m, std::uint64_t until) {
    while (next_timed_ < timed_.size() && timed_[next_timed_].at_ms <= until) {
        const TimedSnap& t = timed_[next_timed_++];
        // The clock never goes back: at 500 ms, a snapshot due at 300 is taken at 500, while one
        // due at 800 moves the clock to 800. Going on to until is left to the caller.
        m.set_clock(std::max(m.now_ms(), t.at_ms));
        snap(m, t.name, false, std::nullopt);
    }
}

void SnapshotSchedule::finish(machine::Machine& m, const ProgramEnd& end) {
    const std::optional<int> status = end.exited ? std::optional<int>(end.status) : std::nullopt;
    for (; next_untimed_ < untimed_.size(); ++next_untimed_) snap(m, untimed_[next_untimed_].name, end.exited, status);
    // A moment the run never reached cannot be shown, so these are reported, unlike the untimed
    // ones above, which are taken in the end state.
    for (std::size_t i = next_timed_; i < timed_.size(); ++i)
        report("snapshot '" + timed_[i].name + "' at " + std::to_string(timed_[i].at_ms) +
               " ms not taken: the run ended at " + std::to_string(m.now_ms()) + " ms");
    // The local variable hides the method of the same name, hence this->.
    const SnapshotInfo info = this->info(m, "final", end.exited, status);
    std::string why;
    if (out_dir_)
        write_snapshot(m, tones_, info, *out_dir_);
    else if (final_to_stdout_ &&
             !write_snapshot_json(m, tones_, info, [&](std::string_view piece) { return write_stdout(piece, why); }))
        throw Failure{"cannot write the final snapshot to standard output: " + why};
}

SnapshotInfo SnapshotSchedule::info(const machine::Machine& m, const std::string& name, bool exited,
                                    std::optional<int> status) const {
    SnapshotInfo i{name, exited, status, std::nullopt};
    if (gloss_) i.gloss = gloss::gloss_of(m).lines;
    return i;
}

void SnapshotSchedule::snap(machine::Machine& m, const std::string& name, bool exited, std::optional<int> status) {
    if (out_dir_) write_snapshot(m, tones_, info(m, name, exited, status), *out_dir_);
}

}  // namespace host::replay
