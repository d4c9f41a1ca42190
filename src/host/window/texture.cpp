/*
 * Keeps one streaming texture the size of the picture, uploads the changed rectangle into it and
 * has the renderer scale it into the window. The texture carries the picture from frame to frame,
 * so a small change needs only a small upload, though the window is redrawn whole each time. A
 * separate check tells whether the renderer draws in hardware.
 */
#include "host/window/texture.h"

#include <SDL_video.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// Must agree with the RGB24 format the texture is created with.
constexpr unsigned BYTES_PER_PIXEL = 3;
constexpr unsigned GL_RENDERER_NAME = 0x1F01; // glGetString's GL_RENDERER

} // namespace

WindowTexture::~WindowTexture()
{
    // SDL destroys a renderer's textures along with it, so this object must go before its renderer
    // does.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

bool WindowTexture::show(const pc::RgbImage& picture, pc::PictureArea area, bool everything,
                         std::string& error)
{
    if (texture_ == nullptr || width_ != picture.width || height_ != picture.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     static_cast<int>(picture.width), static_cast<int>(picture.height));
        // A failed creation leaves texture_ null, so the next call tries again.
        if (texture_ == nullptr) {
            error = std::string("cannot make the window's texture: ") + SDL_GetError();
            return false;
        }
        // Each VGA pixel a block of whole window pixels.
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        width_ = picture.width;
        height_ = picture.height;
        // A new texture's contents are undefined, so a partial upload would leave the rest of it
        // garbage.
        everything = true;
    }
    if (everything) area = pc::PictureArea{0, 0, picture.width, picture.height};
    // Keeps the upload from reading past the picture's rows.
    area.right = std::min(area.right, picture.width);
    area.bottom = std::min(area.bottom, picture.height);
    if (!area.empty()) {
        const SDL_Rect changed{static_cast<int>(area.left), static_cast<int>(area.top),
                               static_cast<int>(area.right - area.left),
                               static_cast<int>(area.bottom - area.top)};
        const size_t pitch = size_t{picture.width} * BYTES_PER_PIXEL;
        // The pitch is that of the whole picture even for a narrow area: at width 720 it is 2160
        // bytes, so left 8, top 16 starts at byte 16 * 2160 + 24 = 34584.
        const uint8_t* first = &picture.rgb[area.top * pitch + size_t{area.left} * BYTES_PER_PIXEL];
        SDL_UpdateTexture(texture_, &changed, first, static_cast<int>(pitch));
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer_, &width, &height);
    const WindowLayout layout = window_layout(static_cast<int>(picture.width),
                                              static_cast<int>(picture.height), aspect_, width, height);
    const SDL_Rect shown{layout.left, layout.top, layout.width, layout.height};
    // The back buffer is not kept after a present, so black and picture are drawn again even when
    // nothing was uploaded.
    SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(&renderer_);
    SDL_RenderCopy(&renderer_, texture_, nullptr, &shown);
    SDL_RenderPresent(&renderer_);
    return true;
}

bool renderer_has_graphics_card(SDL_Renderer& renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0)
        return false;
    // Matches the OpenGL ES renderers' names too; other accelerated renderers are taken at SDL's
    // word.
    if (std::strncmp(info.name, "opengl", 6) != 0) return true;
    // The renderer's context is current: OpenGL names who draws.
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // Where OpenGL cannot be asked, SDL's accelerated flag decides.
    if (get_string == nullptr) return true;
    const unsigned char* name = get_string(GL_RENDERER_NAME);
    if (name == nullptr) return true;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (std::strstr(text, software) != nullptr) return false;
    }
    return true;
}

} // namespace host
