// The schedule the two key -> screen injectors share (x_key_latency for
// windows, pty_key_latency for terminals): the programs are sent keys in
// turn, one each, 200 ms apart, Down and Up in turn for each (himando's
// menu goes between its two items), so that programs run side by side meet
// the same load. With two programs each has a key every 400 ms: himando's
// window cursor, which blinks twice a second and starts lit again at each
// key, does not blink once the keys have begun. The first key for each is
// not counted.
//
// After each key everything the program sends within 150 ms is its answer:
// "first" is when the first of it arrived, "complete" when the last did.
// One line a key on standard output: "LABEL FIRST_US COMPLETE_US CHANGED"
// (CHANGED: 1 when the picture differs from the one before the key; a
// missing answer is "LABEL - - 0").
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

// Microseconds on the monotonic clock.
inline double now_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

struct Rounds {
    int keys = 100;              // counted keys for each program
    double interval_us = 200e3;  // key to key
    double answer_us = 150e3;    // how long an answer may take
};

// An answer: when its first and last parts arrived (-1: nothing came).
struct Seen {
    double first = -1, last = -1;
    bool changed = false;
    void arrived(double t) {
        if (first < 0) first = t;
        last = t;
    }
};

// A command line: "--keys N", then one or two "LABEL=WHAT" (a program and
// its reference: more would leave each a key less often than its cursor
// blinks).
struct Command {
    Rounds rounds;
    std::vector<std::string> labels, whats;
};

// False, having shown the usage, on a malformed command line.
inline bool parse(int argc, char** argv, const char* usage, Command& command) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keys" && i + 1 < argc) {
            command.rounds.keys = std::atoi(argv[++i]);
            if (command.rounds.keys <= 0) break;
            continue;
        }
        const auto eq = a.find('=');
        if (eq == std::string::npos || eq == 0 || a.find(' ') < eq) {
            command.labels.clear();
            break;
        }
        command.labels.push_back(a.substr(0, eq));
        command.whats.push_back(a.substr(eq + 1));
    }
    if (command.rounds.keys > 0 && !command.labels.empty() && command.labels.size() <= 2) return true;
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
}

// Runs the rounds. Injector: focus(i) readies program i for a key;
// drain(until, stray) takes in all that arrives until then, adding to
// stray[j] the parts of program j's output that came (unasked, or the tail
// of an answer later than answer_us); key(i, down) sends a key; answer(i,
// t0, until) gathers program i's answer to the key sent at t0.
template <class Injector>
void run(const Rounds& rounds, Injector& inj, const std::vector<std::string>& labels) {
    const std::size_t count = labels.size();
    std::vector<int> stray(count, 0);
    double next = now_us();
    for (int k = -1; k < rounds.keys; ++k) {  // k = -1: the keys not counted
        for (std::size_t i = 0; i < count; ++i) {
            inj.focus(i);
            if (k == 0 && i == 0) stray.assign(count, 0);  // from before the keys began
            inj.drain(next, stray);
            const double t0 = now_us();
            inj.key(i, (k + 1) % 2 == 0);  // Down first
            const Seen seen = inj.answer(i, t0, t0 + rounds.answer_us);
            next = t0 + rounds.interval_us;
            if (k < 0) continue;
            if (seen.first < 0)
                std::printf("%s - - 0\n", labels[i].c_str());
            else
                std::printf("%s %.1f %.1f %d\n", labels[i].c_str(), seen.first - t0, seen.last - t0,
                            seen.changed ? 1 : 0);
            std::fflush(stdout);
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        if (stray[i])
            std::fprintf(stderr, "key latency: %s: %d drawing(s) or write(s) outside the %.0f ms after a key\n",
                         labels[i].c_str(), stray[i], rounds.answer_us / 1e3);
}

}  // namespace bench
