/*
 * Runs a key script against the machine without a window and writes the requested snapshots, WAV
 * and GIF. With a GIF the keys go through a ScriptPlayer and a PacedPump, which give them their
 * times; without one, ReplayPump hands each key over when the program waits for it. Both ways
 * share the SnapshotSchedule and run_program(), and the recorders are finished after the program
 * has ended. Failures travel as exceptions to run_replay(), which makes them an exit status.
 */
#include "replay_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/core/exit_status.h"
#include "host/core/failure.h"
#include "host/core/printable.h"
#include "host/core/report.h"
#include "host/core/run_program.h"
#include "host/core/script_file.h"
#include "host/core/script_player.h"
#include "host/replay/gif_recorder.h"
#include "host/replay/paced_pump.h"
#include "host/replay/wav_recorder.h"
#include "machine/key_pump.h"
#include "snapshot_schedule.h"

namespace host::replay {

namespace {

// The script's keys on the virtual clock, each handed at the program's wait
// for it, and its snapshots where they fall.
class ReplayPump : public machine::KeyPump {
public:
    ReplayPump(std::vector<std::uint16_t> keys, SnapshotSchedule& snaps) : snaps_(snaps) { replace(std::move(keys)); }

protected:
    // Runs before the key is handed over, so keys_handed() does not count it yet.
    void before_key(machine::Machine& m) override { snaps_.at_key_wait(m, keys_handed()); }
    void time_passes(machine::Machine& m, std::uint64_t until) override { snaps_.time_passes(m, until); }

private:
    SnapshotSchedule& snaps_;
};

// Throws Failure when dir is not a folder that can be written into (and
// cannot be made one).
void prepare_out_dir(const std::string& dir) {
    // Missing parent folders are made as well. An existing plain file passes the first test and is
    // caught by the second.
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directories(dir, ec))
        throw Failure{"cannot create --out directory '" + printable(dir, 200) + "': " + ec.message()};
    if (!std::filesystem::is_directory(dir, ec))
        throw Failure{"--out '" + printable(dir, 200) + "' is not a directory"};
    // Making files in a folder takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw Failure{"cannot write into --out directory '" + printable(dir, 200) + "': " + std::strerror(errno)};
}

int replay(const Options& options) {
    Script script = load_script(options.script);
    if (options.out_dir) prepare_out_dir(*options.out_dir);
    WavRecorder wav;
    if (options.wav) wav.open(*options.wav);
    std::optional<GifFile> gif;
    // A scale of 0 stands for 1. The colours must match those given to the GifRecorder below,
    // since its indices point into this palette.
    if (options.gif)
        gif.emplace(*options.gif, render::Frame::width, render::Frame::height, options.scale ? options.scale : 1,
                    screen_colours(options.machine.colours));
    machine::Machine m(options.machine);
    SnapshotSchedule snaps(m, std::move(script.snaps), options.out_dir);
    // Declared after the machine and the WavRecorder, so it is destroyed before either of them.
    machine::SpeakerSubscription recorded;
    if (options.wav) recorded = m.speaker.subscribe(wav);
    ProgramEnd end{};
    if (gif) {
        // The keys at their times, as the window would play them.
        GifRecorder frames(*gif, options.machine.colours);
        ScriptPlayer player(script, options.speed);
        // Swapping with an empty vector gives the keys' memory back for the length of the run,
        // where clear() could keep it; the player has to be built first.
        std::vector<std::uint16_t>().swap(script.keys);
        PacedPump pump(frames, player, snaps);
        end = run_program(m, pump, options.faults);
        snaps.finish(m, end);
        // A program that has not exited counts as waiting, so its cursor blinks on through the
        // closing hold.
        frames.finish(m, m.now_ms(), !end.exited);
    } else {
        ReplayPump pump(std::move(script.keys), snaps);
        end = run_program(m, pump, options.faults);
        snaps.finish(m, end);
    }
    if (options.wav) wav.finish(m.now_ms());
    return exit_status::of_run(end);
}

}  // namespace

// Only Failure is turned into a status; other exceptions pass through to the caller.
int run_replay(const Options& options) {
    try {
        return replay(options);
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
}

}  // namespace host::replay
