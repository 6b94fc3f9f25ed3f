#include "replay_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/core/exit_status.h"
#include "host/core/failure.h"
#include "host/core/file_name.h"
#include "host/core/printable.h"
#include "host/core/report.h"
#include "host/core/run_program.h"
#include "host/core/script_file.h"
#include "host/core/script_player.h"
#include "host/replay/gif_recorder.h"
#include "host/replay/paced_pump.h"
#include "host/replay/signal_cleanup.h"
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
    std::error_code ec;
    const std::filesystem::path path = file_path(dir);
    if (!std::filesystem::exists(path, ec) && !std::filesystem::create_directories(path, ec))
        throw Failure{"cannot create --out directory '" + printable(dir, 200) + "': " + ec.message()};
    if (!std::filesystem::is_directory(path, ec))
        throw Failure{"--out '" + printable(dir, 200) + "' is not a directory"};
#ifndef _WIN32
    // (Windows has no such right of a folder to ask for: a snapshot that
    // cannot be made there is told when it is written.)
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw Failure{"cannot write into --out directory '" + printable(dir, 200) + "': " + std::strerror(errno)};
#endif
}

// Where the snapshots go: into --out DIR, the final one to standard output
// (--out -, or without --out when neither a GIF nor a WAV file is made), or
// nowhere.
struct SnapshotPlace {
    std::optional<std::string> dir;
    bool final_to_stdout = false;
};

SnapshotPlace snapshot_place(const Options& options) {
    if (options.out_dir && *options.out_dir == "-") return {std::nullopt, true};
    if (options.out_dir) return {options.out_dir, false};
    return {std::nullopt, !options.gif && !options.wav};
}

std::string seconds(std::uint64_t ms) { return std::to_string((ms + 999) / 1000) + " s"; }

// The keys as a GIF plays them: each wait at most GifRecorder::longest_wait_ms,
// and all of them within GifRecorder::longest_keys_ms, or the script is
// refused before anything is made.
ScriptPlayer gif_player(const Script& script, double speed) {
    ScriptPlayer player(script, speed, GifRecorder::longest_wait_ms);
    if (const std::uint64_t keys_ms = player.waits_ms(); keys_ms > GifRecorder::longest_keys_ms)
        throw Failure{"--gif: the script's keys take " + seconds(keys_ms) + " (each wait at most " +
                      seconds(GifRecorder::longest_wait_ms) + "), and a GIF holds " +
                      seconds(GifRecorder::longest_keys_ms) + " of them at most"};
    return player;
}

// The waits the GIF shows shorter than they are, told in a line.
void tell_shortened(std::size_t waits) {
    if (waits == 0) return;
    const std::string longest = seconds(GifRecorder::longest_wait_ms);
    report("--gif: " + std::to_string(waits) + (waits == 1 ? " wait" : " waits") + " longer than " + longest +
           (waits == 1 ? " is" : " are") + " shown as " + longest);
}

int replay(const Options& options) {
    const SignalCleanup cleanup;
    Script script = load_script(options.script);
    std::optional<ScriptPlayer> player;
    if (options.gif) {
        player.emplace(gif_player(script, options.speed));
        std::vector<std::uint16_t>().swap(script.keys);
    }
    WavRecorder wav;
    if (options.wav) wav.open(*options.wav);
    std::optional<GifFile> gif;
    if (options.gif)
        gif.emplace(*options.gif, render::Frame::width, render::Frame::height, options.scale ? options.scale : 1,
                    screen_colours(options.machine.colours));
    const SnapshotPlace place = snapshot_place(options);
    if (place.dir) prepare_out_dir(*place.dir);
    machine::Machine m(options.machine);
    SnapshotSchedule snaps(m, std::move(script.snaps), place.dir, place.final_to_stdout, options.gloss.value_or(false));
    machine::SpeakerSubscription recorded;
    if (options.wav) recorded = m.speaker.subscribe(wav);
    ProgramEnd end{};
    if (gif) {
        // The keys at their times, as the window would play them.
        GifRecorder frames(*gif, options.machine.colours);
        PacedPump pump(frames, *player, snaps);
        end = run_program(m, pump, options.faults);
        snaps.finish(m, end);
        frames.finish(m, m.now_ms(), !end.exited);
    } else {
        ReplayPump pump(std::move(script.keys), snaps);
        end = run_program(m, pump, options.faults);
        snaps.finish(m, end);
    }
    if (options.wav) wav.finish(m.now_ms());
    if (player) tell_shortened(player->shortened());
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
