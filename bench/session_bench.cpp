// A whole session on the virtual clock: title, two checks with a rejected
// value, back to the menu, farewell. What a scripted replay costs apart from
// writing its snapshots.
#include <benchmark/benchmark.h>

#include "host/core/run_program.h"
#include "machine/key_pump.h"

namespace {

void BM_WholeSession(benchmark::State& state) {
    namespace k = machine::keys;
    for (auto _ : state) {
        machine::Machine m;
        machine::KeyPump pump;
        pump.type("1").press({k::ret}).type("99").press({k::ret}).type("170").press({k::ret, k::down, k::ret});
        pump.type("65").press({k::ret, k::up, k::ret}).type("160").press({k::ret});
        pump.type("3").press({k::down, k::ret});
        const host::ProgramEnd end = host::run_program(m, pump);
        if (!end.exited) state.SkipWithError("the session did not reach the farewell");
        benchmark::DoNotOptimize(m.text.generation());
    }
}
BENCHMARK(BM_WholeSession)->Unit(benchmark::kMicrosecond);

}  // namespace
