// How long the pixel renderer takes for one frame of the menu, the work a
// window front end does 70 times a second.
#include "host/headless/headless.h"
#include "pc/renderer.h"

#include <benchmark/benchmark.h>

namespace {

struct ScreenState {
    pc::Vga vga;
    pc::Memory memory;
};

// The menu as it stands at frame 100.
ScreenState menu_state()
{
    ScreenState state;
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    run.on_frame([&state](const pc::Machine& m) {
        state.vga = m.vga();
        state.memory = m.memory();
    });
    run.run(100);
    return state;
}

void render_menu_frame(benchmark::State& state)
{
    const ScreenState screen = menu_state();
    pc::RgbImage image;
    uint64_t frame = 0;
    for (auto _ : state) {
        pc::render_screen_into(screen.vga, screen.memory, frame++, image);
        benchmark::DoNotOptimize(image.rgb.data());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(render_menu_frame)->Unit(benchmark::kMicrosecond);

} // namespace
