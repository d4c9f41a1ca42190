// How long a folder of art takes to open: 100 ANSI files of 80x25 cells,
// each cell with a colour change as drawn art has, read, converted,
// built into an issue, and run on the simulated PC up to its first frame.
// The goal is under 100 ms.
#include "drawn_art.h"
#include "host/headless/headless.h"
#include "host/issue/issue_builder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int FILES = 100;

fs::path art_folder()
{
    const fs::path folder = fs::temp_directory_path() / ("cellview-issue-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (int i = 0; i < FILES; ++i) {
        std::ofstream(folder / ("art" + std::to_string(1000 + i) + ".ans"), std::ios::binary)
            << bench::drawn_art(i);
    }
    return folder;
}

void open_folder_of_100_files(benchmark::State& state)
{
    const fs::path folder = art_folder();
    for (auto _ : state) {
        const host::issue::BuiltIssue built = host::issue::build_issue_from_paths({folder.string()});
        host::HeadlessRun run;
        run.machine().trace().enabled = false;
        run.show_issue(&built.content);
        run.run(1);
        benchmark::DoNotOptimize(built.content.images.data());
    }
    fs::remove_all(folder);
    state.counters["files"] = FILES;
}
BENCHMARK(open_folder_of_100_files)->Unit(benchmark::kMillisecond);

} // namespace
