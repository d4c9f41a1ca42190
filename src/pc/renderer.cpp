#include "pc/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace pc {

namespace {

// One more cell than the screen is wide is fetched, for panning to bring in.
constexpr unsigned FETCHED_COLUMNS = TEXT_COLUMNS + 1;
constexpr unsigned BYTES_PER_PIXEL = 3;

constexpr uint8_t FIRST_LINE_GRAPHIC = 0xC0;
constexpr uint8_t LAST_LINE_GRAPHIC = 0xDF;
constexpr uint16_t ALL_EIGHT_DOTS = 0xFF;

// The pixels of three dots side by side, red, green and blue each; a cell's
// line is three of these. Padded so that one 16-byte copy moves it, the
// next copy overwriting the padding.
constexpr unsigned DOTS_PER_GROUP = 3;
constexpr unsigned GROUP_BYTES = DOTS_PER_GROUP * BYTES_PER_PIXEL;
using DotGroup = std::array<uint8_t, 16>;
constexpr unsigned GROUP_PATTERNS = 1u << DOTS_PER_GROUP;
constexpr unsigned MAX_CHARACTER_HEIGHT = FONT_SLOT_LINES;

// Everything about the frame that does not change from cell to cell.
struct FrameSetup {
    // For every pair of text colours, background times 16 plus foreground,
    // and every pattern of three dots, their pixels.
    std::array<DotGroup, 256 * GROUP_PATTERNS> groups;
    // The dots of every glyph of both maps on every line of the cell, bit 8
    // the leftmost, with the ninth dot's rule applied; in 8-dot text bit 0
    // is never shown.
    std::array<std::array<uint16_t, MAX_CHARACTER_HEIGHT>, VIEW_GLYPHS> dots;
    unsigned character_height = 0;
    unsigned dot_width = CELL_WIDTH;
    bool line_graphics = false;
    unsigned cursor_first_line = 0;
    unsigned cursor_last_line = 0;
};

unsigned colour_pair(const ShownCell& cell)
{
    return cell.background * 16u + cell.foreground;
}

void set_up_colours(const ScreenView& view, FrameSetup& setup)
{
    std::array<std::array<uint8_t, BYTES_PER_PIXEL>, 16> colours;
    for (unsigned colour = 0; colour < colours.size(); ++colour) {
        const Rgb six_bit = view.colours[colour];
        colours[colour] = {eight_bit_intensity(six_bit.red), eight_bit_intensity(six_bit.green),
                           eight_bit_intensity(six_bit.blue)};
    }
    for (unsigned pair = 0; pair < 256; ++pair) {
        const auto& foreground = colours[pair & 0x0F];
        const auto& background = colours[pair >> 4];
        for (unsigned pattern = 0; pattern < GROUP_PATTERNS; ++pattern) {
            DotGroup& group = setup.groups[pair * GROUP_PATTERNS + pattern];
            for (unsigned dot = 0; dot < DOTS_PER_GROUP; ++dot) {
                const bool lit = (pattern >> (DOTS_PER_GROUP - 1 - dot)) & 1u;
                std::memcpy(&group[dot * BYTES_PER_PIXEL], (lit ? foreground : background).data(),
                            BYTES_PER_PIXEL);
            }
        }
    }
}

// With line graphics on, the ninth dot of the codes C0h-DFh repeats the
// eighth, so that their lines join the next cell's; every other ninth dot
// is background.
bool ninth_dot_copies_eighth(bool line_graphics, unsigned character)
{
    return line_graphics && character >= FIRST_LINE_GRAPHIC && character <= LAST_LINE_GRAPHIC;
}

// Eight dots of a character line widened to nine, bit 8 the leftmost.
uint16_t nine_dots(unsigned eight, bool copy_eighth)
{
    return static_cast<uint16_t>(eight << 1 | (copy_eighth ? eight & 1u : 0u));
}

// The glyphs come from font RAM, as many lines as the cell is high; a
// view that holds none draws every glyph blank.
void set_up_dots(const ScreenView& view, FrameSetup& setup)
{
    setup.line_graphics = view.line_graphics && view.dot_width == CELL_WIDTH;
    if (view.glyphs.size() < size_t{VIEW_GLYPHS} * FONT_SLOT_LINES) {
        for (auto& lines : setup.dots)
            lines.fill(0);
        return;
    }
    for (unsigned glyph = 0; glyph < VIEW_GLYPHS; ++glyph) {
        const unsigned character = glyph % FONT_BLOCK_GLYPHS;
        const bool copy_eighth = ninth_dot_copies_eighth(setup.line_graphics, character);
        const uint8_t* lines = &view.glyphs[glyph * size_t{FONT_SLOT_LINES}];
        for (unsigned line = 0; line < setup.character_height && line < MAX_CHARACTER_HEIGHT; ++line)
            setup.dots[glyph][line] = nine_dots(lines[line], copy_eighth);
    }
}

void set_up_frame(const ScreenView& view, FrameSetup& setup)
{
    setup.character_height = view.cell_height;
    setup.dot_width = view.dot_width;
    set_up_colours(view, setup);
    set_up_dots(view, setup);
    setup.cursor_first_line = view.cursor.start_line;
    setup.cursor_last_line = view.cursor.end_line;
}

// The nine dots of one line of one cell, bit 8 the leftmost. On its lines
// the cursor takes the place of the glyph's eight dots, and the ninth dot
// follows the character's rule as a glyph's would: the cursor is nine dots
// wide on the line-graphics codes only, eight on the rest.
uint16_t cell_dots(const FrameSetup& setup, const ShownCell& cell, unsigned line)
{
    if (cell.under_cursor && line >= setup.cursor_first_line && line <= setup.cursor_last_line)
        return nine_dots(ALL_EIGHT_DOTS, ninth_dot_copies_eighth(setup.line_graphics, cell.character));
    if (cell.blinked_out) return 0;
    return setup.dots[cell.map * FONT_BLOCK_GLYPHS + cell.character][line];
}

} // namespace

RgbImage render_screen(const Vga& vga, const Memory& memory, uint64_t frame)
{
    RgbImage image;
    render_screen_into(vga, memory, frame, image);
    return image;
}

void render_screen_into(const Vga& vga, const Memory& memory, uint64_t frame, RgbImage& image)
{
    render_screen_into(view_screen(vga, memory, frame), image);
}

void render_screen_into(const ScreenView& view, RgbImage& image)
{
    image.width = 0; // a shape of its own: rendered whole
    render_area_into(view, whole_picture(view), image);
}

PictureArea whole_picture(const ScreenView& view)
{
    return PictureArea{0, 0, view.picture_width(), view.scan_lines};
}

PictureArea changed_area(const ScreenView& before, const ScreenView& now)
{
    ScreenChanges changes;
    changes.compare(before, now);
    return changed_area(changes, now);
}

PictureArea changed_area(const ScreenChanges& changes, const ScreenView& now)
{
    if (changes.placed_otherwise() || now.cell_height == 0) return whole_picture(now);
    const CellSpan columns = changes.columns();
    if (changes.none() || columns.empty()) return PictureArea{};
    // Cells to pixels: rows start the preset row scan higher, columns the
    // panning further left.
    const auto line_of = [&now](unsigned row) {
        const unsigned line = row * now.cell_height;
        return std::min(now.scan_lines, line > now.preset_row_scan ? line - now.preset_row_scan : 0u);
    };
    const auto x_of = [&now](unsigned column) {
        const unsigned x = column * now.dot_width;
        return std::min(now.picture_width(), x > now.panning_dots ? x - now.panning_dots : 0u);
    };
    return PictureArea{x_of(columns.first), line_of(changes.first_row()), x_of(columns.end),
                       line_of(changes.end_row())};
}

void render_area_into(const ScreenView& view, PictureArea area, RgbImage& image)
{
    if (image.width != view.picture_width() || image.height != view.scan_lines) {
        image.width = view.picture_width();
        image.height = view.scan_lines;
        image.rgb.resize(size_t{image.width} * image.height * BYTES_PER_PIXEL);
        area = whole_picture(view);
    }
    area.right = std::min(area.right, image.width);
    area.bottom = std::min(area.bottom, image.height);
    if (area.empty()) return;
    const size_t line_bytes = size_t{image.width} * BYTES_PER_PIXEL;
    if (!view.display_enabled) {
        for (unsigned y = area.top; y < area.bottom; ++y)
            std::fill_n(&image.rgb[y * line_bytes + size_t{area.left} * BYTES_PER_PIXEL],
                        size_t{area.right - area.left} * BYTES_PER_PIXEL, uint8_t{0});
        return;
    }

    // Some 48 KiB, rebuilt every frame, so kept off the stack.
    const auto frame_setup = std::make_unique<FrameSetup>();
    FrameSetup& setup = *frame_setup;
    set_up_frame(view, setup);
    const unsigned shift = view.panning_dots;
    const unsigned width = setup.dot_width;
    // The cells the area's pixels come from.
    const unsigned first_column = (area.left + shift) / width;
    const unsigned end_column = std::min(view.cell_columns, (area.right + shift + width - 1) / width);
    // Room for the padding of the last group.
    std::array<uint8_t, FETCHED_COLUMNS * CELL_WIDTH * BYTES_PER_PIXEL + sizeof(DotGroup)> line_pixels{};
    const size_t from = size_t{area.left + shift - first_column * width} * BYTES_PER_PIXEL;
    const size_t span = size_t{area.right - area.left} * BYTES_PER_PIXEL;

    for (unsigned y = area.top; y < area.bottom; ++y) {
        // The preset row scan starts the first row that many lines down, so
        // every later line comes from that much further into the text.
        const unsigned text_line = y + view.preset_row_scan;
        const unsigned row = text_line / setup.character_height;
        const unsigned line = text_line % setup.character_height;
        uint8_t* out = line_pixels.data();
        const ShownCell* cells = &view.cells[size_t{row} * view.cell_columns];
        for (unsigned column = first_column; column < end_column; ++column) {
            const ShownCell& cell = cells[column];
            const unsigned dots = cell_dots(setup, cell, line);
            const DotGroup* groups = &setup.groups[colour_pair(cell) * GROUP_PATTERNS];
            std::memcpy(out, groups[dots >> 6].data(), sizeof(DotGroup));
            std::memcpy(out + GROUP_BYTES, groups[(dots >> 3) & 7u].data(), sizeof(DotGroup));
            std::memcpy(out + 2 * GROUP_BYTES, groups[dots & 7u].data(), sizeof(DotGroup));
            // An 8-dot cell's ninth dot is overwritten by the next cell's first.
            out += width * BYTES_PER_PIXEL;
        }
        std::memcpy(&image.rgb[y * line_bytes + size_t{area.left} * BYTES_PER_PIXEL],
                    line_pixels.data() + from, span);
    }
}

} // namespace pc
