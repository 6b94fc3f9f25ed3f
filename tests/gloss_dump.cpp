// The gloss at each snapshot of a replay script, for the hosts' tests to
// compare with what they show:
//   himando_gloss_dump --replay SCRIPT --out DIR [the machine's options]
// writes DIR/NAME.txt for each "snap NAME", taken where the replay takes it
// (a timed one, "snap NAME @MS", when a delay reaches MS), and DIR/final.txt
// at the end: the gloss's lines, one a line. DIR is made if it is not
// there. The command line is himando's own; the exit status 1 when a file
// could not be written.
#include <fstream>
#include <iostream>
#include <string>

#include "gloss/gloss.h"
#include "snapshot_pump.h"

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

}  // namespace

int main(int argc, char** argv) {
    const int status =
        test::dump_replay(argc, argv, "himando_gloss_dump",
                          [](const machine::Machine& m, const std::string& path) { write_gloss(m, path + ".txt"); });
    if (status != 0) return status;
    return written_all ? 0 : 1;
}
