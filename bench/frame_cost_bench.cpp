// What one frame costs, built twice from this one source: natively and by
// Emscripten for WebAssembly (run by Node.js, whose engine is Chromium's),
// so the two numbers compare the same work. A run with no one watching
// goes to frame SIMULATED, then the menu as it stands there is rendered
// RENDERED times, as a front end renders every frame it shows.
//
// The run is left by ending the process from the frame callback: the
// WebAssembly build has no exceptions to stop a run with.
#include "host/headless/headless.h"
#include "pc/renderer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint64_t SIMULATED = 100000;
constexpr int RENDERED = 2000;

using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point start, double count)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

} // namespace

int main()
{
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    const Clock::time_point started = Clock::now();
    run.on_frame([started](const pc::Machine& machine) {
        if (machine.frame() != SIMULATED) return;
        const double simulated_us = microseconds_since(started, SIMULATED);
        pc::RgbImage picture;
        const Clock::time_point rendering = Clock::now();
        for (int i = 0; i < RENDERED; ++i)
            pc::render_screen_into(machine.vga(), machine.memory(), machine.frame() + i, picture);
        const double rendered_us = microseconds_since(rendering, RENDERED);
        std::printf("simulation %.2f us a frame, picture %.1f us a frame (%ux%u)\n", simulated_us,
                    rendered_us, picture.width, picture.height);
        std::fflush(stdout);
        std::exit(0);
    });
    run.run(0);
    std::fprintf(stderr, "the program ended before frame %llu\n", static_cast<unsigned long long>(SIMULATED));
    return 1;
}
