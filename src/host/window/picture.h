// The VGA picture drawn into a window's surface: scaled by the largest
// whole number that fits (each pixel a square of pixels), or at 4:3 with
// each line repeated as often as the monitor's taller pixels need,
// centred on black; in a window smaller than that, shrunk to fit with its
// shape kept. Only the part that changed since the last frame is
// drawn again, and the one rectangle around it is what the window sends to
// the screen, once a frame. A picture that moved by whole lines is drawn
// moved, by copying within the surface or, where the surface is a view of
// a taller image that can start further on in it, by moving the view.
#pragma once

#include "pc/renderer.h"

#include <SDL_rect.h>
#include <SDL_surface.h>

#include <vector>

namespace host {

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

    // For a surface that is a view of a taller image, which can start
    // further on in it: the rows the view is to start further on (back
    // where negative) to show `picture`, the last one drawn moved up by
    // `lines`; 0 where moving the view cannot show it, as where lines are
    // not drawn at one whole scale or the picture is to be drawn whole.
    int rows_to_scroll(const pc::RgbImage& picture, const SDL_Surface& surface, int lines) const;

    // The same as draw_moved for such a view once it starts the rows
    // rows_to_scroll said further on: what it showed has moved with it,
    // and only the lines that came in, the rows that changed and the black
    // around the picture are drawn. `sent` are the rectangles to send: of
    // the lines that moved only those that show something else, in the
    // columns where they do.
    void draw_scrolled(const pc::RgbImage& picture, SDL_Surface& surface, int lines, pc::PictureArea came_in,
                       std::vector<SDL_Rect>& sent);

  private:
    using Layout = WindowLayout;

    Layout layout_for(const pc::RgbImage& picture, const SDL_Surface& surface) const;
    bool takes_everything(const pc::RgbImage& picture, const SDL_Surface& surface, bool everything);
    SDL_Rect draw_everything(const pc::RgbImage& picture, SDL_Surface& surface);
    bool drawn_at_whole_scale(const SDL_Surface& surface) const;
    void move_drawn_lines(SDL_Surface& surface, int lines, int& first_line, int& end_line,
                          std::vector<SDL_Rect>* bands);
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
};

} // namespace host
