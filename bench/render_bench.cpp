// One composed frame of the check screen with a completed check (170 cm,
// 65 kg): what the window host does for every frame it presents.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "host/keymap.h"
#include "host/run_program.h"
#include "platform/machine/machine.h"
#include "render/frame.h"

namespace {

class KeyPump : public machine::Pump {
public:
    std::deque<std::uint16_t> keys;
    void wait_for_key(machine::Machine& m) override {
        if (keys.empty()) throw machine::HostStop{0};
        m.keyboard.push(keys.front());
        keys.pop_front();
    }
    void wait_for_time(machine::Machine& m, std::uint32_t ms) override { m.advance_clock(ms); }
};

void type(KeyPump& pump, const std::string& text) {
    for (char c : text) pump.keys.push_back(*host::keys::for_char(c));
}

void BM_ComposeCheckScreen(benchmark::State& state) {
    machine::Machine m;
    KeyPump pump;
    namespace k = host::keys;
    type(pump, "1");
    pump.keys.push_back(k::ret);
    type(pump, "170");
    pump.keys.insert(pump.keys.end(), {k::ret, k::down, k::ret});
    type(pump, "65");
    pump.keys.push_back(k::ret);
    host::run_program(m, pump);
    if (!m.graphics.is_open()) state.SkipWithError("the check screen is not showing");
    render::Frame frame;
    for (auto _ : state) {
        render::compose(m, frame);
        benchmark::DoNotOptimize(frame.rgb.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeCheckScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
