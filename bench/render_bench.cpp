// One composed frame of the check screen with a completed check (170 cm,
// 65 kg): what the window host does for every frame it presents.
#include <benchmark/benchmark.h>

#include "host/run_program.h"
#include "machine/key_pump.h"
#include "machine/machine.h"
#include "render/frame.h"

namespace {

void BM_ComposeCheckScreen(benchmark::State& state) {
    machine::Machine m;
    machine::KeyPump pump;
    namespace k = machine::keys;
    pump.type("1").press({k::ret}).type("170").press({k::ret, k::down, k::ret}).type("65").press({k::ret});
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
