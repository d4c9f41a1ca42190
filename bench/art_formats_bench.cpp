// How fast art of every format converts (files a second, over the format
// fixtures and drawn 80x25 ANSI art), and how long a .zip pack of 100
// drawn ANSI files takes to open, and an .arj of them packed by Debian's
// arj: unpacked from its bytes, converted, built into an issue and run on
// the simulated PC up to its first frame.
#include "art/art_view.h"
#include "drawn_art.h"
#include "host/headless/headless.h"
#include "host/issue/art_packs.h"
#include "host/issue/issue_builder.h"

#include <archive.h>
#include <archive_entry.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Members are named from i = 0 to 99 as art1000.ans to art1099.ans, so every number has four
// digits and name order is also number order.
constexpr int PACK_FILES = 100;

struct NamedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The files are read into memory before the timed loop, so disk time stays out of the result and
// only the conversion is measured.
void convert_art_of_every_format(benchmark::State& state)
{
    std::vector<NamedFile> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(FORMAT_FIXTURE_DIR)) {
        if (entry.path().extension() == ".py") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back(
            {entry.path().filename().string(),
             std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    const std::string ansi = bench::drawn_art(1);
    files.push_back({"drawn.ans", std::vector<uint8_t>(ansi.begin(), ansi.end())});
    for (auto _ : state) {
        for (const NamedFile& file : files)
            benchmark::DoNotOptimize(cellview::ansi::view_art(file.bytes, file.name).image.rows());
    }
    // One iteration converts the whole list, so the count is iterations times files: 10 passes
    // over 30 files give 300 items, and the rate reads as files a second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * files.size()));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(convert_art_of_every_format)->Unit(benchmark::kMicrosecond);

// Builds the archive in memory with libarchive, then writes it out. The caller owns the file and
// has to remove it.
fs::path zip_of_100_files()
{
    // A drawn page is 2,000 cells of 9 bytes and 12 bytes of other escapes, 18,012 in all. A
    // hundred come to about 1.8 million bytes, so 8 MiB would hold them even unpacked.
    std::vector<uint8_t> bytes(8 << 20);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, bytes.data(), bytes.size(), &used);
    for (int i = 0; i < PACK_FILES; ++i) {
        const std::string art = bench::drawn_art(i);
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, ("art" + std::to_string(1000 + i) + ".ans").c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size has to be set before the header is written, as the header is made from the
        // entry.
        archive_entry_set_size(entry, static_cast<la_int64_t>(art.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, art.data(), art.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, so `used` is the full length only after this
    // call.
    archive_write_close(writer);
    archive_write_free(writer);
    const fs::path zip =
        fs::temp_directory_path() / ("cellview-pack-bench-" + std::to_string(getpid()) + ".zip");
    std::ofstream(zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(used));
    return zip;
}

// The same 100 files in an .arj by ARJ's method 1; empty when arj fails.
fs::path arj_of_100_files()
{
    const fs::path folder = fs::temp_directory_path() / ("cellview-arj-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (int i = 0; i < PACK_FILES; ++i)
        std::ofstream(folder / ("art" + std::to_string(1000 + i) + ".ans"), std::ios::binary)
            << bench::drawn_art(i);
    // The archive lies beside the folder, not in it, so it survives the removal of the folder
    // below.
    const fs::path arj = folder.string() + ".arj";
    // Running inside the folder stores bare member names, and the quotes leave the pattern for arj
    // to expand.
    const std::string command =
        "cd '" + folder.string() + "' && arj a -y -m1 '" + arj.string() + "' '*.ans' >/dev/null 2>&1";
    const bool made = std::system(command.c_str()) == 0;
    fs::remove_all(folder);
    return made ? arj : fs::path();
}

// Takes over the pack and deletes it after the loop, so each call needs a newly made one.
void open_pack(benchmark::State& state, const fs::path& pack)
{
    if (pack.empty()) {
        state.SkipWithError("the pack could not be made");
        return;
    }
    for (auto _ : state) {
        // `built` is declared before `run` and so outlives it, as `run` is given a pointer to its
        // content.
        const host::issue::BuiltIssue built =
            host::issue::build_issue_from_paths({pack.string()}, host::issue::read_pack);
        host::HeadlessRun run;
        run.machine().trace().enabled = false;
        run.show_issue(&built.content);
        run.run(1);
        benchmark::DoNotOptimize(built.content.images.data());
        // Files left out count as read: 98 shown and 2 left out pass, 98 and 1 do not.
        if (built.files_shown + built.files_left_out != PACK_FILES)
            state.SkipWithError("not every member was read");
    }
    fs::remove(pack);
    state.counters["files"] = PACK_FILES;
}

void open_pack_of_100_files(benchmark::State& state)
{
    open_pack(state, zip_of_100_files());
}
BENCHMARK(open_pack_of_100_files)->Unit(benchmark::kMillisecond);

// When arj fails the path is empty, and open_pack reports an error for this benchmark alone.
void open_arj_pack_of_100_files(benchmark::State& state)
{
    open_pack(state, arj_of_100_files());
}
BENCHMARK(open_arj_pack_of_100_files)->Unit(benchmark::kMillisecond);

} // namespace
