// snapshot: runs the viewer headless on the simulated PC, with keys pressed
// at given frames, and writes what the screen shows at one frame as a PNG
// picture, as text, or both; or draws the whole page of each art file.
#include "host/headless/headless.h"
#include "host/issue/art_packs.h"
#include "host/issue/issue_builder.h"
#include "host/issue/message_text.h"
#include "host/snapshot/options.h"
#include "host/snapshot/png_file.h"
#include "host/snapshot/screen_cells.h"
#include "host/snapshot/whole_pages.h"
#include "output_file/output_file.h"
#include "pc/renderer.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

namespace {

// Also the status when the frame was captured but an output file could not be written.
constexpr int EXIT_NOT_CAPTURED = 1;
constexpr int EXIT_USAGE = 2;

// Filled inside the frame callback and written out after the run. A part whose path was not given
// stays empty.
struct Capture {
    pc::RgbImage picture;
    std::string cells;
};

// Lines of messages under the command's name, as it was started:
// snapshot in the build folder, cellview-snapshot where it is installed.
// Whatever a line quotes from outside is printed with its control bytes
// escaped.
struct Voice {
    std::string name;

    void say(const std::string& line) const
    {
        std::cerr << name << ": " << host::issue::message_text(line) << '\n';
    }
};

bool write_text(const std::string& path, const std::string& text, const Voice& voice)
{
    std::string error;
    if (cellview::write_output_file(path, text, error)) return true;
    voice.say(error);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Only the last part of the path the command was started by is kept, so build/snapshot speaks
    // as snapshot.
    const Voice voice{argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "snapshot"};
    const host::ParsedSnapshotOptions parsed =
        host::parse_snapshot_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << host::snapshot_usage(voice.name);
        return 0;
    }
    if (!parsed.error.empty()) {
        voice.say(parsed.error);
        std::cerr << host::snapshot_usage(voice.name);
        return EXIT_USAGE;
    }
    const host::SnapshotOptions& options = parsed.options;
    // Whole pages are drawn without the simulated PC, so this leaves before an issue or a run is
    // set up.
    if (options.whole) return host::write_whole_pages(options, voice.name, std::cerr);

    std::optional<host::issue::BuiltIssue> issue;
    if (!options.art_paths.empty()) {
        issue = host::issue::build_issue_to_view(options.art_paths, host::issue::read_pack);
        for (const std::string& line : issue->errors)
            voice.say(line);
        // Every error is printed before giving up. Warnings and files that were not opened are
        // reported too, but the run goes on.
        if (!issue->errors.empty()) return EXIT_USAGE;
        for (const std::string& line : issue->warnings)
            voice.say(line);
        for (const std::string& line : issue->not_opened)
            voice.say(line);
    }

    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    if (issue) {
        run.show_issue(&issue->content);
        // The keys that open the first page are added ahead of those from --keys.
        if (issue->opens_first_page) run.add_keys(host::keys_opening_the_first_entry());
    }
    run.add_keys(options.keys);
    std::optional<Capture> capture;
    // The callback sees the machine as const, so the stop is asked for through this reference.
    pc::Machine& machine = run.machine();
    run.on_frame([&](const pc::Machine& m) {
        if (m.frame() != options.frame) return;
        // Set before either part is filled: that capture holds a value is what tells the code
        // after the run that the frame was reached.
        capture = Capture{};
        if (!options.png_path.empty()) capture->picture = pc::render_screen(m.vga(), m.memory(), m.frame());
        if (!options.cells_path.empty()) capture->cells = host::describe_screen_cells(m.vga(), m.memory());
        machine.request_stop("frame captured");
    });
    const host::RunOutcome outcome = run.run(options.frame);

    // The frame was not reached, either because the viewer's program ended first or because the
    // run was stopped for another reason. Nothing is written in either case.
    if (!capture) {
        if (outcome.program_ended) {
            std::cerr << voice.name << ": the program ended at frame " << outcome.frames << ", before frame "
                      << options.frame << '\n';
        } else {
            std::cerr << voice.name << ": the run stopped before frame " << options.frame << ": "
                      << outcome.stop_report << '\n';
        }
        return EXIT_NOT_CAPTURED;
    }
    bool written = true;
    if (!options.png_path.empty()) {
        std::string error;
        // The captured picture is moved, not copied, into the line source, so capture->picture
        // must not be used after this. At most one of scale and thumbnail width has an effect
        // here.
        const std::unique_ptr<host::PictureLines> picture = host::sized_lines(
            host::image_lines(std::move(capture->picture)), options.scale, options.thumbnail_width);
        if (!host::write_png(options.png_path, *picture, error)) {
            voice.say(error);
            written = false;
        }
    }
    // write_text stands to the left of && so that the text is still written when the PNG failed.
    // One failure of the two is enough for a non-zero status.
    if (!options.cells_path.empty())
        written = write_text(options.cells_path, capture->cells, voice) && written;
    return written ? 0 : EXIT_NOT_CAPTURED;
}
