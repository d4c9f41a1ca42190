#include "pc/screen_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace pc {

namespace {

constexpr uint8_t SCAN_LINE_MASK = 0x1F;
constexpr uint8_t BLINK_BIT = 0x80;

// In 9-dot text, panning value 8 is no shift and 0-7 shift left by one to
// eight dots; 9-15 do nothing useful and are taken as no shift. In 8-dot
// text 0-7 shift by as many dots, and the fourth bit is not looked at.
unsigned panning_dots(uint8_t pel_panning, unsigned dot_width)
{
    if (dot_width == 8) return pel_panning & 7u;
    return pel_panning < 8 ? pel_panning + 1u : 0u;
}

constexpr size_t MAP_BYTES = size_t{FONT_BLOCK_GLYPHS} * FONT_SLOT_LINES;

// The two maps' glyphs, whole slots of FONT_SLOT_LINES lines.
void view_glyphs(const Vga& vga, ViewGlyphs& glyphs)
{
    glyphs.take(vga.glyph(vga.character_map(false), 0), vga.glyph(vga.character_map(true), 0));
}

void view_cursor(const Vga& vga, uint64_t frame, ShownCursor& cursor)
{
    const uint8_t start = vga.crtc[CRTC_CURSOR_START];
    cursor.start_line = start & SCAN_LINE_MASK;
    cursor.end_line = vga.crtc[CRTC_CURSOR_END] & SCAN_LINE_MASK;
    // A start line below the end line covers no line at all.
    cursor.shown = vga.display_enabled && (start & CRTC_CURSOR_DISABLE) == 0 &&
                   cursor.start_line <= cursor.end_line && (frame / CURSOR_BLINK_FRAMES) % 2 == 0;
    const unsigned from_start = (vga.cursor_location() - vga.start_address()) & (TEXT_CELLS - 1u);
    const unsigned line = vga.line_cells() == 0 ? TEXT_COLUMNS : vga.line_cells();
    cursor.row = from_start / line;
    cursor.column = from_start % line;
}

// Everything but the glyphs.
void view_all_but_glyphs(const Vga& vga, const Memory& memory, uint64_t frame, ScreenView& view);

} // namespace

void ViewGlyphs::take(const uint8_t* first_map, const uint8_t* second_map)
{
    auto block = std::make_shared<std::vector<uint8_t>>(2 * MAP_BYTES);
    std::memcpy(block->data(), first_map, MAP_BYTES);
    std::memcpy(block->data() + MAP_BYTES, second_map, MAP_BYTES);
    block_ = std::move(block);
}

bool ViewGlyphs::operator==(const ViewGlyphs& other) const
{
    if (same_block(other)) return true;
    return size() == other.size() && std::memcmp(data(), other.data(), size()) == 0;
}

const ShownCell& ScreenView::cell(unsigned row, unsigned column) const
{
    static const ShownCell outside{};
    if (row >= cell_rows || column >= cell_columns) return outside;
    return cells[row * cell_columns + column];
}

bool ScreenView::operator==(const ScreenView& other) const
{
    return placement() == other.placement() && colours == other.colours && cells == other.cells;
}

ScreenView view_screen(const Vga& vga, const Memory& memory, uint64_t frame)
{
    ScreenView view;
    view_screen_into(vga, memory, frame, view);
    return view;
}

void view_screen_into(const Vga& vga, const Memory& memory, uint64_t frame, ScreenView& view)
{
    view_glyphs(vga, view.glyphs);
    view_all_but_glyphs(vga, memory, frame, view);
}

const ScreenView& ScreenViewer::view(uint64_t frame)
{
    const unsigned maps[2] = {vga_.character_map(false), vga_.character_map(true)};
    if (!glyphs_taken_ || vga_.font_writes != font_writes_ || maps[0] != maps_[0] || maps[1] != maps_[1]) {
        view_glyphs(vga_, view_.glyphs);
        glyphs_taken_ = true;
        font_writes_ = vga_.font_writes;
        maps_[0] = maps[0];
        maps_[1] = maps[1];
    }
    view_all_but_glyphs(vga_, memory_, frame, view_);
    return view_;
}

namespace {

void view_all_but_glyphs(const Vga& vga, const Memory& memory, uint64_t frame, ScreenView& view)
{
    const bool enabled = vga.display_enabled;
    const uint8_t mode = vga.attribute[ATTR_MODE_CONTROL];
    view.display_enabled = enabled;
    view.scan_lines = vga.displayed_scan_lines();
    view.cell_height = vga.character_height();
    view.rows = vga.text_rows();
    view.preset_row_scan = vga.preset_row_scan();
    view.pel_panning = vga.pel_panning();
    view.dot_width = vga.dots_per_character();
    view.panning_dots = panning_dots(view.pel_panning, view.dot_width);
    view.line_graphics = (mode & ATTR_MODE_LINE_GRAPHICS) != 0;
    for (uint8_t colour = 0; colour < view.colours.size(); ++colour)
        view.colours[colour] = enabled ? vga.palette_colour(colour) : Rgb{0, 0, 0};
    view_cursor(vga, frame, view.cursor);
    const bool two_maps = vga.character_map(false) != vga.character_map(true);

    view.cell_rows = (view.scan_lines + view.preset_row_scan + view.cell_height - 1) / view.cell_height;
    view.cell_columns = view.panning_dots == 0 ? TEXT_COLUMNS : TEXT_COLUMNS + 1;
    // Every cell is written below while the display is on.
    view.cells.resize(std::size_t{view.cell_rows} * view.cell_columns);
    if (!enabled) {
        std::fill(view.cells.begin(), view.cells.end(), ShownCell{});
        return;
    }

    // With blink on, attribute bit 7 blinks the cell instead of brightening
    // its background.
    const bool blink = (mode & ATTR_MODE_BLINK) != 0;
    const uint8_t background_mask = blink ? 0x07 : 0x0F;
    const bool blink_off_phase = blink && (frame / CHARACTER_BLINK_FRAMES) % 2 == 1;
    const uint16_t cursor_address = static_cast<uint16_t>(vga.cursor_location() & (TEXT_CELLS - 1));
    const bool cursor_shown = view.cursor.shown;
    const uint8_t* text = memory.text_memory();
    // The cells are written through bytes, which may alias anything: what
    // the loop reads of the VGA is read before it.
    const unsigned start = vga.start_address();
    const unsigned line = vga.line_cells();
    const unsigned rows = view.cell_rows;
    const unsigned columns = view.cell_columns;
    ShownCell* out = view.cells.data();
    for (unsigned row = 0; row < rows; ++row) {
        const unsigned row_start = start + row * line; // as displayed_cell counts
        for (unsigned column = 0; column < columns; ++column, ++out) {
            const unsigned address = (row_start + column) & (TEXT_CELLS - 1u);
            const uint8_t attribute = text[address * 2u + 1];
            out->character = text[address * 2u];
            out->map = two_maps && (attribute & 0x08) != 0 ? 1 : 0;
            out->foreground = attribute & 0x0F;
            out->background = (attribute >> 4) & background_mask;
            out->blinked_out = blink_off_phase && (attribute & BLINK_BIT) != 0;
            out->under_cursor = cursor_shown && address == cursor_address;
        }
    }
}

} // namespace

} // namespace pc
