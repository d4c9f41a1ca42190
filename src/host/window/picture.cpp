#include "host/window/picture.h"

#include <SDL_endian.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

constexpr int BYTES_PER_PIXEL = 3;

// The first surface line that shows source line `line` when `lines` source
// lines fill `height` surface lines, each surface line y showing source
// line y * lines / height.
int first_surface_line(int line, int lines, int height)
{
    return static_cast<int>((static_cast<long>(line) * height + lines - 1) / lines);
}

} // namespace

// The 350 lines of an EGA's modes, which a monitor stretches to fill.
constexpr int SHORTER_MODE_LINES = 350;

WindowLayout window_layout(int picture_width, int picture_lines, bool aspect, int width, int height)
{
    // At 4:3 the height follows the width: 540 for 720 dots, 480 for 640.
    const int logical_height =
        aspect ? ASPECT_PICTURE_HEIGHT * picture_width / VGA_PICTURE_WIDTH : VGA_PICTURE_HEIGHT;
    WindowLayout layout;
    layout.scale = std::min(width / picture_width, height / logical_height);
    if (layout.scale >= 1) {
        layout.width = picture_width * layout.scale;
        // A mode of fewer lines than 400 is stretched to the same height, as
        // a monitor does.
        layout.height = logical_height * layout.scale;
    } else {
        // A window smaller than the picture: the picture shrunk to fit, its
        // shape kept, at least one pixel.
        layout.scale = 0;
        layout.width = std::max(1, std::min(width, height * picture_width / logical_height));
        layout.height = std::max(1, std::min(height, layout.width * logical_height / picture_width));
    }
    layout.left = std::max(0, (width - layout.width) / 2);
    layout.top = std::max(0, (height - layout.height) / 2);
    // Rows of a font whose height does not divide 400 end the picture a
    // few lines short of the 400-line mode's: those lines stay black below
    // it, as a monitor shows them, rather than the picture being stretched.
    if (picture_lines > SHORTER_MODE_LINES && picture_lines < VGA_PICTURE_HEIGHT)
        layout.height = std::max(1, layout.height * picture_lines / VGA_PICTURE_HEIGHT);
    return layout;
}

WindowPicture::Layout WindowPicture::layout_for(const pc::RgbImage& picture, const SDL_Surface& surface) const
{
    return window_layout(static_cast<int>(picture.width), static_cast<int>(picture.height), aspect_,
                         surface.w, surface.h);
}

bool WindowPicture::takes_everything(const pc::RgbImage& picture, const SDL_Surface& surface, bool everything)
{
    const Layout layout = layout_for(picture, surface);
    const bool same_size = drawn_width_ == picture.width && drawn_height_ == picture.height;
    if (!everything && same_size && !(layout != layout_)) return false;
    layout_ = layout;
    drawn_width_ = picture.width;
    drawn_height_ = picture.height;
    return true;
}

SDL_Rect WindowPicture::draw_everything(const pc::RgbImage& picture, SDL_Surface& surface)
{
    SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
    draw_lines(picture, surface, 0, static_cast<int>(picture.height), 0, static_cast<int>(picture.width));
    return SDL_Rect{0, 0, surface.w, surface.h};
}

SDL_Rect WindowPicture::draw(const pc::RgbImage& picture, SDL_Surface& surface, bool everything)
{
    return draw_area(picture, surface, pc::PictureArea{0, 0, picture.width, picture.height}, everything);
}

namespace {

// The bytes [first, end) of a line in which `now` and `before` differ
// between `from` and `to`; first == end when they do not. Compared eight
// bytes at a time from either end.
void differing_bytes(const uint8_t* now, const uint8_t* before, size_t from, size_t to, size_t& first,
                     size_t& end)
{
    first = end = from;
    if (std::memcmp(now + from, before + from, to - from) == 0) return;
    first = from;
    for (uint64_t a, b; first + sizeof a <= to; first += sizeof a) {
        std::memcpy(&a, now + first, sizeof a);
        std::memcpy(&b, before + first, sizeof b);
        if (a != b) break;
    }
    while (now[first] == before[first])
        ++first;
    end = to;
    for (uint64_t a, b; end - sizeof a >= first; end -= sizeof a) {
        std::memcpy(&a, now + end - sizeof a, sizeof a);
        std::memcpy(&b, before + end - sizeof b, sizeof b);
        if (a != b) break;
    }
    while (now[end - 1] == before[end - 1])
        --end;
}

} // namespace

// Within `area`, each line is compared with the picture drawn last, and
// only the part of it between its first and last change is drawn: on a
// scrolling page the lines that stay blank cost nothing in the surface.
SDL_Rect WindowPicture::draw_area(const pc::RgbImage& picture, SDL_Surface& surface, pc::PictureArea area,
                                  bool everything)
{
    if (takes_everything(picture, surface, everything)) {
        previous_ = picture;
        return draw_everything(picture, surface);
    }
    area.right = std::min(area.right, picture.width);
    area.bottom = std::min(area.bottom, picture.height);
    if (area.empty()) return SDL_Rect{0, 0, 0, 0};

    const size_t line_bytes = size_t{picture.width} * BYTES_PER_PIXEL;
    const size_t from = size_t{area.left} * BYTES_PER_PIXEL;
    const size_t to = size_t{area.right} * BYTES_PER_PIXEL;
    int first_line = -1;
    int end_line = 0;
    int first_x = static_cast<int>(picture.width);
    int end_x = 0;
    for (unsigned line = area.top; line < area.bottom; ++line) {
        const uint8_t* now = &picture.rgb[line * line_bytes];
        uint8_t* before = &previous_.rgb[line * line_bytes];
        size_t first = 0;
        size_t end = 0;
        differing_bytes(now, before, from, to, first, end);
        if (first == end) continue;
        const int line_first_x = static_cast<int>(first / BYTES_PER_PIXEL);
        const int line_end_x = static_cast<int>((end + BYTES_PER_PIXEL - 1) / BYTES_PER_PIXEL);
        std::memcpy(before + first, now + first, end - first);
        draw_lines(picture, surface, static_cast<int>(line), static_cast<int>(line) + 1, line_first_x,
                   line_end_x);
        if (first_line < 0) first_line = static_cast<int>(line);
        end_line = static_cast<int>(line) + 1;
        first_x = std::min(first_x, line_first_x);
        end_x = std::max(end_x, line_end_x);
    }
    if (first_line < 0) return SDL_Rect{0, 0, 0, 0};
    return presented_rect(picture, surface, first_line, end_line, first_x, end_x);
}

bool WindowPicture::drawn_at_whole_scale(const SDL_Surface& surface) const
{
    return layout_.scale >= 1 && layout_.height == static_cast<int>(previous_.height) * layout_.scale &&
           layout_.top + layout_.height <= surface.h && layout_.left + layout_.width <= surface.w;
}

// The copy of the picture drawn moved as the picture moved by `lines`. A
// line that shows what it showed (blank over blank, as on most of a page)
// is left alone; any other is taken from where that line was, in the order
// that reads each line before it is written over. Without `bands` the
// lines drawn in `surface` are copied with it; with them, the surface's
// view has moved instead, and `bands` gets the rectangles of the lines
// that now show something else. [first_line, end_line) are those lines,
// empty when none does. Only where each line is drawn at one whole scale
// (drawn_at_whole_scale).
void WindowPicture::move_drawn_lines(SDL_Surface& surface, int lines, int& first_line, int& end_line,
                                     std::vector<SDL_Rect>* bands)
{
    const bool in_surface = bands == nullptr;
    // The band of consecutive lines that show something else, and the
    // columns in which they do.
    int band_first = 0;
    int band_end = 0;
    int band_first_x = 0;
    int band_end_x = 0;
    const auto end_band = [&] {
        if (band_first < band_end)
            bands->push_back(
                presented_rect(previous_, surface, band_first, band_end, band_first_x, band_end_x));
        band_first = band_end = 0;
    };
    const int scale = layout_.scale;
    const int height = static_cast<int>(previous_.height);
    first_line = height;
    end_line = 0;
    const size_t line_bytes = size_t{previous_.width} * BYTES_PER_PIXEL;
    const size_t pitch = static_cast<size_t>(surface.pitch);
    const size_t span = static_cast<size_t>(layout_.width) * surface.format->BytesPerPixel;
    uint8_t* const pixels = static_cast<uint8_t*>(surface.pixels) + static_cast<size_t>(layout_.top) * pitch +
                            static_cast<size_t>(layout_.left) * surface.format->BytesPerPixel;
    if (in_surface && SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    const int step = lines > 0 ? 1 : -1;
    for (int y = lines > 0 ? 0 : height - 1; y >= 0 && y < height; y += step) {
        const int from = y + lines;
        if (from < 0 || from >= height) continue;
        uint8_t* line = &previous_.rgb[static_cast<size_t>(y) * line_bytes];
        const uint8_t* from_line = &previous_.rgb[static_cast<size_t>(from) * line_bytes];
        if (std::memcmp(line, from_line, line_bytes) == 0) continue;
        if (bands != nullptr) {
            size_t first = 0;
            size_t end = 0;
            differing_bytes(from_line, line, 0, line_bytes, first, end);
            const int first_x = static_cast<int>(first / BYTES_PER_PIXEL);
            const int end_x = static_cast<int>((end + BYTES_PER_PIXEL - 1) / BYTES_PER_PIXEL);
            if (band_first < band_end && (y == band_end || y + 1 == band_first)) {
                band_first = std::min(band_first, y);
                band_end = std::max(band_end, y + 1);
                band_first_x = std::min(band_first_x, first_x);
                band_end_x = std::max(band_end_x, end_x);
            } else {
                end_band();
                band_first = y;
                band_end = y + 1;
                band_first_x = first_x;
                band_end_x = end_x;
            }
        }
        std::memcpy(line, from_line, line_bytes);
        for (int k = 0; k < scale && in_surface; ++k)
            std::memcpy(pixels + static_cast<size_t>(y * scale + k) * pitch,
                        pixels + static_cast<size_t>(from * scale + k) * pitch, span);
        first_line = std::min(first_line, y);
        end_line = std::max(end_line, y + 1);
    }
    if (in_surface && SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    if (bands != nullptr) end_band();
}

// A 4:3 picture repeats some lines more often than others, and a shrunk
// one leaves some out: there, every line is compared and drawn again.
// Where each line is drawn at one whole scale, the lines already drawn are
// copied within the window's pixels.
SDL_Rect WindowPicture::draw_moved(const pc::RgbImage& picture, SDL_Surface& surface, int lines,
                                   pc::PictureArea came_in)
{
    if (takes_everything(picture, surface, false)) {
        previous_ = picture;
        return draw_everything(picture, surface);
    }
    if (!drawn_at_whole_scale(surface))
        return draw_area(picture, surface, pc::PictureArea{0, 0, picture.width, picture.height}, false);
    int first_line = 0;
    int end_line = 0;
    move_drawn_lines(surface, lines, first_line, end_line, nullptr);
    // The lines that came in hold, in the window and in the copy of the
    // picture drawn, what both held there before: compared, they are drawn
    // where they differ.
    const SDL_Rect new_lines = draw_area(picture, surface, came_in, false);
    if (first_line >= end_line) return new_lines;
    const SDL_Rect copied =
        presented_rect(picture, surface, first_line, end_line, 0, static_cast<int>(picture.width));
    if (new_lines.w == 0 || new_lines.h == 0) return copied;
    SDL_Rect both{};
    SDL_UnionRect(&copied, &new_lines, &both);
    return both;
}

int WindowPicture::rows_to_scroll(const pc::RgbImage& picture, const SDL_Surface& surface, int lines) const
{
    const bool same = drawn_width_ == picture.width && drawn_height_ == picture.height &&
                      !(layout_for(picture, surface) != layout_);
    const int by = lines < 0 ? -lines : lines;
    if (!same || !drawn_at_whole_scale(surface) || by >= static_cast<int>(picture.height)) return 0;
    return lines * layout_.scale;
}

// The view's rows above and below the picture, and those of the lines that
// came in, show what the image held there: they are made black again, and
// the lines that came in drawn whole. What is sent is, band by band, the
// lines that show something else, where they do, then the lines that came
// in and the rows that changed.
void WindowPicture::draw_scrolled(const pc::RgbImage& picture, SDL_Surface& surface, int lines,
                                  pc::PictureArea came_in, std::vector<SDL_Rect>& sent)
{
    sent.clear();
    int first_line = 0;
    int end_line = 0;
    move_drawn_lines(surface, lines, first_line, end_line, &sent);
    const int height = static_cast<int>(picture.height);
    const int width = static_cast<int>(picture.width);
    const int by = lines < 0 ? -lines : lines;
    const int in_first = lines > 0 ? height - by : 0;
    const int in_end = lines > 0 ? height : by;
    const int scale = layout_.scale;
    const int bottom = layout_.top + layout_.height;
    const SDL_Rect black_rows[] = {{0, 0, surface.w, layout_.top},
                                   {0, bottom, surface.w, surface.h - bottom},
                                   {0, layout_.top + in_first * scale, surface.w, by * scale}};
    SDL_FillRects(&surface, black_rows, 3, SDL_MapRGB(surface.format, 0, 0, 0));
    const size_t line_bytes = size_t{picture.width} * BYTES_PER_PIXEL;
    std::memcpy(&previous_.rgb[static_cast<size_t>(in_first) * line_bytes],
                &picture.rgb[static_cast<size_t>(in_first) * line_bytes],
                static_cast<size_t>(by) * line_bytes);
    draw_lines(picture, surface, in_first, in_end, 0, width);
    sent.push_back(presented_rect(picture, surface, in_first, in_end, 0, width));
    const SDL_Rect changed = draw_area(picture, surface, came_in, false);
    if (changed.w > 0 && changed.h > 0) sent.push_back(changed);
}

// The rectangle of the window that shows source lines [first_line,
// end_line), columns [first_x, end_x), clipped to the surface.
SDL_Rect WindowPicture::presented_rect(const pc::RgbImage& picture, const SDL_Surface& surface,
                                       int first_line, int end_line, int first_x, int end_x) const
{
    const int lines = static_cast<int>(picture.height);
    const int columns = static_cast<int>(picture.width);
    const int top = layout_.top + first_surface_line(first_line, lines, layout_.height);
    const int bottom = layout_.top + first_surface_line(end_line, lines, layout_.height);
    const int left = layout_.left + first_surface_line(first_x, columns, layout_.width);
    const int right = layout_.left + first_surface_line(end_x, columns, layout_.width);
    // Never beyond the surface: the window system refuses an update
    // outside it.
    const SDL_Rect changed{left, top, right - left, bottom - top};
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    SDL_Rect shown{0, 0, 0, 0};
    if (!SDL_IntersectRect(&changed, &whole, &shown)) return SDL_Rect{0, 0, 0, 0};
    return shown;
}

namespace {

// The surface's pixel for 8-bit red, green and blue.
struct PixelFormat {
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    Uint32 opaque = 0; // the alpha bits, all set
};

// One source line of pixels, each `scale` times side by side, in the
// surface's format, with the shifts the same for every pixel.
template <int SCALE> void scale_line(const uint8_t* in, int pixels, const PixelFormat& format, Uint32* out)
{
    const unsigned red = format.red;
    const unsigned green = format.green;
    const unsigned blue = format.blue;
    const Uint32 opaque = format.opaque;
    for (int x = 0; x < pixels; ++x, in += BYTES_PER_PIXEL, out += SCALE) {
        const Uint32 pixel = Uint32{in[0]} << red | Uint32{in[1]} << green | Uint32{in[2]} << blue | opaque;
        for (int k = 0; k < SCALE; ++k)
            out[k] = pixel;
    }
}

// The same for the usual layout, red at bit 16, green at 8 and blue at 0:
// the three bytes read as one little-endian word and turned round. The last
// pixel is read byte by byte, as its word would reach past the picture.
template <int SCALE> void scale_usual_line(const uint8_t* in, int pixels, Uint32 opaque, Uint32* out)
{
    int x = 0;
    for (; x + 1 < pixels; ++x, in += BYTES_PER_PIXEL, out += SCALE) {
        Uint32 word = 0;
        std::memcpy(&word, in, sizeof word);
        const Uint32 pixel = SDL_Swap32(SDL_SwapLE32(word)) >> 8 | opaque;
        for (int k = 0; k < SCALE; ++k)
            out[k] = pixel;
    }
    if (x < pixels) scale_line<SCALE>(in, 1, PixelFormat{16, 8, 0, opaque}, out);
}

template <int SCALE> void scale_line_to(const uint8_t* in, int pixels, const PixelFormat& format, Uint32* out)
{
    if (format.red == 16 && format.green == 8 && format.blue == 0)
        return scale_usual_line<SCALE>(in, pixels, format.opaque, out);
    scale_line<SCALE>(in, pixels, format, out);
}

void scale_line(const uint8_t* in, int pixels, const PixelFormat& format, int scale, Uint32* out)
{
    switch (scale) {
    case 1:
        return scale_line_to<1>(in, pixels, format, out);
    case 2:
        return scale_line_to<2>(in, pixels, format, out);
    case 3:
        return scale_line_to<3>(in, pixels, format, out);
    case 4:
        return scale_line_to<4>(in, pixels, format, out);
    default:
        break;
    }
    for (int x = 0; x < pixels; ++x, in += BYTES_PER_PIXEL) {
        const Uint32 pixel = Uint32{in[0]} << format.red | Uint32{in[1]} << format.green |
                             Uint32{in[2]} << format.blue | format.opaque;
        for (int k = 0; k < scale; ++k)
            *out++ = pixel;
    }
}

} // namespace

// Source lines [first_line, end_line), columns [first_x, end_x). Each source line is converted into
// the surface's format and scaled once, then copied whole to every surface
// line that shows it.
void WindowPicture::draw_lines(const pc::RgbImage& picture, SDL_Surface& surface, int first_line,
                               int end_line, int first_x, int end_x)
{
    if (layout_.scale == 0) {
        draw_shrunk_lines(picture, surface, first_line, end_line, first_x, end_x);
        return;
    }
    const SDL_PixelFormat& format = *surface.format;
    const int lines = static_cast<int>(picture.height);
    const int scale = layout_.scale;
    const int from = first_surface_line(first_line, lines, layout_.height);
    const int to = std::min(first_surface_line(end_line, lines, layout_.height), surface.h - layout_.top);
    const int last_x = std::min(end_x, (surface.w - layout_.left) / scale);
    const int pixels = std::max(0, last_x - first_x);
    const size_t span_offset = static_cast<size_t>(layout_.left + first_x * scale) * format.BytesPerPixel;
    const size_t span_bytes = static_cast<size_t>(pixels * scale) * format.BytesPerPixel;
    const bool four_bytes = format.BytesPerPixel == 4;
    const PixelFormat shifts{format.Rshift, format.Gshift, format.Bshift, format.Amask};
    scaled_line_.resize(static_cast<size_t>(pixels * scale));

    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    int drawn_line = -1;
    for (int y = from; y < to; ++y) {
        const int line = static_cast<int>(static_cast<long>(y) * lines / layout_.height);
        uint8_t* out = static_cast<uint8_t*>(surface.pixels) +
                       static_cast<size_t>(layout_.top + y) * surface.pitch + span_offset;
        const uint8_t* in =
            &picture.rgb[(size_t{static_cast<unsigned>(line)} * picture.width + first_x) * BYTES_PER_PIXEL];
        if (four_bytes) {
            if (line != drawn_line) scale_line(in, pixels, shifts, scale, scaled_line_.data());
            drawn_line = line;
            std::memcpy(out, scaled_line_.data(), span_bytes);
            continue;
        }
        if (line == drawn_line) {
            std::memcpy(out, out - surface.pitch, span_bytes);
            continue;
        }
        drawn_line = line;
        for (int x = 0; x < pixels; ++x, in += BYTES_PER_PIXEL) {
            const Uint32 pixel = SDL_MapRGB(&format, in[0], in[1], in[2]);
            for (int k = 0; k < scale; ++k, out += format.BytesPerPixel)
                std::memcpy(out, &pixel, format.BytesPerPixel);
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

// The picture shrunk: each surface pixel shows the source pixel its
// position falls on, for the surface pixels that show source lines
// [first_line, end_line) and columns [first_x, end_x).
void WindowPicture::draw_shrunk_lines(const pc::RgbImage& picture, SDL_Surface& surface, int first_line,
                                      int end_line, int first_x, int end_x) const
{
    const SDL_PixelFormat& format = *surface.format;
    const int lines = static_cast<int>(picture.height);
    const int columns = static_cast<int>(picture.width);
    const int from_y = first_surface_line(first_line, lines, layout_.height);
    const int to_y = first_surface_line(end_line, lines, layout_.height);
    const int from_x = first_surface_line(first_x, columns, layout_.width);
    const int to_x = first_surface_line(end_x, columns, layout_.width);
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    for (int y = from_y; y < to_y; ++y) {
        const long line = static_cast<long>(y) * lines / layout_.height;
        uint8_t* out = static_cast<uint8_t*>(surface.pixels) +
                       static_cast<size_t>(layout_.top + y) * surface.pitch +
                       static_cast<size_t>(layout_.left + from_x) * format.BytesPerPixel;
        for (int x = from_x; x < to_x; ++x, out += format.BytesPerPixel) {
            const long column = static_cast<long>(x) * columns / layout_.width;
            const uint8_t* in =
                &picture.rgb[(static_cast<size_t>(line) * picture.width + column) * BYTES_PER_PIXEL];
            const Uint32 pixel = SDL_MapRGB(&format, in[0], in[1], in[2]);
            std::memcpy(out, &pixel, format.BytesPerPixel);
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

} // namespace host
