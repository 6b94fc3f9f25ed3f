// The gloss at each snapshot of a replay script, for the hosts' tests to
// compare with what they show:
//   himando_gloss_dump --replay SCRIPT --out DIR [the machine's options]
// writes DIR/NAME.txt for each "snap NAME", taken where the replay takes it
// (a timed one, "snap NAME @MS", when a delay reaches MS), and DIR/final.txt
// at the end: the gloss's lines, one a line. DIR is made if it is not
// there. The command line is himando's own; the exit status 1 when a file
// could not be written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/command_line.h"
#include "gloss/gloss.h"
#include "host/core/run_program.h"
#include "host/core/script.h"
#include "machine/key_pump.h"

namespace {

bool written_all = true;

void write_gloss(const machine::Machine& m, const std::string& path) {
    std::ofstream out(path);
    for (const std::string& line : gloss::gloss_of(m).lines) out << line << '\n';
    out.close();
    if (out) return;
    std::cerr << "himando_gloss_dump: cannot write " << path << '\n';
    written_all = false;
}

class DumpPump : public machine::KeyPump {
public:
    DumpPump(host::Script script, std::string dir)
        : snaps_(std::move(script.snaps)), timed_taken_(snaps_.size(), false), dir_(std::move(dir)) {
        replace(std::move(script.keys));
    }

    // The snapshots the run did not reach are taken at its end, as the replay's are.
    void finish(const machine::Machine& m) {
        for (; next_ < snaps_.size(); ++next_)
            if (!snaps_[next_].at_ms) write_gloss(m, dir_ + "/" + snaps_[next_].name + ".txt");
        write_gloss(m, dir_ + "/final.txt");
    }

protected:
    void time_passes(machine::Machine& m, std::uint64_t until) override {
        for (std::size_t i = 0; i < snaps_.size(); ++i)
            if (snaps_[i].at_ms && *snaps_[i].at_ms <= until && !timed_taken_[i]) {
                timed_taken_[i] = true;
                write_gloss(m, dir_ + "/" + snaps_[i].name + ".txt");
            }
    }
    void before_key(machine::Machine& m) override {
        for (; next_ < snaps_.size() && (snaps_[next_].at_ms || snaps_[next_].before_key <= keys_handed()); ++next_)
            if (!snaps_[next_].at_ms) write_gloss(m, dir_ + "/" + snaps_[next_].name + ".txt");
    }

private:
    std::vector<host::ScriptSnap> snaps_;
    std::vector<bool> timed_taken_;
    std::string dir_;
    std::size_t next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::parse_options(argc, argv);
    if (parsed.action != app::ParseResult::Action::run || parsed.options.host != host::HostKind::replay ||
        !parsed.options.out_dir) {
        std::cerr << "usage: himando_gloss_dump --replay SCRIPT --out DIR [OPTIONS] " << parsed.error << '\n';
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
    DumpPump pump(std::move(*script), *options.out_dir);
    host::run_program(m, pump, options.faults);
    pump.finish(m);
    return written_all ? 0 : 1;
}
