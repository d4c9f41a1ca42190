// On X11, the window's pixels kept in a shared-memory image of our own,
// twice the window's height, shown from a first row that can move: a
// picture that moved by whole lines is shown moved by starting its view
// that many rows further on, so that neither cellview nor the X server
// copies what the window already shows, and the X server reads the rows
// each frame sends straight from the image (MIT-SHM), as SDL's own
// surface would be read. Once the view reaches an end of the image, it is
// copied back to the other end, once in as many frames as the window has
// rows to spare.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include <memory>

namespace host {

class XScrollImage {
  public:
    // nullptr where the window is not shown by an X server, or its X
    // server shares no memory with cellview.
    static std::unique_ptr<XScrollImage> for_window(SDL_Window& window);
    ~XScrollImage();
    XScrollImage(const XScrollImage&) = delete;
    XScrollImage& operator=(const XScrollImage&) = delete;

    // The view of the window's size, the image made again when the size
    // differs from the last; nullptr when no image can be made.
    SDL_Surface* view(int width, int height);
    // Starts the view `rows` further on (back where negative): what the
    // view showed moves up by `rows`; the rows that come into it hold
    // what the image held there, to be drawn again.
    void scroll(int rows);
    // Sends `rects` of the view and waits until the X server has read them,
    // as SDL does, so that the image can be drawn into again.
    void send(const SDL_Rect* rects, int count);

  private:
    struct Connection;
    explicit XScrollImage(std::unique_ptr<Connection> connection);
    void free_image();
    std::unique_ptr<Connection> connection_;
};

} // namespace host
