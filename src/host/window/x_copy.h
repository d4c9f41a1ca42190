// On X11, the X server moves part of a window's pixels within the window
// itself (XCopyArea), on the connection SDL draws the window on, so that
// the move comes before SDL's next update of the window's pixels. Where
// another window covers the part a move reads (with no compositing window
// manager), the X server cannot bring those pixels and names where they
// are missing; lost() takes those names, which the window must draw again.
#pragma once

#include "host/window/picture.h"

#include <SDL_video.h>

#include <memory>
#include <vector>

namespace host {

class XCopy {
  public:
    // nullptr where the window is not shown by an X server.
    static std::unique_ptr<XCopy> for_window(SDL_Window& window);
    ~XCopy();
    XCopy(const XCopy&) = delete;
    XCopy& operator=(const XCopy&) = delete;

    // Sends the move; it is carried out before whatever SDL sends next.
    void move(const WindowMove& move);
    // Waits until the X server has done what was sent, as SDL does after
    // each update of the window's pixels: for a move sent with no update
    // after it.
    void sync();
    // After the X server has done the moves sent (an update of SDL's or
    // sync()): the rectangles of the window that they could not fill, none
    // when every pixel moved. Taken off the connection's queue before SDL
    // looks at it.
    void lost(std::vector<SDL_Rect>& rectangles);

  private:
    struct Connection;
    explicit XCopy(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

} // namespace host
