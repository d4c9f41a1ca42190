// A window over part of the screen, for the tests that hold a window to
// what it should show while something covers it:
//   covering_window LEFT TOP WIDTH HEIGHT
// maps a window of one colour there, placed by itself (override-redirect:
// no window manager moves it), says "shown" on standard output once the X
// server has drawn it, and stays until it is ended, which takes the
// window away with its connection.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: covering_window LEFT TOP WIDTH HEIGHT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "covering_window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xC000C0; // magenta, which no test art shows
    attributes.event_mask = ExposureMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), std::atoi(argv[1]), std::atoi(argv[2]),
                      static_cast<unsigned>(std::atoi(argv[3])), static_cast<unsigned>(std::atoi(argv[4])), 0,
                      CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display, window);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != Expose);
    // The background is drawn before the server sends the first Expose.
    std::printf("shown\n");
    std::fflush(stdout);
    for (;;)
        XNextEvent(display, &event);
}
