// What the window front end costs for each frame it shows, without the
// display: the screen view compared with the last, the changed part
// rendered and drawn into a surface of the window's size, on the menu
// while the bar pulses and on a page while it scrolls, at scales 2 and 3.
#include "host/headless/headless.h"
#include "host/keys/key_script.h"
#include "host/window/picture.h"
#include "pc/renderer.h"
#include "pc/screen_view.h"

#include <SDL_surface.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The menu's bar pulses from the start; the scroll holds Down on the
// tallest page, the third entry, from frame 80 to 400.
constexpr uint64_t MEASURED_FIRST = 85;
constexpr uint64_t MEASURED_LAST = 380;
const char* const MENU_KEYS = "";
const char* const SCROLL_KEYS = "Down@10 Down@30 Enter@50 +Down@80 -Down@400";

std::vector<pc::ScreenView> views_of(const char* keys)
{
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    run.add_keys(host::parse_key_script(keys).events);
    std::vector<pc::ScreenView> views;
    run.on_frame([&views](const pc::Machine& m) {
        if (m.frame() >= MEASURED_FIRST && m.frame() <= MEASURED_LAST)
            views.push_back(pc::view_screen(m.vga(), m.memory(), m.frame()));
    });
    run.run(MEASURED_LAST);
    return views;
}

void window_frames(benchmark::State& state, const char* keys)
{
    const int scale = static_cast<int>(state.range(0));
    const std::vector<pc::ScreenView> views = views_of(keys);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, host::VGA_PICTURE_WIDTH * scale, host::VGA_PICTURE_HEIGHT * scale,
                                       32, SDL_PIXELFORMAT_RGB888),
        &SDL_FreeSurface);
    host::WindowPicture picture(false);
    pc::RgbImage rendered;
    pc::ScreenView shown;
    long presented = 0;
    for (auto _ : state) {
        for (const pc::ScreenView& view : views) {
            if (view == shown) continue;
            const pc::PictureArea area = pc::changed_area(shown, view);
            shown = view;
            pc::render_area_into(shown, area, rendered);
            const SDL_Rect changed = picture.draw_area(rendered, *surface, area, false);
            presented += long{changed.w} * changed.h;
        }
    }
    const double frames = static_cast<double>(views.size()) * static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["presented_pixels_per_frame"] = static_cast<double>(presented) / frames;
}

void window_menu_pulse(benchmark::State& state)
{
    window_frames(state, MENU_KEYS);
}
BENCHMARK(window_menu_pulse)->Arg(2)->Unit(benchmark::kMillisecond);

void window_page_scroll(benchmark::State& state)
{
    window_frames(state, SCROLL_KEYS);
}
BENCHMARK(window_page_scroll)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
