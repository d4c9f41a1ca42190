// What a page's size costs: the host time of one frame while Down is held
// on a page of 25 rows (still), of 1,025 rows (in memory, scrolling for
// the whole 2,000 frames measured) and of 10,000 rows (read from the page
// file a few rows a frame), and of one frame while Right is held on a
// page 80 columns wide (nothing moves) and 160 wide (panning for 160 of
// the frames). The goal: the same cost a frame at any height.
#include "host/headless/headless.h"
#include "host/issue/issue_builder.h"
#include "host/keys/key_script.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint64_t OPENED_FRAME = 10;
constexpr uint64_t HELD_FRAMES = 2000;

host::issue::BuiltIssue page_of(int rows, int columns)
{
    std::vector<uint8_t> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            cells.push_back(static_cast<uint8_t>('0' + (row + column) % 10));
            cells.push_back(static_cast<uint8_t>(1 + row % 7));
        }
    }
    return host::issue::build_issue({host::issue::ArtFile{"page.bin", cells, {}}}, "bench", {}, {},
                                    host::issue::ViewOptions{columns});
}

void frames_with_a_key_held(benchmark::State& state, const host::issue::BuiltIssue& issue, const char* key)
{
    const std::vector<host::KeyEvent> keys =
        host::parse_key_script("Enter@2 +" + std::string(key) + "@" + std::to_string(OPENED_FRAME)).events;
    for (auto _ : state) {
        host::HeadlessRun run;
        run.machine().trace().enabled = false;
        run.show_issue(&issue.content);
        run.add_keys(keys);
        const host::RunOutcome outcome = run.run(OPENED_FRAME + HELD_FRAMES);
        benchmark::DoNotOptimize(outcome.frames);
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * (OPENED_FRAME + HELD_FRAMES)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["in_page_file"] = issue.content.items.at(0).source == cellview::PAGE_IN_FILE;
}

void scrolling_frames(benchmark::State& state)
{
    const host::issue::BuiltIssue issue = page_of(static_cast<int>(state.range(0)), 80);
    frames_with_a_key_held(state, issue, "Down");
}
BENCHMARK(scrolling_frames)->ArgName("rows")->Arg(25)->Arg(1025)->Arg(10000)->Unit(benchmark::kMillisecond);

void panning_frames(benchmark::State& state)
{
    const host::issue::BuiltIssue issue = page_of(25, static_cast<int>(state.range(0)));
    frames_with_a_key_held(state, issue, "Right");
}
BENCHMARK(panning_frames)->ArgName("columns")->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

} // namespace
