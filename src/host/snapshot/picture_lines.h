// A picture handed over one line at a time, top to bottom, so that a
// picture of a whole page, however tall, is scaled and encoded without
// ever being held whole. Lines are either 8-bit RGB or colour numbers
// into a palette of at most 256 colours.
#pragma once

#include "pc/page_picture.h"
#include "pc/renderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

using PaletteColour = std::array<uint8_t, 3>; // red, green, blue, 0-255 each

class PictureLines {
  public:
    virtual ~PictureLines() = default;
    virtual unsigned width() const = 0;
    virtual unsigned height() const = 0;
    // Empty: each pixel is three bytes, red, green and blue; else each pixel
    // is one byte, the number of its colour here.
    virtual const std::vector<PaletteColour>& palette() const = 0;
    // Line `y`, asked for in order from 0; `out` holds width() pixels.
    virtual void line(unsigned y, uint8_t* out) = 0;

    unsigned pixel_bytes() const { return palette().empty() ? 3u : 1u; }
    size_t line_bytes() const { return size_t{width()} * pixel_bytes(); }
};

// The lines of a whole page, in the page's own palette; `page` must
// outlive them.
std::unique_ptr<PictureLines> page_lines(const pc::TextPage& page);

// The lines of a picture, kept in memory: with a palette when it holds 256
// colours or fewer, as a screen always does.
std::unique_ptr<PictureLines> image_lines(pc::RgbImage image);

// Every pixel of `source` made `factor` pixels wide and high.
std::unique_ptr<PictureLines> scaled_lines(std::unique_ptr<PictureLines> source, unsigned factor);

// `source` made `width` pixels wide and as much less high, each pixel the
// average of the part of the source it covers; RGB. A source no wider than
// `width` comes back as it is.
std::unique_ptr<PictureLines> thumbnail_lines(std::unique_ptr<PictureLines> source, unsigned width);

// `source` as the command line sizes it: thumbnailed to
// `thumbnail_width` where that is not 0, else scaled by `scale`.
std::unique_ptr<PictureLines> sized_lines(std::unique_ptr<PictureLines> source, unsigned scale,
                                          unsigned thumbnail_width);

// Every line of `source`, 8-bit RGB, for tests and for a picture that is
// wanted whole.
pc::RgbImage rgb_image_of(PictureLines& source);

} // namespace host
