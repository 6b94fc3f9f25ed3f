// What the start-up benchmarks share (pty_startup for terminals, x_startup
// for windows): the programs, each "LABEL=COMMAND" with the command's words
// executed directly (no shell), and the rounds in which they take turns,
// each printing one line "LABEL FIGURE FIGURE..." (a figure in whole
// microseconds, "-" for one not taken).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct Program {
    std::string label;
    std::vector<std::string> words;
};

struct Startup {
    int rounds = 20;
    std::vector<Program> programs;
};

// False, having shown the usage, on a malformed command line:
// "[--rounds N] LABEL=COMMAND...".
inline bool parse_startup(int argc, char** argv, const char* usage, Startup& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            s.rounds = std::atoi(argv[++i]);
            continue;
        }
        const auto eq = a.find('=');
        Program p{eq == std::string::npos ? std::string() : a.substr(0, eq), {}};
        if (!p.label.empty()) {
            std::istringstream words(a.substr(eq + 1));
            for (std::string w; words >> w;) p.words.push_back(w);
        }
        if (p.words.empty()) {
            s.programs.clear();
            break;
        }
        s.programs.push_back(p);
    }
    if (!s.programs.empty() && s.rounds > 0) return true;
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
}

// In a child: the program, in place of the child.
[[noreturn]] inline void exec_program(const Program& p) {
    std::vector<char*> argv;
    for (const std::string& w : p.words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The rounds: measure(program) gives its figures, in microseconds, -1 for
// one not taken.
template <class Measure>
void run_rounds(const Startup& s, Measure&& measure) {
    for (int r = 0; r < s.rounds; ++r) {
        for (const Program& p : s.programs) {
            const std::vector<double> figures = measure(p);
            std::printf("%s", p.label.c_str());
            for (const double us : figures) {
                if (us < 0)
                    std::printf(" -");
                else
                    std::printf(" %.0f", us);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
}

}  // namespace bench
