// The picture a VGA monitor shows for the text state of the simulated PC:
// the screen view (what text memory shows through the attribute
// controller's palette, blink and line-graphics rules, and the DAC) drawn
// as 80 columns of 9-dot or 8-dot characters in the glyphs of font RAM;
// moved by the preset row scan and the horizontal pel panning; with the
// hardware cursor on top.
//
// Left out: the overscan border, the underline (the BIOS's colour modes
// place it below the cell), split screen and every graphics mode.
#pragma once

#include "pc/memory.h"
#include "pc/screen_changes.h"
#include "pc/screen_view.h"
#include "pc/vga.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pc {

constexpr unsigned CELL_WIDTH = 9; // dots of a 9-dot character; 8-dot text has 8
constexpr unsigned SCREEN_WIDTH = TEXT_COLUMNS * CELL_WIDTH;

struct RgbImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgb; // row after row from the top, red, green and blue per pixel, 0-255 each
};

// What the monitor shows during `frame`: 720 pixels (640 in 8-dot text)
// by the displayed scan lines, all black while the display is disabled.
RgbImage render_screen(const Vga& vga, const Memory& memory, uint64_t frame);

// The same into `image`, whose buffer is kept from call to call, for front
// ends that show every frame.
void render_screen_into(const Vga& vga, const Memory& memory, uint64_t frame, RgbImage& image);

// The picture of a view already taken.
void render_screen_into(const ScreenView& view, RgbImage& image);

// A rectangle of the picture, in pixels: columns [left, right), lines
// [top, bottom).
struct PictureArea {
    unsigned left = 0;
    unsigned top = 0;
    unsigned right = 0;
    unsigned bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const PictureArea& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// The whole picture of `view`.
PictureArea whole_picture(const ScreenView& view);

// The part of the picture that differs between `before` and `now`: the
// rectangle around the cells whose character, colours or blink differ,
// the colours compared as the DAC shows them, so that a changed DAC entry
// takes in just the cells that use it. Everything when the picture has
// moved (preset row scan, panning) or changed its shape or cursor.
PictureArea changed_area(const ScreenView& before, const ScreenView& now);

// The same from the changes already found between a view and `now`.
PictureArea changed_area(const ScreenChanges& changes, const ScreenView& now);

// Renders only `area` of the picture of `view` into `image`, which holds
// the picture of an earlier view of the same shape; the rest of it is
// left as it was. An image of another shape is rendered whole.
void render_area_into(const ScreenView& view, PictureArea area, RgbImage& image);

// Moves `height` lines of `line_bytes` each, `pitch` bytes apart, up by
// `lines` (down where negative), as a picture that moved; the lines that
// come in keep what they held.
void move_lines(uint8_t* pixels, size_t pitch, size_t line_bytes, unsigned height, int lines);

// Into `image`, which holds the picture of the view before `view`, that
// `view` shows moved up by `lines` scan lines (down where negative) but for
// the rows `changed` (what ScreenChanges::lines_moved and
// rows_changed_in_move say): moves the lines it holds and renders only
// those that came in and those of the changed rows; returns the lines
// rendered.
PictureArea render_moved_into(const ScreenView& view, int lines, RowRange changed, RgbImage& image);

// The lines of `view` that a picture moved up by `lines` scan lines (down
// where negative) but for the rows `changed` does not hold from before:
// those that came in and those of the changed rows, as render_moved_into
// renders them; the whole picture when it moved by all of it.
PictureArea lines_moved_in(const ScreenView& view, int lines, RowRange changed);

class TextPainter;

// Renders one view after another as the functions above do, keeping the
// tables it paints from between views: only what a view's colours, glyphs,
// cell height or character width change is built again, so that a frame
// in which one colour changes costs the cells it repaints.
class ScreenRenderer {
  public:
    ScreenRenderer();
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    void render_area_into(const ScreenView& view, PictureArea area, RgbImage& image);
    PictureArea render_moved_into(const ScreenView& view, int lines, RowRange changed, RgbImage& image);

  private:
    const TextPainter& painter_for(const ScreenView& view);

    std::unique_ptr<TextPainter> painter_; // some 64 KiB: kept off the stack
    ViewGlyphs painted_glyphs_;            // those the painter's glyph tables were built from
};

} // namespace pc
