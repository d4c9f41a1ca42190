#include "pc/renderer.h"

#include "pc/text_painter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pc {

namespace {

// One more cell than the screen is wide is fetched, for panning to bring in.
constexpr unsigned FETCHED_COLUMNS = TEXT_COLUMNS + 1;
constexpr unsigned BYTES_PER_PIXEL = 3;

// The look of the frame: the glyphs of the two maps from font RAM, as many
// lines as the cell is high (a view that holds none draws every glyph
// blank), 8- or 9-dot characters, and the colours as the palette and the
// DAC show them.
TextLook look_of(const ScreenView& view)
{
    TextLook look;
    if (view.glyphs.size() >= size_t{VIEW_GLYPHS} * FONT_SLOT_LINES)
        look.font = TextFont{view.glyphs.data(), VIEW_GLYPHS, FONT_SLOT_LINES, FONT_SLOT_LINES};
    look.character_height = view.cell_height;
    look.dot_width = view.dot_width;
    look.line_graphics = view.line_graphics;
    look.colours = view.colours;
    return look;
}

// The dots of one line of one cell. On its lines the cursor takes the place
// of the glyph's dots.
uint16_t cell_dots(const TextPainter& painter, const ScreenView& view, const ShownCell& cell, unsigned line)
{
    if (cell.under_cursor && line >= view.cursor.start_line && line <= view.cursor.end_line)
        return painter.cursor_dots(cell.character);
    if (cell.blinked_out) return 0;
    return painter.glyph_dots(cell.map * FONT_BLOCK_GLYPHS + cell.character, line);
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
    ScreenRenderer().render_area_into(view, area, image);
}

PictureArea render_moved_into(const ScreenView& view, int lines, RowRange changed, RgbImage& image)
{
    return ScreenRenderer().render_moved_into(view, lines, changed, image);
}

ScreenRenderer::ScreenRenderer() = default;
ScreenRenderer::~ScreenRenderer() = default;

// A view of the block of glyphs the tables were built from has the same
// glyphs: the painter need not compare them.
const TextPainter& ScreenRenderer::painter_for(const ScreenView& view)
{
    TextLook look = look_of(view);
    if (painter_ == nullptr) {
        painter_ = std::make_unique<TextPainter>(look, PixelFormat::Rgb);
    } else {
        look.same_font_bytes = view.glyphs.data() != nullptr && view.glyphs.same_block(painted_glyphs_);
        painter_->set_look(look);
    }
    painted_glyphs_ = view.glyphs;
    return *painter_;
}

void ScreenRenderer::render_area_into(const ScreenView& view, PictureArea area, RgbImage& image)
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

    const TextPainter& painter = painter_for(view);
    const unsigned shift = view.panning_dots;
    const unsigned width = painter.dot_width();
    // The cells the area's pixels come from.
    const unsigned first_column = (area.left + shift) / width;
    const unsigned end_column = std::min(view.cell_columns, (area.right + shift + width - 1) / width);
    // Room for what painting the last cell writes past it.
    std::array<uint8_t, FETCHED_COLUMNS * CELL_WIDTH * BYTES_PER_PIXEL + TextPainter::PAINT_OVERRUN>
        line_pixels{};
    const size_t from = size_t{area.left + shift - first_column * width} * BYTES_PER_PIXEL;
    const size_t span = size_t{area.right - area.left} * BYTES_PER_PIXEL;

    for (unsigned y = area.top; y < area.bottom; ++y) {
        // The preset row scan starts the first row that many lines down, so
        // every later line comes from that much further into the text.
        const unsigned text_line = y + view.preset_row_scan;
        const unsigned row = text_line / view.cell_height;
        const unsigned line = text_line % view.cell_height;
        uint8_t* out = line_pixels.data();
        const ShownCell* cells = &view.cells[size_t{row} * view.cell_columns];
        for (unsigned column = first_column; column < end_column; ++column) {
            const ShownCell& cell = cells[column];
            out = painter.paint(out, cell.foreground, cell.background, cell_dots(painter, view, cell, line));
        }
        std::memcpy(&image.rgb[y * line_bytes + size_t{area.left} * BYTES_PER_PIXEL],
                    line_pixels.data() + from, span);
    }
}

void move_lines(uint8_t* pixels, size_t pitch, size_t line_bytes, unsigned height, int lines)
{
    const unsigned by = static_cast<unsigned>(std::abs(lines));
    if (by == 0 || by >= height) return;
    const size_t moved = pitch * (height - by - 1) + line_bytes;
    if (lines > 0) std::memmove(pixels, pixels + pitch * by, moved);
    if (lines < 0) std::memmove(pixels + pitch * by, pixels, moved);
}

PictureArea ScreenRenderer::render_moved_into(const ScreenView& view, int lines, RowRange changed,
                                              RgbImage& image)
{
    const unsigned width = view.picture_width();
    const unsigned height = view.scan_lines;
    const unsigned by = static_cast<unsigned>(std::abs(lines));
    if (image.width != width || image.height != height || by == 0 || by >= height) {
        render_area_into(view, whole_picture(view), image);
        return whole_picture(view);
    }
    const size_t line_bytes = size_t{width} * BYTES_PER_PIXEL;
    move_lines(image.rgb.data(), line_bytes, line_bytes, height, lines);
    const PictureArea rendered = lines_moved_in(view, lines, changed);
    render_area_into(view, rendered, image);
    return rendered;
}

PictureArea lines_moved_in(const ScreenView& view, int lines, RowRange changed)
{
    const unsigned width = view.picture_width();
    const unsigned height = view.scan_lines;
    const unsigned by = static_cast<unsigned>(std::abs(lines));
    if (by == 0 || by >= height) return whole_picture(view);
    PictureArea area = lines > 0 ? PictureArea{0, height - by, width, height} : PictureArea{0, 0, width, by};
    if (!changed.empty()) {
        // Rows start the preset row scan higher.
        const auto line_of = [&view, height](unsigned row) {
            const unsigned line = row * view.cell_height;
            return std::min(height, line > view.preset_row_scan ? line - view.preset_row_scan : 0u);
        };
        area.top = std::min(area.top, line_of(changed.first));
        area.bottom = std::max(area.bottom, line_of(changed.end));
    }
    return area;
}

} // namespace pc
