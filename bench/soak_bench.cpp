// A soak: a million evaluations in one stay on the check screen, with the
// process's peak resident memory at the start and at the end (it must stay
// flat: nothing may grow with the length of a session). The keys are made
// as the program asks for them, so that the test harness itself stores
// nothing per key. HIMANDO_SOAK_EVALUATIONS sets another count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/core/run_program.h"
#include "machine/keys.h"

namespace {

namespace k = machine::keys;

// A field of /proc/self/status in kB (VmHWM: peak resident, VmRSS: now).
double status_kb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr);
    return 0;
}

// Item 1, then height and weight again and again (each weight an
// evaluation), the weight changing so that the markers move.
class CyclingPump : public machine::Pump {
public:
    explicit CyclingPump(long evaluations) : evaluations_(evaluations) {}

    void wait_for_key(machine::Machine& m) override {
        if (at_ == keys_.size()) next_cycle();
        m.keyboard.push(keys_[at_++]);
    }
    void wait_for_time(machine::Machine& m, std::uint32_t ms) override { m.set_clock(m.now_ms() + ms); }

    long done() const { return done_; }
    double peak_kb_at_start = 0;

private:
    void next_cycle() {
        keys_.clear();
        at_ = 0;
        if (done_ == 0 && keys_given_ == 0) {
            add("1");  // the check screen
            add_key(k::ret);
            add("170");
            add_key(k::ret);
            keys_given_ = 1;
            return;
        }
        if (done_ == 1000) peak_kb_at_start = status_kb("VmHWM");
        if (done_ == evaluations_) {
            // leave: item 3, then item 2 of the menu
            add("32");
            return;
        }
        add_key(k::down);
        add_key(k::ret);
        add(std::to_string(40 + done_ % 60));
        add_key(k::ret);
        add_key(k::up);
        ++done_;
    }
    void add(const std::string& s) {
        for (char c : s) keys_.push_back(*k::for_char(c));
    }
    void add_key(std::uint16_t key) { keys_.push_back(key); }

    long evaluations_;
    long done_ = 0;
    long keys_given_ = 0;
    std::vector<std::uint16_t> keys_;
    std::size_t at_ = 0;
};

void BM_MillionEvaluations(benchmark::State& state) {
    const char* asked = std::getenv("HIMANDO_SOAK_EVALUATIONS");
    const long evaluations = asked ? std::atol(asked) : 1000000;
    for (auto _ : state) {
        machine::Machine m;
        CyclingPump pump(evaluations);
        const host::ProgramEnd end = host::run_program(m, pump);
        if (!end.exited || pump.done() != evaluations) state.SkipWithError("the soak did not end at the farewell");
        state.counters["evaluations"] = static_cast<double>(pump.done());
        state.counters["peak_rss_start_kB"] = pump.peak_kb_at_start;
        state.counters["peak_rss_end_kB"] = status_kb("VmHWM");
    }
}
BENCHMARK(BM_MillionEvaluations)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
