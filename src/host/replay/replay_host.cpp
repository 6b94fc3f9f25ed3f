#include "replay_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "host/run_program.h"
#include "script.h"
#include "snapshot.h"

namespace host::replay {

namespace {

// A failed snapshot write ends the run.
struct SnapshotFailed {
    std::string message;
};

class ReplayPump : public machine::Pump {
public:
    ReplayPump(const Script& script, std::optional<std::string> out_dir) : out_dir_(std::move(out_dir)) {
        for (const ScriptItem& item : script.items) {
            if (item.kind == ScriptItem::Kind::timed_snap)
                timed_.push_back(item);
            else
                items_.push_back(item);
        }
        std::stable_sort(timed_.begin(), timed_.end(),
                         [](const ScriptItem& a, const ScriptItem& b) { return a.at_ms < b.at_ms; });
    }

    void wait_for_key(machine::Machine& m) override {
        take_timed_up_to(m, m.now_ms());
        while (next_ < items_.size() && items_[next_].kind == ScriptItem::Kind::snap)
            snap(m, items_[next_++].name, false, std::nullopt);
        if (next_ == items_.size()) throw machine::HostStop{0};
        m.keyboard.push(items_[next_++].key);
    }

    void wait_for_time(machine::Machine& m, std::uint32_t ms) override {
        const std::uint64_t target = m.now_ms() + ms;
        take_timed_up_to(m, target);
        m.set_clock(target);
    }

    // After the run: snapshots still due, and the final one.
    void finish(machine::Machine& m, const ProgramEnd& end) {
        const std::optional<int> status = end.exited ? std::optional<int>(end.status) : std::nullopt;
        for (; next_ < items_.size(); ++next_)
            if (items_[next_].kind == ScriptItem::Kind::snap) snap(m, items_[next_].name, end.exited, status);
        for (std::size_t i = next_timed_; i < timed_.size(); ++i)
            std::cerr << "himando: snapshot '" << timed_[i].name << "' at " << timed_[i].at_ms
                      << " ms not taken: the run ended at " << m.now_ms() << " ms\n";
        const SnapshotInfo info{"final", end.exited, status};
        if (out_dir_)
            write(m, info);
        else
            std::cout << snapshot_json(m, info) << std::flush;
    }

private:
    void take_timed_up_to(machine::Machine& m, std::uint64_t until) {
        while (next_timed_ < timed_.size() && timed_[next_timed_].at_ms <= until) {
            const ScriptItem& item = timed_[next_timed_++];
            m.set_clock(std::max(m.now_ms(), item.at_ms));
            snap(m, item.name, false, std::nullopt);
        }
    }

    void snap(machine::Machine& m, const std::string& name, bool exited, std::optional<int> status) {
        if (out_dir_) write(m, {name, exited, status});
    }

    void write(machine::Machine& m, const SnapshotInfo& info) {
        std::string error;
        if (!write_snapshot(m, info, *out_dir_, error)) throw SnapshotFailed{error};
    }

    std::vector<ScriptItem> items_;
    std::vector<ScriptItem> timed_;
    std::size_t next_ = 0;
    std::size_t next_timed_ = 0;
    std::optional<std::string> out_dir_;
};

bool read_script(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return !in.bad();
}

bool prepare_out_dir(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directories(dir, ec)) {
        error = "cannot create --out directory '" + dir + "': " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "--out '" + dir + "' is not a directory";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write into --out directory '" + dir + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int run_replay(const Options& options) {
    std::string text;
    if (!read_script(options.script, text)) {
        std::cerr << "himando: cannot read script '" << options.script << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    ScriptError error;
    const auto script = parse_script(text, options.script, error);
    if (!script) {
        std::cerr << error.message << "\n";
        return 2;
    }
    std::string out_error;
    if (options.out_dir && !prepare_out_dir(*options.out_dir, out_error)) {
        std::cerr << "himando: " << out_error << "\n";
        return 2;
    }
    machine::Machine m(options.machine);
    ReplayPump pump(*script, options.out_dir);
    try {
        const ProgramEnd end = run_program(m, pump);
        pump.finish(m, end);
        return end.status;
    } catch (const SnapshotFailed& f) {
        std::cerr << "himando: " << f.message << "\n";
        return 2;
    }
}

}  // namespace host::replay
