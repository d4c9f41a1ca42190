// The VGA picture drawn into a window's surface: scaled by the largest
// whole number that fits (each pixel a square of pixels), or at 4:3 with
// each line repeated as often as the monitor's taller pixels need,
// centred on black; in a window smaller than that, shrunk to fit with its
// shape kept. Only the part that changed since the last frame is
// drawn again, and the one rectangle around it is what the window sends to
// the screen, once a frame.
#pragma once

#include "pc/renderer.h"

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <vector>

namespace host {

// A part of the window for the window system to move within the window
// itself: the rectangle `from`, to the same columns with its top at `to_y`.
struct WindowMove {
    SDL_Rect from{0, 0, 0, 0};
    int to_y = 0;
    bool empty() const { return from.w <= 0 || from.h <= 0; }
};

constexpr int VGA_PICTURE_WIDTH = 720;
constexpr int VGA_PICTURE_HEIGHT = 400;
// 720x400 on a 4:3 monitor.
constexpr int ASPECT_PICTURE_HEIGHT = 540;

// Where the picture lies in a window of `width` by `height` pixels: scaled
// by the largest whole number that fits (each pixel a square of pixels,
// each line repeated as often as 4:3 needs), or, in a window smaller than
// that, shrunk to fit with its shape kept; centred.
struct WindowLayout {
    int scale = 0; // 0: shrunk to fit
    int left = 0;
    int top = 0;
    int width = 0; // of the scaled picture
    int height = 0;
    bool operator!=(const WindowLayout& other) const
    {
        return scale != other.scale || left != other.left || top != other.top || width != other.width ||
               height != other.height;
    }
};

WindowLayout window_layout(int picture_width, int picture_lines, bool aspect, int width, int height);

class WindowPicture {
  public:
    explicit WindowPicture(bool aspect) : aspect_(aspect) {}

    // Draws `picture` into `surface`, all of it when `everything`; returns
    // the rectangle that changed, empty when nothing did. The change is
    // found by comparing the picture with the last one drawn.
    SDL_Rect draw(const pc::RgbImage& picture, SDL_Surface& surface, bool everything);

    // The same for a caller that knows which part of the picture may have
    // changed: only `area` is compared and drawn.
    SDL_Rect draw_area(const pc::RgbImage& picture, SDL_Surface& surface, pc::PictureArea area,
                       bool everything);

    // The same for a picture that is the last one drawn moved up by
    // `lines` (down where negative) with `came_in` new: where each line is
    // drawn at a whole scale, the lines already drawn are copied within the
    // surface and only those that came in are converted and scaled.
    SDL_Rect draw_moved(const pc::RgbImage& picture, SDL_Surface& surface, int lines,
                        pc::PictureArea came_in);

    // The same, with the lines already drawn left for the window system to
    // move where the window shows them: `move` says what goes where (empty
    // where lines are not drawn at one whole scale, and then the picture is
    // drawn as draw_moved draws it). The surface then no longer holds what
    // the window shows of the lines moved; `sent` are the rectangles, each
    // held right in the surface, that are to be sent after the move.
    void draw_moved_by_window(const pc::RgbImage& picture, SDL_Surface& surface, int lines,
                              pc::PictureArea came_in, WindowMove& move, std::vector<SDL_Rect>& sent);

    // Draws again, whole, the lines of the picture drawn last that show in
    // `window_area`, where the window system could not move what the window
    // showed; returns the rectangle to send, empty when none of the picture
    // lies there.
    SDL_Rect redraw(SDL_Surface& surface, SDL_Rect window_area);

  private:
    using Layout = WindowLayout;
    // Consecutive source lines that changed, [first_line, end_line), in
    // columns [first_x, end_x).
    struct Band {
        int first_line, end_line, first_x, end_x;
    };

    Layout layout_for(const pc::RgbImage& picture, const SDL_Surface& surface) const;
    bool takes_everything(const pc::RgbImage& picture, const SDL_Surface& surface, bool everything);
    SDL_Rect draw_everything(const pc::RgbImage& picture, SDL_Surface& surface);
    void draw_changes(const pc::RgbImage& picture, SDL_Surface& surface, pc::PictureArea area);
    bool drawn_at_whole_scale(const SDL_Surface& surface) const;
    void move_drawn_lines(SDL_Surface& surface, int lines, bool in_surface, int& first_line, int& end_line);
    void draw_lines_not_held(const pc::RgbImage& picture, SDL_Surface& surface, int first_line, int end_line);
    void draw_lines(const pc::RgbImage& picture, SDL_Surface& surface, int first_line, int end_line,
                    int first_x, int end_x);
    void draw_shrunk_lines(const pc::RgbImage& picture, SDL_Surface& surface, int first_line, int end_line,
                           int first_x, int end_x) const;
    SDL_Rect presented_rect(const pc::RgbImage& picture, const SDL_Surface& surface, int first_line,
                            int end_line, int first_x, int end_x) const;

    bool aspect_;
    Layout layout_;
    unsigned drawn_width_ = 0;
    unsigned drawn_height_ = 0;
    pc::RgbImage previous_;
    std::vector<Uint32> scaled_line_; // one source line in the surface's format, scaled
    // By source line: whether the surface lacks what the window shows of
    // it, as after the window system moved it.
    std::vector<bool> not_held_;
    std::vector<Band> bands_; // those of the last draw_changes
};

} // namespace host
