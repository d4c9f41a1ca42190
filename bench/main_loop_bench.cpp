// How fast the simulated PC runs the program headless: frames of the main
// loop per second of host time, with and without the trace.
#include "host/headless/headless.h"

#include <benchmark/benchmark.h>

namespace {

void menu_frames(benchmark::State& state)
{
    const uint64_t frames = 10000;
    for (auto _ : state) {
        host::HeadlessRun run;
        run.machine().trace().enabled = state.range(0) != 0;
        const host::RunOutcome outcome = run.run(frames);
        benchmark::DoNotOptimize(outcome.frames);
    }
    state.counters["simulated_frames_per_second"] = benchmark::Counter(
        static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(menu_frames)->ArgName("trace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
