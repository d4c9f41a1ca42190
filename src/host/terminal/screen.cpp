/*
 * Lays out a whole terminal frame: the centred picture with a line of text under or over its foot,
 * or a wrapped note when the terminal is too small. A full composition resets the grid, places the
 * picture, then writes the status or half-height line over it. The quicker recomposition touches
 * only cells of changed colours, and relies on the grid still holding the last full frame at the
 * same place. Both therefore derive the layout, top row and left column in the same way, and must
 * be changed together.
 */
#include "host/terminal/screen.h"

#include "host/terminal/picture.h"
#include "pc/screen_view.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {

constexpr TerminalColour STATUS_FOREGROUND = 0x000000;
constexpr TerminalColour STATUS_BACKGROUND = 0xAAAAAA;

// ASCII only: one byte, one cell.
void put_text(TerminalGrid& grid, unsigned row, unsigned column, const std::string& text, unsigned width,
              TerminalColour foreground, TerminalColour background)
{
    // Writes the full `width`, with blanks after the text, so the background forms an even bar;
    // what passes the grid's right edge is cut off.
    for (unsigned i = 0; i < width && column + i < grid.size().columns; ++i) {
        // The cast keeps a byte above 127 from turning negative and widening into a huge character
        // code.
        const char32_t character = i < text.size() ? static_cast<unsigned char>(text[i]) : U' ';
        grid.at(row, column + i) = visible_cell(character, foreground, background);
    }
}

std::vector<std::string> wrapped(const std::string& text, unsigned width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t position = 0;
    while (position < text.size()) {
        // Without a further space, find gives npos, which min turns into the end of the text;
        // `position` then lands past it and ends the loop.
        const size_t end = std::min(text.find(' ', position), text.size());
        const std::string word = text.substr(position, end - position);
        position = end + 1;
        // The 1 is the joining space. At width 10, "needs a" (7) plus "terminal" (8) would make
        // 16, so a new line starts. A word wider than the line is not split.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void compose_size_note(TerminalGrid& grid)
{
    const TerminalSize size = grid.size();
    const std::string note = "cellview needs a terminal of at least " +
                             std::to_string(SMALLEST_TERMINAL.columns) + "x" +
                             std::to_string(SMALLEST_TERMINAL.rows) + " characters; this one is " +
                             std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                             ". Make it larger to see the screen, or press Ctrl+C twice to quit.";
    const std::vector<std::string> lines = wrapped(note, size.columns);
    // Lines below the last row are dropped, so even a tiny terminal shows the start of the note.
    for (unsigned row = 0; row < lines.size() && row < size.rows; ++row)
        put_text(grid, row, 0, lines[row], size.columns, DEFAULT_COLOUR, DEFAULT_COLOUR);
}

unsigned picture_left(TerminalSize size)
{
    // Unsigned, so callers first make sure of at least 80 columns; 100 columns give a margin of
    // 10.
    return (size.columns - PICTURE_COLUMNS) / 2;
}

} // namespace

bool recompose_terminal_colours(const pc::ScreenView& view, uint16_t colours, GlyphShapes& shapes,
                                TerminalGrid& grid, RowSpan& picture, RowSpan& drawn)
{
    const TerminalSize size = grid.size();
    if (size.columns < SMALLEST_TERMINAL.columns || size.rows < SMALLEST_TERMINAL.rows) return false;
    const PictureLayout layout = picture_layout(view, size.rows);
    // The picture must fit the terminal, as the subtraction is unsigned: 25 rows hold up to 50
    // text rows at half height.
    const unsigned spare_rows = size.rows - layout.rows;
    // The half-height note takes a row under the picture where there is one.
    if (layout.half_height && spare_rows > 0) return false;
    const unsigned top = spare_rows / 2;
    // The output spans are set only on this path; after a false return they hold whatever the
    // caller put there.
    drawn = draw_picture(view, layout, shapes, grid, top, picture_left(size), colours);
    picture = RowSpan{top, layout.rows};
    return true;
}

RowSpan compose_terminal_screen(const pc::Vga& vga, const pc::Memory& memory, uint64_t frame,
                                const std::string& status, GlyphShapes& shapes, TerminalGrid& grid)
{
    return compose_terminal_screen(pc::view_screen(vga, memory, frame), status, shapes, grid);
}

RowSpan compose_terminal_screen(const pc::ScreenView& view, const std::string& status, GlyphShapes& shapes,
                                TerminalGrid& grid)
{
    const TerminalSize size = grid.size();
    grid.reset(size);
    if (size.columns < SMALLEST_TERMINAL.columns || size.rows < SMALLEST_TERMINAL.rows) {
        compose_size_note(grid);
        return RowSpan{};
    }
    const PictureLayout layout = picture_layout(view, size.rows);
    const unsigned spare_rows = size.rows - layout.rows;
    const unsigned top = spare_rows / 2;
    const unsigned left = picture_left(size);
    draw_picture(view, layout, shapes, grid, top, left);

    const RowSpan picture{top, layout.rows};

    std::string line = status;
    // A status given by the caller comes first. The half-height note appears only where a row is
    // free, so it never hides part of the picture.
    if (line.empty() && layout.half_height && spare_rows > 0)
        line = std::to_string(view.rows) + " text rows shown at half height: a terminal of " +
               std::to_string(view.rows) + " rows shows them whole";
    if (line.empty()) return picture;
    // With 30 terminal rows and a picture of 25, top is 2 and the line goes to row 27; with no
    // spare row it covers the picture's last one.
    const unsigned row = spare_rows > 0 ? top + layout.rows : top + layout.rows - 1;
    put_text(grid, row, left, " " + line, PICTURE_COLUMNS, STATUS_FOREGROUND, STATUS_BACKGROUND);
    // A status line over the picture's last row does not scroll with it.
    return spare_rows > 0 ? picture : RowSpan{top, layout.rows - 1};
}

} // namespace host
