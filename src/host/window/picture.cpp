#include "host/window/picture.h"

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

WindowPicture::Layout WindowPicture::layout_for(const pc::RgbImage& picture, const SDL_Surface& surface) const
{
    const int logical_height = aspect_ ? ASPECT_PICTURE_HEIGHT : VGA_PICTURE_HEIGHT;
    const int picture_width = static_cast<int>(picture.width);
    Layout layout;
    layout.scale = std::min(surface.w / picture_width, surface.h / logical_height);
    if (layout.scale >= 1) {
        layout.width = picture_width * layout.scale;
        // A mode of fewer lines than 400 is stretched to the same height, as
        // a monitor does.
        layout.height = logical_height * layout.scale;
    } else {
        // A window smaller than the picture: the picture shrunk to fit, its
        // shape kept, at least one pixel.
        layout.scale = 0;
        layout.width = std::max(1, std::min(surface.w, surface.h * picture_width / logical_height));
        layout.height = std::max(1, std::min(surface.h, layout.width * logical_height / picture_width));
    }
    layout.left = std::max(0, (surface.w - layout.width) / 2);
    layout.top = std::max(0, (surface.h - layout.height) / 2);
    return layout;
}

SDL_Rect WindowPicture::draw(const pc::RgbImage& picture, SDL_Surface& surface, bool everything)
{
    const Layout layout = layout_for(picture, surface);
    const bool same_size = previous_.width == picture.width && previous_.height == picture.height;
    if (everything || !same_size || layout != layout_) {
        layout_ = layout;
        previous_ = picture;
        SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
        draw_lines(picture, surface, 0, static_cast<int>(picture.height), 0, static_cast<int>(picture.width));
        return SDL_Rect{0, 0, surface.w, surface.h};
    }

    // The lines that changed, and the columns between the first and the
    // last change on them.
    const size_t line_bytes = size_t{picture.width} * BYTES_PER_PIXEL;
    int first_line = -1;
    int end_line = 0;
    size_t first_byte = line_bytes;
    size_t end_byte = 0;
    for (int line = 0; line < static_cast<int>(picture.height); ++line) {
        const uint8_t* now = &picture.rgb[line * line_bytes];
        const uint8_t* before = &previous_.rgb[line * line_bytes];
        if (std::memcmp(now, before, line_bytes) == 0) continue;
        if (first_line < 0) first_line = line;
        end_line = line + 1;
        size_t first = 0;
        while (now[first] == before[first])
            ++first;
        size_t end = line_bytes;
        while (now[end - 1] == before[end - 1])
            --end;
        first_byte = std::min(first_byte, first);
        end_byte = std::max(end_byte, end);
    }
    if (first_line < 0) return SDL_Rect{0, 0, 0, 0};
    const int first_x = static_cast<int>(first_byte / BYTES_PER_PIXEL);
    const int end_x = static_cast<int>((end_byte + BYTES_PER_PIXEL - 1) / BYTES_PER_PIXEL);
    for (int line = first_line; line < end_line; ++line)
        std::memcpy(&previous_.rgb[line * line_bytes], &picture.rgb[line * line_bytes], line_bytes);
    draw_lines(picture, surface, first_line, end_line, first_x, end_x);

    // The window's pixels that show the changed part, never beyond the
    // surface: the window system refuses an update outside it.
    const int lines = static_cast<int>(picture.height);
    const int columns = static_cast<int>(picture.width);
    const int top = layout_.top + first_surface_line(first_line, lines, layout_.height);
    const int bottom = layout_.top + first_surface_line(end_line, lines, layout_.height);
    const int left = layout_.left + first_surface_line(first_x, columns, layout_.width);
    const int right = layout_.left + first_surface_line(end_x, columns, layout_.width);
    const SDL_Rect changed{left, top, right - left, bottom - top};
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    SDL_Rect shown{0, 0, 0, 0};
    if (!SDL_IntersectRect(&changed, &whole, &shown)) return SDL_Rect{0, 0, 0, 0};
    return shown;
}

// Source lines [first_line, end_line), columns [first_x, end_x). A surface
// line that shows the same source line as the one above is a copy of it.
void WindowPicture::draw_lines(const pc::RgbImage& picture, SDL_Surface& surface, int first_line,
                               int end_line, int first_x, int end_x) const
{
    const SDL_PixelFormat& format = *surface.format;
    const int lines = static_cast<int>(picture.height);
    if (layout_.scale == 0) {
        draw_shrunk_lines(picture, surface, first_line, end_line, first_x, end_x);
        return;
    }
    const int scale = layout_.scale;
    const int from = first_surface_line(first_line, lines, layout_.height);
    const int to = std::min(first_surface_line(end_line, lines, layout_.height), surface.h - layout_.top);
    const int last_x = std::min(end_x, (surface.w - layout_.left) / scale);
    const size_t span_offset = static_cast<size_t>(layout_.left + first_x * scale) * format.BytesPerPixel;
    const size_t span_bytes =
        static_cast<size_t>(std::max(0, last_x - first_x) * scale) * format.BytesPerPixel;
    // Locals, so that the stores below cannot be taken to change them.
    const unsigned red = format.Rshift;
    const unsigned green = format.Gshift;
    const unsigned blue = format.Bshift;
    const bool four_bytes = format.BytesPerPixel == 4;

    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    int drawn_line = -1;
    for (int y = from; y < to; ++y) {
        const int line = static_cast<int>(static_cast<long>(y) * lines / layout_.height);
        uint8_t* row =
            static_cast<uint8_t*>(surface.pixels) + static_cast<size_t>(layout_.top + y) * surface.pitch;
        if (line == drawn_line) {
            std::memcpy(row + span_offset, row - surface.pitch + span_offset, span_bytes);
            continue;
        }
        drawn_line = line;
        const uint8_t* in =
            &picture.rgb[(size_t{static_cast<unsigned>(line)} * picture.width + first_x) * BYTES_PER_PIXEL];
        uint8_t* out = row + span_offset;
        if (four_bytes) {
            Uint32* pixels = reinterpret_cast<Uint32*>(out);
            for (int x = first_x; x < last_x; ++x, in += BYTES_PER_PIXEL) {
                const Uint32 pixel = Uint32{in[0]} << red | Uint32{in[1]} << green | Uint32{in[2]} << blue;
                for (int k = 0; k < scale; ++k)
                    *pixels++ = pixel;
            }
            continue;
        }
        for (int x = first_x; x < last_x; ++x, in += BYTES_PER_PIXEL) {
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
