// What a real terminal emulator makes of the terminal front end's bytes:
// every frame of the program, from the menu to a page scrolled with Down
// held, is painted and played into tmux, and the screen tmux shows at the
// end, read back with its colours (capture-pane -e), is the last frame's
// picture. The scroll regions, the terminal's own scrolling and the cells
// sent in another form than composed are all in it.
#include "command_run.h"
#include "host/headless/headless.h"
#include "host/keys/key_script.h"
#include "host/terminal/glyph_shapes.h"
#include "host/terminal/painter.h"
#include "host/terminal/palette256.h"
#include "host/terminal/screen.h"
#include "terminal/terminal_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using host::TerminalSize;

// The third entry is the tallest page; Down is held from frame 80.
constexpr char SCROLL_KEYS[] = "Down@10 Down@30 Enter@50 +Down@80 -Down@400";
constexpr uint64_t SCROLLED_FOR = 40; // frames of scrolling before the last one painted

struct Painted {
    std::string bytes;            // every frame's output, one after the other
    host::TerminalGrid picture;   // the last frame's, in the colours the terminal was sent
    unsigned preset_row_scan = 0; // the last frame's
};

// Paints each frame up to the first one, `SCROLLED_FOR` frames into the
// scroll, whose preset row scan is `scan`.
Painted paint_scroll(host::ColourDepth depth, TerminalSize size, unsigned scan)
{
    host::HeadlessRun run;
    run.machine().trace().enabled = false;
    run.add_keys(host::parse_key_script(SCROLL_KEYS).events);
    host::GlyphShapes shapes;
    host::TerminalPainter painter(depth);
    Painted painted;
    host::TerminalGrid grid;
    pc::Machine& machine = run.machine();
    run.on_frame([&](const pc::Machine& m) {
        const pc::ScreenView view = pc::view_screen(m.vga(), m.memory(), m.frame());
        grid.reset(size);
        const host::RowSpan rows = host::compose_terminal_screen(view, "", shapes, grid);
        painter.paint(grid, painted.bytes, rows);
        if (m.frame() >= 80 + SCROLLED_FOR && view.preset_row_scan == scan) {
            painted.picture = grid;
            painted.preset_row_scan = view.preset_row_scan;
            machine.request_stop("painted");
        }
    });
    run.run(400);
    if (depth == host::ColourDepth::Palette256) {
        for (unsigned row = 0; row < size.rows; ++row) {
            for (unsigned column = 0; column < size.columns; ++column) {
                host::TerminalCell& cell = painted.picture.at(row, column);
                cell.foreground = host::nearest_palette_colour(cell.foreground);
                cell.background = host::nearest_palette_colour(cell.background);
            }
        }
    }
    return painted;
}

class TmuxScreen : public test::ScratchFolderTest {
  protected:
    // Plays `bytes` into a pane of `size` of a tmux server of its own;
    // returns the pane's screen as tmux's capture gives it, a line a row.
    std::string play(const std::string& bytes, TerminalSize size)
    {
        ++plays_;
        // Setting the title comes after every byte before it in the pane's
        // output: tmux has drawn them all when its hook wakes the wait.
        std::ofstream(path("output"), std::ios::binary) << bytes << "\x1b]2;painted\x1b\\";
        std::ofstream(path("tmux.conf")) << "set -g status off\n"
                                            "set-hook -g pane-title-changed { if -F "
                                            "'#{==:#{pane_title},painted}' { wait-for -S painted } }\n";
        const std::string pane = "cat " + test::shell_quoted(path("output")) + "; exec cat";
        const test::CommandRun start = tmux("-f " + test::shell_quoted(path("tmux.conf")) +
                                            " new-session -d -x " + std::to_string(size.columns) + " -y " +
                                            std::to_string(size.rows) + " " + test::shell_quoted(pane));
        EXPECT_EQ(start.status, 0) << start.output;
        const test::CommandRun waited = tmux("wait-for painted");
        EXPECT_EQ(waited.status, 0) << waited.output;
        const test::CommandRun capture = tmux("capture-pane -p -e -N");
        EXPECT_EQ(capture.status, 0) << capture.output;
        tmux("kill-server");
        return capture.output;
    }

  private:
    // A server of this test's own, in the UTF-8 locale the viewer needs.
    test::CommandRun tmux(const std::string& arguments) const
    {
        const std::string server = "cellview-test-" + std::to_string(getpid()) + "-" + std::to_string(plays_);
        return test::run_command("/bin/sh",
                                 {"-c", "exec env -u TMUX LC_ALL=C.UTF-8 timeout 120 " TMUX_PROGRAM " -L " +
                                            server + " " + arguments});
    }

    unsigned plays_ = 0;
};

TEST_F(TmuxScreen, ShowsTheLastFrameOfAScrollAtEachStepAndColourDepth)
{
    constexpr TerminalSize SIZE{100, 30};
    struct Case {
        const char* name;
        host::ColourDepth depth;
        unsigned scan;
    };
    const Case cases[] = {
        {"24-bit colour, on a whole row", host::ColourDepth::TrueColour, 0},
        {"24-bit colour, half a row on", host::ColourDepth::TrueColour, 8},
        {"256 colours, on a whole row", host::ColourDepth::Palette256, 0},
        {"256 colours, half a row on", host::ColourDepth::Palette256, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Painted painted = paint_scroll(c.depth, SIZE, c.scan);
        ASSERT_EQ(painted.preset_row_scan, c.scan) << "the scroll reached no such frame";
        ASSERT_NE(painted.bytes.find("\x1b[S"), std::string::npos) << "the terminal scrolled";
        const std::string screen = play(painted.bytes, SIZE);
        test::TerminalModel shown(SIZE);
        std::istringstream lines(screen);
        std::string line;
        for (unsigned row = 0; row < SIZE.rows && std::getline(lines, line); ++row)
            shown.apply("\x1b[" + std::to_string(row + 1) + ";1H" + line);
        EXPECT_EQ(shown.trouble, "");
        EXPECT_TRUE(test::shows_picture(shown.grid, painted.picture));
    }
}

} // namespace
