#include "host/window/x_copy.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <utility>

namespace host {

// The display and window SDL opened, and a graphics context of our own
// whose graphics exposures are on: after each copy the X server answers
// NoExpose, or GraphicsExpose for each rectangle it could not fill.
struct XCopy::Connection {
    Display* display = nullptr;
    Window window = 0;
    GC context = nullptr;
};

std::unique_ptr<XCopy> XCopy::for_window(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = info.info.x11.display;
    connection->window = info.info.x11.window;
    XGCValues values{};
    values.graphics_exposures = True;
    connection->context = XCreateGC(connection->display, connection->window, GCGraphicsExposures, &values);
    if (connection->context == nullptr) return nullptr;
    return std::unique_ptr<XCopy>(new XCopy(std::move(connection)));
}

XCopy::XCopy(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XCopy::~XCopy()
{
    XFreeGC(connection_->display, connection_->context);
}

void XCopy::move(const WindowMove& move)
{
    if (move.empty()) return;
    XCopyArea(connection_->display, connection_->window, connection_->window, connection_->context,
              move.from.x, move.from.y, static_cast<unsigned>(move.from.w),
              static_cast<unsigned>(move.from.h), move.from.x, move.to_y);
}

void XCopy::sync()
{
    XSync(connection_->display, False);
}

namespace {

// The answers to a copy within `argument`'s window.
Bool answers_a_copy(Display*, XEvent* event, XPointer argument)
{
    const Window window = *reinterpret_cast<const Window*>(argument);
    if (event->type == GraphicsExpose) return event->xgraphicsexpose.drawable == window;
    if (event->type == NoExpose) return event->xnoexpose.drawable == window;
    return False;
}

} // namespace

void XCopy::lost(std::vector<SDL_Rect>& rectangles)
{
    rectangles.clear();
    XEvent event;
    while (XCheckIfEvent(connection_->display, &event, answers_a_copy,
                         reinterpret_cast<XPointer>(&connection_->window))) {
        if (event.type != GraphicsExpose) continue;
        const XGraphicsExposeEvent& lost = event.xgraphicsexpose;
        rectangles.push_back(SDL_Rect{lost.x, lost.y, lost.width, lost.height});
    }
}

} // namespace host
