// Writes the issue of two entries whose second page has a look of its own
// (a made-up 14-line font of 512 glyphs, a made-up palette, 8-dot
// characters, 40 rows that scroll) as OUT/CELLVIEW.EXE, and the picture
// the simulated PC shows of it after the same keys the DOSBox test presses
// as OUT/page.png, so that the two can be held side by side.
// Usage: look_issue_writer DOS_PROGRAM_ELF OUT_FOLDER
#include "exe/cellview_exe.h"
#include "exe/elf_program.h"
#include "host/headless/headless.h"
#include "host/snapshot/png_file.h"
#include "look_fixture.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

namespace {

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr uint64_t PAGE_FRAME = 200;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: look_issue_writer DOS_PROGRAM_ELF OUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[2];
    cellview::ansi::ViewedArt own = test::lettered_art(40);
    own.font = test::made_up_font(14, 512);
    own.palette = test::made_up_palette();
    own.look.letter_spacing = 8;
    const std::string plain = "plain page";
    const host::issue::BuiltIssue built = host::issue::build_issue(
        {host::issue::ArtFile{"plain.ans", std::vector<uint8_t>(plain.begin(), plain.end()), {}},
         host::issue::ArtFile{"own.xb", {'o', 'w', 'n'}, {}}},
        "a page with its own look", {}, test::viewer({{"own.xb", own}}));
    if (!built.errors.empty()) {
        std::cerr << "look_issue_writer: " << built.errors.front() << '\n';
        return 1;
    }

    const cellview::mzexe::Executable exe =
        cellview::mzexe::build_executable(cellview::mzexe::read_elf_program(read_bytes(argv[1])),
                                          host::issue::counted_from_the_images(built.content));
    std::ofstream out(folder + "/CELLVIEW.EXE", std::ios::binary);
    out.write(reinterpret_cast<const char*>(exe.bytes.data()),
              static_cast<std::streamsize>(exe.bytes.size()));
    if (!out.flush()) {
        std::cerr << "look_issue_writer: cannot write " << folder << "/CELLVIEW.EXE\n";
        return 1;
    }

    host::HeadlessRun run;
    run.show_issue(&built.content);
    run.add_keys(host::parse_key_script("Down@10 Enter@30").events);
    pc::RgbImage picture;
    run.on_frame([&](const pc::Machine& m) {
        if (m.frame() == PAGE_FRAME) picture = pc::render_screen(m.vga(), m.memory(), m.frame());
    });
    run.run(PAGE_FRAME + 1);
    std::string error;
    if (picture.width == 0 ||
        !host::write_png(folder + "/page.png", *host::image_lines(std::move(picture)), error)) {
        std::cerr << "look_issue_writer: no picture of the page: " << error << '\n';
        return 1;
    }
    return 0;
}
