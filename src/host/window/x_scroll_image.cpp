#include "host/window/x_scroll_image.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <utility>

namespace host {

struct XScrollImage::Connection {
    Display* display = nullptr;
    Window window = 0;
    GC context = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    // The image and the view of it.
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    SDL_Surface* view = nullptr;
    int width = 0;
    int height = 0;
    int first_row = 0; // of the image that the view starts at
};

namespace {

// The pixel format of a visual whose pixels are 32 bits, as SDL names it;
// unknown for any other.
Uint32 format_of(Display* display, Visual* visual, int depth)
{
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    }
    if (formats != nullptr) XFree(formats);
    // DirectColor too, as Xvfb's visual is: its colour maps, as SDL
    // leaves them, pass each component through.
    if (bits != 32 || (visual->c_class != TrueColor && visual->c_class != DirectColor))
        return SDL_PIXELFORMAT_UNKNOWN;
    return SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual->red_mask),
                                      static_cast<Uint32>(visual->green_mask),
                                      static_cast<Uint32>(visual->blue_mask), 0);
}

// Whether the X server refused to attach the shared memory, which it says
// with an error that must not end the program (as Xlib's handler would).
// Xlib's error handlers take nothing of the caller's, so the answer is
// kept here, set only between the attach and the sync that follows it.
bool attach_refused = false;

int note_refusal(Display*, XErrorEvent*)
{
    attach_refused = true;
    return 0;
}

} // namespace

std::unique_ptr<XScrollImage> XScrollImage::for_window(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
    const Uint32 format = format_of(display, attributes.visual, attributes.depth);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->window = info.info.x11.window;
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;
    connection->format = format;
    connection->context = XCreateGC(display, connection->window, 0, nullptr);
    if (connection->context == nullptr) return nullptr;
    return std::unique_ptr<XScrollImage>(new XScrollImage(std::move(connection)));
}

XScrollImage::XScrollImage(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XScrollImage::~XScrollImage()
{
    free_image();
    XFreeGC(connection_->display, connection_->context);
}

void XScrollImage::free_image()
{
    Connection& c = *connection_;
    if (c.view != nullptr) SDL_FreeSurface(c.view);
    c.view = nullptr;
    if (c.attached) {
        XShmDetach(c.display, &c.segment);
        XSync(c.display, False);
    }
    c.attached = false;
    if (c.image != nullptr) {
        c.image->data = nullptr; // the shared memory's, not Xlib's to free
        XDestroyImage(c.image);
    }
    c.image = nullptr;
    if (c.segment.shmaddr != nullptr) shmdt(c.segment.shmaddr);
    c.segment = XShmSegmentInfo{};
    c.width = c.height = 0;
}

SDL_Surface* XScrollImage::view(int width, int height)
{
    Connection& c = *connection_;
    if (c.view != nullptr && width == c.width && height == c.height) return c.view;
    free_image();
    if (width <= 0 || height <= 0) return nullptr;
    c.image = XShmCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, nullptr,
                              &c.segment, static_cast<unsigned>(width), static_cast<unsigned>(2 * height));
    if (c.image == nullptr) return nullptr;
    const size_t bytes = static_cast<size_t>(c.image->bytes_per_line) * static_cast<size_t>(c.image->height);
    c.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (c.segment.shmid < 0) {
        free_image();
        return nullptr;
    }
    void* memory = shmat(c.segment.shmid, nullptr, 0);
    // Removed now, the memory goes when the last of us and the X server
    // lets go of it, however cellview ends.
    shmctl(c.segment.shmid, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) {
        c.segment.shmaddr = nullptr;
        free_image();
        return nullptr;
    }
    c.segment.shmaddr = c.image->data = static_cast<char*>(memory);
    c.segment.readOnly = False;
    attach_refused = false;
    XSync(c.display, False);
    auto* const before = XSetErrorHandler(note_refusal);
    XShmAttach(c.display, &c.segment);
    XSync(c.display, False);
    XSetErrorHandler(before);
    c.attached = !attach_refused;
    if (!c.attached) {
        free_image();
        return nullptr;
    }
    std::memset(memory, 0, bytes);
    c.width = width;
    c.height = height;
    c.first_row = 0;
    c.view = SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, c.image->bytes_per_line, c.format);
    if (c.view == nullptr) free_image();
    return c.view;
}

void XScrollImage::scroll(int rows)
{
    Connection& c = *connection_;
    if (c.view == nullptr || rows == 0) return;
    if (rows >= c.height || -rows >= c.height) return;
    const size_t pitch = static_cast<size_t>(c.image->bytes_per_line);
    char* const image = c.image->data;
    int first = c.first_row + rows;
    // Past an end of the image the view is copied back to the other end,
    // leaving it as much room as it can have on the side it moves to.
    if (first < 0 || first + c.height > c.image->height) {
        const int to = first < 0 ? c.image->height - c.height : 0;
        std::memmove(image + static_cast<size_t>(to) * pitch,
                     image + static_cast<size_t>(c.first_row) * pitch, static_cast<size_t>(c.height) * pitch);
        first = to + rows;
    }
    c.first_row = first;
    c.view->pixels = image + static_cast<size_t>(first) * pitch;
}

void XScrollImage::send(const SDL_Rect* rects, int count)
{
    Connection& c = *connection_;
    if (c.view == nullptr) return;
    bool sent = false;
    for (int i = 0; i < count; ++i) {
        SDL_Rect shown{};
        const SDL_Rect whole{0, 0, c.width, c.height};
        if (!SDL_IntersectRect(&rects[i], &whole, &shown)) continue;
        XShmPutImage(c.display, c.window, c.context, c.image, shown.x, c.first_row + shown.y, shown.x,
                     shown.y, static_cast<unsigned>(shown.w), static_cast<unsigned>(shown.h), False);
        sent = true;
    }
    if (sent) XSync(c.display, False);
}

} // namespace host
