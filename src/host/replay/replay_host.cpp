#include "replay_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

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

// A failed snapshot write ends the run.
struct SnapshotFailed {
    std::string message;
};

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
            write(m, info);
        else if (!write_stdout(snapshot_json(m, tones_.changes(), info), why))
            throw SnapshotFailed{"cannot write the final snapshot to standard output: " + why};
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

    void snap(machine::Machine& m, const SnapshotInfo& info) {
        if (out_dir_) write(m, info);
    }

    void write(machine::Machine& m, const SnapshotInfo& info) {
        std::string error;
        if (!write_snapshot(m, tones_.changes(), info, *out_dir_, error)) throw SnapshotFailed{error};
    }

    std::optional<std::string> out_dir_;
    machine::ToneLog tones_;
    machine::SpeakerSubscription logged_;
    std::vector<UntimedSnap> untimed_;
    std::vector<TimedSnap> timed_;
    std::size_t next_untimed_ = 0;
    std::size_t next_timed_ = 0;
};

// The whole script, up to max_script_bytes; false with the reason on failure.
bool read_script(const std::string& path, std::string& text, std::string& why) {
    const bool from_stdin = path == "-";
    const int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        why = std::strerror(EISDIR);
        if (!from_stdin) ::close(fd);
        return false;
    }
    text.clear();
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ok = false;
            break;
        }
        if (text.size() + static_cast<std::size_t>(n) > max_script_bytes) {
            why = "larger than " + std::to_string(max_script_bytes >> 20) + " MiB";
            ok = false;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    if (!from_stdin) ::close(fd);
    return ok;
}

bool prepare_out_dir(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directories(dir, ec)) {
        error = "cannot create --out directory '" + printable(dir, 200) + "': " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "--out '" + printable(dir, 200) + "' is not a directory";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write into --out directory '" + printable(dir, 200) + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int run_replay(const Options& options) {
    const std::string shown = options.script == "-" ? "-" : printable(options.script, 200);
    std::string text;
    std::string why;
    if (!read_script(options.script, text, why)) {
        report("cannot read script '" + shown + "': " + why);
        return 2;
    }
    ScriptError error;
    auto script = parse_script(text, options.script, error);
    if (!script) {
        report(error.message);
        return 2;
    }
    if (options.script == "-" && script->keys.empty() && script->snaps.empty() && text.empty()) {
        report("--replay -: standard input gave no script (it is closed or at its end)");
        return 2;
    }
    std::string().swap(text);
    std::string out_error;
    if (options.out_dir && !prepare_out_dir(*options.out_dir, out_error)) {
        report(out_error);
        return 2;
    }
    WavRecorder wav;
    if (options.wav && !wav.open(*options.wav, out_error)) {
        report(out_error);
        return 2;
    }
    machine::Machine m(options.machine);
    ReplayPump pump(m, std::move(*script), options.out_dir);
    machine::SpeakerSubscription recorded;
    if (options.wav) recorded = m.speaker.subscribe(wav);
    try {
        const ProgramEnd end = run_program(m, pump, options.faults);
        pump.finish(m, end);
        if (options.wav && !wav.finish(m.now_ms(), out_error)) {
            report(out_error);
            return 2;
        }
        return end.status;
    } catch (const SnapshotFailed& f) {
        report(f.message);
        return 2;
    }
}

}  // namespace host::replay
