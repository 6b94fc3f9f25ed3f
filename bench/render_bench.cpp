// Composing the check screen with a completed check (170 cm, 65 kg): the
// whole frame, one changed cell (a typed key) through the incremental
// composer, and, for scale, a plain memcpy of the same 640 x 400 x 3 bytes
// in the same run (bench/figures.sh prints the ratios).
#include <benchmark/benchmark.h>

#include <cstring>

#include "host/core/run_program.h"
#include "machine/key_pump.h"
#include "machine/machine.h"
#include "render/frame.h"

namespace {

// A machine showing the check screen after 170 cm and 65 kg.
machine::Machine& check_screen() {
    static machine::Machine m = [] {
        machine::Machine mm;
        machine::KeyPump pump;
        namespace k = machine::keys;
        pump.type("1").press({k::ret}).type("170").press({k::ret, k::down, k::ret}).type("65").press({k::ret});
        host::run_program(mm, pump);
        return mm;
    }();
    return m;
}

void BM_ComposeCheckScreen(benchmark::State& state) {
    const machine::Machine& m = check_screen();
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

// One cell changes between frames, as when a digit is typed into a field.
void BM_ComposeOneChangedCell(benchmark::State& state) {
    machine::Machine m = check_screen();
    render::FrameComposer composer;
    composer.update(m);
    std::uint8_t digit = '0';
    for (auto _ : state) {
        m.text.set_cursor(10, 4);
        m.text.write_plain(digit);
        digit = digit == '9' ? '0' : digit + 1;
        benchmark::DoNotOptimize(composer.update(m).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeOneChangedCell)->Unit(benchmark::kMicrosecond);

// Nothing changed (a cursor blink: the cursor is drawn by the window).
void BM_ComposeNothingChanged(benchmark::State& state) {
    const machine::Machine& m = check_screen();
    render::FrameComposer composer;
    composer.update(m);
    for (auto _ : state) benchmark::DoNotOptimize(composer.update(m).data());
}
BENCHMARK(BM_ComposeNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& state) {
    render::Frame from, to;
    for (std::size_t i = 0; i < from.rgb.size(); ++i) from.rgb[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        std::memcpy(to.rgb.data(), from.rgb.data(), to.rgb.size());
        benchmark::DoNotOptimize(to.rgb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
