// The window front end as a module of its own, loaded by cellview only for
// --window, so that SDL2 and the libraries of the display it pulls in are
// never loaded for the terminal.
#include "host/window/front_end.h"
#include "host/window/loader.h"

extern "C" host::FrontEnd* cellview_open_window_front_end(const host::WindowOptions& options,
                                                          std::string& error)
{
    return host::open_window_front_end(options, error).release();
}
