// A replay script's keys typed into the machine, with a callback at each of
// its snapshots, taken where the replay takes them (a timed one, "snap NAME
// @MS", when a delay reaches MS), and once more at the end as "final": what
// the test tools that dump a host's view of the screen share.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "host/core/run_program.h"
#include "host/core/script.h"
#include "machine/key_pump.h"

namespace test {

class SnapshotPump : public machine::KeyPump {
public:
    using Take = std::function<void(const machine::Machine&, const std::string& name)>;

    SnapshotPump(host::Script script, Take take)
        : snaps_(std::move(script.snaps)), timed_taken_(snaps_.size(), false), take_(std::move(take)) {
        replace(std::move(script.keys));
    }

    // The snapshots the run did not reach are taken at its end, as the replay's are.
    void finish(const machine::Machine& m) {
        for (; next_ < snaps_.size(); ++next_)
            if (!snaps_[next_].at_ms) take_(m, snaps_[next_].name);
        take_(m, "final");
    }

protected:
    void time_passes(machine::Machine& m, std::uint64_t until) override {
        for (std::size_t i = 0; i < snaps_.size(); ++i)
            if (snaps_[i].at_ms && *snaps_[i].at_ms <= until && !timed_taken_[i]) {
                timed_taken_[i] = true;
                take_(m, snaps_[i].name);
            }
    }
    void before_key(machine::Machine& m) override {
        for (; next_ < snaps_.size() && (snaps_[next_].at_ms || snaps_[next_].before_key <= keys_handed()); ++next_)
            if (!snaps_[next_].at_ms) take_(m, snaps_[next_].name);
    }

private:
    std::vector<host::ScriptSnap> snaps_;
    std::vector<bool> timed_taken_;
    Take take_;
    std::size_t next_ = 0;
};

// The tool's whole run: the replay that himando's command line names
// (--replay SCRIPT --out DIR and the machine's options), take given each
// snapshot's path in DIR (made if it is not there) without its extension.
// Returns the exit status: 2 for a command line or a script it cannot take.
inline int dump_replay(int argc, char** argv, const char* tool,
                       const std::function<void(const machine::Machine&, const std::string& path)>& take) {
    const app::ParseResult parsed = app::parse_options(argc, argv);
    if (parsed.action != app::ParseResult::Action::run || parsed.options.host != host::HostKind::replay ||
        !parsed.options.out_dir) {
        std::cerr << "usage: " << tool << " --replay SCRIPT --out DIR [OPTIONS] " << parsed.error << '\n';
        return 2;
    }
    const host::Options& options = parsed.options;
    std::ifstream in(options.script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::Failure error;
    auto script = host::parse_script(text, options.script, error);
    if (!script) {
        std::cerr << error.message << '\n';
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(*options.out_dir, ec);
    machine::Machine m(options.machine);
    const std::string dir = *options.out_dir;
    SnapshotPump pump(std::move(*script),
                      [&](const machine::Machine& at, const std::string& name) { take(at, dir + "/" + name); });
    host::run_program(m, pump, options.faults);
    pump.finish(m);
    return 0;
}

}  // namespace test
