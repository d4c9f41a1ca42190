// What the terminal front end costs for each frame it shows: the time to
// compose the screen and work out the changed cells, and the bytes it
// sends, on the menu while the bar pulses and on a page while it scrolls;
// and how many frames pass from a key press to the frame that shows it.
#include "host/headless/headless.h"
#include "host/keys/key_script.h"
#include "host/terminal/glyph_shapes.h"
#include "host/terminal/painter.h"
#include "host/terminal/screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The menu's bar pulses from the start; the scroll holds Down on the
// tallest page, the third entry, from frame 80 to 400.
constexpr uint64_t MEASURED_FIRST = 85;
constexpr uint64_t MEASURED_LAST = 380;
const char* const MENU_KEYS = "";
const char* const SCROLL_KEYS = "Down@10 Down@30 Enter@50 +Down@80 -Down@400";

struct Frame {
    pc::Vga vga;
    pc::Memory memory;
    uint64_t number;
};

std::vector<Frame> frames_of(const char* keys)
{
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    run.add_keys(host::parse_key_script(keys).events);
    std::vector<Frame> frames;
    run.on_frame([&frames](const pc::Machine& m) {
        if (m.frame() >= MEASURED_FIRST && m.frame() <= MEASURED_LAST)
            frames.push_back(Frame{m.vga(), m.memory(), m.frame()});
    });
    run.run(MEASURED_LAST);
    return frames;
}

void terminal_frames(benchmark::State& state, const char* keys)
{
    const std::vector<Frame> frames = frames_of(keys);
    host::GlyphShapes shapes;
    host::TerminalGrid grid;
    // Arg 0: 24-bit colour; 1: the 256-colour palette.
    host::TerminalPainter painter(state.range(0) == 0 ? host::ColourDepth::TrueColour
                                                      : host::ColourDepth::Palette256);
    std::string out;
    size_t bytes = 0;
    size_t most = 0;
    size_t counted = 0;
    for (auto _ : state) {
        painter.forget();
        for (const Frame& frame : frames) {
            grid.reset({80, 25});
            const host::RowSpan picture =
                host::compose_terminal_screen(frame.vga, frame.memory, frame.number, "", shapes, grid);
            out.clear();
            painter.paint(grid, out, picture);
            // The first frame draws everything; the others only what changed.
            if (&frame == &frames.front()) continue;
            bytes += out.size();
            most = std::max(most, out.size());
            ++counted;
        }
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(counted);
    state.counters["most_bytes_in_a_frame"] = static_cast<double>(most);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void terminal_menu_pulse(benchmark::State& state)
{
    terminal_frames(state, MENU_KEYS);
}
BENCHMARK(terminal_menu_pulse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void terminal_page_scroll(benchmark::State& state)
{
    terminal_frames(state, SCROLL_KEYS);
}
BENCHMARK(terminal_page_scroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Down pressed in the middle of frame 100 on the menu: the first frame whose
// terminal output touches the row of the second entry shows the move.
void key_to_frame_in_simulated_frames(benchmark::State& state)
{
    constexpr uint64_t PRESS_FRAME = 100;
    constexpr unsigned SECOND_ENTRY_ROW = 3;
    uint64_t shown_at = 0;
    for (auto _ : state) {
        host::HeadlessRun run;
        run.machine().trace().enabled = false;
        run.add_keys(host::parse_key_script("Down@100").events);
        host::GlyphShapes shapes;
        host::TerminalGrid grid;
        host::TerminalPainter painter;
        std::string out;
        pc::Machine& machine = run.machine();
        run.on_frame([&](const pc::Machine& m) {
            grid.reset({80, 25});
            const host::RowSpan picture =
                host::compose_terminal_screen(m.vga(), m.memory(), m.frame(), "", shapes, grid);
            out.clear();
            painter.paint(grid, out, picture);
            const std::string row_move = "\x1b[" + std::to_string(SECOND_ENTRY_ROW + 1) + ";";
            if (m.frame() > PRESS_FRAME && out.find(row_move) != std::string::npos) {
                shown_at = m.frame();
                machine.request_stop("shown");
            }
        });
        run.run(PRESS_FRAME + 50);
    }
    state.counters["frames_from_key_to_frame"] = static_cast<double>(shown_at - PRESS_FRAME);
}
BENCHMARK(key_to_frame_in_simulated_frames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
