#include "replay_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/core/exit_status.h"
#include "host/core/failure.h"
#include "host/core/output.h"
#include "host/core/printable.h"
#include "host/core/report.h"
#include "host/core/run_program.h"
#include "host/replay/wav_recorder.h"
#include "machine/key_pump.h"
#include "script.h"
#include "snapshot.h"

namespace host::replay {

namespace {

// The script's keys on the virtual clock, its snapshots where they fall, and
// the speaker recorded for the snapshots.
class ReplayPump : public machine::KeyPump {
public:
    ReplayPump(machine::Machine& m, Script script, std::optional<std::string> out_dir)
        : out_dir_(std::move(out_dir)), logged_(m.speaker.subscribe(tones_)) {
        for (ScriptSnap& s : script.snaps) {
            if (s.at_ms)
                timed_.push_back({std::move(s.name), *s.at_ms});
            else
                untimed_.push_back({std::move(s.name), s.before_key});
        }
        replace(std::move(script.keys));
        std::stable_sort(timed_.begin(), timed_.end(),
                         [](const TimedSnap& a, const TimedSnap& b) { return a.at_ms < b.at_ms; });
    }

    // After the run: snapshots still due, and the final one.
    void finish(machine::Machine& m, const ProgramEnd& end) {
        const std::optional<int> status = end.exited ? std::optional<int>(end.status) : std::nullopt;
        for (; next_untimed_ < untimed_.size(); ++next_untimed_)
            snap(m, {untimed_[next_untimed_].name, end.exited, status});
        for (std::size_t i = next_timed_; i < timed_.size(); ++i)
            report("snapshot '" + timed_[i].name + "' at " + std::to_string(timed_[i].at_ms) +
                   " ms not taken: the run ended at " + std::to_string(m.now_ms()) + " ms");
        const SnapshotInfo info{"final", end.exited, status};
        std::string why;
        if (out_dir_)
            write_snapshot(m, tones_.changes(), info, *out_dir_);
        else if (!write_stdout(snapshot_json(m, tones_.changes(), info), why))
            throw Failure{"cannot write the final snapshot to standard output: " + why};
    }

protected:
    void before_key(machine::Machine& m) override {
        take_timed_up_to(m, m.now_ms());
        while (next_untimed_ < untimed_.size() && untimed_[next_untimed_].before_key <= keys_handed())
            snap(m, {untimed_[next_untimed_++].name, false, std::nullopt});
    }

    void time_passes(machine::Machine& m, std::uint64_t until) override { take_timed_up_to(m, until); }

private:
    struct UntimedSnap {
        std::string name;
        std::size_t before_key;  // taken once this many keys have been handed over
    };
    struct TimedSnap {
        std::string name;
        std::uint64_t at_ms;
    };

    void take_timed_up_to(machine::Machine& m, std::uint64_t until) {
        while (next_timed_ < timed_.size() && timed_[next_timed_].at_ms <= until) {
            const TimedSnap& t = timed_[next_timed_++];
            m.set_clock(std::max(m.now_ms(), t.at_ms));
            snap(m, {t.name, false, std::nullopt});
        }
    }

    // A snapshot that cannot be written ends the run (Failure).
    void snap(machine::Machine& m, const SnapshotInfo& info) {
        if (out_dir_) write_snapshot(m, tones_.changes(), info, *out_dir_);
    }

    std::optional<std::string> out_dir_;
    machine::ToneLog tones_;
    machine::SpeakerSubscription logged_;
    std::vector<UntimedSnap> untimed_;
    std::vector<TimedSnap> timed_;
    std::size_t next_untimed_ = 0;
    std::size_t next_timed_ = 0;
};

// The whole script, up to max_script_bytes; throws Failure naming it.
std::string read_script(const std::string& path) {
    const std::string shown = path == "-" ? "-" : printable(path, 200);
    auto fail = [&](const std::string& why) { return Failure{"cannot read script '" + shown + "': " + why}; };
    const bool from_stdin = path == "-";
    const int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fail(std::strerror(errno));
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !from_stdin};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) throw fail(std::strerror(EISDIR));
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fail(std::strerror(errno));
        }
        if (text.size() + static_cast<std::size_t>(n) > max_script_bytes)
            throw fail("larger than " + std::to_string(max_script_bytes >> 20) + " MiB");
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

// Throws Failure when dir is not a folder that can be written into (and
// cannot be made one).
void prepare_out_dir(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directories(dir, ec))
        throw Failure{"cannot create --out directory '" + printable(dir, 200) + "': " + ec.message()};
    if (!std::filesystem::is_directory(dir, ec))
        throw Failure{"--out '" + printable(dir, 200) + "' is not a directory"};
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw Failure{"cannot write into --out directory '" + printable(dir, 200) + "': " + std::strerror(errno)};
}

int replay(const Options& options) {
    std::string text = read_script(options.script);
    ScriptError error;
    auto script = parse_script(text, options.script, error);
    if (!script) throw Failure{error.message};
    for (const std::string& warning : script->warnings) report(warning);
    if (options.script == "-" && script->keys.empty() && script->snaps.empty() && text.empty())
        throw Failure{"--replay -: standard input gave no script (it is closed or at its end)"};
    std::string().swap(text);
    if (options.out_dir) prepare_out_dir(*options.out_dir);
    WavRecorder wav;
    if (options.wav) wav.open(*options.wav);
    machine::Machine m(options.machine);
    ReplayPump pump(m, std::move(*script), options.out_dir);
    machine::SpeakerSubscription recorded;
    if (options.wav) recorded = m.speaker.subscribe(wav);
    const ProgramEnd end = run_program(m, pump, options.faults);
    pump.finish(m, end);
    if (options.wav) wav.finish(m.now_ms());
    return exit_status::of_run(end);
}

}  // namespace

int run_replay(const Options& options) {
    try {
        return replay(options);
    } catch (const Failure& f) {
        report(f);
        return f.status;
    }
}

}  // namespace host::replay
