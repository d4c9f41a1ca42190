// The VGA picture drawn by SDL's renderer, for a window with a graphics
// card behind it: the picture at its own size (720x400) in a streaming
// texture, into which only the part that changed is uploaded, and the
// card scales it, nearest pixel, to the same layout the window's own
// pixels would show (window_layout: a whole-number scale, 4:3 on request,
// shrunk to fit a small window, centred on black).
#pragma once

#include "host/window/picture.h"
#include "pc/renderer.h"

#include <SDL_render.h>

#include <string>

namespace host {

class WindowTexture {
  public:
    WindowTexture(SDL_Renderer& renderer, bool aspect) : renderer_(renderer), aspect_(aspect) {}
    ~WindowTexture();
    WindowTexture(const WindowTexture&) = delete;
    WindowTexture& operator=(const WindowTexture&) = delete;

    // Uploads `area` of `picture` (all of it when `everything` or when the
    // picture's size changed) and presents the window. False, with `error`
    // set, when the renderer refuses.
    bool show(const pc::RgbImage& picture, pc::PictureArea area, bool everything, std::string& error);

  private:
    SDL_Renderer& renderer_;
    bool aspect_;
    SDL_Texture* texture_ = nullptr;
    unsigned width_ = 0;
    unsigned height_ = 0;
};

// Whether the renderer draws on a graphics card: SDL says it is
// accelerated, and it is not an OpenGL that draws on the CPU (Mesa's
// llvmpipe, softpipe or swrast, as under a virtual X server).
bool renderer_has_graphics_card(SDL_Renderer& renderer);

} // namespace host
